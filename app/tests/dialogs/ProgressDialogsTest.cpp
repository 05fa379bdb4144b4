/*
 * Checks the progress dialog against a real data server and a progress sub-kernel whose clock the
 * tests set by hand. Tests report work with Start and Advance and then call IsContinuing, which
 * refreshes the dialog's times and bars, lets waiting events run and returns false once Cancel was
 * pressed. Status lines take another way: they arrive as notices sent through CqvPublisher. The
 * fixture connects the sub-kernel and the widget server before a test builds its dialog, and takes
 * both out afterwards.
 */
#include "app/dialogs/CtfProgress1BarDlg.h"

#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvProgressKernel.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "platform/qt/CpfQtBackend.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/tkQtText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QProgressBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The progress sub-kernel on a clock the test moves.
class ClockedProgress : public CqvProgressKernel {
public:
    // Elapsed time in milliseconds. It moves only when a test sets it, so hours can pass without
    // waiting.
    double now = 0.0;

protected:
    double GetElapsedMilliseconds() const override { return now; }
};

// A window of the program that counts what reaches it.
class Panel : public QWidget {
public:
    int clicks = 0;
    int paints = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class ProgressDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        progress.Attach(nullptr, &dataServer, nullptr);
        dataServer.AddPart(&progress);
        widgets.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&widgets);
        progress.RestartClock();
    }
    void TearDown() override {
        CgdWidgetGroup::SetServer(nullptr);
        progress.Detach();
    }

    ClockedProgress progress;
    CqvDataServer dataServer;
    CqvWidgetServer widgets;
};

std::string Text(const CqvString& text) {
    return text.ToCharString();
}

} // namespace

TEST_F(ProgressDialogsTest, TimeTextsCountHoursPastADay) {
    // Part seconds are dropped and hours do not wrap at 24: (25 * 3600 + 61) * 1000 + 500 ms is 25
    // hours, 1 minute and 1.5 seconds, shown as "25:01:01". A negative time shows as zero.
    struct Case {
        double ms;
        const char* text;
    } cases[] = {
        {0, "00:00:00"}, {999, "00:00:00"}, {61000, "00:01:01"}, {(25 * 3600 + 61) * 1000.0 + 500, "25:01:01"},
        {-5, "00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(CbnProgressDlg::FormatTime(c.ms)), c.text) << c.ms;
}

TEST_F(ProgressDialogsTest, ClockTextsChangeAtMostOnceASecond) {
    CtfProgress1BarDlg dialog;
    dialog.SetShowFirstBar(false);
    dialog.SetTitle(CqvString("Load Images"));
    dialog.ShowNow();
    EXPECT_EQ(tkFromQString(dialog.windowTitle()), CqvString("Load Images"));
    EXPECT_EQ(Text(dialog.GetElapsedText()), "00:00:00");
    progress.Start(10, 10, false);

    // The second is counted from the last refresh. 999 is too early after 0 and 1500 refreshes;
    // 2400 comes only 900 later, so the text stays at one second although two have passed.
    progress.now = 999;
    EXPECT_TRUE(progress.IsContinuing());
    EXPECT_EQ(Text(dialog.GetElapsedText()), "00:00:00");
    progress.now = 1500;
    progress.IsContinuing();
    EXPECT_EQ(Text(dialog.GetElapsedText()), "00:00:01");
    EXPECT_EQ(Text(dialog.GetTimeLeftText()), "N/A"); // no estimate yet
    progress.now = 2400; // under a second since the last refresh
    progress.IsContinuing();
    EXPECT_EQ(Text(dialog.GetElapsedText()), "00:00:01");
    progress.now = (25 * 3600 + 61) * 1000.0;
    progress.IsContinuing();
    EXPECT_EQ(Text(dialog.GetElapsedText()), "25:01:01");
    dialog.Close();
}

TEST_F(ProgressDialogsTest, BarsFollowTheSubKernelAndTheFirstCanHide) {
    CtfProgress1BarDlg dialog;
    dialog.ShowNow();
    // Hidden after the dialog is shown, so the change must reach a visible window. The bar, its
    // number and its percent sign go together.
    dialog.SetShowFirstBar(false);
    EXPECT_FALSE(dialog.GetItem(CtfProgress1BarDlg::kFirstBarId)->isVisible());
    EXPECT_FALSE(dialog.GetItem(CtfProgress1BarDlg::kFirstPercentId)->isVisible());
    EXPECT_FALSE(dialog.GetItem(CtfProgress1BarDlg::kFirstPercentSignId)->isVisible());
    EXPECT_TRUE(dialog.GetItem(CtfProgress1BarDlg::kSecondBarId)->isVisible());
    progress.Start(4, 4, false);
    progress.Advance(2);
    progress.IsContinuing();
    auto* bar = qobject_cast<QProgressBar*>(dialog.GetItem(CtfProgress1BarDlg::kSecondBarId));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), progress.GetOuterPercent());
    // Without this check the test would also pass if bar and sub-kernel both stayed at 0.
    EXPECT_GT(bar->value(), 0);
}

TEST_F(ProgressDialogsTest, StatusNoticesSetTheLinesTheyCarry) {
    CtfProgress1BarDlg dialog;
    dialog.ShowNow();
    CqvStatusNotifier both;
    both.SetTitle(CqvString("Preparing"));
    both.SetMessage(CqvString("photo.jpg"));
    CqvPublisher::Publish(both);
    EXPECT_EQ(Text(dialog.GetLine1()), "Preparing");
    EXPECT_EQ(Text(dialog.GetLine2()), "photo.jpg");
    // A notice without a title leaves the first line as it was instead of clearing it.
    CqvStatusNotifier messageOnly;
    messageOnly.SetMessage(CqvString("next.jpg"));
    CqvPublisher::Publish(messageOnly);
    EXPECT_EQ(Text(dialog.GetLine1()), "Preparing");
    EXPECT_EQ(Text(dialog.GetLine2()), "next.jpg");
    CqvStatusNotifier noCancel;
    noCancel.SetNoCancel(true);
    CqvPublisher::Publish(noCancel);
    EXPECT_FALSE(dialog.GetItem(CbnDialog::kCancelId)->isEnabled());
}

TEST_F(ProgressDialogsTest, CancelShowsCancellingAndTheNextCheckStops) {
    CtfProgress1BarDlg dialog;
    dialog.ShowNow();
    progress.Start(10, 10, false);
    EXPECT_TRUE(progress.IsContinuing());
    auto* cancel = qobject_cast<QAbstractButton*>(dialog.GetItem(CbnDialog::kCancelId));
    ASSERT_NE(cancel, nullptr);
    // The dialog reacts at once, but the work learns of it only at its next IsContinuing. The
    // second call below shows that the answer stays false and is not used up by the first.
    cancel->click();
    EXPECT_EQ(Text(dialog.GetLine1()), "Cancelling...");
    EXPECT_EQ(Text(dialog.GetLine2()), "");
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(dialog.isVisible()); // the work closes it
    EXPECT_FALSE(progress.IsContinuing());
    EXPECT_FALSE(progress.IsContinuing());
}

TEST_F(ProgressDialogsTest, InputToOtherWindowsIsSwallowedPaintsPass) {
    Panel panel;
    panel.resize(100, 100);
    panel.show();
    // Lets the panel's first paint happen now, so that it is not mistaken for one made under the
    // dialog.
    QApplication::processEvents();
    {
        CtfProgress1BarDlg dialog;
        dialog.ShowNow();
        panel.paints = 0;
        // Posted rather than sent, so the click waits in the queue until IsContinuing processes
        // events with the dialog open.
        QApplication::postEvent(&panel, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        panel.update();
        progress.Start(2, 2, false);
        progress.IsContinuing(); // pumps
        EXPECT_EQ(panel.clicks, 0);
        EXPECT_GT(panel.paints, 0);
        // The dialog itself keeps its input.
        auto* cancel = qobject_cast<QAbstractButton*>(dialog.GetItem(CbnDialog::kCancelId));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        EXPECT_FALSE(dialog.Swallows(cancel, &press));
        EXPECT_TRUE(dialog.Swallows(&panel, &press));
    }
    // Without a dialog the panel takes clicks again.
    QApplication::postEvent(&panel, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QApplication::processEvents();
    // The dialog ended with the block above. A count of 1, not 2, shows that the earlier click was
    // dropped and not merely delayed.
    EXPECT_EQ(panel.clicks, 1);
}
