// The command handler's table and its routing, on a handler without windows
// bound to a widget server whose data server records every request.
#include "app/commands/CtfCommandHandler.h"
#include "app/tests/WindowlessHandler.h"

#include "kernel/data/CqvDataServer.h"
#include "platform/win/CpfCmdUI.h"
#include "toolkit/core/CqvWidgetServer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

// Checks that the command table holds the expected entries and that a command message travels from
// the handler to the data server as it should. RecordingDataServer and TestHandler stand at the
// two ends of that path and log pairs of id and value. The first test compares the table with
// ExpectedTable; the second sends commands, a probe and an update through OnCmdMsg and reads the
// logs. The logs are not cleared between steps, so later checks look at the last entry or the
// total size.
class RecordingDataServer : public CqvDataServer {
public:
    void SetValue(CqvDataControl& request) override { sent.emplace_back(request.GetId(), request.GetIndex()); }
    void GetValue(CqvDataControl& request, bool) override {
        asked.emplace_back(request.GetId(), request.GetIndex());
        // Answers each request as served but disabled, the state the update step later expects to
        // find in its CpfCmdUI.
        request.SetUnserved(false);
        request.SetEnabled(false);
    }
    std::vector<std::pair<int, int>> sent;
    std::vector<std::pair<int, int>> asked;
};

// Both overrides log their arguments before they answer. The answer picks the route: true from
// ExecuteCommand ends the command there, while false lets the value go on to the data server.
class TestHandler : public WindowlessHandler {
public:
    bool ExecuteCommand(std::int32_t target, std::int32_t value) override {
        executed.emplace_back(target, value);
        return runsItself;
    }
    bool UpdateCommandState(std::int32_t target, std::int32_t value) override {
        updated.emplace_back(target, value);
        return false;
    }

    bool runsItself = false;
    std::vector<std::pair<int, int>> executed;
    std::vector<std::pair<int, int>> updated;
};

// Pairs hold the value first and the command second, the reverse of the finished table, which is
// keyed by command.
struct Group {
    int target;
    std::vector<std::pair<int, int>> valueCommand;
};

// The table as the menus, keys and tool bars expect it.
std::map<int, std::pair<int, int>> ExpectedTable() {
    const std::vector<Group> groups = {
        {8000056, {{0, 10250}, {1, 10251}, {2, 10252}, {3, 10253}, {4, 32962}, {5, 10254}}},
        {8000057, {{0, 10255},  {1, 10256},  {2, 10257},  {3, 10258},  {4, 10267},  {5, 10259},  {6, 10261},
                   {7, 10260},  {8, 10265},  {9, 10263},  {10, 10264}, {11, 10262}, {13, 10273}, {14, 10274},
                   {15, 32888}, {17, 32917}, {18, 32918}, {19, 32973}, {20, 32972}, {21, 32963}}},
        {8000058, {{0, 10268}, {1, 10269}, {2, 10270}, {3, 10271}, {4, 10272}, {6, 10282}}},
        {8000061, {{0, 10241}, {1, 10240}, {2, 10245}, {3, 32977}, {4, 32855}}},
        {8000062, {{0, 10280}, {1, 10281}, {2, 32776}, {3, 32808}}},
        {8000065, {{0, 32924}, {1, 32919}, {2, 32921}, {3, 32922}, {4, 32923}}},
        {8000064, {{0, 32925}, {1, 32926}, {2, 32927}, {3, 32928}, {4, 32929}}},
        {8000066, {{1, 32896}, {2, 32930}, {3, 32931}, {4, 32899}, {5, 32900}}},
        {8000067, {{1, 32901}, {2, 32902}, {3, 32903}, {4, 32904}, {5, 32905}}},
    };
    // For example {3, 10253} under 8000056 becomes table[10253] = {8000056, 3}. A map keeps one
    // entry per command, so a number listed again further down would replace the earlier one and
    // shrink the expected size.
    std::map<int, std::pair<int, int>> table;
    for (const Group& group : groups)
        for (const auto& [value, command] : group.valueCommand)
            table[command] = {group.target, value};
    // Commands sent to an id other than their own, with -1 as the value. Targets can be shared:
    // 10230 leads to 32846, which is also a command of its own in the list below.
    const std::pair<int, int> redirected[] = {{32876, 8000063}, {57643, 1000012}, {57644, 1000013},
                                              {32821, 15000561}, {32951, 15000562}, {10230, 32846},
                                              {1121, 32814},    {1122, 32815}};
    for (const auto& [command, target] : redirected)
        table[command] = {target, -1};
    // Here the command is its own target, so 32835 reaches ExecuteCommand as the pair 32835 and
    // -1.
    for (int command :
         {32932, 32854, 32820, 32823, 32812, 32916, 32915, 32948, 32975, 32981, 32805, 32802, 32938, 32939,
          32940, 32914, 32803, 32789, 32806, 32807, 32843, 32788, 32777, 32891, 32894, 32892, 32893, 32822,
          32831, 32832, 32833, 32834, 32878, 32879, 32880, 32895, 32957, 32937, 32871, 32913, 32835, 32881,
          32837, 32836, 32838, 32839, 32907, 32908, 32813, 32814, 32815, 32816, 32817, 32809, 32818, 32978,
          32955, 32968, 32958, 32934, 32787, 32883, 32886, 32887, 32966, 32971, 32847, 32846, 32985, 32882,
          32933, 32976, 32953, 32967, 32890, 32909, 32910, 32912, 32911, 32984})
        table[command] = {command, -1};
    return table;
}

TEST(CommandHandler, RegistersEveryCommandOnceWithItsTargetAndValue) {
    TestHandler handler;
    const auto expected = ExpectedTable();
    std::set<int> seen;
    for (const CtfCommandHandler::CommandRow& row : CtfCommandHandler::CommandTable())
        EXPECT_TRUE(seen.insert(row.command).second) << "registered twice: " << row.command;
    // Equal sizes combined with the lookups below rule out both missing and extra rows, so a new
    // command must be added to ExpectedTable as well.
    EXPECT_EQ(seen.size(), expected.size());
    for (const auto& [command, targetValue] : expected) {
        // Asserts so that the entry of a missing command is never read.
        ASSERT_TRUE(handler.HasCommand(command)) << command;
        const auto entry = handler.GetCommandEntry(command);
        EXPECT_EQ(entry.dataId, targetValue.first) << command;
        EXPECT_EQ(entry.value, targetValue.second) << command;
        EXPECT_EQ(entry.flag, 0) << command;
    }
    // Served by the frame, the document and the application instead.
    for (int command : {32889, 57634, 57635, 57637, 811, 57600, 57601, 57603, 57604, 57664, 57665, 805, 815})
        EXPECT_FALSE(handler.HasCommand(command)) << command;
}

TEST(CommandHandler, ARegisteredCommandReachesItsTargetAndIsAlwaysConsumed) {
    CqvWidgetServer server;
    RecordingDataServer data;
    server.SetDataServer(&data);
    TestHandler handler;
    server.RegisterWidgetUnbound(&handler);

    // Not run by the handler: the value goes to the target.
    EXPECT_TRUE(handler.OnCmdMsg(32855, CbnCommandWidget::kCommand, nullptr, nullptr));
    // 32855 is listed as value 4 of target 8000061, and that pair must arrive unchanged at both
    // the handler and the data server.
    EXPECT_EQ(handler.executed, (std::vector<std::pair<int, int>>{{8000061, 4}}));
    EXPECT_EQ(data.sent, (std::vector<std::pair<int, int>>{{8000061, 4}}));
    EXPECT_TRUE(handler.OnCmdMsg(32876, CbnCommandWidget::kCommand, nullptr, nullptr));
    EXPECT_EQ(handler.executed.back(), (std::pair<int, int>{8000063, -1}));
    // Only the target is compared; what index is sent for a command without a value is left open
    // here.
    EXPECT_EQ(data.sent.back().first, 8000063);

    // Run by the handler: nothing more is sent.
    handler.runsItself = true;
    EXPECT_TRUE(handler.OnCmdMsg(32835, CbnCommandWidget::kCommand, nullptr, nullptr));
    EXPECT_EQ(handler.executed.back(), (std::pair<int, int>{32835, -1}));
    // The two entries are those of 32855 and 32876; 32835 adds none because the handler reported
    // it as run.
    EXPECT_EQ(data.sent.size(), 2u);

    // A probe with extra data runs nothing; an unknown id is left to the frame.
    int probe = 0;
    // The message is still answered with true, so the return value alone does not tell a probe
    // from a command that ran. The count of executed entries below does.
    EXPECT_TRUE(handler.OnCmdMsg(32835, CbnCommandWidget::kCommand, &probe, nullptr));
    EXPECT_FALSE(handler.OnCmdMsg(57603, CbnCommandWidget::kCommand, nullptr, nullptr));
    // Three runs in all: 32855, 32876 and 32835.
    EXPECT_EQ(handler.executed.size(), 3u);

    // An update asks the handler with the target, then the data server.
    CpfCmdUI ui(10251);
    EXPECT_TRUE(handler.OnCmdMsg(10251, CbnCommandWidget::kUpdateCmdUI, &ui, nullptr));
    // 10251 is value 1 of target 8000056, so the update is asked with the same pair a command
    // would carry.
    EXPECT_EQ(handler.updated, (std::vector<std::pair<int, int>>{{8000056, 1}}));
    // Guards the next line, since back() on an empty vector is undefined.
    ASSERT_FALSE(data.asked.empty());
    EXPECT_EQ(data.asked.back(), (std::pair<int, int>{8000056, 1}));
    EXPECT_FALSE(ui.IsEnabled());
    // Locals are destroyed in reverse order, so handler and data go before server. Both are
    // detached first, so that the server is not left with pointers to destroyed objects.
    server.UnregisterWidget(&handler);
    server.SetDataServer(nullptr);
}

} // namespace
