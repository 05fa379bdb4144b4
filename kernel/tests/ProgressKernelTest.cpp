// The progress sub-kernel: its counters and percentages, the steps of an
// operation, what it announces to the widgets, the cancel road and the
// remaining-time estimate on a clock the test sets.
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvProgressKernel.h"
#include "kernel/notices/CqvProgressNotifier.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "kernel/data/CqvSubscriber.h"

#include "RecordingWidgetServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// A progress kernel whose elapsed time the test sets.
class ClockedProgress : public CqvProgressKernel {
public:
    double now = 0.0;

protected:
    double GetElapsedMilliseconds() const override { return now; }
};

class ProgressTest : public testing::Test {
protected:
    ProgressTest() {
        widgets.SetDataServer(&server);
        progress.Attach(nullptr, &server, nullptr);
    }

    // The ids announced since the last call; every notice must carry the mask 31.
    std::vector<std::int32_t> Announced() {
        std::vector<std::int32_t> ids;
        for (const auto& [kind, id, mask] : widgets.notices) {
            EXPECT_EQ(kind, 'D');
            EXPECT_EQ(mask, 31u) << id;
            ids.push_back(id);
        }
        widgets.notices.clear();
        return ids;
    }

    std::int32_t Int(std::int32_t id) { return server.AskValue(id, -1).GetInt(); }
    double Double(std::int32_t id) { return server.AskValue(id, -1).GetDouble(); }

    RecordingWidgetServer widgets;
    CqvDataServer server;
    ClockedProgress progress;
};

// A progress display: counts the questions and answers them.
class Display : public CqvSubscriber {
public:
    Display() { Subscribe(1000005); }
    void Notify(CqvNotifier& notifier) override {
        if (auto* question = dynamic_cast<CqvProgressNotifier*>(&notifier)) {
            ++questions;
            question->SetContinue(answer);
        } else if (auto* status = dynamic_cast<CqvStatusNotifier*>(&notifier)) {
            statuses.push_back(*status);
        }
    }
    bool answer = true;
    int questions = 0;
    std::vector<CqvStatusNotifier> statuses;
};

} // namespace

TEST_F(ProgressTest, PercentagesRiseWithTheUnitsAndHoldBelowAHundred) {
    struct Case {
        const char* name;
        std::int32_t inner, outer;
        bool hold;
        // (units done so far, inner percent, outer percent)
        std::vector<std::tuple<int, int, int>> checkpoints;
    } cases[] = {
        {"below a hundred units, each unit counts",
         50,
         50,
         true,
         {{1, 2, 2}, {2, 4, 4}, {25, 50, 50}, {49, 98, 98}, {50, 99, 99}, {51, 99, 99}}},
        {"a chunk of 2 counts every second unit",
         250,
         250,
         true,
         {{1, 0, 0}, {2, 1, 1}, {3, 1, 1}, {100, 50, 50}, {198, 99, 99}, {200, 99, 99}, {250, 99, 99}}},
        {"without the hold the end shows 100", 50, 50, false, {{49, 98, 98}, {50, 100, 100}, {60, 100, 100}}},
        {"the outer level follows its own total", 10, 1000, true, {{5, 50, 0}, {10, 99, 1}, {12, 99, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress.SetHoldBelow100(c.hold);
        progress.Start(c.inner, c.outer, false);
        int done = 0;
        for (const auto& [units, inner, outer] : c.checkpoints) {
            for (; done < units; ++done)
                progress.Advance(1);
            EXPECT_EQ(progress.GetInnerPercent(), inner) << units;
            EXPECT_EQ(progress.GetOuterPercent(), outer) << units;
        }
        // Advance stops at the inner total and moves neither count beyond it.
        EXPECT_EQ(progress.GetInnerDone(), c.inner);
    }
}

TEST_F(ProgressTest, AStepThatCompletesNoChunkAnnouncesNothing) {
    progress.Start(250, 250, false);
    Announced();
    progress.Advance(1);
    EXPECT_TRUE(Announced().empty());
    progress.Advance(1);
    EXPECT_EQ(Announced(), (std::vector<std::int32_t>{3000005, 3000008}));
    // The fifty-first unit of fifty changes nothing and says nothing.
    progress.Start(50, 50, false);
    for (int i = 0; i < 50; ++i)
        progress.Advance(1);
    Announced();
    progress.Advance(1);
    EXPECT_TRUE(Announced().empty());
    EXPECT_EQ(Int(3000004), 50);
    EXPECT_EQ(Int(3000007), 50);
}

TEST_F(ProgressTest, StepsMoveTheOuterCountToWhereEachStepEnds) {
    progress.StartSteps({10, 20, 30}, true);
    EXPECT_EQ(progress.GetOuterTotal(), 60);
    EXPECT_EQ(progress.GetInnerTotal(), 0); // until the first step
    progress.NextStep(1);
    EXPECT_EQ(progress.GetInnerTotal(), 10);
    for (int i = 0; i < 4; ++i)
        progress.Advance(1);
    EXPECT_EQ(progress.GetOuterDone(), 4);
    progress.FinishStep();
    EXPECT_EQ(progress.GetOuterDone(), 10);
    EXPECT_EQ(progress.GetOuterPercent(), 16);

    progress.NextStep(2);
    EXPECT_EQ(progress.GetInnerTotal(), 20);
    EXPECT_EQ(progress.GetInnerDone(), 0);
    EXPECT_EQ(progress.GetInnerPercent(), 0);
    progress.Advance(20);
    progress.FinishStep();
    EXPECT_EQ(progress.GetOuterDone(), 30);
    EXPECT_EQ(progress.GetOuterPercent(), 50);

    progress.NextStep(3);
    EXPECT_EQ(progress.GetInnerTotal(), 30);
    progress.FinishStep();
    EXPECT_EQ(progress.GetOuterDone(), 60);
    EXPECT_EQ(progress.GetOuterPercent(), 100);
}

TEST_F(ProgressTest, StepsWithoutAListEndAtTheInnerTotalTimesTheStepNumber) {
    progress.Start(10, 100, true);
    progress.NextStep(3);
    progress.FinishStep();
    EXPECT_EQ(progress.GetOuterDone(), 30);
    EXPECT_EQ(progress.GetOuterPercent(), 30);
    // Without the step mode FinishStep does nothing.
    progress.Start(10, 100, false);
    progress.NextStep(3);
    progress.FinishStep();
    EXPECT_EQ(progress.GetOuterDone(), 0);
}

TEST_F(ProgressTest, FinishingAStepWithoutAnOuterTotalLeavesThePercentAtZero) {
    progress.Start(10, 0, true);
    progress.NextStep(1);
    progress.FinishStep();
    EXPECT_EQ(progress.GetOuterDone(), 10);
    EXPECT_EQ(progress.GetOuterPercent(), 0);
}

TEST_F(ProgressTest, OneStepSizeIsAPlainStartAndNoneOnlyResets) {
    struct Case {
        std::vector<std::int32_t> sizes;
        std::int32_t innerTotal, outerTotal;
    } cases[] = {{{40}, 40, 40}, {{}, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizes.size());
        Display display;
        display.answer = false;
        progress.Start(7, 9, false);
        progress.Advance(3);
        EXPECT_FALSE(progress.IsContinuing());
        progress.StartSteps(c.sizes, true);
        EXPECT_EQ(progress.GetInnerTotal(), c.innerTotal);
        EXPECT_EQ(progress.GetOuterTotal(), c.outerTotal);
        EXPECT_EQ(progress.GetInnerDone(), 0);
        EXPECT_EQ(progress.GetOuterDone(), 0);
        display.answer = true;
        EXPECT_TRUE(progress.IsContinuing()); // the reset cleared the cancel
    }
    // The single size keeps its step mode: a step ends at its size.
    progress.StartSteps({40}, true);
    progress.NextStep(1);
    progress.FinishStep();
    EXPECT_EQ(progress.GetOuterDone(), 40);
}

TEST_F(ProgressTest, NoticesCarryTheMask31AndTheCountsOnlyWithShowCounts) {
    struct Case {
        bool showCounts;
        std::vector<std::int32_t> start, advance, nextStep;
    } cases[] = {
        {false, {3000003, 3000006, 3000005, 3000008}, {3000005, 3000008}, {3000003, 3000005}},
        {true,
         {3000003, 3000006, 3000005, 3000008, 3000004, 3000007},
         {3000005, 3000008, 3000004, 3000007},
         {3000003, 3000005, 3000004}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showCounts);
        progress.SetShowCounts(c.showCounts);
        Announced();
        progress.Start(50, 50, false);
        EXPECT_EQ(Announced(), c.start);
        progress.Advance(1);
        EXPECT_EQ(Announced(), c.advance);
        progress.NextStep(1);
        EXPECT_EQ(Announced(), c.nextStep);
    }
    // The served values follow the counters.
    progress.Start(50, 200, false);
    progress.Advance(5);
    EXPECT_EQ(Int(3000003), 50);
    EXPECT_EQ(Int(3000004), 5);
    EXPECT_EQ(Int(3000005), 10);
    EXPECT_EQ(Int(3000006), 200);
    EXPECT_EQ(Int(3000007), 5);
    EXPECT_EQ(Int(3000008), 2);
    progress.now = 1234.5;
    EXPECT_EQ(Double(3000009), 1234.5);
    progress.NextStep(1);
    EXPECT_EQ(Double(3000011), 1234.5);
    EXPECT_TRUE(server.AskValue(3000012, -1).IsUnserved());
    // The old values of the flags come back.
    EXPECT_TRUE(progress.SetShowCounts(false));
    EXPECT_TRUE(progress.SetHoldBelow100(false));
    EXPECT_FALSE(progress.SetDelayEstimate(true));
}

TEST_F(ProgressTest, ACancelledOperationStopsAskingUntilReset) {
    EXPECT_TRUE(progress.IsContinuing()); // nobody listens
    Display display;
    EXPECT_TRUE(progress.IsContinuing());
    EXPECT_EQ(display.questions, 1);
    display.answer = false;
    EXPECT_FALSE(progress.IsContinuing());
    EXPECT_FALSE(progress.IsContinuing());
    EXPECT_EQ(display.questions, 2); // the answer is kept, not asked again
    display.answer = true;
    progress.Reset();
    EXPECT_TRUE(progress.IsContinuing());
    EXPECT_EQ(display.questions, 3);
}

TEST_F(ProgressTest, StatusTextsReachTheDisplayWithTheirFlags) {
    Display display;
    CqvStatusNotifier status;
    status.SetTitle("Texture Extraction");
    status.ClearMessage();
    status.SetNoCancel(true);
    CqvPublisher::Publish(status);
    ASSERT_EQ(display.statuses.size(), 1u);
    const CqvStatusNotifier& got = display.statuses[0];
    EXPECT_EQ(got.GetSubId(), 1);
    EXPECT_TRUE(got.HasTitle());
    EXPECT_EQ(got.GetTitle(), "Texture Extraction");
    EXPECT_TRUE(got.HasMessage());
    EXPECT_TRUE(got.GetMessage().IsEmpty());
    EXPECT_FALSE(got.HasDetail());
    EXPECT_TRUE(got.IsNoCancel());
    EXPECT_EQ(display.questions, 0);
}

TEST_F(ProgressTest, TheRemainingTimeIsEstimatedOnlyOnceThereIsSomethingToGoBy) {
    // One completed unit of two: no estimate yet.
    progress.RestartClock();
    progress.Start(2, 2, false);
    progress.Advance(1);
    progress.now = 500;
    EXPECT_EQ(progress.GetRemainingTime(), -1.0);
    EXPECT_EQ(Double(3000010), -1.0);
    // With the delay, none while the outer count is below the inner total.
    progress.SetDelayEstimate(true);
    progress.Start(20, 100, false);
    progress.Advance(10);
    EXPECT_EQ(progress.GetRemainingTime(), -1.0);
    progress.SetDelayEstimate(false);
    EXPECT_GT(progress.GetRemainingTime(), 0.0);
}

TEST_F(ProgressTest, TheRemainingTimeOnlyFallsUnlessItJumpsFarAboveTenSeconds) {
    progress.RestartClock();
    progress.Start(10, 100, false);
    for (int i = 0; i < 10; ++i)
        progress.Advance(1);
    // Outer 10 of 100 after 2 s, below twice the inner total: 2000 x 9 x 1.2.
    progress.now = 2000;
    EXPECT_NEAR(progress.GetRemainingTime(), 21600.0, 0.01);
    // A longer estimate that is not half again as long is not taken.
    progress.now = 2500;
    EXPECT_NEAR(progress.GetRemainingTime(), 21600.0, 0.01);
    // Half again as long, with more than ten seconds stored: it jumps.
    progress.now = 4000;
    EXPECT_NEAR(progress.GetRemainingTime(), 43200.0, 0.01);
    // A shorter one is always taken.
    progress.now = 1000;
    EXPECT_NEAR(progress.GetRemainingTime(), 10800.0, 0.01);
    EXPECT_NEAR(Double(3000010), 10800.0, 0.01);

    // Below ten seconds stored, even a much longer estimate is not taken.
    progress.RestartClock();
    progress.now = 100;
    EXPECT_NEAR(progress.GetRemainingTime(), 1080.0, 0.01);
    progress.now = 1000;
    EXPECT_NEAR(progress.GetRemainingTime(), 1080.0, 0.01);

    // From twice the inner total on, no allowance of a fifth.
    progress.RestartClock();
    progress.Start(5, 100, false);
    progress.Advance(10);
    progress.now = 2000;
    EXPECT_NEAR(progress.GetRemainingTime(), 18000.0, 1e-9);
}
