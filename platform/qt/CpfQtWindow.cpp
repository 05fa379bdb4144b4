/*
 * Stands between one Qt widget and its window record. Input events become messages: the mouse
 * handlers first store pointer, buttons and modifiers in CpfInputState through MouseTarget, which
 * also picks the receiver, while keys pass PreProcess before Deliver. Painting runs the other way,
 * from the record's surface image to the widget. Delivering a message runs window code that may
 * end the window, so the handlers look at m_wnd again, or ask WidgetOf, before they go on. While
 * syncing is set, resizes and moves are not written back to the record and a close is left to Qt.
 */
#include "platform/qt/CpfQtWindow.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/pfQtKeys.h"

#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/pfSystemMetrics.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Packs the state into the wParam form of mouse messages: Ctrl with the left button gives
// MK_CONTROL | MK_LBUTTON, 0x0008 | 0x0001 = 0x0009. Alt has no flag here and is found only in
// CpfInputState.
WPARAM KeyStateOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The callers count on the platform's numbering, where release and double click follow the press:
// WM_LBUTTONDOWN is 0x0201, so down + 1 is WM_LBUTTONUP and down + 2 is WM_LBUTTONDBLCLK. The
// right and middle buttons run the same way. 0 marks a button without a message.
UINT DownMessageOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return WM_LBUTTONDOWN;
    case Qt::RightButton:
        return WM_RBUTTONDOWN;
    case Qt::MiddleButton:
        return WM_MBUTTONDOWN;
    default:
        return 0;
    }
}

// Writes each modifier as down or up, not just the pressed ones, so a Shift let go while another
// program had the keyboard is put right by the next mouse or key event.
void RecordModifiers(Qt::KeyboardModifiers modifiers) {
    CpfInputState& input = CpfInputState::GetInstance();
    input.SetKeyDown(VK_SHIFT, (modifiers & Qt::ShiftModifier) != 0);
    input.SetKeyDown(VK_CONTROL, (modifiers & Qt::ControlModifier) != 0);
    input.SetKeyDown(VK_MENU, (modifiers & Qt::AltModifier) != 0);
}

Qt::WindowFlags FlagsOf(CpfWindowKind kind, std::uint32_t style) {
    switch (kind) {
    case CpfWindowKind::kChild:
        return Qt::Widget;
    case CpfWindowKind::kPopup:
        return Qt::Popup | Qt::FramelessWindowHint;
    case CpfWindowKind::kDialog: {
        // With CustomizeWindowHint Qt adds no title-bar parts of its own, so the close button
        // appears only when the style has WS_SYSMENU.
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        return flags;
    }
    case CpfWindowKind::kWindow:
        break;
    }
    return Qt::Window;
}

} // namespace

// The order of the tests decides. A parent makes a child whatever the style says, and the dialog
// frame is tested before WS_POPUP because dialogs often carry both: WS_POPUP | DS_MODALFRAME gives
// kDialog, WS_POPUP alone kPopup. WS_CAPTION contains the WS_DLGFRAME bit, so a captioned
// top-level window counts as a dialog too.
CpfWindowKind pfWindowKindOf(std::uint32_t style, bool child) {
    if (child)
        return CpfWindowKind::kChild;
    if ((style & WS_DLGFRAME) || (style & DS_MODALFRAME))
        return CpfWindowKind::kDialog;
    return (style & WS_POPUP) ? CpfWindowKind::kPopup : CpfWindowKind::kWindow;
}

// The record must not be null, as its style is read before the body runs. The kind is worked out
// twice because the base class needs the flags before m_kind exists.
CpfQtWindow::CpfQtWindow(CpfWnd* wnd, QWidget* parent)
    : QWidget(parent, FlagsOf(pfWindowKindOf(wnd->GetStyle(), parent != nullptr), wnd->GetStyle())),
      m_wnd(wnd), m_kind(pfWindowKindOf(wnd->GetStyle(), parent != nullptr)) {
    if (isWindow())
        setWindowTitle(QString::fromStdU16String(wnd->GetText()));
    // The paint handler covers the widget with the window's picture, so Qt need not clear it
    // first, which would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking Qt reports moves only while a button is held, and windows would get no
    // WM_SETCURSOR or WM_MOUSEMOVE from plain hovering.
    setMouseTracking(true);
    // Focus moves through the window layer alone.
    setFocusPolicy(Qt::NoFocus);
}

CpfQtWindow::~CpfQtWindow() = default;

bool CpfQtWindow::event(QEvent* e) {
    // Only top-level widgets report activation; Qt sends these events to child widgets as well,
    // and each would otherwise deliver its own WM_ACTIVATE.
    if (m_wnd && isWindow() && (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate))
        CpfQtBackend::GetInstance().Deliver(m_wnd, WM_ACTIVATE,
                                            e->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0);
    return QWidget::event(e);
}

// WA_PaintOnScreen takes the widget out of Qt's backing store and needs paintEngine to answer
// null, which m_openGL brings about. The native window gives the surface an id of its own to draw
// on.
void CpfQtWindow::UseForOpenGL() {
    m_openGL = true;
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAutoFillBackground(false);
}

QPaintEngine* CpfQtWindow::paintEngine() const {
    // OpenGL owns the native window's pixels.
    return m_openGL ? nullptr : QWidget::paintEngine();
}

void CpfQtWindow::paintEvent(QPaintEvent*) {
    if (!m_wnd)
        return;
    if (m_openGL) {
        // Only Qt itself asks (an expose or a resize): the whole picture is gone.
        CpfWindowSurface::Invalidate(m_wnd, nullptr, false);
        CpfWindowSurface::UpdateWindow(m_wnd);
        return;
    }
    // Waiting paints are carried out first so that the image drawn below is up to date. They run
    // the window's own paint code, hence the second test of m_wnd.
    if (!CpfWindowSurface::GetUpdateRegion(m_wnd).isEmpty())
        CpfWindowSurface::UpdateWindow(m_wnd);
    if (!m_wnd)
        return;
    if (const QImage* image = CpfWindowSurface::ImageOf(m_wnd)) {
        QPainter painter(this);
        painter.drawImage(0, 0, *image);
    }
}

// Needs a non-null m_wnd. Answers the capture window if it has a widget, else this window, and
// sets client to the pointer in the answered window's coordinates. The input state is updated
// before any message goes out, so a handler that asks for the cursor or a button sees the values
// of this event.
CpfWnd* CpfQtWindow::MouseTarget(const QPointF& local, Qt::MouseButtons buttons,
                                 Qt::KeyboardModifiers modifiers, POINT& client) const {
    // Rounds down, not towards zero: with the mouse captured, a pointer at -0.5 lies outside the
    // widget and must become -1, where a plain cast would give 0.
    POINT screen{static_cast<std::int32_t>(std::floor(local.x())),
                 static_cast<std::int32_t>(std::floor(local.y()))};
    m_wnd->ClientToScreen(screen);
    CpfInputState& input = CpfInputState::GetInstance();
    input.SetCursorPos(screen);
    input.SetKeyDown(VK_LBUTTON, (buttons & Qt::LeftButton) != 0);
    input.SetKeyDown(VK_RBUTTON, (buttons & Qt::RightButton) != 0);
    input.SetKeyDown(VK_MBUTTON, (buttons & Qt::MiddleButton) != 0);
    RecordModifiers(modifiers);
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    CpfWnd* target = CpfWnd::GetCapture();
    if (!target || !backend.WidgetOf(target))
        target = m_wnd;
    client = screen;
    target->ScreenToClient(client);
    return target;
}

void CpfQtWindow::mousePressEvent(QMouseEvent* e) {
    const UINT down = DownMessageOf(e->button());
    if (!m_wnd || !down) {
        QWidget::mousePressEvent(e);
        return;
    }
    POINT client;
    CpfWnd* target = MouseTarget(e->position(), e->buttons(), e->modifiers(), client);
    // A second press of the same button, soon and near, is a double click.
    const QPoint at = e->position().toPoint();
    // The metrics give the whole width and height of the double-click area, so half of each is
    // allowed either side of the first press: a width of 4 accepts up to 2 pixels left or right.
    const int slopX = pfGetSystemMetrics(SM_CXDOUBLECLK) / 2, slopY = pfGetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A press that was itself a double click cannot start another, so four quick presses give
    // down, double, down, double.
    const bool isDouble =
        m_lastPress == down && !m_pressWasDouble &&
        e->timestamp() - m_lastPressTime <= static_cast<std::uint64_t>(QApplication::doubleClickInterval()) &&
        std::abs(at.x() - m_lastPressPoint.x()) <= slopX && std::abs(at.y() - m_lastPressPoint.y()) <= slopY;
    m_lastPress = down;
    m_lastPressTime = e->timestamp();
    m_lastPressPoint = at;
    m_pressWasDouble = isDouble;
    const UINT message = isDouble ? down + 2 : down;
    if (!CpfQtBackend::GetInstance().Deliver(target, message, KeyStateOf(e->buttons(), e->modifiers()),
                                             pfMakePointParam(client.x, client.y)))
        QWidget::mousePressEvent(e);
    if (m_wnd)
        CpfQtBackend::GetInstance().ApplyCursor(this, true);
}

void CpfQtWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    const UINT down = DownMessageOf(e->button());
    e->accept();
    // Usually the press of this click was already made a double click.
    if (!m_wnd || !down || (m_pressWasDouble && m_lastPress == down && m_lastPressTime == e->timestamp()))
        return;
    POINT client;
    // The button is added to the state by hand, so the message shows it as held even if Qt's set
    // lacks it.
    CpfWnd* target = MouseTarget(e->position(), e->buttons() | e->button(), e->modifiers(), client);
    m_lastPress = down;
    m_lastPressTime = e->timestamp();
    m_lastPressPoint = e->position().toPoint();
    m_pressWasDouble = true;
    CpfQtBackend::GetInstance().Deliver(target, down + 2,
                                        KeyStateOf(e->buttons() | e->button(), e->modifiers()),
                                        pfMakePointParam(client.x, client.y));
}

void CpfQtWindow::mouseReleaseEvent(QMouseEvent* e) {
    const UINT down = DownMessageOf(e->button());
    if (!m_wnd || !down) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    POINT client;
    CpfWnd* target = MouseTarget(e->position(), e->buttons(), e->modifiers(), client);
    // A release the window leaves alone gets the default handling of the
    // window layer (a right release asks for the context menu).
    CpfQtBackend::GetInstance().Deliver(target, down + 1, KeyStateOf(e->buttons(), e->modifiers()),
                                        pfMakePointParam(client.x, client.y));
    e->accept();
}

void CpfQtWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!m_wnd) {
        QWidget::mouseMoveEvent(e);
        return;
    }
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    POINT client;
    CpfWnd* target = MouseTarget(e->position(), e->buttons(), e->modifiers(), client);
    // As on the platform, a window holding the capture gets no WM_SETCURSOR. The message carries
    // the hit code in the low word and the mouse message in the high word: 0x0001 and 0x0200 make
    // 0x02000001.
    if (!CpfWnd::GetCapture()) {
        const bool asked = backend.Deliver(target, WM_SETCURSOR, pfWndParam(target),
                                           static_cast<LPARAM>(HTCLIENT | (WM_MOUSEMOVE << 16)));
        if (!m_wnd)
            return;
        backend.ApplyCursor(this, asked);
    }
    // The cursor message may have ended the target. WidgetOf only looks the pointer up, so it can
    // be asked about a window that is gone.
    if (!backend.WidgetOf(target))
        return;
    backend.Deliver(target, WM_MOUSEMOVE, KeyStateOf(e->buttons(), e->modifiers()),
                    pfMakePointParam(client.x, client.y));
    if (m_wnd && CpfWnd::GetCapture())
        backend.ApplyCursor(this, true);
}

void CpfQtWindow::wheelEvent(QWheelEvent* e) {
    if (!m_wnd) {
        QWidget::wheelEvent(e);
        return;
    }
    POINT client;
    CpfWnd* target = MouseTarget(e->position(), e->buttons(), e->modifiers(), client);
    // Unlike the other mouse messages, the wheel carries screen coordinates. The delta needs no
    // scaling, since Qt and the platform both count 120 for a usual notch; it is clamped to fit 16
    // bits.
    POINT screen = client;
    target->ClientToScreen(screen);
    const int delta = std::clamp(e->angleDelta().y(), -32768, 32767);
    // A wheel the window leaves alone goes on to its parent, as on the platform.
    if (!CpfQtBackend::GetInstance().Deliver(
            target, WM_MOUSEWHEEL,
            pfMakeWheelParam(static_cast<std::int16_t>(delta), KeyStateOf(e->buttons(), e->modifiers())),
            pfMakePointParam(screen.x, screen.y)))
        e->ignore();
    else
        e->accept();
}

// Answers false, leaving the event to the caller, when there is no window or the key gives neither
// a virtual key nor plain text. PreProcess gets the message by reference, so what is delivered is
// read back from it. Text goes out one UTF-16 unit at a time: U+1F600 arrives as two messages,
// 0xD83D and 0xDE00.
bool pfDeliverKeyPress(CpfWnd* wnd, QKeyEvent* e) {
    const int vk = wnd ? pfVirtualKeyFromQt(e->key(), e->modifiers()) : 0;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    if (wnd && !vk && !e->text().isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // A character no key of the fixed layout types (an accented letter
        // of another layout) still arrives as characters.
        e->accept();
        const LPARAM lParam = e->isAutoRepeat() ? (1 | KF_REPEAT_BIT) : 1;
        for (char16_t unit : e->text().toStdU16String()) {
            if (!backend.WidgetOf(wnd))
                return true;
            MSG ch{wnd, WM_CHAR, static_cast<WPARAM>(unit), lParam};
            if (!backend.PreProcess(ch))
                backend.Deliver(ch.hwnd, ch.message, ch.wParam, ch.lParam);
        }
        return true;
    }
    if (!vk)
        return false;
    RecordModifiers(e->modifiers());
    // Set after the modifiers, so that when the key is Shift, Ctrl or Alt itself, the press counts
    // whatever the event's modifier flags say.
    CpfInputState::GetInstance().SetKeyDown(vk, true);
    const bool alt = (e->modifiers() & Qt::AltModifier) != 0;
    // The platform sends Alt, keys pressed with Alt, and F10 (VK_F1 + 9) as system keys.
    const bool system = alt || vk == VK_MENU || vk == VK_F1 + 9;
    LPARAM lParam = 1;
    if (e->isAutoRepeat())
        lParam |= KF_REPEAT_BIT;
    if (alt)
        lParam |= KF_ALTDOWN_BIT;
    MSG msg{wnd, system ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk), lParam};
    e->accept();
    // A key taken here also types nothing, because its characters are made only further down.
    if (backend.PreProcess(msg))
        return true;
    backend.Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    // The characters the key types follow, as translated key messages do.
    const std::u16string characters = pfCharactersOfKey(vk, e->text().toStdU16String(), e->modifiers());
    for (char16_t unit : characters) {
        // The key message or an earlier character may have closed the window, in which case the
        // remaining characters are dropped.
        if (!backend.WidgetOf(wnd))
            return true;
        MSG ch{wnd, alt ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(unit), lParam};
        if (!backend.PreProcess(ch))
            backend.Deliver(ch.hwnd, ch.message, ch.wParam, ch.lParam);
    }
    return true;
}

bool pfDeliverKeyRelease(CpfWnd* wnd, QKeyEvent* e) {
    const int vk = wnd ? pfVirtualKeyFromQt(e->key(), e->modifiers()) : 0;
    if (!vk)
        return false;
    e->accept();
    // The platform repeats only the press.
    if (e->isAutoRepeat())
        return true;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    RecordModifiers(e->modifiers());
    CpfInputState::GetInstance().SetKeyDown(vk, false);
    const bool alt = (e->modifiers() & Qt::AltModifier) != 0;
    const bool system = alt || vk == VK_MENU || vk == VK_F1 + 9;
    // A key-up message always has a repeat count of 1 with the previous-state and release bits
    // set.
    LPARAM lParam = 1 | KF_REPEAT_BIT | KF_UP_BIT;
    if (alt)
        lParam |= KF_ALTDOWN_BIT;
    MSG msg{wnd, system ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(vk), lParam};
    if (!backend.PreProcess(msg))
        backend.Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    return true;
}

void CpfQtWindow::keyPressEvent(QKeyEvent* e) {
    if (!pfDeliverKeyPress(m_wnd, e))
        QWidget::keyPressEvent(e);
}

void CpfQtWindow::keyReleaseEvent(QKeyEvent* e) {
    if (!pfDeliverKeyRelease(m_wnd, e))
        QWidget::keyReleaseEvent(e);
}

void CpfQtWindow::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Focus that the record already has is left alone, so a focus change that began in the window
    // layer is not sent round again.
    if (m_wnd && CpfWnd::GetFocus() != m_wnd) {
        m_wnd->SetFocus();
        CpfQtBackend::GetInstance().Sync();
    }
}

void CpfQtWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (syncing || !m_wnd)
        return;
    // The user resized a top-level window: the record follows and hears of it.
    const RECT r = m_wnd->GetRect();
    // A size that already matches the record sends no WM_SIZE.
    if (r.right - r.left == width() && r.bottom - r.top == height())
        return;
    m_wnd->MoveWindow(RECT{r.left, r.top, r.left + width(), r.top + height()});
    CpfQtBackend::GetInstance().Deliver(m_wnd, WM_SIZE, SIZE_RESTORED, pfMakePointParam(width(), height()));
}

void CpfQtWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (syncing || !m_wnd || !isWindow())
        return;
    const RECT r = m_wnd->GetRect();
    // Only the position is taken over, the size stays the record's: 10,10 to 110,60 moved to 30,40
    // becomes 30,40 to 130,90.
    m_wnd->MoveWindow(RECT{x(), y(), x() + (r.right - r.left), y() + (r.bottom - r.top)});
}

void CpfQtWindow::closeEvent(QCloseEvent* e) {
    if (syncing || !m_wnd) {
        QWidget::closeEvent(e);
        return;
    }
    if (m_kind == CpfWindowKind::kPopup) {
        // Qt closes a popup that loses the input; the record hears it as a
        // deactivation and is hidden.
        e->accept();
        CpfWnd* wnd = m_wnd;
        // Hidden before the message goes out, so a handler of the deactivation already finds the
        // window hidden.
        wnd->Show(false);
        CpfQtBackend::GetInstance().Deliver(wnd, WM_ACTIVATE, WA_INACTIVE, 0);
        return;
    }
    // The window layer decides when its windows go: a close asked from the
    // outside (the title bar's button, the window manager) is the window's
    // close message.
    e->ignore();
    if (isWindow())
        CpfQtBackend::GetInstance().Deliver(m_wnd, WM_CLOSE, 0, 0);
}
