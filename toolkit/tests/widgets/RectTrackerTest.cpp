// The rubber band on a scrolled 2-D pane, driven by real input: Alt+Shift
// with the left button tracks, Ctrl keeps it from tracking, exclusive-or
// drawing restores what a band covered, and the release hands the pane the
// logical rectangle and redraws it whole.
#include "ToolkitTestSupport.h"

#include "toolkit/widgets/Cbn2DWnd.h"
#include "toolkit/core/CqvToolController.h"
#include "toolkit/core/CqvToolRectTracker.h"

#include "platform/gfx/CpfWindowSurface.h"
#include "platform/qt/CpfQtBackend.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Paints a pattern in logical coordinates; logs the rectangles it is handed
// and whether the tracker asked for a whole redraw while it painted.
class PatternPane : public Cbn2DWnd {
public:
    void PaintContent(Cqv2DDraw* draw) override {
        for (int y = 0; y < 300; y += 10)
            for (int x = 0; x < 400; x += 10)
                draw->FillSolidRect(CqvRect(x, y, x + 10, y + 10),
                                    CqvColor(static_cast<unsigned char>(x / 2),
                                             static_cast<unsigned char>(y / 2),
                                             static_cast<unsigned char>((x + y) % 256)));
        contentPaints.push_back(tracker && tracker->GetDrawsWithContent());
    }
    void UpdateArea(const CqvRect& rect) override { areas.push_back(rect); }
    CqvToolRectTracker* tracker = nullptr;
    std::vector<bool> contentPaints;
    std::vector<CqvRect> areas;
};

class RectTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend.Start();
        tracker = new CqvToolRectTracker;
        controller.SetDefaultTool(tracker); // owned by the controller
        pane.tracker = tracker;
        pane.SetTool(&controller);
        ASSERT_TRUE(pane.Create(nullptr, 1, 0, CqvRect(100, 100, 200, 180)));
        pane.SetExtent(400, 300);
        pane.SetScrollPosition(CqvPoint(30, 20));
        widget = backend.Realise(pane.GetWnd());
        pane.RedrawNow(nullptr);
        before = Image();
        pane.contentPaints.clear();
    }
    void TearDown() override {
        pane.DestroyWindow();
        backend.Stop();
        CpfWnd::ClearFocus();
        QApplication::processEvents();
    }
    QImage Image() const { return CpfWindowSurface::ImageOf(pane.GetWnd())->copy(); }
    void Drag(QPoint at, Qt::KeyboardModifiers mods) {
        QMouseEvent e(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, mods);
        QApplication::sendEvent(widget, &e);
    }
    static QRgb Inverted(QRgb c) { return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)); }

    WindowLayerScope scope;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    CqvToolController controller;
    CqvToolRectTracker* tracker = nullptr;
    PatternPane pane;
    QWidget* widget = nullptr;
    QImage before;
};

TEST_F(RectTrackerTest, AltShiftDragTracksAndTheReleaseHandsOverTheLogicalRectangle) {
    const Qt::KeyboardModifiers mods = Qt::AltModifier | Qt::ShiftModifier;
    EXPECT_EQ(tracker->GetOptions() & CqvTool::kDrawsWithContent, 0u);
    QTest::mousePress(widget, Qt::LeftButton, mods, QPoint(10, 10));
    EXPECT_EQ(Image(), before); // a rectangle of no size draws nothing
    Drag(QPoint(50, 40), mods);
    // The band's edges (client pixels 10 to 49 by 10 to 39) are inverted, its inside kept.
    QImage first = Image();
    EXPECT_EQ(first.pixel(10, 20), Inverted(before.pixel(10, 20)));
    EXPECT_EQ(first.pixel(49, 20), Inverted(before.pixel(49, 20)));
    EXPECT_EQ(first.pixel(30, 39), Inverted(before.pixel(30, 39)));
    EXPECT_EQ(first.pixel(30, 20), before.pixel(30, 20));
    EXPECT_TRUE(pane.contentPaints.empty()); // only the band was drawn
    EXPECT_EQ(tracker->GetRectangle().left, 80);
    EXPECT_EQ(tracker->GetRectangle().right, 40);

    Drag(QPoint(60, 50), mods);
    QImage second = Image();
    // The old right edge, drawn twice, is back as it was; the new one shows.
    EXPECT_EQ(second.pixel(49, 20), before.pixel(49, 20));
    EXPECT_EQ(second.pixel(59, 20), Inverted(before.pixel(59, 20)));
    EXPECT_EQ(second.pixel(10, 20), Inverted(before.pixel(10, 20)));

    QTest::mouseRelease(widget, Qt::LeftButton, mods, QPoint(60, 50));
    // Logical coordinates, corners in event order: the release point, then the press.
    ASSERT_EQ(pane.areas.size(), 1u);
    const CqvRect& area = pane.areas[0];
    EXPECT_EQ(area.left, 90);
    EXPECT_EQ(area.top, 70);
    EXPECT_EQ(area.right, 40);
    EXPECT_EQ(area.bottom, 30);
    EXPECT_EQ(tracker->GetRectangle().left, 0);
    EXPECT_EQ(tracker->GetRectangle().right, 0);
    // The final redraw drew the pane whole with the option set, and only it.
    EXPECT_EQ(pane.contentPaints, std::vector<bool>{true});
    EXPECT_EQ(tracker->GetOptions() & CqvTool::kDrawsWithContent, 0u);
    EXPECT_EQ(Image(), before);
    // A further redraw draws no band.
    pane.RedrawNow(nullptr);
    EXPECT_EQ(Image(), before);
}

TEST_F(RectTrackerTest, CtrlKeepsTheDragFromTracking) {
    const Qt::KeyboardModifiers mods = Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier;
    QTest::mousePress(widget, Qt::LeftButton, mods, QPoint(10, 10));
    Drag(QPoint(50, 40), mods);
    QTest::mouseRelease(widget, Qt::LeftButton, mods, QPoint(50, 40));
    EXPECT_TRUE(pane.areas.empty());
    EXPECT_EQ(Image(), before);
}

TEST(RectTrackerEventsTest, AcceptedModifiersAndCursor) {
    CqvToolRectTracker tracker;
    const struct {
        std::uint32_t flags;
        bool accepted;
    } cases[] = {
        {CqvToolEvent::kLeft | CqvToolEvent::kAlt | CqvToolEvent::kShift, true},
        {CqvToolEvent::kLeft | CqvToolEvent::kAlt | CqvToolEvent::kShift | CqvToolEvent::kCtrl, false},
        {CqvToolEvent::kLeft | CqvToolEvent::kAlt | CqvToolEvent::kShift | CqvToolEvent::kFourth, false},
        {CqvToolEvent::kLeft | CqvToolEvent::kAlt, false},
        {CqvToolEvent::kRight | CqvToolEvent::kAlt | CqvToolEvent::kShift, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tracker.AcceptsEvent(CqvToolEvent(nullptr, c.flags, CqvPoint(0, 0))), c.accepted)
            << c.flags;
    EXPECT_EQ(tracker.GetCursor(CqvToolEvent(nullptr, 0, CqvPoint(0, 0))), 10018);
}

} // namespace
