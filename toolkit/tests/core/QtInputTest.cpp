// Real Qt input on realised windows reaches a recording tool as the
// dispatcher's synthetic message tables predict, and focus moves between
// windows and into a popup, whose owner stands for it.
#include "ToolkitTestSupport.h"

#include "platform/qt/CpfQtBackend.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The backend is one object shared by the tests, so what a test leaves behind, such as an open
// menu, the focus or queued events, is cleared before the next one begins.
class QtInputTest : public ::testing::Test {
protected:
    void SetUp() override { backend.Start(); }
    void TearDown() override {
        if (QMenu* menu = backend.GetOpenMenu())
            menu->close();
        backend.Stop();
        CpfWnd::ClearFocus();
        // Handles now what closing and stopping left in Qt's queue, rather than in the middle of
        // the next test.
        QApplication::processEvents();
    }

    // As a fixture member it exists before SetUp starts the backend and goes only after TearDown
    // has stopped it.
    WindowLayerScope scope;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
};

TEST_F(QtInputTest, ToolSeesWhatTheSyntheticTablesPredict) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> input;
        std::vector<std::string> calls;
        bool menuShown;
    };
    // An expected call without a blank is compared by name only, one with a blank by its whole log
    // line. In the last case keyClick presses Alt (18), then X (88), and releases them in reverse
    // order, so flags=80 is on the first three key calls and gone when Alt itself comes up.
    const std::vector<Case> cases = {
        {"lone right click asks for the menu only",
         [](QWidget* w) { QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(5, 5)); },
         {"GetContextMenu"},
         true},
        {"right click with Ctrl is a press and a release",
         [](QWidget* w) { QTest::mouseClick(w, Qt::RightButton, Qt::ControlModifier, QPoint(5, 5)); },
         {"PrepareButtonDown", "GetCursor", "OnButtonDown", "OnButtonUp"},
         false},
        {"middle press during a left press is swallowed",
         [](QWidget* w) {
             // Both middle button events fall between the left press and its release; the one
             // press and one release expected are the left button's.
             QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
             QTest::mousePress(w, Qt::MiddleButton, Qt::NoModifier, QPoint(2, 2));
             QTest::mouseRelease(w, Qt::MiddleButton, Qt::NoModifier, QPoint(2, 2));
             QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
         },
         {"PrepareButtonDown", "GetCursor", "OnButtonDown", "OnButtonUp"},
         false},
        {"wheel -240 is two steps back at the screen point",
         [](QWidget* w) {
             // The pane's corner is at 100,100, so 50,60 in the widget is 150,160 on the screen. A
             // wheel step is 120 units, so -240 gives steps=-2.
             QWheelEvent e(QPointF(50, 60), w->mapToGlobal(QPointF(50, 60)), QPoint(), QPoint(0, -240),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(w, &e);
         },
         {"OnMouseWheel flags=8 pos=150,160 prev=150,160 press=150,160 key=0 steps=-2"},
         false},
        {"auto-repeated key and character",
         [](QWidget* w) {
             // The last argument marks the press as auto-repeated. No first press is sent, yet the
             // repeat calls are expected.
             QKeyEvent e(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
             QApplication::sendEvent(w, &e);
         },
         {"OnKeyRepeat", "OnCharRepeat"},
         false},
        {"Alt+key arrives as system keys with Alt in the flags",
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_X, Qt::AltModifier); },
         {"OnKeyDown flags=80 pos=0,0 prev=0,0 press=0,0 key=18 steps=0", "GetCursor",
          "OnKeyDown flags=80 pos=0,0 prev=0,0 press=0,0 key=88 steps=0", "GetCursor",
          "OnKeyUp flags=80 pos=0,0 prev=0,0 press=0,0 key=88 steps=0", "GetCursor",
          "OnKeyUp flags=0 pos=0,0 prev=0,0 press=0,0 key=18 steps=0", "GetCursor"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTool tool;
        // The menu is there in each case, so where none opens the input is the cause.
        tool.menu = 816;
        TestPane pane(&tool, RECT{100, 100, 200, 200});
        QWidget* w = backend.Realise(&pane.wnd);
        ASSERT_NE(w, nullptr);
        c.input(w);
        // A copy to trim: a line that starts with "GetCursor " is cut to "GetCursor" if the case
        // gives only the name. Calls beyond the expected number stay whole and make the comparison
        // fail.
        std::vector<std::string> seen = tool.ownLog;
        // The detailed form only where the case gives it.
        for (std::size_t i = 0; i < seen.size() && i < c.calls.size(); ++i)
            if (c.calls[i].find(' ') == std::string::npos)
                seen[i] = seen[i].substr(0, seen[i].find(' '));
        EXPECT_EQ(seen, c.calls);
        QMenu* menu = backend.GetOpenMenu();
        EXPECT_EQ(menu != nullptr, c.menuShown);
        if (menu)
            menu->close();
        EXPECT_EQ(CpfWnd::GetCapture(), nullptr);
        EXPECT_FALSE(pane.IsPressInProgress());
        // This state is shared, so a button or key still noted in it would carry over into the
        // next case.
        CpfInputState::GetInstance().Reset();
    }
}

// A pane that logs the focus notices it gets, naming the other pane.
class FocusPane : public TestPane {
public:
    FocusPane(const char* name, std::vector<std::string>* log, RECT rect, CpfWnd* parent = nullptr)
        : TestPane(&tool, rect, parent), name(name), log(log) {}
    void OnGotFocus(CqvPane* other) override { log->push_back(name + " got from " + NameOf(other)); }
    void OnLostFocus(CqvPane* other) override { log->push_back(name + " lost to " + NameOf(other)); }
    // The cast yields null for a null pane as well as for a pane of another type, and both are
    // logged as "nothing".
    static std::string NameOf(CqvPane* pane) {
        const FocusPane* p = dynamic_cast<const FocusPane*>(pane);
        return p ? p->name : "nothing";
    }
    RecordingTool tool;
    std::string name;
    std::vector<std::string>* log;
};

TEST_F(QtInputTest, FocusMovesBetweenWindowsAndIntoAPopup) {
    std::vector<std::string> log;
    FocusPane frame("frame", &log, RECT{0, 0, 400, 300});
    FocusPane a("A", &log, RECT{10, 10, 110, 110}, &frame.wnd);
    FocusPane b("B", &log, RECT{200, 10, 300, 110}, &frame.wnd);
    FocusPane owner("owner", &log, RECT{10, 150, 110, 200}, &frame.wnd);
    // Realising the frame is enough: its children get their widgets with it, which the WidgetOf
    // calls below rely on.
    backend.Realise(&frame.wnd);
    QTest::mouseClick(backend.WidgetOf(&a.wnd), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(backend.WidgetOf(&b.wnd), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"A got from nothing", "A lost to B", "B got from A"}));

    // The popup's window carries its owner's pane.
    struct Nothing : CpfWndTarget {
        bool OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) override { return false; }
    } content;
    CpfWnd popup(nullptr, 2, WS_POPUP, RECT{20, 210, 120, 260}, &content);
    popup.SetPane(&owner);
    QWidget* popupWidget = backend.Realise(&popup);
    log.clear();
    popupWidget->setFocus(Qt::PopupFocusReason);
    EXPECT_EQ(CpfWnd::GetFocus(), &popup);
    // The popup's window has the focus, but B is told the name of the owner, and the owner itself
    // gets no notice.
    EXPECT_EQ(log, std::vector<std::string>{"B lost to owner"});
    // The popup is a local, so the focus has to leave it before it is destroyed; TearDown would
    // come too late for that.
    CpfWnd::ClearFocus();
}

} // namespace
