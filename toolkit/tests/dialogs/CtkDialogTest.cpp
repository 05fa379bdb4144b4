/*
 * Drives CtkDialog through the Qt backend and checks how it is built, how it ends and what it
 * leaves behind. A dialog works in two stages: DoModal creates the window and disables the parent,
 * then RunModalLoop blocks until something ends it and returns true for a cancelled outcome.
 * Because the loop blocks, most tests act from inside it, through a step that the fixture's Run
 * queues on a timer, and note in local variables what can't be read once the window is gone. The
 * fixture starts and stops the one shared backend around each test.
 */
#include "ToolkitTestSupport.h"

#include "toolkit/widgets/CgdButton.h"
#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/dialogs/CtkDialog.h"

#include "platform/qt/CpfQtBackend.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kWmSysCommand = 0x0112;
constexpr WPARAM kScClose = 0xF060;

// A dialog content that makes its standard buttons in its creation hook.
class ButtonsWidget : public CgdModalWidget {
public:
    explicit ButtonsWidget(bool withCancel = true) : withCancel(withCancel) {}
    void OnCreated() override {
        CgdModalWidget::OnCreated();
        AddDialogButton(kOkId);
        if (withCancel)
            AddDialogButton(kCancelId);
    }
    bool withCancel;
};

// A content whose window the platform refuses.
class RefusedWidget : public CgdModalWidget {
protected:
    // A result of -1 from the creation hook makes the creation fail, so DoModal returns 0 and no
    // window remains.
    LRESULT OnCreate() override { return -1; }
};

class CtkDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend.Start();
        parent = std::make_unique<CpfWnd>(nullptr, 1, 0, RECT{1000, 1000, 1640, 1480},
                                          nullptr); // away from the dialogs
    }
    void TearDown() override {
        // The parent window goes first, while the backend is still started. Focus and queued Qt
        // events are dealt with after the stop, so that they don't carry over into the next test.
        parent.reset();
        backend.Stop();
        CpfWnd::ClearFocus();
        QApplication::processEvents();
    }
    // Runs the dialog, doing the step once the loop runs.
    bool Run(CtkDialog& dialog, std::function<void()> step) {
        // DoModal returns 1 as soon as the window exists and doesn't block, so the disabled parent
        // can be checked here and the step queued before the loop starts. The zero timer fires
        // only once events are processed, which is inside RunModalLoop.
        EXPECT_EQ(dialog.DoModal(CqvString("Settings")), 1);
        EXPECT_FALSE(parent->IsEnabled());
        QTimer::singleShot(0, step);
        // Whatever happens, the loop ends.
        QTimer::singleShot(5000, [&dialog] { dialog.EndDialog(false); });
        const bool notOk = dialog.RunModalLoop();
        EXPECT_TRUE(parent->IsEnabled());
        EXPECT_EQ(dialog.GetWnd(), nullptr);
        return notOk;
    }

    WindowLayerScope scope;
    ClfLookAndFeelHandler looks;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    std::unique_ptr<CpfWnd> parent;
};

} // namespace

TEST_F(CtkDialogTest, TemplateIsBuiltByteForByte) {
    CtkDialog dialog(-1, nullptr, CqvRect(0, 0, 450, 339), 0, parent.get());
    EXPECT_EQ(dialog.GetX(), 0);
    EXPECT_EQ(dialog.GetY(), 0);
    // Pixels become dialog units: 450 * 4 / 6 = 300 across, and 339 * 8 / 13 = 208.6 down, which
    // rounds to 209.
    EXPECT_EQ(dialog.GetCx(), 300);
    EXPECT_EQ(dialog.GetCy(), 209);
    EXPECT_EQ(dialog.GetTemplateStyle(), CtkDialog::kDefaultStyle);
    // An empty caption still costs its two-byte terminator: 22 bytes of fixed fields and 2 make
    // 24.
    EXPECT_EQ(dialog.BuildTemplate(CqvString()).size(), 24u);

    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \x84 escape. The two UTF-8 bytes are one character, which the template stores as the 16-bit
    // unit 0x00C4.
    const std::vector<std::uint8_t> block = dialog.BuildTemplate(CqvString("\xC3\x84"
                                                                           "b"));
    // Fields are little-endian and packed without gaps: 0x2C, 0x01 is 0x012C = 300 and 0xD1, 0x00
    // is 209. The caption follows directly as 16-bit units with a zero unit at the end.
    const std::vector<std::uint8_t> expected = {
        0x80, 0x00, 0xC8, 0x90, // style
        0x01, 0x00, 0x00, 0x00, // extended style
        0x00, 0x00,             // items
        0x00, 0x00, 0x00, 0x00, // x, y
        0x2C, 0x01, 0xD1, 0x00, // 300, 209
        0x00, 0x00, 0x00, 0x00, // menu, class
        0xC4, 0x00, 0x62, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(block, expected);

    CtkDialog plain(-1, nullptr, parent.get());
    EXPECT_EQ(plain.GetTemplateStyle(), CtkDialog::kStyleWithoutSystemMenu);
    EXPECT_EQ(plain.GetCx(), 300);
}

TEST_F(CtkDialogTest, KeysEndADialogWithoutWidget) {
    struct Case {
        int key;
        bool notOk;
    } cases[] = {{VK_ESCAPE, true}, {VK_RETURN, false}, {0x03, true}};
    for (const Case& c : cases) {
        CtkDialog dialog(-1, nullptr, CqvRect(10, 10, 310, 210), 0, parent.get());
        // The window is looked up when the step runs, since it doesn't exist until Run has called
        // DoModal.
        const bool notOk = Run(dialog, [&] { backend.Deliver(dialog.GetWnd(), WM_KEYDOWN, c.key, 0); });
        EXPECT_EQ(notOk, c.notOk) << c.key;
        // The stored result has the opposite sense to the loop's return value: 1 for OK, where the
        // loop returns false, and 0 for cancelled, where it returns true.
        EXPECT_EQ(dialog.GetResult(), c.notOk ? 0 : 1) << c.key;
        EXPECT_EQ(dialog.GetCaption(), CqvString("Settings"));
    }
}

TEST_F(CtkDialogTest, WidgetDialogClosedByAPostedCommandAndByAClick) {
    {
        auto* widget = new ButtonsWidget;
        CtkDialog dialog(-1, widget, CqvRect(0, 0, 300, 200), 0, parent.get());
        bool stillOpen = false;
        int width = 0;
        const bool notOk = Run(dialog, [&] {
            // The widget fills the client area.
            width = widget->GetSize().width;
            // Escape at the dialog itself is left to the widgets: nothing ends.
            backend.Deliver(dialog.GetWnd(), WM_KEYDOWN, VK_ESCAPE, 0);
            // The result stays at -1 until the dialog is ended, so this tells an open dialog from
            // one that was ended but still has its window.
            stillOpen = dialog.GetWnd() != nullptr && dialog.GetResult() == -1;
            backend.Deliver(dialog.GetWnd(), kWmSysCommand, kScClose, 0);
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_TRUE(notOk);
        EXPECT_TRUE(dialog.IsCloseItemEnabled());
        EXPECT_EQ(width, 300); // 200 dialog units of 6 / 4 pixels
    }
    {
        auto* widget = new ButtonsWidget;
        CtkDialog dialog(-1, widget, CqvRect(0, 0, 300, 200), 0, parent.get());
        const bool notOk = Run(dialog, [&] {
            CgdWidget* ok = widget->FindChild(CgdModalWidget::kOkId);
            QWidget* target = backend.WidgetOf(ok->GetWnd());
            // A failed ASSERT leaves only this lambda, not the test. The loop then goes on until
            // Run's five-second timer cancels it, and the check for OK below fails too.
            ASSERT_NE(target, nullptr);
            // Over the button first, so the idle hover step sees the pointer inside.
            CqvPoint over(5, 5);
            ok->ClientToScreen(over);
            backend.SetCursorPos(POINT{over.x, over.y});
            // The delay lets the step return, so the loop can handle the new pointer position
            // before the click. The target is captured by value because the step's locals are gone
            // by then.
            QTimer::singleShot(
                20, [target] { QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); });
        });
        EXPECT_FALSE(notOk);
        EXPECT_EQ(dialog.GetResult(), 1);
    }
    {
        // Escape in a child reaches the widget, which cancels.
        auto* widget = new ButtonsWidget;
        CtkDialog dialog(-1, widget, CqvRect(0, 0, 300, 200), 0, parent.get());
        const bool notOk = Run(dialog, [&] {
            CgdWidget* ok = widget->FindChild(CgdModalWidget::kOkId);
            backend.Deliver(ok->GetWnd(), WM_KEYDOWN, VK_ESCAPE, 0);
        });
        EXPECT_TRUE(notOk);
        EXPECT_EQ(dialog.GetResult(), 0);
    }
}

TEST_F(CtkDialogTest, CloseItemIsGreyedWithoutACancelButton) {
    auto* widget = new ButtonsWidget(false);
    CtkDialog dialog(-1, widget, CqvRect(0, 0, 300, 200), 0, parent.get());
    ASSERT_EQ(dialog.DoModal(CqvString("No cancel")), 1);
    EXPECT_FALSE(dialog.IsCloseItemEnabled());
    // Ending the dialog before its loop starts must be remembered: RunModalLoop has to return at
    // once with the OK outcome. There is no fallback timer here, as Run isn't used.
    dialog.EndDialog(true);
    EXPECT_FALSE(dialog.RunModalLoop());
    EXPECT_TRUE(parent->IsEnabled());
}

TEST_F(CtkDialogTest, FailedCreationEnablesTheParentAgain) {
    CtkDialog dialog(-1, new RefusedWidget, CqvRect(0, 0, 300, 200), 0, parent.get());
    EXPECT_EQ(dialog.DoModal(CqvString("Refused")), 0);
    EXPECT_EQ(dialog.GetWnd(), nullptr);
    EXPECT_TRUE(parent->IsEnabled());

    // A parent that was disabled before stays disabled.
    parent->Enable(false);
    CtkDialog second(-1, new ButtonsWidget, CqvRect(0, 0, 300, 200), 0, parent.get());
    // Run can't be used here, because it expects the parent to be enabled after the loop, while
    // this dialog has to restore the disabled state it found.
    ASSERT_EQ(second.DoModal(CqvString("Nested")), 1);
    second.EndDialog(false);
    EXPECT_TRUE(second.RunModalLoop());
    EXPECT_FALSE(parent->IsEnabled());
}

TEST_F(CtkDialogTest, RunsAsATitledModalDialogThatAChildDialogLeavesOpen) {
    auto* widget = new ButtonsWidget;
    CtkDialog dialog(-1, widget, CqvRect(0, 0, 300, 200), 0, parent.get());
    // The starting values differ from the expected ones, so a step that never got to read the
    // window makes the checks below fail.
    Qt::WindowType type = Qt::Widget;
    Qt::WindowModality modality = Qt::NonModal;
    std::string title;
    bool openAfterChild = false;
    const bool notOk = Run(dialog, [&] {
        QWidget* window = backend.WidgetOf(dialog.GetWnd());
        ASSERT_NE(window, nullptr);
        type = window->windowType();
        modality = window->windowModality();
        title = window->windowTitle().toStdString();
        // A file dialog or a message box over it, owned by it.
        QDialog child(backend.OwnerWidgetOf(nullptr));
        EXPECT_EQ(child.parentWidget(), window);
        // Queued before exec, which blocks, so the rejection arrives inside the child's own nested
        // loop. With the child as context, the timer is dropped if the child is destroyed first.
        QTimer::singleShot(0, &child, [&child] { child.reject(); });
        child.exec();
        // Runs whatever the closing child left in the queue, so a late event that would end the
        // outer dialog shows up in the check that follows.
        QApplication::processEvents();
        openAfterChild = dialog.GetWnd() != nullptr && dialog.GetResult() == -1 && window->isVisible();
        dialog.EndDialog(true);
    });
    EXPECT_EQ(type, Qt::Dialog);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(title, "Settings");
    EXPECT_TRUE(openAfterChild);
    EXPECT_FALSE(notOk);
}

TEST_F(CtkDialogTest, LoopEndsAsCancelledWhenItsWindowIsTakenAway) {
    CtkDialog dialog(-1, new ButtonsWidget, CqvRect(0, 0, 300, 200), 0, parent.get());
    QElapsedTimer clock;
    clock.start();
    // The backend lets go of every widget, the dialog's among them.
    const bool notOk = Run(dialog, [&] { backend.Stop(); });
    // Well before the fixture's own end of the loop.
    EXPECT_LT(clock.elapsed(), 4000);
    // The fallback timer would give this same cancelled outcome, so only the elapsed time shows
    // that the loss of the window ended the loop.
    EXPECT_TRUE(notOk);
    EXPECT_EQ(dialog.GetResult(), 0);
}

using CtkDialogDeathTest = CtkDialogTest;

TEST_F(CtkDialogDeathTest, ApplicationQuitEndsTheLoop) {
    // In this style the child process starts the test binary afresh instead of continuing from a
    // bare fork, so Qt and the backend are set up anew in it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code tells the outcomes apart: 5 if the dialog wasn't created, 3 if the loop was
    // still running after three seconds, 4 if it ended other than as cancelled, and 0 for success.
    // _Exit leaves without running destructors or exit handlers.
    EXPECT_EXIT(
        {
            CtkDialog dialog(-1, new ButtonsWidget, CqvRect(0, 0, 300, 200), 0, parent.get());
            if (dialog.DoModal(CqvString("Quit")) != 1)
                std::_Exit(5);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QTimer::singleShot(3000, [] { std::_Exit(3); });
            const bool notOk = dialog.RunModalLoop();
            std::_Exit(notOk && dialog.GetResult() == 0 ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CtkDialogTest, KeysTypedIntoTheDialogReachItsContent) {
    // A window of the program held the focus before the dialog came up.
    struct Quiet : CpfWndTarget {
        bool OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) override { return true; }
    } quiet;
    // Declared after its target, so the window is destroyed first and its pointer to the target
    // never dangles.
    auto view = std::make_unique<CpfWnd>(nullptr, 7, 0, RECT{0, 0, 50, 50}, &quiet);
    backend.Realise(view.get());
    view->SetFocus();
    const struct {
        Qt::Key key;
        bool notOk;
    } cases[] = {{Qt::Key_Escape, true}, {Qt::Key_Return, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto* widget = new ButtonsWidget;
        CtkDialog dialog(-1, widget, CqvRect(0, 0, 300, 200), 0, parent.get());
        bool focusInside = false;
        const bool notOk = Run(dialog, [&] {
            // Walks from the focused window up through its parents, so focus on the dialog itself
            // or on a descendant at any depth counts as inside.
            for (const CpfWnd* w = CpfWnd::GetFocus(); w; w = w->GetParent())
                focusInside = focusInside || w == dialog.GetWnd();
            // The key as Qt hands it to the widget holding the focus.
            if (QWidget* target = backend.WidgetOf(CpfWnd::GetFocus()))
                QTest::keyClick(target, c.key);
        });
        EXPECT_TRUE(focusInside);
        EXPECT_EQ(notOk, c.notOk);
        EXPECT_EQ(dialog.GetResult(), c.notOk ? 0 : 1);
        // The second case depends on this too, because the view is given the focus only once,
        // before the loop over the cases.
        EXPECT_EQ(CpfWnd::GetFocus(), view.get()) << "the focus came back";
    }
}
