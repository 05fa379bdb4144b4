// Top-level window records on screen as the platform's styles mean them: a
// caption or a dialog frame makes a titled dialog placed over its owner, a
// bare pop-up a Qt popup; a close asked from outside reaches the record.
#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtWindow.h"

#include "platform/win/CpfWndTarget.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CloseCounter : public CpfWndTarget {
public:
    bool OnWndMsg(UINT message, WPARAM, LPARAM, LRESULT*) override {
        if (message == WM_CLOSE)
            ++closes;
        return true;
    }
    int closes = 0;
};

class WindowKindsTest : public ::testing::Test {
protected:
    void SetUp() override { backend.Start(); }
    void TearDown() override {
        windows.clear();
        backend.Stop();
        QApplication::processEvents();
    }
    CpfWnd* Make(std::uint32_t style, RECT rect, const char16_t* text = u"") {
        windows.push_back(std::make_unique<CpfWnd>(nullptr, 1, style, rect, &target));
        windows.back()->SetText(text);
        return windows.back().get();
    }

    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    CloseCounter target;
    std::vector<std::unique_ptr<CpfWnd>> windows;
};

} // namespace

TEST_F(WindowKindsTest, StylesPickTheKindOfWindow) {
    const struct {
        const char* name;
        std::uint32_t style;
        Qt::WindowType type;
        bool closeButton;
    } cases[] = {
        {"dialog with caption and system menu", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
         Qt::Dialog, true},
        {"dialog with caption only", WS_POPUP | WS_CAPTION | DS_MODALFRAME, Qt::Dialog, false},
        {"dialog frame without caption", WS_POPUP | WS_DLGFRAME, Qt::Dialog, false},
        {"modal frame alone", WS_POPUP | DS_MODALFRAME, Qt::Dialog, false},
        {"bare pop-up (menu, list)", WS_POPUP, Qt::Popup, false},
        {"bordered pop-up (tip)", WS_POPUP | WS_BORDER, Qt::Popup, false},
        {"overlapped window", 0, Qt::Window, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CpfWnd* wnd = Make(c.style, RECT{10, 10, 110, 60}, u"Load Images");
        QWidget* widget = backend.Realise(wnd);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->windowType(), c.type);
        if (c.type == Qt::Dialog) {
            EXPECT_EQ(widget->windowFlags().testFlag(Qt::WindowCloseButtonHint), c.closeButton);
            EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowTitleHint));
            EXPECT_EQ(widget->windowTitle().toStdString(), "Load Images");
        }
        windows.pop_back();
    }
    // A child keeps being a plain widget whatever its style says.
    CpfWnd* frame = Make(0, RECT{0, 0, 200, 200});
    auto child = std::make_unique<CpfWnd>(frame, 2, WS_POPUP | WS_CAPTION, RECT{5, 5, 50, 50}, &target);
    backend.Realise(frame);
    EXPECT_EQ(backend.WidgetOf(child.get())->windowType(), Qt::Widget);
}

// A dialog's size is its record's: the window manager offers no resizing
// and no maximising of it (openbox shows no maximise button), and a size
// the dialog sets itself still takes.
TEST_F(WindowKindsTest, DialogTakesOnlyTheSizeItsRecordGives) {
    CpfWnd* wnd = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, RECT{10, 10, 210, 110}, u"Dialog");
    QWidget* widget = backend.Realise(wnd);
    backend.Sync();
    EXPECT_EQ(widget->minimumSize(), QSize(200, 100));
    EXPECT_EQ(widget->maximumSize(), QSize(200, 100));
    EXPECT_FALSE(widget->windowFlags() & Qt::WindowMinMaxButtonsHint);
    wnd->MoveWindow(RECT{10, 10, 310, 160});
    backend.Sync();
    EXPECT_EQ(widget->size(), QSize(300, 150));
    EXPECT_EQ(widget->minimumSize(), QSize(300, 150));
    EXPECT_EQ(widget->maximumSize(), QSize(300, 150));
    // The main window stays resizable.
    QWidget* frame = backend.Realise(Make(0, RECT{0, 0, 400, 300}));
    backend.Sync();
    EXPECT_NE(frame->minimumSize(), frame->maximumSize());
}

TEST_F(WindowKindsTest, TitleFollowsTheRecordsText) {
    CpfWnd* wnd = Make(WS_POPUP | WS_CAPTION, RECT{10, 10, 110, 60}, u"Export");
    QWidget* widget = backend.Realise(wnd);
    EXPECT_EQ(widget->windowTitle().toStdString(), "Export");
    wnd->SetText(u"Pr\u00e9f\u00e9rences");
    backend.Sync();
    EXPECT_EQ(widget->windowTitle(), QString::fromUtf8("Pr\u00e9f\u00e9rences"));
}

TEST_F(WindowKindsTest, DialogIsCentredOnItsOwnerInsideTheScreenAndTransientForIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        QRect owner;
        QPoint expected; // top left of a 200 x 100 dialog
    } cases[] = {
        {"in the middle", QRect(area.left() + 100, area.top() + 100, 400, 300),
         QPoint(area.left() + 200, area.top() + 200)},
        {"owner at the right edge: the dialog stays on the screen",
         QRect(area.right() - 150, area.top() + 100, 300, 300),
         QPoint(area.right() + 1 - 200, area.top() + 200)},
        {"owner above the top: the dialog starts at the top",
         QRect(area.left() + 100, area.top() - 200, 400, 250), QPoint(area.left() + 200, area.top())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CpfWnd* owner =
            Make(0, RECT{c.owner.left(), c.owner.top(), c.owner.right() + 1, c.owner.bottom() + 1});
        QWidget* ownerWidget = backend.Realise(owner);
        CpfWnd* dialog = Make(WS_POPUP | WS_CAPTION | DS_MODALFRAME, RECT{0, 0, 200, 100}, u"Dialog");
        dialog->SetOwner(owner);
        dialog->Show(false);
        QWidget* widget = backend.Realise(dialog);
        EXPECT_TRUE(widget->isHidden());
        dialog->Show(true);
        backend.Sync();
        const RECT r = dialog->GetRect();
        EXPECT_EQ(QPoint(r.left, r.top), c.expected);
        EXPECT_EQ(r.right - r.left, 200);
        EXPECT_EQ(r.bottom - r.top, 100);
        EXPECT_EQ(widget->geometry().topLeft(), c.expected);
        ASSERT_NE(widget->windowHandle(), nullptr);
        EXPECT_EQ(widget->windowHandle()->transientParent(), ownerWidget->windowHandle());
        // Placed once: a later move of the record is kept.
        dialog->MoveWindow(RECT{area.left(), area.top(), area.left() + 200, area.top() + 100});
        dialog->Show(false);
        backend.Sync();
        dialog->Show(true);
        backend.Sync();
        EXPECT_EQ(dialog->GetRect().left, area.left());
        windows.clear();
    }
}

TEST_F(WindowKindsTest, OwnerGoneLeavesNoDanglingOwner) {
    CpfWnd* dialog = Make(WS_POPUP | WS_CAPTION, RECT{0, 0, 20, 20});
    auto owner = std::make_unique<CpfWnd>(nullptr, 3, 0, RECT{0, 0, 50, 50});
    dialog->SetOwner(owner.get());
    owner.reset();
    EXPECT_EQ(dialog->GetOwner(), nullptr);
}

TEST_F(WindowKindsTest, CloseFromOutsideIsTheWindowsCloseMessage) {
    CpfWnd* dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU, RECT{10, 10, 110, 60});
    QWidget* widget = backend.Realise(dialog);
    ASSERT_TRUE(widget->isVisible());
    // The title bar's button: the record hears WM_CLOSE and decides; the
    // window stays until it does.
    EXPECT_FALSE(widget->close());
    EXPECT_EQ(target.closes, 1);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(dialog->IsVisible());
}

TEST_F(WindowKindsTest, ModalityFollowsTheLoopAndOwnsLaterDialogs) {
    backend.Realise(Make(0, RECT{0, 0, 300, 300}));
    CpfWnd* dialog = Make(WS_POPUP | WS_CAPTION, RECT{0, 0, 100, 100});
    backend.SetModal(dialog, true);
    QWidget* widget = backend.Realise(dialog);
    EXPECT_EQ(widget->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), widget);
    // The owner a dialog that names none gets: the modal window showing.
    CpfWnd* inner = Make(WS_POPUP | WS_CAPTION, RECT{0, 0, 50, 50});
    EXPECT_EQ(backend.OwnerWidgetOf(inner), widget);
    backend.SetModal(dialog, false);
    EXPECT_EQ(widget->windowModality(), Qt::NonModal);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_NE(QApplication::activeModalWidget(), widget);
}

TEST_F(WindowKindsTest, QtsOwnDialogsAreCentredOnTheirWindowTheFirstTimeTheyShow) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget main;
    main.setGeometry(area.left() + 40, area.top() + 30, 400, 300);
    main.show();
    QDialog dialog(&main);
    dialog.resize(200, 100);
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(area.left() + 140, area.top() + 130));
    // Moved by the user and shown again: it stays where it was put.
    dialog.hide();
    dialog.move(area.left(), area.top());
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().topLeft(), area.topLeft());
}
