/*
 * Checks that a frame makes its full screen tool bar once, keeps it floating but hidden, and shows
 * it while the frame is in full screen. The test sends command 815 to enter and again to leave,
 * turns the event loop after each change, and compares the bar's visibility with the state of
 * command 802. The frame lives in an inner block so that it is destroyed before the backend may be
 * stopped.
 */
#include "toolkit/toolbars/CgdFullScreenToolBarCtrl.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/frames/CtkFrameWnd.h"
#include "toolkit/toolbars/CtkToolBar.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfCmdUI.h"
#include "platform/win/pfSystemMetrics.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

void Settle() {
    // One pass may leave show, hide or layout events that were posted while it ran.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(FullScreenToolBarFrameTest, FloatsHiddenUntilFullScreen) {
    ClfLookAndFeelHandler looks;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    // The backend is shared by the process, so it is stopped at the end only if this test started
    // it.
    const bool wasStarted = backend.IsStarted();
    backend.Start();
    {
        CtkFrameWnd frame;
        frame.setGeometry(120, 90, 500, 400);
        ASSERT_TRUE(frame.CreateFullScreenToolBar());
        frame.show();
        Settle();

        CtkToolBar* bar = frame.GetFullScreenToolBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(frame.HasFullScreenToolBar());
        EXPECT_EQ(bar->GetId(), 59442);
        EXPECT_EQ(bar->objectName(), CtkControlBar::NameForId(59442));
        EXPECT_EQ(bar->windowTitle(), QStringLiteral("Full Screen ToolBar"));
        EXPECT_NE(dynamic_cast<CgdFullScreenToolBarCtrl*>(bar->GetWidget()), nullptr);
        EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
        EXPECT_TRUE(bar->isFloating());
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(bar->pos(), QPoint(10, 10));
        // Made once.
        EXPECT_TRUE(frame.CreateFullScreenToolBar());
        // The second call answers true like the first, so the child count is what proves that no
        // second bar was added.
        EXPECT_EQ(frame.findChildren<CtkToolBar*>().size(), 1);

        CpfCmdUI outside(802);
        frame.OnCmdUpdate(outside);
        EXPECT_FALSE(outside.IsEnabled());

        ASSERT_TRUE(frame.OnCmdMsg(815));
        Settle();
        EXPECT_TRUE(bar->isVisible());
        CpfCmdUI inside(802);
        frame.OnCmdUpdate(inside);
        EXPECT_TRUE(inside.IsEnabled());
        EXPECT_EQ(inside.GetCheck(), 1);

        ASSERT_TRUE(frame.OnCmdMsg(815));
        Settle();
        EXPECT_FALSE(frame.IsFullScreen());
        EXPECT_FALSE(bar->isVisible());
    }
    Settle();
    pfSetScreenSize(0, 0);
    if (!wasStarted)
        backend.Stop();
}
