/*
 * Checks how a data server routes requests by id to the parts attached to it, and how change
 * notices travel from a part through the server to the bound widget server. RecordingPart writes
 * each call into a log owned by the test, so one list of strings shows which part was reached, by
 * which operation and in what order. AddPart makes a part register its ids, so a test fills the id
 * lists before it attaches the part.
 */
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"

#include "RecordingWidgetServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A part that records each call as "<operation> <id>" and answers a few.
class RecordingPart : public CqvDataServerPart {
public:
    // The log is borrowed, not owned. Each test declares it before its parts, so it outlives them.
    explicit RecordingPart(std::string name, std::vector<std::string>* log)
        : m_name(std::move(name)), m_log(log) {}

    // Runs on each AddPart and reads the lists as they are at that moment; a later change to them
    // counts only after the part is attached again.
    void RegisterIds() override {
        ++registerCalls;
        for (std::int32_t id : valueIds)
            RegisterValueId(id);
        for (std::int32_t id : actionIds)
            RegisterActionId(id);
        for (std::int32_t id : commandIds)
            RegisterCommandId(id);
    }
    void SetValue(CqvDataControl& r) override { Log("set", r.GetId()); }
    // The number depends on the parameter, 21 giving 42, which proves that the request reached the
    // part. The item gives AskValue something owned to hand on.
    void GetValue(CqvDataControl& r) override {
        Log("get", r.GetId());
        if (answer) {
            r.SetInt(r.GetParam() * 2);
            r.SetItemText(0, "item");
        }
    }
    void SetActionValue(CqvDataControl& r) override { Log("do", r.GetId()); }
    // With answer switched off the record is left as the server passed it in, which lets a test
    // see the server's own preset.
    void GetActionValue(CqvDataControl& r) override {
        Log("ask", r.GetId());
        if (answer)
            r.SetEnabled(true);
    }
    void ApplyCommand(std::int32_t id) override { Log("apply", id); }
    void ResetCommand(std::int32_t id) override { Log("reset", id); }
    // False is the opposite of what the server says for an unknown command, so the result alone
    // tells whether the part was asked.
    bool CanApplyCommand(std::int32_t id) override {
        Log("can", id);
        return false;
    }

    std::vector<std::int32_t> valueIds, actionIds, commandIds;
    bool answer = true;
    int registerCalls = 0;

private:
    void Log(const char* what, std::int32_t id) {
        m_log->push_back(m_name + " " + what + " " + std::to_string(id));
    }

    std::string m_name;
    std::vector<std::string>* m_log;
};

// A part with the default behaviour of every slot.
class DefaultPart : public CqvDataServerPart {
public:
    // One id of each kind, so that the inherited slots can be reached through the server.
    void RegisterIds() override {
        RegisterValueId(1);
        RegisterActionId(2);
        RegisterCommandId(3);
    }
};

} // namespace

// An unknown id leaves the record unserved and adds no answer flags. Enabled and CanApplyCommand
// still come out true, so a caller that must know whether an id exists has to look at IsUnserved.
TEST(DataServer, UnregisteredIdsAreNotErrors) {
    CqvDataServer server;
    CqvDataControl r;
    r.Init(42);
    r.SetUnserved(false); // GetValue must set it back
    server.GetValue(r);
    EXPECT_TRUE(r.IsUnserved());
    EXPECT_EQ(r.GetAnswerFlags(), CqvDataControl::kIdGiven | CqvDataControl::kParamGiven);
    EXPECT_TRUE(server.AskEnabled(42, 0)); // the Reset value
    EXPECT_TRUE(server.AskValue(42, 0).IsUnserved());
    // These calls have nothing to return; the check is that they come back without effect.
    server.SetValue(r);
    server.SendValue(42, 1);
    server.ApplyCommand(42);
    server.ResetCommand(42);
    EXPECT_TRUE(server.CanApplyCommand(42));
}

// Value and action ids go through the same server calls, and the kind decides which slot of the
// part runs. Commands have a registry of their own, so 10 can be a value and a command at once.
TEST(DataServer, RequestsReachThePartByKind) {
    std::vector<std::string> log;
    RecordingPart part("p", &log);
    part.valueIds = {10};
    part.actionIds = {11};
    part.commandIds = {10}; // one number, two registries
    CqvDataServer server;
    server.AddPart(&part);
    EXPECT_EQ(part.GetDataServer(), &server);
    EXPECT_EQ(part.registerCalls, 1);

    CqvDataControl r;
    r.Init(10, -1, 21);
    server.GetValue(r, true);
    EXPECT_EQ(r.GetInt(), 42);
    server.SetValue(r);
    r.Init(11);
    server.GetValue(r);
    server.SetValue(r);
    EXPECT_FALSE(server.CanApplyCommand(10));
    server.ApplyCommand(10);
    server.ResetCommand(10);
    server.ApplyCommand(11); // a value or action id is no command
    // Asked as a command, 11 is unknown, so the answer is true and the log below has no entry for
    // it.
    EXPECT_TRUE(server.CanApplyCommand(11));
    EXPECT_EQ(log, (std::vector<std::string>{"p get 10", "p set 10", "p ask 11", "p do 11", "p can 10",
                                             "p apply 10", "p reset 10"}));
}

// An action that its part leaves unanswered comes back served and disabled, with the enabled bit
// set. The part must call SetEnabled(true) to offer it, whereas an unregistered id reads as
// enabled.
TEST(DataServer, ActionIdsAreServedDisabledByDefault) {
    std::vector<std::string> log;
    RecordingPart part("p", &log);
    part.actionIds = {5};
    part.answer = false;
    CqvDataServer server;
    server.AddPart(&part);
    const CqvDataControl r = server.AskValue(5, 0);
    EXPECT_FALSE(r.IsUnserved());
    EXPECT_FALSE(r.IsEnabled());
    EXPECT_TRUE(r.HasEnabled());
    EXPECT_FALSE(server.AskEnabled(5, 0));
    part.answer = true;
    EXPECT_TRUE(server.AskEnabled(5, 0));

    DefaultPart defaults;
    server.AddPart(&defaults);
    EXPECT_TRUE(server.AskValue(1, 0).IsUnserved()); // the default GetValue answers nothing
    const CqvDataControl action = server.AskValue(2, 0);
    EXPECT_FALSE(action.IsUnserved());
    EXPECT_FALSE(action.IsEnabled());
    EXPECT_TRUE(server.CanApplyCommand(3)); // the default CanApplyCommand
}

// For values and actions the latest registration of an id replaces both the part and the kind: 2
// turns from a value of a into an action of b. The command 3 is not touched when b registers 3 as
// a value.
TEST(DataServer, LastRegistrationWinsPartAndKind) {
    std::vector<std::string> log;
    RecordingPart first("a", &log), second("b", &log);
    first.valueIds = {1, 2};
    first.commandIds = {3};
    second.actionIds = {2}; // 2 becomes an action id of b
    second.valueIds = {3};  // 3 stays a command of a and becomes a value of b
    CqvDataServer server;
    server.AddPart(&first);
    server.AddPart(&second);
    CqvDataControl r;
    for (std::int32_t id : {1, 2, 3}) {
        r.Init(id);
        server.GetValue(r);
    }
    server.ApplyCommand(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a get 1", "b ask 2", "b get 3", "a apply 3"}));

    // Attaching again registers again with no other effect.
    log.clear();
    server.AddPart(&first);
    r.Init(2);
    server.GetValue(r);
    // This time a registered after b, so 2 is a value of a again and the slot is "get" instead of
    // "ask".
    EXPECT_EQ(log, std::vector<std::string>{"a get 2"});
    EXPECT_EQ(first.registerCalls, 2);
}

TEST(DataServer, AskValueMovesTheItemsIntoTheCopy) {
    std::vector<std::string> log;
    RecordingPart part("p", &log);
    part.valueIds = {8};
    CqvDataServer server;
    server.AddPart(&part);
    const CqvDataControl answer = server.AskValue(8, 4);
    EXPECT_EQ(answer.GetId(), 8);
    EXPECT_EQ(answer.GetParam(), 4);
    EXPECT_EQ(answer.GetInt(), 8);
    // The item can still be read once the call has returned, so the returned record owns it.
    EXPECT_EQ(answer.GetItemString(0), "item");
}

// A data notice and an action notice both arrive as 'D' and a command notice as 'C'. Ids and masks
// pass through as given, including a negative id and a mask of 0.
TEST(DataServer, NoticesReachTheWidgetServerUnchanged) {
    std::vector<std::string> log;
    RecordingPart part("p", &log);
    // Declared outside the block so that it outlives the server and can show what the server's
    // destructor did to it.
    RecordingWidgetServer widgets;
    {
        CqvDataServer server;
        server.AddPart(&part);
        EXPECT_EQ(part.GetWidgetServer(), nullptr);
        part.NotifyDataChanged(1, 31); // dropped: nobody bound yet
        widgets.SetDataServer(&server);
        EXPECT_EQ(server.GetWidgetServer(), &widgets);
        EXPECT_EQ(part.GetWidgetServer(), &widgets);
        part.NotifyDataChanged(1, 31);
        part.NotifyActionChanged(2, 4);
        part.NotifyCommandChanged(3, 0xFFFFFFFF);
        server.NotifyDataChanged(-7, 0);
        EXPECT_EQ(widgets.notices, (std::vector<RecordingWidgetServer::Notice>{
                                       {'D', 1, 31}, {'D', 2, 4}, {'C', 3, 0xFFFFFFFF}, {'D', -7, 0}}));
    }
    // The server unbound the widget server as it went.
    EXPECT_EQ(widgets.GetServer(), nullptr);
    // One call to bind and one from the server to unbind.
    EXPECT_EQ(widgets.bindCalls, 2);

    CqvDataServerPart* loose = &part;
    // The part has outlived its server, so its pointer is cleared before the next notice.
    part.SetDataServer(nullptr);
    loose->NotifyDataChanged(1, 31); // no server: nothing
    EXPECT_EQ(widgets.notices.size(), 4u);
}

// A server that ends may unbind a widget server only if that one is still bound to it; otherwise
// the end of the first server would cut the link to the second.
TEST(DataServer, AWidgetServerThatMovedOnIsLeftAlone) {
    RecordingWidgetServer widgets;
    auto first = std::make_unique<CqvDataServer>();
    CqvDataServer second;
    widgets.SetDataServer(first.get());
    widgets.SetDataServer(&second); // rebinding unbinds the first server
    EXPECT_EQ(first->GetWidgetServer(), nullptr);
    // The unique_ptr lets the first server end while the second is still in use.
    first.reset();
    EXPECT_EQ(widgets.GetServer(), &second);
    // The notice shows that the second server still knows its widget server, not just the other
    // way round.
    second.NotifyDataChanged(5, 1);
    EXPECT_EQ(widgets.notices.size(), 1u);
}
