/*
 * Shows the program's CpfWnd records as Qt widgets and runs its message and idle work inside Qt's
 * event loop. The records hold the truth: Realise makes widgets for them, and Sync copies
 * position, text, visibility, focus and capture from record to widget. Messages go in through
 * Deliver, which syncs afterwards; timers, command updates and painting run in RunIdle just before
 * the loop goes to sleep. Start must come before Realise, and Stop undoes it. Handlers may create
 * or destroy windows at many points, so loops that call them work on copies of the window table
 * and look each window up again.
 */
#include "platform/qt/CpfQtBackend.h"

#include "platform/qt/CpfQtGLWindows.h"
#include "platform/qt/CpfQtWindow.h"

#include "platform/gfx/CpfWindowSurface.h"
#include "platform/gfx/pfGfxApp.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/CpfTimers.h"
#include "platform/win/pfCommandRouting.h"
#include "platform/win/pfPopupMenu.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

namespace {

CpfQtBackend::FailureHandler g_failureHandler;

// Qt lets no exception cross its event loop, so one that leaves an event
// handler (in the main loop or a modal one) stops here and goes to the
// failure handler. Without a handler it travels on as before.
class CpfQtApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            // Called within the catch block because HandleFailure may rethrow the current
            // exception. With a handler set, the event then counts as handled.
            CpfQtBackend::HandleFailure();
            return true;
        }
    }
};

// pfEnsureGuiApp makes our widget application once the backend is linked in.
const bool g_factoryRegistered = [] {
    pfSetGuiAppFactory(&CpfQtBackend::EnsureApplication);
    return true;
}();

QString ToQString(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QCursor CursorOfShape(int shape) {
    if (shape == CpfInputState::kTextCursor)
        return QCursor(Qt::IBeamCursor);
    if (shape == CpfInputState::kWaitCursor)
        return QCursor(Qt::WaitCursor);
    // Shapes from 0 up are resource ids. Other negative shapes, unknown ids and empty pictures end
    // as the arrow.
    const CpfResourcePicture* picture = shape >= 0 ? CpfResourceTable::FindCursor(shape) : nullptr;
    if (!picture || picture->width <= 0 || picture->height <= 0)
        return QCursor(Qt::ArrowCursor);
    // Blue, green, red, alpha bytes are ARGB32 words on a little-endian machine.
    QImage image(picture->width, picture->height, QImage::Format_ARGB32);
    for (int y = 0; y < picture->height; ++y) {
        const std::uint8_t* row = picture->bgra.data() + static_cast<std::size_t>(y) * picture->width * 4;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture->width; ++x)
            out[x] = qRgba(row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]);
    }
    return QCursor(QPixmap::fromImage(image), picture->hotX, picture->hotY);
}

void AddItems(CpfQtBackend& backend, QMenu* menu, const std::vector<CpfResourceMenuItem>& items) {
    for (const CpfResourceMenuItem& item : items) {
        switch (item.kind) {
        case CpfResourceMenuItem::kSeparator:
            menu->addSeparator();
            break;
        case CpfResourceMenuItem::kPopup: {
            QMenu* sub = menu->addMenu(ToQString(item.text));
            AddItems(backend, sub, item.items);
            break;
        }
        case CpfResourceMenuItem::kCommand: {
            QAction* action = menu->addAction(ToQString(item.text));
            action->setData(item.id);
            const UINT id = static_cast<UINT>(item.id);
            // The main window is looked up when the item is chosen, not when the menu is built, so
            // a menu that outlives the main window sends nothing. Naming the backend as context
            // ends the connection with it.
            QObject::connect(action, &QAction::triggered, &backend, [&backend, id] {
                if (CpfWnd* main = backend.GetMainWindow())
                    backend.Deliver(main, WM_COMMAND, id, 0);
            });
            QObject::connect(action, &QAction::hovered, &backend, [&backend, id] {
                if (CpfWnd* main = backend.GetMainWindow())
                    backend.Deliver(main, WM_MENUSELECT, id & 0xFFFFu, 0);
            });
            break;
        }
        }
    }
}

// Where a window of the size goes to be centred on the owner's outer
// rectangle (the screen's available area without one), kept inside that
// screen's available area; the right and bottom edges count exclusive, as
// the platform counts them.
QPoint CentredTopLeft(const QWidget* owner, QSize size) {
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect around = owner ? owner->frameGeometry() : area;
    // An owner at left 100, 800 wide, puts a window 300 wide at 100 + 400 - 150 = 350.
    int left = around.left() + around.width() / 2 - size.width() / 2;
    int top = around.top() + around.height() / 2 - size.height() / 2;
    if (!area.isEmpty()) {
        // The outer max wins when the window is larger than the area, so its left and top edges
        // stay on the screen and the excess runs off the right and bottom.
        left = std::max(area.left(), std::min(left, area.left() + area.width() - size.width()));
        top = std::max(area.top(), std::min(top, area.top() + area.height() - size.height()));
    }
    return QPoint(left, top);
}

constexpr const char* kPlacedProperty = "tfPlacedOverOwner";

} // namespace

CpfQtBackend& CpfQtBackend::GetInstance() {
    // The application must exist first, because the constructor makes a QTimer and Start needs the
    // event dispatcher.
    EnsureApplication();
    // Lives to the end of the process, like the application object.
    static CpfQtBackend* backend = new CpfQtBackend;
    return *backend;
}

void CpfQtBackend::EnsureApplication() {
    (void)g_factoryRegistered;
    // Whoever made an application first keeps it; everything below applies to our own.
    if (QCoreApplication::instance())
        return;
    pfLoadFontRules();
    // Without a display Qt could not start its usual platform plugin and would end the program.
    // The variable is read while the application is constructed, so it must be set before that; a
    // platform chosen by the user is left alone.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv for its whole life, so they are static.
    static int argc = 1;
    static char name[] = "tessaform";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new CpfQtApplication(argc, argv);
    (void)app;
    // Before anything draws with OpenGL.
    CpfQtGLWindows::Install();
}

CpfQtBackend::CpfQtBackend() {
    m_wake = new QTimer(this);
    m_wake->setSingleShot(true);
    // The timeout only wakes the loop; the idle pass follows before it waits again.
    connect(m_wake, &QTimer::timeout, this, [] {});
}

CpfQtBackend::~CpfQtBackend() = default;

// Connects the backend to the record layer, the event loop and the application. A second call does
// nothing, which keeps the connections and the event filter from being doubled.
void CpfQtBackend::Start() {
    if (m_started)
        return;
    m_started = true;
    // An application made elsewhere still gets OpenGL windows.
    CpfQtGLWindows::Install();
    CpfWnd::SetDestroyHook(&CpfQtBackend::OnWindowDestroyed);
    // The direct connection runs the idle pass inside the signal, so its work is done before the
    // dispatcher sleeps.
    m_blockConnection = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                this, &CpfQtBackend::OnAboutToBlock, Qt::DirectConnection);
    m_stateConnection =
        connect(qApp, &QGuiApplication::applicationStateChanged, this, &CpfQtBackend::OnApplicationState);
    // The starting state, against which OnApplicationState tells a real change from a repeated
    // one.
    m_appActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    qApp->installEventFilter(this);
    pfSetPopupMenuHandler([this](int menuId, POINT screen) { TrackPopupMenu(menuId, screen); });
}

void CpfQtBackend::Stop() {
    if (!m_started)
        return;
    // Cleared first, so that Sync, RunIdle and Realise do nothing if the teardown below calls back
    // into them.
    m_started = false;
    disconnect(m_blockConnection);
    disconnect(m_stateConnection);
    qApp->removeEventFilter(this);
    m_wake->stop();
    pfSetPopupMenuHandler(nullptr);
    CpfWnd::SetDestroyHook(nullptr);
    if (QMenu* menu = GetOpenMenu())
        menu->close();
    if (m_grabbed && IsRealised(m_grabbed))
        m_widgets[m_grabbed]->releaseMouse();
    m_grabbed = nullptr;
    std::vector<CpfQtWindow*> roots;
    for (auto& [wnd, widget] : m_widgets) {
        widget->Detach();
        // Deleting a widget deletes its Qt children too, so just those without a parent are
        // collected; deleting the others as well would free them twice.
        if (!widget->parentWidget())
            roots.push_back(widget);
    }
    m_widgets.clear();
    for (CpfQtWindow* widget : roots)
        delete widget;
    m_mainWindow = nullptr;
    m_modal.clear();
    m_filter = nullptr;
    m_preTranslate = nullptr;
    m_menuHook = nullptr;
    m_appliedShape = -2;
    // Unwinds nested wait cursors, so that no override cursor stays on the application.
    while (m_waitCount > 0)
        EndWaitCursor();
}

// The destroy hook, a plain function without an object, so it goes through the instance.
void CpfQtBackend::OnWindowDestroyed(CpfWnd* wnd) {
    GetInstance().Forget(wnd);
}

void CpfQtBackend::Forget(CpfWnd* wnd) {
    if (m_mainWindow == wnd)
        m_mainWindow = nullptr;
    m_modal.erase(wnd);
    auto it = m_widgets.find(wnd);
    if (it == m_widgets.end())
        return;
    CpfQtWindow* widget = it->second;
    // Out of the table before the widget is touched, so that a lookup made during the calls below
    // no longer finds the dying record.
    m_widgets.erase(it);
    if (m_grabbed == wnd) {
        widget->releaseMouse();
        m_grabbed = nullptr;
    }
    widget->Detach();
    // The records of its children live on as top-level windows; so do their widgets.
    for (QObject* child : widget->children())
        if (CpfQtWindow* sub = dynamic_cast<CpfQtWindow*>(child); sub && sub->GetWnd()) {
            sub->syncing = true;
            sub->hide();
            sub->setParent(nullptr, Qt::Window);
            sub->syncing = false;
        }
    widget->hide();
    // The widget may be inside its own event handler.
    widget->deleteLater();
    CpfWindowSurface::Release(wnd);
}

// Answers the widget of a record, making it if needed. A widget needs its parent first, so the
// climb stops at the highest ancestor without one and the whole tree below it is made. If A has a
// widget and its child B and grandchild C have none, asking for C builds B inside A and then C
// inside B. Null before Start or for a null record.
QWidget* CpfQtBackend::Realise(CpfWnd* wnd) {
    // Without the destroy hook a widget could outlive its record.
    if (!wnd || !m_started)
        return nullptr;
    if (!IsRealised(wnd)) {
        CpfWnd* root = wnd;
        while (root->GetParent() && !IsRealised(root->GetParent()))
            root = root->GetParent();
        RealiseTree(root, root->GetParent() ? m_widgets[root->GetParent()] : nullptr);
        Sync();
    }
    return WidgetOf(wnd);
}

// Creates what is missing and walks on through what exists, so that a second call on a realised
// tree adds widgets for new children. The parent argument matters just for a record that has no
// widget yet.
void CpfQtBackend::RealiseTree(CpfWnd* wnd, QWidget* parent) {
    auto it = m_widgets.find(wnd);
    CpfQtWindow* widget = it != m_widgets.end() ? it->second : nullptr;
    if (!widget) {
        widget = new CpfQtWindow(wnd, parent);
        // SetModal may have been called before the widget existed; its wish was kept in m_modal.
        if (widget->isWindow() && IsModal(wnd))
            widget->setWindowModality(Qt::ApplicationModal);
        // Entered before SyncOne and the children, which look widgets up in the table.
        m_widgets[wnd] = widget;
        SyncOne(wnd, widget);
    }
    const std::vector<CpfWnd*> children = wnd->GetChildren();
    for (CpfWnd* child : children)
        RealiseTree(child, widget);
}

QWidget* CpfQtBackend::WidgetOf(const CpfWnd* wnd) const {
    auto it = m_widgets.find(wnd);
    return it != m_widgets.end() ? it->second : nullptr;
}

// Null for a null widget and for widgets that are not ours, such as those of a dialog made
// directly in Qt.
CpfWnd* CpfQtBackend::WindowOf(const QWidget* widget) const {
    const CpfQtWindow* window = dynamic_cast<const CpfQtWindow*>(widget);
    return window ? window->GetWnd() : nullptr;
}

void CpfQtBackend::SetModal(CpfWnd* wnd, bool modal) {
    if (!wnd)
        return;
    // Remembered even without a widget; RealiseTree applies it when one is made.
    if (modal)
        m_modal.insert(wnd);
    else
        m_modal.erase(wnd);
    auto it = m_widgets.find(wnd);
    if (it == m_widgets.end() || !it->second->isWindow())
        return;
    QWidget* widget = it->second;
    const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (widget->windowModality() == modality)
        return;
    // Qt takes a new modality only on a hidden window.
    const bool shown = widget->isVisible();
    // The flag marks the hide and show as the backend's own: the record's visibility has not
    // changed.
    static_cast<CpfQtWindow*>(widget)->syncing = true;
    if (shown)
        widget->hide();
    widget->setWindowModality(modality);
    if (shown)
        widget->show();
    static_cast<CpfQtWindow*>(widget)->syncing = false;
}

// Finds the window a dialog should belong to, from the most specific to the most general: the
// record's owner and that owner's ancestors, the active modal window, the active window, then a
// visible main window. Null if none of them is usable.
QWidget* CpfQtBackend::OwnerWidgetOf(const CpfWnd* wnd) const {
    const QWidget* self = WidgetOf(wnd);
    // A dialog cannot own itself, and a popup or tooltip is gone too soon to be an owner.
    const auto usable = [self](QWidget* w) {
        return w && w != self && w->isVisible() &&
               !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip);
    };
    for (const CpfWnd* owner = wnd ? wnd->GetOwner() : nullptr; owner; owner = owner->GetParent())
        if (QWidget* w = WidgetOf(owner); w && usable(w->window()))
            return w->window();
    if (QWidget* modal = QApplication::activeModalWidget(); usable(modal))
        return modal;
    if (QWidget* active = QApplication::activeWindow(); usable(active))
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top) && usable(top))
            return top;
    return nullptr;
}

void CpfQtBackend::PlaceDialog(CpfWnd* wnd, CpfQtWindow* widget) {
    QWidget* owner = OwnerWidgetOf(wnd);
    if (owner) {
        // Asking for the id forces the native window into being; before that windowHandle may be
        // null and there would be nothing to attach to the owner.
        widget->winId();
        if (QWindow* handle = widget->windowHandle())
            handle->setTransientParent(owner->windowHandle());
    }
    // The owner is set at every showing, but the position just once, so that a dialog shown again
    // keeps the place where it was left.
    if (widget->placed)
        return;
    widget->placed = true;
    const RECT r = wnd->GetRect();
    const int width = r.right - r.left, height = r.bottom - r.top;
    const QPoint at = CentredTopLeft(owner, QSize(width, height));
    const int left = at.x(), top = at.y();
    // Moves the record, not the widget; SyncOne reads the rectangle afterwards and carries it
    // over.
    wnd->MoveWindow(RECT{left, top, left + width, top + height});
}

// Installed on the application, so it sees the events of all its objects. It centres dialogs that
// Qt code opens with a parent; PlaceDialog does the same for dialogs that have a record. The event
// itself goes on to its receiver.
bool CpfQtBackend::eventFilter(QObject* watched, QEvent* e) {
    // The show event comes before the window is mapped: the position set
    // here is where it first appears.
    if (e->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // The property is stored on the dialog, so a later showing leaves it where the user moved
        // it.
        if (dialog && dialog->isWindow() && dialog->parentWidget() &&
            !dialog->property(kPlacedProperty).toBool()) {
            dialog->setProperty(kPlacedProperty, true);
            dialog->move(CentredTopLeft(dialog->parentWidget()->window(), dialog->size()));
        }
    }
    return QObject::eventFilter(watched, e);
}

// Brings one widget in line with its record. Values are compared before they are set, so an
// unchanged window costs no Qt events. Visibility comes near the end because setParent hides a
// widget, which must then be shown again.
void CpfQtBackend::SyncOne(CpfWnd* wnd, CpfQtWindow* widget) {
    if (widget->isWindow()) {
        const QString title = QString::fromStdU16String(wnd->GetText());
        if (widget->windowTitle() != title)
            widget->setWindowTitle(title);
        // Done before the rectangle is read below, since PlaceDialog changes it, and before the
        // widget is shown, so the dialog first appears in its final place.
        if (widget->GetKind() == CpfWindowKind::kDialog && wnd->IsVisible() && widget->isHidden())
            PlaceDialog(wnd, widget);
    }
    const RECT r = wnd->GetRect();
    // A rectangle with its edges reversed becomes an empty size instead of a negative one.
    const QRect rect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
    widget->syncing = true;
    // A record moved under another parent (a widget shown in a pop-up window).
    if (wnd->GetParent() && IsRealised(wnd->GetParent())) {
        QWidget* parent = m_widgets[wnd->GetParent()];
        if (widget->parentWidget() != parent) {
            widget->setParent(parent, Qt::Widget);
            widget->setGeometry(rect);
        }
    }
    // A dialog's layout is fixed: the user gets no resizing or maximising.
    if (widget->GetKind() == CpfWindowKind::kDialog &&
        (widget->minimumSize() != rect.size() || widget->maximumSize() != rect.size()))
        widget->setFixedSize(rect.size());
    if (widget->geometry() != rect)
        widget->setGeometry(rect);
    if (wnd->IsEnabled() != widget->isEnabled())
        widget->setEnabled(wnd->IsEnabled());
    // Compares with isHidden, the widget's own state, because isVisible is also false while a
    // parent is hidden, and a child would then be shown again on every pass.
    if (wnd->IsVisible() == widget->isHidden())
        widget->setVisible(wnd->IsVisible());
    widget->syncing = false;
}

// Brings all widgets in line with their records: first widgets for new children, then the state of
// the windows known at the start, then that of the new ones, and last focus and mouse capture,
// which need the widgets made and shown.
void CpfQtBackend::Sync() {
    // The changes below can raise Qt events whose handlers come back through Deliver; the nested
    // call returns here and the outer pass goes on.
    if (m_syncing || !m_started)
        return;
    m_syncing = true;
    // Children added to realised windows since the last pass.
    std::vector<CpfWnd*> windows;
    for (auto& [wnd, widget] : m_widgets)
        windows.push_back(const_cast<CpfWnd*>(wnd));
    for (CpfWnd* wnd : windows)
        if (IsRealised(wnd))
            RealiseTree(wnd, m_widgets[wnd]->parentWidget());
    for (CpfWnd* wnd : windows)
        if (IsRealised(wnd))
            SyncOne(wnd, m_widgets[wnd]);
    for (auto& [wnd, widget] : m_widgets)
        if (std::find(windows.begin(), windows.end(), wnd) == windows.end())
            SyncOne(const_cast<CpfWnd*>(wnd), widget);

    CpfWnd* focus = CpfWnd::GetFocus();
    if (focus && IsRealised(focus)) {
        CpfQtWindow* widget = m_widgets[focus];
        if (!widget->hasFocus() && widget->isVisible())
            widget->setFocus(Qt::OtherFocusReason);
    }
    CpfWnd* capture = CpfWnd::GetCapture();
    // The old grab is released before a new one is taken. If the capturing window is not visible
    // yet, m_grabbed stays null, still differs from the capture, and the next pass tries again.
    if (capture != m_grabbed) {
        if (m_grabbed && IsRealised(m_grabbed))
            m_widgets[m_grabbed]->releaseMouse();
        m_grabbed = nullptr;
        if (capture && IsRealised(capture) && m_widgets[capture]->isVisible()) {
            m_widgets[capture]->grabMouse();
            m_grabbed = capture;
        }
    }
    m_syncing = false;
}

void CpfQtBackend::SetFailureHandler(FailureHandler handler) {
    g_failureHandler = std::move(handler);
}

void CpfQtBackend::HandleFailure() {
    // The bare throw passes on the exception being handled, so this function must be called from
    // within a catch block; elsewhere it would end the program.
    if (!g_failureHandler)
        throw;
    g_failureHandler();
}

void CpfQtBackend::OnAboutToBlock() {
    // The idle pass runs from the event dispatcher, outside any event.
    try {
        RunIdle();
    } catch (...) {
        // The exception skipped the reset at the end of RunIdle; left set, the flag would stop all
        // later idle passes.
        m_inIdle = false;
        HandleFailure();
    }
}

// One idle pass: due timers, command updates, painting, then Sync and the next wake-up. Timers
// come first so that what they invalidate is painted in the same pass.
void CpfQtBackend::RunIdle() {
    // A handler that runs a modal loop makes the dispatcher signal again in the middle of a pass;
    // that nested pass is skipped.
    if (m_inIdle || !m_started)
        return;
    m_inIdle = true;
    const int fired = CpfTimers::GetInstance().ProcessDue();
    // The idle command update of each realised tree, from its root.
    std::vector<CpfWnd*> roots;
    // A window counts as a root when its parent record has no widget, so trees whose frame Qt
    // draws are covered too.
    for (auto& [wnd, widget] : m_widgets)
        if (!wnd->GetParent() || !IsRealised(wnd->GetParent()))
            roots.push_back(const_cast<CpfWnd*>(wnd));
    for (CpfWnd* root : roots)
        if (IsRealised(root))
            pfIdleUpdate(root);
    // A main window without a widget of its own (a frame that Qt draws) and
    // its children get the idle update too.
    if (m_mainWindow && !m_mainWindow->GetParent() && !IsRealised(m_mainWindow))
        pfIdleUpdate(m_mainWindow);
    std::vector<CpfWnd*> windows;
    for (auto& [wnd, widget] : m_widgets)
        windows.push_back(const_cast<CpfWnd*>(wnd));
    for (CpfWnd* wnd : windows) {
        if (!IsRealised(wnd))
            continue;
        // Asked before UpdateWindow, because painting uses up the region.
        const bool waiting = !CpfWindowSurface::GetUpdateRegion(wnd).isEmpty();
        if (waiting)
            CpfWindowSurface::UpdateWindow(wnd);
        // An OpenGL window drew itself while it painted.
        if ((waiting || fired > 0) && IsRealised(wnd) && !m_widgets[wnd]->IsForOpenGL())
            ShowPicture(wnd, *m_widgets[wnd]);
    }
    Sync();
    // Last, so that timers set or stopped during the pass count for the next wake-up.
    ScheduleWake();
    m_inIdle = false;
}

void CpfQtBackend::ShowPicture(CpfWnd* wnd, CpfQtWindow& widget) {
    // A window whose idle command update invalidates it on every pass (a
    // button shown for another state and back) repaints the same pixels:
    // asking Qt again would wake the loop for the next idle pass at once,
    // and the program would spin and starve its input.
    const QImage* image = CpfWindowSurface::ImageOf(wnd);
    if (image && widget.isVisible()) {
        const std::string_view bytes(reinterpret_cast<const char*>(image->constBits()),
                                     static_cast<std::size_t>(image->sizeInBytes()));
        // Width and height go into the digest because the same bytes can form 200 x 100 or 100 x
        // 200 pixels.
        const std::size_t digest = std::hash<std::string_view>{}(bytes) ^
                                   (static_cast<std::size_t>(image->width()) << 32) ^
                                   static_cast<std::size_t>(image->height());
        if (widget.sentPicture == digest)
            return;
        widget.sentPicture = digest;
    } else {
        // Forgotten while hidden or without an image, so the first picture after that is sent even
        // if it equals the last one.
        widget.sentPicture.reset();
    }
    widget.update();
}

// Sets the single timer that ends the loop's sleep when the next program timer is due; an overdue
// one gives a wait of 0. Without a timer due, the loop sleeps until some event arrives.
void CpfQtBackend::ScheduleWake() {
    const std::optional<std::int64_t> due = CpfTimers::GetInstance().NextDue();
    if (!due) {
        m_wake->stop();
        return;
    }
    const std::int64_t wait = std::max<std::int64_t>(0, *due - CpfTimers::GetInstance().Now());
    // The limit of 1 << 30 milliseconds, about 12 days, keeps the wait within an int. Waking too
    // early does no harm, as the next idle pass schedules the rest.
    m_wake->start(static_cast<int>(std::min<std::int64_t>(wait, 1 << 30)));
}

void CpfQtBackend::OnApplicationState(Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    // Qt has several inactive states; a step from one to another is no change here and sends no
    // message.
    if (active == m_appActive)
        return;
    m_appActive = active;
    std::vector<CpfWnd*> roots;
    for (auto& [wnd, widget] : m_widgets)
        if (!wnd->GetParent())
            roots.push_back(const_cast<CpfWnd*>(wnd));
    for (CpfWnd* root : roots)
        if (IsRealised(root))
            Deliver(root, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

// Sends a message to a record and shows its effects. The record is not touched after SendMessage,
// because its handler may have destroyed it.
bool CpfQtBackend::Deliver(CpfWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!wnd)
        return false;
    const bool consumed = wnd->SendMessage(message, wParam, lParam);
    // What the handler changed (capture, focus, new children) shows at once;
    // so does what it drew outside a paint.
    Sync();
    for (auto& [w, widget] : m_widgets)
        if (widget->isVisible() && !widget->IsForOpenGL()) {
            // Clears the digest so that ShowPicture does not hold back the next picture as one
            // already sent.
            widget->sentPicture.reset();
            widget->update();
        }
    return consumed;
}

// Offers a message to the hooks before normal handling: the filter first, told whether a menu is
// open, then the pre-translation. True means a hook consumed it and it must go no further.
bool CpfQtBackend::PreProcess(MSG& msg) {
    const int code = GetOpenMenu() ? MSGF_MENU : MSGF_DIALOGBOX;
    if (m_filter && m_filter(code, msg))
        return true;
    return m_preTranslate && m_preTranslate(msg);
}

void CpfQtBackend::ApplyCursor(CpfQtWindow* widget, bool asked) {
    const int shape = asked ? CpfInputState::GetInstance().GetCursorShape() : -1;
    if (shape == m_appliedShape && widget->testAttribute(Qt::WA_SetCursor))
        return;
    m_appliedShape = shape;
    widget->setCursor(CursorOfShape(shape));
}

QMenu* CpfQtBackend::BuildPopupMenu(int menuId) {
    const CpfResourceMenu* resource = CpfResourceTable::FindMenu(menuId);
    if (!resource)
        return nullptr;
    // The resource's top level is like a menu bar; its first popup is the menu to show and any
    // others are ignored. The new menu has no parent, so the caller must see to its deletion.
    for (const CpfResourceMenuItem& item : resource->items)
        if (item.kind == CpfResourceMenuItem::kPopup) {
            QMenu* menu = new QMenu(ToQString(item.text));
            AddItems(*this, menu, item.items);
            return menu;
        }
    return nullptr;
}

QMenu* CpfQtBackend::TrackPopupMenu(int menuId, POINT screen) {
    QMenu* menu = BuildPopupMenu(menuId);
    if (!menu)
        return nullptr;
    if (m_menuHook)
        m_menuHook(menu);
    // The menu deletes itself when it closes, so the returned pointer is good just until then.
    // popup does not wait: the chosen command arrives later through the connections made in
    // AddItems.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QPoint(screen.x, screen.y));
    return menu;
}

QMenu* CpfQtBackend::GetOpenMenu() const {
    // The active popup may also be something else, such as a combo box list; the cast then answers
    // null.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void CpfQtBackend::SetClipboardText(const std::u16string& text) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

std::u16string CpfQtBackend::GetClipboardText() const {
    return QGuiApplication::clipboard()->text().toStdU16String();
}

void CpfQtBackend::SetToolTip(CpfWnd* wnd, const std::u16string& text) {
    if (QWidget* widget = Realise(wnd))
        widget->setToolTip(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

std::u16string CpfQtBackend::GetToolTip(const CpfWnd* wnd) const {
    // Unlike SetToolTip, asking makes no widget; a window without one has an empty text.
    const QWidget* widget = WidgetOf(wnd);
    return widget ? widget->toolTip().toStdU16String() : std::u16string();
}

void CpfQtBackend::SetWindowMask(CpfWnd* wnd, const QRegion& region) {
    QWidget* widget = Realise(wnd);
    if (!widget)
        return;
    // An empty region means no mask, the whole window, and not a window with nothing visible.
    if (region.isEmpty())
        widget->clearMask();
    else
        widget->setMask(region);
}

void CpfQtBackend::BeginWaitCursor() {
    // Calls nest: the first one sets the override cursor and the matching last EndWaitCursor
    // removes it. Qt stacks override cursors, so setting one per call would need as many restores.
    if (m_waitCount++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CpfQtBackend::EndWaitCursor() {
    // An end without a begin is ignored, so it cannot remove an override cursor that other code
    // has set.
    if (m_waitCount == 0)
        return;
    if (--m_waitCount == 0)
        QApplication::restoreOverrideCursor();
}

void CpfQtBackend::SetCursorPos(POINT screen) {
    // The input state is set directly, so code that reads it next sees the new position without
    // waiting for Qt's mouse event.
    CpfInputState::GetInstance().SetCursorPos(screen);
    QCursor::setPos(screen.x, screen.y);
}
