// The backend on Qt's offscreen platform: real widgets for window records,
// Qt input turned into the window layer's messages, the idle pass, paints,
// menus from the resources, focus, capture and the clipboard.
#include "platform/qt/CpfQtBackend.h"

#include "platform/gfx/CpfDC.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfTimers.h"
#include "platform/win/CpfWndTarget.h"
#include "platform/win/pfPopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Doubles as the filter of the log: a message without a name here gives null and the Recorder
// leaves it out, so expected lists need to name only these messages. Adding a case makes that
// message show up in every exact comparison where it is sent.
const char* Name(UINT m) {
    switch (m) {
    case WM_KEYDOWN:
        return "KEYDOWN";
    case WM_KEYUP:
        return "KEYUP";
    case WM_CHAR:
        return "CHAR";
    case WM_SYSKEYDOWN:
        return "SYSKEYDOWN";
    case WM_SYSKEYUP:
        return "SYSKEYUP";
    case WM_SYSCHAR:
        return "SYSCHAR";
    case WM_LBUTTONDOWN:
        return "LBUTTONDOWN";
    case WM_LBUTTONUP:
        return "LBUTTONUP";
    case WM_LBUTTONDBLCLK:
        return "LBUTTONDBLCLK";
    case WM_RBUTTONDOWN:
        return "RBUTTONDOWN";
    case WM_RBUTTONUP:
        return "RBUTTONUP";
    case WM_MOUSEMOVE:
        return "MOUSEMOVE";
    case WM_CONTEXTMENU:
        return "CONTEXTMENU";
    case WM_SETCURSOR:
        return "SETCURSOR";
    case WM_SETFOCUS:
        return "SETFOCUS";
    case WM_KILLFOCUS:
        return "KILLFOCUS";
    case WM_COMMAND:
        return "COMMAND";
    case WM_MENUSELECT:
        return "MENUSELECT";
    case WM_TIMER:
        return "TIMER";
    case WM_IDLEUPDATECMDUI:
        return "IDLEUPDATE";
    case WM_ACTIVATE:
        return "ACTIVATE";
    case WM_SIZE:
        return "SIZE";
    case WM_PAINT:
        return "PAINT";
    default:
        return nullptr;
    }
}

// Logs the messages it gets, "<name> <wParam hex> <lParam hex>", and
// consumes what it is told to.
class Recorder : public CpfWndTarget {
public:
    // Without a log of its own choice the recorder points at its member own, so the object must
    // stay where it was built for as long as it is a target.
    explicit Recorder(std::vector<std::string>* log = nullptr) : m_log(log ? log : &own) {}
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT*) override {
        // Paints are counted rather than logged and are consumed whatever consumeAll says. The
        // count goes up even when BeginPaint gives no DC, so paints tells how often the message
        // came, not how often something was drawn.
        if (message == WM_PAINT) {
            if (auto dc = CpfWindowSurface::BeginPaint(wnd))
                dc->FillSolidRect(QRect(0, 0, 1000, 1000), paintColor);
            ++paints;
            return true;
        }
        // A button's idle update that shows it for another state and back
        // leaves it waiting for a paint after every pass.
        if (message == WM_IDLEUPDATECMDUI && invalidateOnIdle)
            CpfWindowSurface::Invalidate(wnd, nullptr, false);
        const char* name = Name(message);
        // Moves, cursor requests and idle updates depend on timing and would upset exact
        // comparisons, so they are logged only when a test clears the ignore flags. Activation is
        // left out in every case; a test that needs it sets a target of its own.
        if (name && !(ignoreMoves && (message == WM_MOUSEMOVE || message == WM_SETCURSOR)) &&
            !(ignoreIdle && message == WM_IDLEUPDATECMDUI) && message != WM_ACTIVATE) {
            std::ostringstream line;
            // std::hex stays in force for the rest of the stream, so both numbers come out in
            // hexadecimal, and the cast makes lParam print as the same unsigned 64-bit value that
            // Line takes.
            line << prefix << name << " " << std::hex << wParam << " " << static_cast<std::uint64_t>(lParam);
            m_log->push_back(line.str());
        }
        // The right release has its own switch, which overrides consumeAll, because the answer to
        // this one message decides whether a context menu is asked for.
        if (message == WM_RBUTTONUP)
            return consumeRightUp;
        return consumeAll && message != WM_WINDOWPOSCHANGED_NONE;
    }
    static constexpr UINT WM_WINDOWPOSCHANGED_NONE = 0xFFFF;
    std::vector<std::string> own;
    std::string prefix;
    CpfWnd* wnd = nullptr;
    QRgb paintColor = qRgb(200, 30, 40);
    int paints = 0;
    bool invalidateOnIdle = false;
    bool consumeAll = true;
    bool consumeRightUp = true;
    bool ignoreMoves = true;
    bool ignoreIdle = true;

private:
    std::vector<std::string>* m_log;
};

// Builds the text the Recorder logs, without its prefix; a test with a prefix puts it in front.
// Numbers are hexadecimal here too, so Line("TIMER", 42, 0) is "TIMER 2a 0".
std::string Line(const char* name, std::uint64_t w, std::uint64_t l) {
    std::ostringstream line;
    line << name << " " << std::hex << w << " " << l;
    return line.str();
}

// Runs each test against the one backend and the one input state of the process. SetUp and
// TearDown reset what they share, so a key left down, a focus or a window of one test does not
// reach the next.
class QtBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpfInputState::GetInstance().Reset();
        backend.Start();
    }
    void TearDown() override {
        // The records are destroyed while the backend is still running, so it can let go of their
        // widgets, and child records go before the top-level ones. The events still posted are
        // handled last, once nothing in the fixture refers to a window any more.
        children.clear();
        windows.clear();
        backend.Stop();
        CpfWnd::ClearFocus();
        CpfInputState::GetInstance().Reset();
        QApplication::processEvents();
    }
    // A top-level window at (x, y) on the screen with its recorder.
    CpfWnd* MakeWindow(Recorder& r, RECT rect, CpfWnd* parent = nullptr, std::uint32_t style = 0) {
        // The fixture owns the record, in children or windows depending on whether it has a
        // parent, and the returned pointer holds until TearDown. The recorder learns its window
        // only after the constructor has run, which it needs for painting and invalidating.
        auto wnd = std::make_unique<CpfWnd>(parent, 1, style, rect, &r);
        r.wnd = wnd.get();
        CpfWnd* raw = wnd.get();
        (parent ? children : windows).push_back(std::move(wnd));
        return raw;
    }
    void SendKey(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text,
                 bool repeat = false) {
        // The event is sent, not posted, so the log is complete when this returns and the event
        // may live on the stack. It goes straight to the given widget, which therefore needs no
        // focus.
        QKeyEvent e(type, key, mods, text, repeat);
        QApplication::sendEvent(w, &e);
    }

    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    std::vector<std::unique_ptr<CpfWnd>> children;
    std::vector<std::unique_ptr<CpfWnd>> windows;
};

// Each case sends one key event and compares the whole log, so an unexpected extra message fails
// as well as a missing one. For Shift with the colon the key code 0x3A goes through the US layout
// to virtual key 0xBA, while the character message keeps ':' from the event's text.
TEST_F(QtBackendTest, KeysBecomeVirtualKeyMessages) {
    Recorder r;
    CpfWnd* wnd = MakeWindow(r, RECT{10, 10, 110, 110});
    QWidget* w = backend.Realise(wnd);
    ASSERT_NE(w, nullptr);
    // The key data of a release: repeat count 1 in the low bits, bit 30 for a key that was down
    // before and bit 31 for the release itself, 0xC0000001 together. Alt adds bit 29, which F10
    // pressed alone does not have although it is a system key too.
    const std::uint64_t up = (1ull << 30) | (1ull << 31) | 1;
    const struct {
        const char* name;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        bool repeat;
        std::vector<std::string> expected;
    } cases[] = {
        {"letter",
         QEvent::KeyPress,
         Qt::Key_A,
         Qt::NoModifier,
         "a",
         false,
         {Line("KEYDOWN", 'A', 1), Line("CHAR", 'a', 1)}},
        {"auto-repeat sets bit 30",
         QEvent::KeyPress,
         Qt::Key_A,
         Qt::NoModifier,
         "a",
         true,
         {Line("KEYDOWN", 'A', (1ull << 30) | 1), Line("CHAR", 'a', (1ull << 30) | 1)}},
        {"release", QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", false, {Line("KEYUP", 'A', up)}},
        {"auto-repeat release is dropped", QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true, {}},
        {"Ctrl+C types code 3",
         QEvent::KeyPress,
         Qt::Key_C,
         Qt::ControlModifier,
         "c",
         false,
         {Line("KEYDOWN", 'C', 1), Line("CHAR", 3, 1)}},
        {"Alt+X is a system key",
         QEvent::KeyPress,
         Qt::Key_X,
         Qt::AltModifier,
         "x",
         false,
         {Line("SYSKEYDOWN", 'X', (1ull << 29) | 1), Line("SYSCHAR", 'x', (1ull << 29) | 1)}},
        {"Alt+X release",
         QEvent::KeyRelease,
         Qt::Key_X,
         Qt::AltModifier,
         "x",
         false,
         {Line("SYSKEYUP", 'X', up | (1ull << 29))}},
        {"F10 alone is a system key",
         QEvent::KeyPress,
         Qt::Key_F10,
         Qt::NoModifier,
         "",
         false,
         {Line("SYSKEYDOWN", 0x79, 1)}},
        {"Escape",
         QEvent::KeyPress,
         Qt::Key_Escape,
         Qt::NoModifier,
         "\x1b",
         false,
         {Line("KEYDOWN", 0x1B, 1), Line("CHAR", 0x1B, 1)}},
        {"Tab stays with the window",
         QEvent::KeyPress,
         Qt::Key_Tab,
         Qt::NoModifier,
         "\t",
         false,
         {Line("KEYDOWN", 0x09, 1), Line("CHAR", 0x09, 1)}},
        {"keypad digit",
         QEvent::KeyPress,
         Qt::Key_5,
         Qt::KeypadModifier,
         "5",
         false,
         {Line("KEYDOWN", 0x65, 1), Line("CHAR", '5', 1)}},
        {"shifted punctuation keeps its key",
         QEvent::KeyPress,
         Qt::Key_Colon,
         Qt::ShiftModifier,
         ":",
         false,
         {Line("KEYDOWN", 0xBA, 1), Line("CHAR", ':', 1)}},
        {"arrow", QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, "", false, {Line("KEYDOWN", 0x25, 1)}},
        {"a letter of another layout comes as characters",
         QEvent::KeyPress,
         Qt::Key_Eacute,
         Qt::NoModifier,
         "\xe9",
         false,
         {Line("CHAR", 0xE9, 1)}},
        {"a key with neither key nor text is Qt's",
         QEvent::KeyPress,
         Qt::Key_VolumeUp,
         Qt::NoModifier,
         "",
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one window and recorder, so the log must be emptied before each; the
        // first clearing also drops what realising the window may have logged.
        r.own.clear();
        // Latin-1 maps each byte to the code point of the same number, so "\xe9" arrives as U+00E9
        // and is expected as the single unit 0xE9.
        SendKey(w, c.type, c.key, c.mods, QString::fromLatin1(c.text), c.repeat);
        EXPECT_EQ(r.own, c.expected);
    }
}

TEST_F(QtBackendTest, MouseMessagesCarryClientPointsAndKeyState) {
    Recorder r;
    CpfWnd* wnd = MakeWindow(r, RECT{100, 50, 300, 250});
    QWidget* w = backend.Realise(wnd);
    r.own.clear();
    QTest::mousePress(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
    // The input state keeps the cursor in screen coordinates: the window starts at (100, 50), so
    // the client point (7, 9) is (107, 59). The message itself carries the client point.
    EXPECT_EQ(CpfInputState::GetInstance().GetCursorPos().x, 107);
    EXPECT_EQ(CpfInputState::GetInstance().GetCursorPos().y, 59);
    EXPECT_TRUE(CpfInputState::GetInstance().IsKeyDown(VK_LBUTTON));
    EXPECT_TRUE(CpfInputState::GetInstance().IsKeyDown(VK_SHIFT));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    EXPECT_FALSE(CpfInputState::GetInstance().IsKeyDown(VK_LBUTTON));
    // The flags describe the state after the event: the press already counts its own button, and
    // the release no longer does. Shift is missing from the second line because the release was
    // sent without the modifier.
    const std::vector<std::string> expected = {
        Line("LBUTTONDOWN", MK_LBUTTON | MK_SHIFT, pfMakePointParam(7, 9)),
        Line("LBUTTONUP", 0, pfMakePointParam(7, 9)),
    };
    EXPECT_EQ(r.own, expected);

    // A second press soon after at the same place is a double click.
    r.own.clear();
    // This press is at another place than the one at (7, 9) just before, so it counts as a first
    // click and not as the second half of a double click.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    const std::vector<std::string> clicks = {Line("LBUTTONDOWN", MK_LBUTTON, pfMakePointParam(20, 20)),
                                             Line("LBUTTONUP", 0, pfMakePointParam(20, 20)),
                                             Line("LBUTTONDBLCLK", MK_LBUTTON, pfMakePointParam(20, 20)),
                                             Line("LBUTTONUP", 0, pfMakePointParam(20, 20))};
    // The double click takes the place of the second LBUTTONDOWN and does not follow it; its
    // release is an ordinary LBUTTONUP.
    EXPECT_EQ(r.own, clicks);

    // A move asks for the cursor first.
    r.ignoreMoves = false;
    r.own.clear();
    QTest::mouseMove(w, QPoint(30, 40));
    // Stops the test here when a message is missing, since the next checks index both entries.
    ASSERT_EQ(r.own.size(), 2u);
    // The cursor request names the window in wParam and packs the hit test into the low word and
    // the mouse message into the high word of lParam: 1 | (0x200 << 16) is 0x2000001.
    EXPECT_EQ(r.own[0],
              Line("SETCURSOR", reinterpret_cast<std::uintptr_t>(wnd), HTCLIENT | (WM_MOUSEMOVE << 16)));
    EXPECT_EQ(r.own[1], Line("MOUSEMOVE", 0, pfMakePointParam(30, 40)));
}

// Runs the same right click twice, once with the release left unhandled and once with it consumed;
// only the first may lead to a context menu message.
TEST_F(QtBackendTest, UnconsumedRightReleaseAsksForTheContextMenu) {
    for (bool consumed : {false, true}) {
        SCOPED_TRACE(consumed);
        Recorder r;
        r.consumeRightUp = consumed;
        CpfWnd* wnd = MakeWindow(r, RECT{100, 50, 300, 250});
        QWidget* w = backend.Realise(wnd);
        QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
        std::vector<std::string> expected = {Line("RBUTTONDOWN", MK_RBUTTON, pfMakePointParam(5, 6)),
                                             Line("RBUTTONUP", 0, pfMakePointParam(5, 6))};
        // The menu request carries the screen point, unlike the two button messages: (100 + 5, 50
        // + 6) is (105, 56) for the client point (5, 6).
        if (!consumed)
            expected.push_back(
                Line("CONTEXTMENU", reinterpret_cast<std::uintptr_t>(wnd), pfMakePointParam(105, 56)));
        EXPECT_EQ(r.own, expected);
    }
}

TEST_F(QtBackendTest, CaptureSendsTheMouseToItsHolder) {
    Recorder ra, rb;
    ra.prefix = "A ";
    rb.prefix = "B ";
    std::vector<std::string> log;
    Recorder frameRecorder;
    CpfWnd* frame = MakeWindow(frameRecorder, RECT{0, 0, 400, 300});
    CpfWnd* a = MakeWindow(ra, RECT{10, 10, 110, 110}, frame);
    MakeWindow(rb, RECT{200, 10, 300, 110}, frame);
    backend.Realise(frame);
    a->SetCapture();
    // SetCapture changes only the window layer's state; the sync carries it over to Qt as a mouse
    // grab, and the later sync after ReleaseCapture takes the grab away again.
    backend.Sync();
    QWidget* wb = backend.WidgetOf(rb.wnd);
    ASSERT_NE(wb, nullptr);
    // The press is sent to B's own widget, so Qt's grab plays no part in where it ends up: the
    // widget has to look up the capture holder and convert the point for it.
    QTest::mousePress(wb, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // B's point (205, 15) of the frame is (195, 5) in A.
    EXPECT_TRUE(rb.own.empty());
    ASSERT_EQ(ra.own.size(), 1u);
    EXPECT_EQ(ra.own[0], "A " + Line("LBUTTONDOWN", MK_LBUTTON, pfMakePointParam(195, 5)));
    EXPECT_EQ(QWidget::mouseGrabber(), backend.WidgetOf(a));
    a->ReleaseCapture();
    backend.Sync();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(QtBackendTest, PaintsCopyThePersistentImage) {
    Recorder r;
    CpfWnd* wnd = MakeWindow(r, RECT{0, 0, 40, 30});
    QWidget* w = backend.Realise(wnd);
    w->show();
    CpfWindowSurface::Invalidate(wnd, nullptr, false);
    // Showing and invalidating the window leads to a single WM_PAINT, sent in this idle pass.
    backend.RunIdle();
    EXPECT_EQ(r.paints, 1);
    // grab() renders the widget through its paint event, so the pixel shows what was copied from
    // the record's image, here the recorder's fill colour.
    EXPECT_EQ(w->grab().toImage().pixel(20, 15), qRgb(200, 30, 40));
    // Drawing outside a paint shows too.
    if (auto dc = CpfWindowSurface::CreateDC(wnd))
        dc->FillSolidRect(QRect(0, 0, 10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(w->grab().toImage().pixel(5, 5), qRgb(0, 0, 255));
    // The blue square covers x and y from 0 to 9 only, so (20, 15) must still have the colour of
    // the earlier paint: drawing directly changes its own area and leaves the rest of the image
    // alone.
    EXPECT_EQ(w->grab().toImage().pixel(20, 15), qRgb(200, 30, 40));
}

// Nothing here calls the idle pass; it has to run by itself while a real event loop waits, and it
// has to deliver both the window timer and the idle updates.
TEST_F(QtBackendTest, IdlePassRunsWhenTheLoopWaits) {
    Recorder r;
    r.ignoreIdle = false;
    CpfWnd* wnd = MakeWindow(r, RECT{0, 0, 40, 30});
    backend.Realise(wnd);
    CpfTimers::GetInstance().SetTimer(wnd, 42, 20);
    QEventLoop loop;
    QTimer::singleShot(150, &loop, &QEventLoop::quit);
    loop.exec();
    CpfTimers::GetInstance().KillTimer(wnd, 42);
    int timers = 0, idles = 0;
    for (const std::string& line : r.own) {
        // Each comparison adds 0 or 1. The timer line must match in full, but an idle update
        // counts by its name alone, whatever its parameters are.
        timers += line == Line("TIMER", 42, 0);
        idles += line.rfind("IDLEUPDATE", 0) == 0;
    }
    // A 20 ms timer could fire about seven times in 150 ms; asking for two leaves room for a slow
    // or busy machine.
    EXPECT_GE(timers, 2);
    EXPECT_GE(idles, 1);
}

// Counts the paints Qt makes of a widget.
class PaintCounter : public QObject {
public:
    // Returning false lets the event go on to the widget, so counting does not change what is
    // painted.
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

// Tells two kinds of paint apart: r.paints counts the WM_PAINT messages of the window layer,
// counter.paints the paint events Qt sends to the widget. The first may go on at a low rate while
// the picture stays the same, but the second must stop.
TEST_F(QtBackendTest, AnIdleRepaintOfTheSamePictureLetsTheLoopWait) {
    Recorder r;
    r.invalidateOnIdle = true;
    CpfWnd* wnd = MakeWindow(r, RECT{0, 0, 40, 30});
    QWidget* w = backend.Realise(wnd);
    PaintCounter counter;
    // The filter goes in before the window is shown, so that the first paint on screen is counted
    // as well.
    w->installEventFilter(&counter);
    w->show();
    const auto run = [](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    };
    run(100);
    ASSERT_GE(counter.paints, 1);
    EXPECT_EQ(w->grab().toImage().pixel(20, 15), qRgb(200, 30, 40));

    // The window waits again after every idle pass, but its picture stays
    // the same: the loop sleeps instead of painting it over and over.
    const int idlePaints = r.paints, screenPaints = counter.paints;
    // The counts above are taken after the grab, because the grab renders the widget and so
    // reaches the filter as a paint event of its own.
    run(300);
    // The window is invalid again after every idle pass, so a loop that never slept would paint
    // far more than 20 times in 300 ms. At most one late paint of the screen is allowed for.
    EXPECT_LT(r.paints - idlePaints, 20);
    EXPECT_LE(counter.paints - screenPaints, 1);

    // A picture that changes still reaches the screen.
    r.paintColor = qRgb(10, 200, 30);
    // Only the colour differs from the earlier passes, so this shows that it is the content of the
    // picture, not the act of painting, that decides whether Qt is asked to show it.
    CpfWindowSurface::Invalidate(wnd, nullptr, false);
    run(100);
    EXPECT_GT(counter.paints, screenPaints);
    EXPECT_EQ(w->grab().toImage().pixel(20, 15), qRgb(10, 200, 30));
    w->removeEventFilter(&counter);
}

TEST_F(QtBackendTest, MenusFromResourcesSendCommandsToTheMainWindow) {
    Recorder main;
    CpfWnd* wnd = MakeWindow(main, RECT{0, 0, 200, 200});
    backend.Realise(wnd);
    // The popup call below names no window, so its messages go to the one registered here.
    backend.SetMainWindow(wnd);
    std::vector<QString> hooked;
    backend.SetMenuHook([&](QMenu* menu) { hooked.push_back(menu->title()); });
    pfTrackPopupMenu(816, POINT{30, 30});
    QMenu* menu = backend.GetOpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(hooked, std::vector<QString>{QStringLiteral("Edit")});
    std::vector<int> ids;
    // Separators are entered as 0, so the expected list checks their place among the command ids
    // as well: the 0 stands between 57632 and 57642.
    for (QAction* action : menu->actions())
        ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
    EXPECT_EQ(ids, (std::vector<int>{57635, 57634, 57637, 57632, 0, 57642}));
    main.own.clear();
    // Hovering gives the MENUSELECT and triggering the COMMAND, both with the id of the second
    // entry, 57634. The log was emptied just before, so messages from opening the menu do not
    // count.
    menu->actions()[1]->hover();
    menu->actions()[1]->trigger();
    const std::vector<std::string> expected = {Line("MENUSELECT", 57634, 0), Line("COMMAND", 57634, 0)};
    EXPECT_EQ(main.own, expected);
    menu->close();
    // An id without a menu resource gives null and not an empty menu.
    EXPECT_EQ(backend.TrackPopupMenu(99999, POINT{0, 0}), nullptr);
}

TEST_F(QtBackendTest, FocusFollowsTheWindowLayerBothWays) {
    Recorder frameRecorder, ra, rb;
    ra.prefix = "A ";
    rb.prefix = "B ";
    CpfWnd* frame = MakeWindow(frameRecorder, RECT{0, 0, 400, 300});
    CpfWnd* a = MakeWindow(ra, RECT{10, 10, 110, 110}, frame);
    CpfWnd* b = MakeWindow(rb, RECT{200, 10, 300, 110}, frame);
    QWidget* frameWidget = backend.Realise(frame);
    frameWidget->show();
    // Qt reports hasFocus() only for a widget in the active window, so the frame has to be
    // activated before the focus can be checked.
    QApplication::setActiveWindow(frameWidget);
    a->SetFocus();
    // Focus set in the window layer reaches Qt at the sync. The other direction, tested below,
    // needs none: Qt's focus event changes the record's focus at once.
    backend.Sync();
    EXPECT_TRUE(backend.WidgetOf(a)->hasFocus());
    // Qt moving the focus moves it in the window layer, naming the other window.
    ra.own.clear();
    backend.WidgetOf(b)->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(CpfWnd::GetFocus(), b);
    // Each focus message names the other side in wParam: A, losing the focus, is told about B, and
    // B is told about A. B's log was never emptied, so this also shows that B heard nothing else
    // before.
    EXPECT_EQ(ra.own,
              std::vector<std::string>{"A " + Line("KILLFOCUS", reinterpret_cast<std::uintptr_t>(b), 0)});
    EXPECT_EQ(rb.own,
              std::vector<std::string>{"B " + Line("SETFOCUS", reinterpret_cast<std::uintptr_t>(a), 0)});
}

TEST_F(QtBackendTest, PopupClosedByQtIsHiddenAndDeactivated) {
    Recorder r;
    std::vector<std::string> log;
    CpfWnd* popup = MakeWindow(r, RECT{50, 50, 150, 150}, nullptr, WS_POPUP);
    QWidget* w = backend.Realise(popup);
    ASSERT_TRUE(w->windowFlags() & Qt::Popup);
    // The popup is on screen after Realise alone; the test does not show it.
    EXPECT_TRUE(w->isVisible());
    bool deactivated = false;
    struct Watch : CpfWndTarget {
        bool* flag;
        bool OnWndMsg(UINT m, WPARAM wp, LPARAM, LRESULT*) override {
            if (m == WM_ACTIVATE && wp == WA_INACTIVE)
                *flag = true;
            return true;
        }
    } watch;
    watch.flag = &deactivated;
    // The target is exchanged only after the popup is up, so the flag can be set only by a
    // deactivation that comes from here on, that is from closing it.
    popup->SetTarget(&watch);
    // Closing the widget directly stands for Qt dismissing a popup by itself; the record has to
    // follow and become hidden too.
    w->close();
    EXPECT_TRUE(deactivated);
    EXPECT_FALSE(popup->IsVisible());
    popup->SetTarget(&r);
}

TEST_F(QtBackendTest, DestroyedRecordsLetGoOfTheirWidgets) {
    Recorder frameRecorder, child;
    // The test owns this record itself, so that it can destroy it midway; the child belongs to the
    // fixture and outlives its parent.
    auto frame = std::make_unique<CpfWnd>(nullptr, 1, 0, RECT{0, 0, 200, 200}, &frameRecorder);
    CpfWnd* c = MakeWindow(child, RECT{10, 10, 50, 50}, frame.get());
    backend.Realise(frame.get());
    QPointer<QWidget> frameWidget = backend.WidgetOf(frame.get());
    QWidget* childWidget = backend.WidgetOf(c);
    frame.reset();
    // The child record lives on as a top-level window; so does its widget.
    EXPECT_EQ(backend.WidgetOf(c), childWidget);
    // A QWidget deletes its children with itself, so the child's widget must have been taken out
    // of the frame's before that one goes.
    EXPECT_EQ(childWidget->parentWidget(), nullptr);
    // The frame's widget is deleted later and not at once, so the deferred deletion has to be
    // forced before the guarded pointer can be seen to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frameWidget.isNull());
    // New children of realised windows appear at the next sync.
    Recorder late;
    CpfWnd* added = MakeWindow(late, RECT{1, 1, 5, 5}, c);
    backend.Sync();
    ASSERT_NE(backend.WidgetOf(added), nullptr);
    EXPECT_EQ(backend.WidgetOf(added)->parentWidget(), childWidget);
}

// Checks both directions: a record that moves takes its widget along at the next sync, and a
// widget that is resized updates its record and sends WM_SIZE straight away.
TEST_F(QtBackendTest, GeometryFollowsTheRecordAndUserResizesComeBack) {
    Recorder r;
    r.ignoreMoves = true;
    CpfWnd* wnd = MakeWindow(r, RECT{20, 30, 120, 90});
    QWidget* w = backend.Realise(wnd);
    // A RECT holds its right and bottom edges while a QRect takes a size: 120 - 20 = 100 wide and
    // 90 - 30 = 60 high.
    EXPECT_EQ(w->geometry(), QRect(20, 30, 100, 60));
    wnd->MoveWindow(RECT{25, 35, 85, 75});
    backend.Sync();
    EXPECT_EQ(w->geometry(), QRect(25, 35, 60, 40));
    // Dropping what the move above may have logged leaves the one WM_SIZE that the resize below
    // must cause.
    r.own.clear();
    w->resize(70, 45);
    EXPECT_EQ(wnd->GetRect().right - wnd->GetRect().left, 70);
    EXPECT_EQ(r.own, std::vector<std::string>{Line("SIZE", SIZE_RESTORED, pfMakePointParam(70, 45))});
}

TEST_F(QtBackendTest, ClipboardKeepsUtf16Text) {
    // U+1D11E takes two UTF-16 code units, so the round trip also shows that a surrogate pair
    // survives, next to accented letters and a quotation mark.
    const std::u16string text = u"Gr\u00fc\u00dfe \U0001D11E \u00e9;\"";
    backend.SetClipboardText(text);
    EXPECT_EQ(backend.GetClipboardText(), text);
}

TEST_F(QtBackendTest, ToolTipsMasksAndWaitCursor) {
    Recorder r;
    CpfWnd* wnd = MakeWindow(r, RECT{0, 0, 50, 50});
    backend.SetToolTip(wnd, u"Pin the panel");
    EXPECT_EQ(backend.GetToolTip(wnd), u"Pin the panel");
    backend.SetWindowMask(wnd, QRegion(0, 0, 10, 10));
    // The test never realises the window, so by now setting the tip or the mask must have given
    // the record its widget.
    EXPECT_EQ(backend.WidgetOf(wnd)->mask(), QRegion(0, 0, 10, 10));
    backend.BeginWaitCursor();
    backend.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    backend.EndWaitCursor();
    // Wait cursors nest: after two begins the first end must leave the cursor in place, and only
    // the second one restores it.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    backend.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    backend.EndWaitCursor(); // one too many changes nothing
    EXPECT_EQ(backend.GetWaitCursorCount(), 0);
}

} // namespace

// An exception that leaves a handler stops in the application object and
// goes to the failure handler, whichever road the handler was reached by: a
// Qt event, a window's input message, a window timer of the idle pass.
TEST_F(QtBackendTest, ExceptionsLeavingHandlersReachTheFailureHandler) {
    // Throws from two kinds of message with different texts, so the log of failures tells which
    // road each exception came by; everything else is left unhandled.
    class Thrower : public CpfWndTarget {
    public:
        bool OnWndMsg(UINT message, WPARAM, LPARAM, LRESULT*) override {
            if (message == WM_TIMER)
                throw std::runtime_error("timer");
            if (message == WM_LBUTTONDOWN)
                throw std::runtime_error("click");
            return false;
        }
    } thrower;
    auto wnd = std::make_unique<CpfWnd>(nullptr, 1, 0, RECT{0, 0, 60, 40}, &thrower);
    QWidget* widget = backend.Realise(wnd.get());
    ASSERT_NE(widget, nullptr);
    widget->show();

    std::vector<std::string> caught;
    CpfQtBackend::SetFailureHandler([&caught] {
        try {
            // Rethrowing without an operand works only while an exception is being handled, so the
            // handler has to be called from inside the catch block. It is the way to get at the
            // exception, as the handler has no parameter.
            throw;
        } catch (const std::exception& e) {
            caught.emplace_back(e.what());
        }
    });
    QTimer::singleShot(0, [] { throw std::runtime_error("event"); });
    // Each of the three roads is run to its end before the next begins, which fixes the order of
    // the first three entries checked below.
    QApplication::processEvents();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    CpfTimers::GetInstance().SetTimer(wnd.get(), 7, 10);
    // The loop goes on after a handler that returns.
    QEventLoop loop;
    QTimer::singleShot(150, &loop, &QEventLoop::quit);
    loop.exec();
    CpfTimers::GetInstance().KillTimer(wnd.get(), 7);
    // The handler refers to the local list of failures, so it must be removed before the list goes
    // out of scope.
    CpfQtBackend::SetFailureHandler(nullptr);
    wnd.reset();

    // At least three and not exactly three: the 10 ms timer keeps firing and throwing during the
    // 150 ms loop, so "timer" usually appears several times.
    ASSERT_GE(caught.size(), 3u);
    EXPECT_EQ(caught[0], "event");
    EXPECT_EQ(caught[1], "click");
    EXPECT_EQ(caught[2], "timer");
}
