// The native progress bar on a real window under X: it shows the answered
// position within the answered range, clamps positions to the range as the
// native bar does, and takes 16-bit bounds through the progress interface.
#include "pfXvfbTest.h"

#include "toolkit/controls/CbnProgressCtrl.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/tests/RecordingDataPart.h"

#include "kernel/data/CqvDataServer.h"
#include "platform/qt/CpfQtBackend.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uint32_t kAll = CqvDataControl::kAspectAll;

class NativeProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        TF_REQUIRE_DISPLAY();
        CpfQtBackend::EnsureApplication();
        part.valueIds = {21};
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
    }

    RecordingDataPart part;
    CqvDataServer dataServer;
    CqvWidgetServer server;
};

} // namespace

TEST_F(NativeProgressTest, ShowsTheAnsweredPositionWithinTheAnsweredRange) {
    CbnProgressCtrl bar;
    bar.resize(200, 20);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    server.RegisterWidget(&bar, -1, 21, -1, -1, -1);

    part.answers[21] = [](CqvDataControl& r) {
        r.SetInt(250);
        r.SetIntRange(100, 400);
    };
    server.RefreshWidget(&bar, kAll);
    EXPECT_EQ(bar.minimum(), 100);
    EXPECT_EQ(bar.maximum(), 400);
    EXPECT_EQ(bar.value(), 250);
    EXPECT_TRUE(bar.isEnabled());

    // Without a range the last one stays; a position past it goes to the end.
    part.answers[21] = [](CqvDataControl& r) { r.SetInt(9000); };
    server.RefreshWidget(&bar, kAll);
    EXPECT_EQ(bar.maximum(), 400);
    EXPECT_EQ(bar.value(), 400);

    // Not served: disabled.
    part.answers.erase(21);
    server.RefreshWidget(&bar, kAll);
    EXPECT_FALSE(bar.isEnabled());

    // A progress bar sends nothing.
    bar.SendToServer();
    EXPECT_TRUE(part.sent.empty());
}

TEST_F(NativeProgressTest, TheProgressInterfaceTakesSixteenBitBounds) {
    CbnProgressCtrl bar;
    CqvProgressCtrl& progress = bar;
    struct Case {
        std::int16_t lower, upper;
        int position;
        int min, max, value;
    } cases[] = {
        {0, 100, 42, 0, 100, 42},
        {-5, 300, -1, -5, 300, -1},
        {INT16_MIN, INT16_MAX, 32767, INT16_MIN, INT16_MAX, 32767},
        {0, 10, 11, 0, 10, 10},   // past the end: the end
        {20, 30, 5, 20, 30, 20},  // before the start: the start
        {50, 40, 45, 50, 50, 50}, // upper below lower: an empty range at lower
    };
    for (const Case& c : cases) {
        progress.SetRange(c.lower, c.upper);
        progress.SetPos(c.position);
        EXPECT_EQ(bar.minimum(), c.min) << c.lower << " " << c.upper;
        EXPECT_EQ(bar.maximum(), c.max) << c.lower << " " << c.upper;
        EXPECT_EQ(bar.value(), c.value) << c.lower << " " << c.upper << " " << c.position;
    }
}
