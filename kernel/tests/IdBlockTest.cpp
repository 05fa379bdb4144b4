/*
 * Checks that sub-kernels register exactly the ids lying strictly between their bounds, and that
 * the data server then routes value, action and command questions on those ids to the part that
 * registered them. A table pairs the bounds of each block with the ids expected from them, and a
 * kernel built from each row answers with numbers derived from the row, so an answer tells which
 * part and which kind was reached. The main kernel is attached first, then the rows, and the ids
 * around every block are asked one by one. A second test logs the registration calls themselves
 * and compares their order.
 */
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/kernels/CqvSubKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// One row of the table of data-id blocks: the six bounds each sub-kernel
// passes, and the ids the table says they give (last below first: none).
struct Block {
    // Three pairs in the order command, value, action, each excluding both its ends: 2000000 and
    // 2000008 give the commands 2000001 to 2000007. Neighbouring bounds such as 3000000 and
    // 3000001 give nothing.
    std::int32_t bounds[6];
    std::int32_t commandFirst, commandLast, valueFirst, valueLast, actionFirst, actionLast;
};

const Block kMain = {
    {1000000, 1000001, 1000002, 1000008, 1000009, 1000014}, 0, -1, 1000003, 1000007, 1000010, 1000013};
const Block kBlocks[] = {
    {{2000000, 2000008, 2000009, 2000134, 2000135, 2000142},
     2000001,
     2000007,
     2000010,
     2000133,
     2000136,
     2000141},
    {{3000000, 3000001, 3000002, 3000012, 3000013, 3000014}, 0, -1, 3000003, 3000011, 0, -1},
    {{4000000, 4000007, 4000008, 4000073, 4000074, 4000086},
     4000001,
     4000006,
     4000009,
     4000072,
     4000075,
     4000085},
    {{8000000, 8000001, 8000002, 8000054, 8000055, 8000074}, 0, -1, 8000003, 8000053, 8000056, 8000073},
    {{9000000, 9000003, 9000004, 9000050, 9000051, 9000052}, 9000001, 9000002, 9000005, 9000049, 0, -1},
    // The irregular block: its values start at the base, and 15000001 is a command too.
    {{15000000, 15000002, 14999999, 15000597, 15000598, 15000599},
     15000001,
     15000001,
     15000000,
     15000596,
     0,
     -1},
    {{18000000, 18000001, 18000002, 18000018, 18000019, 18000020}, 0, -1, 18000003, 18000017, 0, -1},
    {{21000000, 21000001, 21000002, 21000020, 21000021, 21000022}, 0, -1, 21000003, 21000019, 0, -1},
};

// Answers so that the test can tell which part and which kind was reached.
template <class Base> class Answering : public Base {
public:
    explicit Answering(int row) : m_row(row) {}
    // Multiples of ten keep rows and kinds apart: row 2 answers 20 for a value and 21 for an
    // action.
    void GetValue(CqvDataControl& r) override { r.SetInt(m_row * 10); }
    void GetActionValue(CqvDataControl& r) override { r.SetInt(m_row * 10 + 1); }
    // Refusing makes a registered command visible, because the tests expect the server to answer
    // true for an id without a command.
    bool CanApplyCommand(std::int32_t) override { return false; }

private:
    int m_row;
};

class BlockKernel : public Answering<CqvSubKernel> {
public:
    BlockKernel(int row, const Block& block) : Answering(row), m_block(block) {}
    void RegisterIds() override {
        const auto& b = m_block.bounds;
        RegisterIdRanges(b[0], b[1], b[2], b[3], b[4], b[5]);
    }

private:
    // Held by reference, so the block must outlive the kernel; the table rows are namespace
    // constants and do.
    const Block& m_block;
};

// The main kernel with its own registration.
using MainKernel = Answering<CqvKernel>;

void ExpectBlockServed(CqvDataServer& server, const Block& block, int row) {
    // The bounds need not ascend: in the irregular block the third one, 14999999, is the lowest.
    const auto [lo, hi] = std::minmax_element(std::begin(block.bounds), std::end(block.bounds));
    // Two ids beyond each end are asked as well, to catch a range that registers too far.
    for (std::int32_t id = *lo - 2; id <= *hi + 2; ++id) {
        SCOPED_TRACE(id);
        const bool command = id >= block.commandFirst && id <= block.commandLast;
        const bool value = id >= block.valueFirst && id <= block.valueLast;
        const bool action = id >= block.actionFirst && id <= block.actionLast;
        CqvDataControl r = server.AskValue(id, 0);
        if (value || action) {
            // A failing ASSERT leaves only this helper, so the caller goes on with its next block.
            ASSERT_FALSE(r.IsUnserved());
            ASSERT_EQ(r.GetInt(), row * 10 + (action ? 1 : 0));
        } else {
            ASSERT_TRUE(r.IsUnserved());
        }
        ASSERT_EQ(server.CanApplyCommand(id), !command);
    }
    // No bound belongs to the range it delimits.
    const auto& b = block.bounds;
    for (std::int32_t bound : {b[0], b[1]})
        EXPECT_TRUE(server.CanApplyCommand(bound)) << bound;
    // A bound may still be served as another kind, so only this row's own value answer is
    // excluded. GetInt is read only when the id is served.
    for (std::int32_t bound : {b[2], b[3]}) {
        CqvDataControl r = server.AskValue(bound, 0);
        EXPECT_TRUE(r.IsUnserved() || r.GetInt() != row * 10) << bound;
    }
    for (std::int32_t bound : {b[4], b[5]}) {
        CqvDataControl r = server.AskValue(bound, 0);
        EXPECT_TRUE(r.IsUnserved() || r.GetInt() != row * 10 + 1) << bound;
    }
}

// Records every registration in order.
class RecordingServer : public CqvDataServer {
public:
    // The call is logged before it is passed on, so the base server still does its normal
    // registration.
    void RegisterValueId(std::int32_t id, CqvDataServerPart* part) override {
        calls.emplace_back('V', id);
        CqvDataServer::RegisterValueId(id, part);
    }
    void RegisterActionId(std::int32_t id, CqvDataServerPart* part) override {
        calls.emplace_back('A', id);
        CqvDataServer::RegisterActionId(id, part);
    }
    void RegisterCommandId(std::int32_t id, CqvDataServerPart* part) override {
        calls.emplace_back('C', id);
        CqvDataServer::RegisterCommandId(id, part);
    }
    std::vector<std::pair<char, std::int32_t>> calls;
};

class RangeKernel : public CqvSubKernel {
public:
    // Registers nothing by itself, so the log holds only what the explicit RegisterIdRanges calls
    // produce.
    void RegisterIds() override {}
};

} // namespace

TEST(IdBlocks, EveryBlockServesExactlyItsIds) {
    CqvDataServer server;
    MainKernel main(0);
    std::vector<std::unique_ptr<BlockKernel>> kernels;
    // Rows count from 1 because the main kernel answers as row 0.
    for (std::size_t row = 0; row < std::size(kBlocks); ++row)
        kernels.push_back(std::make_unique<BlockKernel>(static_cast<int>(row) + 1, kBlocks[row]));
    main.Attach(&main, &server, nullptr);
    for (auto& kernel : kernels)
        kernel->Attach(&main, &server, nullptr);

    ExpectBlockServed(server, kMain, 0);
    for (std::size_t row = 0; row < std::size(kBlocks); ++row) {
        SCOPED_TRACE(kBlocks[row].bounds[0]);
        ExpectBlockServed(server, kBlocks[row], static_cast<int>(row) + 1);
    }

    // Attaching again registers again, with no other effect.
    kernels[1]->Attach(&main, &server, nullptr);
    // Index 1 is the block at 3000000, which answers as row 2 and so gives 20 for its values.
    ExpectBlockServed(server, kBlocks[1], 2);
    EXPECT_EQ(server.AskValue(3000003, 0).GetInt(), 20);
    EXPECT_TRUE(server.AskValue(3000012, 0).IsUnserved());
    EXPECT_TRUE(server.AskValue(15000597, 0).IsUnserved());
    EXPECT_EQ(server.AskValue(15000000, 0).GetInt(), 60);
    EXPECT_EQ(server.AskValue(1000003, 0).GetInt(), 0);
}

TEST(IdBlocks, RangesRegisterInAscendingOrderAndNothingElse) {
    RecordingServer server;
    RangeKernel kernel;
    kernel.SetDataServer(&server);
    kernel.RegisterIdRanges(3000000, 3000001, 3000002, 3000012, 3000013, 3000014);
    std::vector<std::pair<char, std::int32_t>> expected;
    for (std::int32_t id = 3000003; id <= 3000011; ++id)
        expected.emplace_back('V', id);
    EXPECT_EQ(server.calls, expected);

    server.calls.clear();
    // 10 and 13 give commands 11 and 12, 20 and 22 give value 21, 31 and 33 give action 32.
    // Commands are registered first, then values, then actions.
    kernel.RegisterIdRanges(10, 13, 20, 22, 31, 33);
    EXPECT_EQ(server.calls,
              (std::vector<std::pair<char, std::int32_t>>{{'C', 11}, {'C', 12}, {'V', 21}, {'A', 32}}));

    // Empty and reversed ranges, and bounds at the ends of the id range.
    server.calls.clear();
    // The equal pair 5, 5 and the reversed pair 9, 2 give nothing. The last pair gives only
    // INT_MAX - 1, and the id arithmetic must not overflow beside the limit.
    kernel.RegisterIdRanges(5, 5, 9, 2, INT_MAX - 2, INT_MAX);
    // The log is not cleared between the two calls, so the expected list holds the action of the
    // first and then the command of the second.
    kernel.RegisterIdRanges(INT_MIN, INT_MIN + 2, 0, 0, 0, 0);
    EXPECT_EQ(server.calls,
              (std::vector<std::pair<char, std::int32_t>>{{'A', INT_MAX - 1}, {'C', INT_MIN + 1}}));
}
