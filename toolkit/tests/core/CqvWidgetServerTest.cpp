/*
 * Runs a widget server between small test widgets and a data server whose one part writes down
 * each request it receives. A notice or a refresh travels from the widget server to the part, and
 * the answer comes back into the widgets; a sent value takes the opposite way. Most expectations
 * compare the part's log, so they fix the order and number of requests as well as the resulting
 * values. Widgets are filed by value id, group command id and action id, and -1 leaves such a
 * place empty. The log keeps growing within a test, so it is cleared between phases.
 */
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/CqvCommandWidget.h"
#include "toolkit/core/CqvMultidataHandler.h"
#include "toolkit/core/CqvWidget.h"
#include "toolkit/core/CqvWidgetContainer.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"
#include "kernel/data/CqvItemData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kValueA = 100;
constexpr std::int32_t kValueB = 101;
constexpr std::int32_t kAction = 200;
constexpr std::int32_t kGroup = 300;

// A sub-kernel serving two value ids, an action id and a group command id,
// logging every request it sees.
class LoggingPart : public CqvDataServerPart {
public:
    // Requests are routed by these registrations. An id that is missing here, such as 999 in the
    // tests, counts as unserved.
    void RegisterIds() override {
        RegisterValueId(kValueA);
        RegisterValueId(kValueB);
        RegisterActionId(kAction);
        RegisterCommandId(kGroup);
    }
    // The answer is the stored value plus the index, so a widget's value shows which item it was
    // asked for: item 3 of id 100 gives 1000 + 3 = 1003.
    void GetValue(CqvDataControl& r) override {
        log.push_back("get " + std::to_string(r.GetId()) + " " + std::to_string(r.GetIndex()));
        r.SetInt(values[r.GetId()] + r.GetIndex());
        r.SetEnabled(enabled);
    }
    void SetValue(CqvDataControl& r) override {
        log.push_back("set " + std::to_string(r.GetId()) + " " + std::to_string(r.GetInt()));
        values[r.GetId()] = r.GetInt();
    }
    // Logged as "do", while the state query for the same id below is logged as "act", so the log
    // tells running an action from asking about it.
    void SetActionValue(CqvDataControl& r) override {
        log.push_back("do " + std::to_string(r.GetId()) + " " + std::to_string(r.GetIndex()));
    }
    void GetActionValue(CqvDataControl& r) override {
        log.push_back("act " + std::to_string(r.GetId()));
        r.SetEnabled(true);
    }
    // The query is logged before the answer, so a refused commit shows up as "can" without an
    // "apply" after it.
    bool CanApplyCommand(std::int32_t id) override {
        log.push_back("can " + std::to_string(id));
        return approve;
    }
    void ApplyCommand(std::int32_t id) override { log.push_back("apply " + std::to_string(id)); }
    void ResetCommand(std::int32_t id) override { log.push_back("reset " + std::to_string(id)); }

    std::vector<std::string> log;
    // The two bases lie far apart, so an answer for the wrong id can't pass for the right one.
    std::map<std::int32_t, std::int32_t> values{{kValueA, 1000}, {kValueB, 2000}};
    bool enabled = true;
    bool approve = true;
};

class ValueWidget : public CqvWidget {
public:
    CqvWidgetContainer* GetContainer() override { return nullptr; }
    void SetEnabled(bool on) override { enabled = on; }
    void SetVisible(bool on) override { visible = on; }
    // The current control carries the server's answer during this call. Counting the calls lets a
    // test tell a repeated refresh from a single one that gives the same value.
    void UpdateValue() override {
        value = GetCurrentControl()->GetInt();
        ++updates;
    }
    // The way back: the control filled here becomes the request that the part logs as "set".
    bool StoreValue() override {
        GetCurrentControl()->SetInt(value);
        return true;
    }
    bool SendsOnFocusLoss() const override { return sendsOnFocusLoss; }

    bool enabled = true;
    bool visible = true;
    bool sendsOnFocusLoss = false;
    std::int32_t value = -1;
    int updates = 0;
};

// Members are destroyed in reverse order, so the widget server goes first, then the data server
// and last the part they were given by pointer. Widgets declared in a test body are gone before
// any of the three.
class WidgetServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
    }

    LoggingPart part;
    CqvDataServer dataServer;
    CqvWidgetServer server;
};

TEST_F(WidgetServerTest, OneRequestAnswersTheWidgetsOfOneItem) {
    ValueWidget first, second, other;
    // The arguments after the widget are its parameter, value id, group command id, action id and
    // item index.
    server.RegisterWidget(&first, -1, kValueA, -1, -1, 3);
    server.RegisterWidget(&second, -1, kValueA, -1, -1, 3);
    server.RegisterWidget(&other, -1, kValueA, -1, -1, 4);
    server.OnDataChanged(kValueA, CqvDataControl::kAspectValue);
    // Three widgets cause two requests, because the first two share item 3 and are served from one
    // answer.
    EXPECT_EQ(part.log, (std::vector<std::string>{"get 100 3", "get 100 4"}));
    EXPECT_EQ(first.value, 1003);
    EXPECT_EQ(second.value, 1003);
    EXPECT_EQ(other.value, 1004);
    EXPECT_EQ(first.updates + second.updates + other.updates, 3);
}

TEST_F(WidgetServerTest, MasksRefreshCommandsFirst) {
    ValueWidget widget;
    server.RegisterWidget(&widget, -1, kValueA, -1, kAction, -1);
    // Bit 2 asks for the action state and then reads the value id; bit 1 reads the value id alone.
    // Mask 3 does both in that order, so "get" appears twice.
    const struct {
        std::uint32_t mask;
        std::vector<std::string> requests;
    } cases[] = {
        {1, {"get 100 -1"}},
        {2, {"act 200", "get 100 -1"}},
        {3, {"act 200", "get 100 -1", "get 100 -1"}},
    };
    for (const auto& c : cases) {
        part.log.clear();
        server.OnDataChanged(kValueA, c.mask);
        EXPECT_EQ(part.log, c.requests) << "mask " << c.mask;
    }
    // A notice for the command id refreshes through the command only.
    part.log.clear();
    server.OnDataChanged(kAction, CqvDataControl::kAspectAll);
    EXPECT_EQ(part.log, (std::vector<std::string>{"act 200", "get 100 -1"}));
}

TEST_F(WidgetServerTest, GroupCommitsOnlyAfterASentValueLeavesTheGroup) {
    ValueWidget inside1, inside2, outside;
    server.RegisterWidget(&inside1, -1, kValueA, kGroup, -1, -1);
    server.RegisterWidget(&inside2, -1, kValueB, kGroup, -1, -1);
    server.RegisterWidget(&outside, -1, kValueB, -1, -1, -1);
    server.SetGroupEnabled(kGroup, true);

    // The widget that gains the focus is the receiver, and the one that loses it is the argument.
    outside.OnFocusFrom(&inside1); // nothing was sent
    EXPECT_TRUE(part.log.empty());

    inside1.value = 7;
    // Sending stores the value through StoreValue and marks the group as having something to
    // commit.
    inside1.SendToServer();
    inside2.OnFocusFrom(&inside1); // the focus stays in the group
    EXPECT_EQ(part.log, std::vector<std::string>{"set 100 7"});

    // The pending mark belongs to the group and not to the widget: inside1 sent the value, yet
    // leaving from inside2 commits it. Approval is asked first, and the apply follows because it
    // was given.
    outside.OnFocusFrom(&inside2);
    EXPECT_EQ(part.log, (std::vector<std::string>{"set 100 7", "can 300", "apply 300"}));
    EXPECT_TRUE(CqvWidget::GetLastApproval());

    part.log.clear();
    outside.OnFocusFrom(&inside1); // the commit cleared the pending flag
    EXPECT_TRUE(part.log.empty());

    // A widget that sends on focus loss, refused by the data server.
    inside2.sendsOnFocusLoss = true;
    // The value is sent on the way out, before approval is asked, so "set" stays in the log even
    // though the commit is then refused.
    inside2.value = 9;
    part.approve = false;
    outside.OnFocusFrom(&inside2);
    EXPECT_EQ(part.log, (std::vector<std::string>{"set 101 9", "can 300"}));
    EXPECT_FALSE(CqvWidget::GetLastApproval());
    part.approve = true;

    // A group whose commit flag is clear never commits.
    part.log.clear();
    server.SetGroupEnabled(kGroup, false);
    // The value itself still reaches the part; a clear flag suppresses just the approval and the
    // apply.
    inside1.SendToServer();
    outside.OnFocusFrom(&inside1);
    EXPECT_EQ(part.log, std::vector<std::string>{"set 100 7"});
}

TEST_F(WidgetServerTest, GroupRefreshResetsUnlessLocked) {
    ValueWidget member;
    server.RegisterWidget(&member, -1, kValueA, kGroup, -1, -1);
    // The reset comes before the members are read, so they show the values as they are after it.
    server.RefreshGroup(kGroup, CqvDataControl::kAspectAll);
    EXPECT_EQ(part.log, (std::vector<std::string>{"reset 300", "get 100 -1"}));
    part.log.clear();
    // A locked group still refreshes its members, but the reset is left out until UnlockGroup.
    server.LockGroup(kGroup);
    server.OnCommandChanged(kGroup, CqvDataControl::kAspectValue);
    EXPECT_EQ(part.log, std::vector<std::string>{"get 100 -1"});
    server.UnlockGroup(kGroup);
    part.log.clear();
    server.OnCommandChanged(kGroup, CqvDataControl::kAspectValue);
    EXPECT_EQ(part.log, (std::vector<std::string>{"reset 300", "get 100 -1"}));
    // A held group reports committed without asking the data server.
    part.log.clear();
    server.HoldGroup(kGroup);
    EXPECT_TRUE(server.CommitGroup(kGroup));
    server.ReleaseGroup(kGroup);
    EXPECT_TRUE(part.log.empty());
    EXPECT_TRUE(server.CommitGroup(kGroup));
    // An id without a part gives false, unlike the held group above, which gives true without a
    // request.
    EXPECT_FALSE(server.CommitGroup(999)) << "nobody serves group 999";
}

TEST_F(WidgetServerTest, RegisteringAgainKeepsOnlyTheLastRegistration) {
    ValueWidget widget;
    server.RegisterWidget(&widget, 5, kValueA, kGroup, kAction, 1);
    // The second call replaces the whole registration. The widget leaves the value, action and
    // group lists even where the new ids are -1.
    server.RegisterWidget(&widget, 6, kValueB, -1, -1, 2);
    EXPECT_TRUE(server.GetWidgets(kValueA).empty());
    EXPECT_TRUE(server.GetWidgets(kAction).empty());
    EXPECT_TRUE(server.GetGroupWidgets(kGroup).empty());
    EXPECT_EQ(server.GetWidgets(kValueB).size(), 1u);
    EXPECT_EQ(widget.GetParameter(), 6);
    server.OnDataChanged(kValueA, CqvDataControl::kAspectAll);
    EXPECT_TRUE(part.log.empty());

    CqvWidgetServer second;
    // A widget belongs to one server at a time, so registering it with another one withdraws it
    // from the first.
    second.RegisterWidget(&widget, -1, kValueA, -1, -1, -1);
    EXPECT_TRUE(server.GetWidgets(kValueB).empty());
    EXPECT_FALSE(server.IsRegistered(&widget));
    EXPECT_EQ(widget.GetWidgetServer(), &second);
}

TEST_F(WidgetServerTest, UnservedRequestDisablesAndKeepsTheValue) {
    ValueWidget widget;
    // UpdateValue would overwrite this with the control's integer, so 42 surviving the refresh
    // shows that an unserved answer is not passed on as a value.
    widget.value = 42;
    server.RegisterWidget(&widget, -1, 999, -1, -1, -1);
    server.RefreshWidget(&widget, CqvDataControl::kAspectAll);
    EXPECT_FALSE(widget.enabled);
    EXPECT_EQ(widget.value, 42);
    // A negative data id never sends requests.
    ValueWidget unbound;
    server.RegisterWidgetUnbound(&unbound);
    unbound.SendToServer();
    server.RefreshWidget(&unbound, CqvDataControl::kAspectAll);
    EXPECT_TRUE(part.log.empty());
}

TEST(WidgetServer, WithoutDataServer) {
    CqvWidgetServer server;
    ValueWidget widget;
    widget.value = 3;
    server.RegisterWidget(&widget, -1, kValueA, kGroup, -1, -1);
    server.RefreshWidget(&widget, CqvDataControl::kAspectAll);
    EXPECT_FALSE(widget.enabled);
    EXPECT_EQ(widget.value, 3);
    // Approval and commit differ without a data server: nobody objects, so approval is true, but
    // nothing can be applied, so the commit is false.
    EXPECT_TRUE(server.ApproveGroup(kGroup));
    EXPECT_FALSE(server.CommitGroup(kGroup));
    EXPECT_FALSE(server.AskEnabled(kValueA, -1));
    EXPECT_TRUE(server.AskValue(kValueA, -1).IsUnserved());
    widget.SendToServer(); // goes nowhere, harmlessly
}

TEST(WidgetServer, LifetimesInEitherOrder) {
    // Declared outside the block so that it outlives the server it is registered with.
    auto widget = std::make_unique<ValueWidget>();
    {
        LoggingPart part;
        CqvDataServer dataServer;
        dataServer.AddPart(&part);
        CqvWidgetServer server;
        server.SetDataServer(&dataServer);
        server.RegisterWidget(widget.get(), -1, kValueA, kGroup, kAction, -1);
        auto early = std::make_unique<ValueWidget>();
        server.RegisterWidget(early.get(), -1, kValueA, -1, -1, -1);
        // The destroyed widget must take itself out of the server's lists, otherwise the notice
        // below would reach a dangling pointer.
        early.reset();
        EXPECT_EQ(server.GetWidgets(kValueA).size(), 1u);
        server.OnDataChanged(kValueA, CqvDataControl::kAspectAll);
    }
    // The server, destroyed at the end of the block, has detached the widget and cleared its ids,
    // so the widget's own destruction doesn't reach back to it.
    EXPECT_EQ(widget->GetWidgetServer(), nullptr);
    EXPECT_EQ(widget->GetDataId(), -1);
}

// A widget that destroys another one of the same id while it is refreshed.
class DestroyingWidget : public ValueWidget {
public:
    // A later refresh finds the victim already null, and resetting it again does nothing.
    void UpdateValue() override {
        ValueWidget::UpdateValue();
        victim.reset();
    }
    std::unique_ptr<ValueWidget> victim;
};

TEST_F(WidgetServerTest, AWidgetDestroyedDuringARefreshIsSkipped) {
    DestroyingWidget killer;
    killer.victim = std::make_unique<ValueWidget>();
    // The killer is registered first and is therefore refreshed first. The different indexes keep
    // the two from sharing an answer, so a request for the victim would show as "get 100 2".
    server.RegisterWidget(&killer, -1, kValueA, -1, -1, 1);
    server.RegisterWidget(killer.victim.get(), -1, kValueA, -1, -1, 2);
    server.OnDataChanged(kValueA, CqvDataControl::kAspectValue);
    EXPECT_EQ(part.log, std::vector<std::string>{"get 100 1"});
}

// Maps command 5000 to the action id with index 3. The counter shows how often the widget is told
// to take over an answer.
class Commands : public CqvCommandWidget {
public:
    void CommandHook() override { RegisterCommand(5000, kAction, 3); }
    void UpdateFromServer() override { ++commandUpdates; }
    int commandUpdates = 0;
};

TEST_F(WidgetServerTest, CommandTableTurnsCommandsIntoRequests) {
    Commands widget;
    // The table is filled by hand here, before the first command arrives.
    widget.CommandHook();
    server.RegisterWidget(&widget, -1, kValueB, -1, -1, -1);
    // Running the command gives "do 200 3" with the index from the table, and asking for its state
    // gives "act 200". Command 5001 isn't in the table, so it returns false and leaves no request.
    EXPECT_TRUE(widget.OnCommand(5000, 0));
    EXPECT_FALSE(widget.OnCommand(5001, 0));
    EXPECT_TRUE(widget.OnUpdateCommand(5000, 0));
    EXPECT_EQ(part.log, (std::vector<std::string>{"do 200 3", "act 200"}));
    // Of the two accepted calls just one ends in UpdateFromServer.
    EXPECT_EQ(widget.commandUpdates, 1);
    EXPECT_EQ(widget.GetDataId(), kValueB) << "the widget's own ids come back";
    EXPECT_EQ(widget.GetItemIndex(), -1);
}

// Supplies the handler with its widget and server. The server pointer is borrowed and must stay
// valid as long as the handler uses it.
class Selection : public CqvMultidataHandler {
public:
    explicit Selection(CqvWidgetServer* server) : m_server(server) {}
    void OnValuesChanged() override {}
    void Answer(std::int32_t, std::int32_t) override {}
    CqvWidgetServer* GetWidgetServer() override { return m_server; }
    CqvWidget* GetWidget() override { return &widget; }
    CqvDataControl* GetControl() override { return nullptr; }
    ValueWidget widget;

private:
    CqvWidgetServer* m_server;
};

TEST_F(WidgetServerTest, MultidataHandlerFilesItsWidgetUnderEachId) {
    Selection selection(&server);
    server.RegisterWidgetUnbound(&selection.widget);
    selection.AddValue(kValueA, 4);
    selection.AddValue(kValueA, 2);
    EXPECT_TRUE(selection.HasSeveral(kValueA));
    EXPECT_EQ(selection.GetValue(kValueA), 2);
    // The result says whether the id has run out of values: false while 4 remains, true once 4 is
    // removed as well.
    EXPECT_FALSE(selection.RemoveValue(kValueA, 2));
    EXPECT_EQ(selection.GetValue(kValueA), 4);
    EXPECT_TRUE(selection.RemoveValue(kValueA, 4));
    // The id stays filed without any values, so the refresh still sends one request, now with
    // index -1. RemoveId is what takes the widget out of the server's list.
    selection.RefreshAll();
    EXPECT_EQ(part.log, std::vector<std::string>{"get 100 -1"});
    EXPECT_EQ(selection.widget.updates, 1);
    selection.RemoveId(kValueA);
    EXPECT_TRUE(server.GetWidgets(kValueA).empty());
}

TEST(WidgetServer, CopyDataControlCopiesAnswersFieldByField) {
    CqvDataControl from;
    from.Init(5, 2, 7, 9);
    from.SetAspectMask(0x11);
    // The indexes are added out of order on purpose: the copy must keep the sequence 4, 1 and not
    // sort it.
    from.AddListIndex(4);
    from.AddListIndex(1);
    from.SetString("name");
    from.SetDouble(2.5);
    from.SetColor(1, 2, 3);
    from.SetCheckState(2);
    from.SetIntRange(-4, 8);
    from.SetVisible(false);
    from.SetItem(3, new CqvItemData(CqvString("row"), 12, 4));
    from.SetItemText(6, "six");
    CqvDataControl to;
    // Text already in the target must be replaced and not survive the copy.
    to.SetString("stale");
    CqvWidgetServer::CopyDataControl(from, to);
    EXPECT_EQ(to.GetAnswerFlags(), from.GetAnswerFlags());
    EXPECT_EQ(to.GetId(), 5);
    EXPECT_EQ(to.GetIndex(), 2);
    EXPECT_EQ(to.GetParam(), 7);
    EXPECT_EQ(to.GetContext(), 9);
    EXPECT_EQ(to.GetAspectMask(), 0x11u);
    EXPECT_EQ(to.GetIndexList(), (std::vector<std::int32_t>{4, 1}));
    EXPECT_EQ(to.GetString(), "name");
    EXPECT_EQ(to.GetDouble(), 2.5);
    EXPECT_EQ(to.GetColor()[2], 3);
    EXPECT_EQ(to.GetCheckState(), 2);
    EXPECT_FALSE(to.IsVisible());
    EXPECT_FALSE(to.IsUnserved());
    // Items sit at positions 3 and 6, and the count is 2, so it counts filled entries and not the
    // highest position.
    ASSERT_EQ(to.GetItemCount(), 2);
    // The cast fails if the copy keeps just the base part of the item, so it also checks that the
    // concrete type survives.
    const auto* item = dynamic_cast<const CqvItemData*>(to.GetItem(3));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetText(), "row");
    EXPECT_EQ(item->GetLink(), 12);
    EXPECT_EQ(to.GetItemString(6), "six");
    CqvDataControl unserved, copy;
    // Nothing answers this control after Init, and the copy must carry that state over too.
    unserved.Init(8);
    CqvWidgetServer::CopyDataControl(unserved, copy);
    EXPECT_TRUE(copy.IsUnserved());
}

} // namespace
