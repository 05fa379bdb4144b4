// The Qt backend of the window layer. Each window record it is given (and
// every descendant) becomes a QWidget; Qt's input becomes the window layer's
// messages, which the records' targets see first, and Qt acts only on what
// they leave. The backend also runs the idle pass (timers, paints, the idle
// command update) whenever Qt's event loop is about to wait, shows the
// program's menus, and owns cursors, tool tips, masks and the clipboard.
#pragma once

#include "platform/win/CpfWnd.h"
#include "platform/win/pfMsg.h"

#include <QObject>
#include <QRegion>

#include <functional>
#include <map>
#include <set>
#include <string>

class CpfQtWindow;
class QMenu;
class QTimer;
class QWidget;

class CpfQtBackend : public QObject {
public:
    static CpfQtBackend& GetInstance();
    // Makes the widget application object, unless the process has one.
    static void EnsureApplication();

    // Called inside the catch when an exception leaves an event handler of
    // any event loop or the idle pass (std::current_exception is the one that
    // left); it is meant to end the process. Without a handler (null) the
    // exception travels on.
    using FailureHandler = std::function<void()>;
    static void SetFailureHandler(FailureHandler handler);
    // Only from inside a catch block.
    static void HandleFailure();

    // Connects the idle pass and the context-menu service. Stop undoes
    // Start and lets go of every widget.
    void Start();
    void Stop();
    bool IsStarted() const { return m_started; }

    // The widget of the window, made for it (and its descendants) when it
    // has none. Null for a null window or a backend not started.
    QWidget* Realise(CpfWnd* wnd);
    QWidget* WidgetOf(const CpfWnd* wnd) const;
    CpfWnd* WindowOf(const QWidget* widget) const;

    // The window runs a modal loop of the toolkit: while it shows, the other
    // windows take no input (its pop-ups and the dialogs opened over it do).
    void SetModal(CpfWnd* wnd, bool modal);
    bool IsModal(const CpfWnd* wnd) const { return m_modal.count(wnd) != 0; }
    // The window a dialog belongs to on screen: the widget of its owner
    // record (or of the owner's top-level window), else the modal window
    // showing, the active window, or the program's main window, as the
    // platform picks the owner of a dialog that names none. Never the
    // dialog's own widget.
    QWidget* OwnerWidgetOf(const CpfWnd* wnd) const;

    // Geometry, visibility, enabled state, focus and capture of the widgets
    // follow their window records; descendants added since are realised.
    void Sync();
    // The idle pass: due timers, waiting paints, the idle command update of
    // every visible top-level window (and of the main window, realised or
    // not), then Sync.
    void RunIdle();

    // The window that receives chosen menu commands and menu prompts.
    void SetMainWindow(CpfWnd* wnd) { m_mainWindow = wnd; }
    CpfWnd* GetMainWindow() const { return m_mainWindow; }

    // Keyboard messages first pass through the message filter (code
    // MSGF_MENU while a menu is open) and then the pre-translation; either
    // answering true keeps the message from its window.
    using MessageFilter = std::function<bool(int code, MSG& msg)>;
    using PreTranslate = std::function<bool(MSG& msg)>;
    void SetMessageFilter(MessageFilter filter) { m_filter = std::move(filter); }
    void SetPreTranslate(PreTranslate preTranslate) { m_preTranslate = std::move(preTranslate); }

    // Runs on every menu before it is shown (relabelling with catalogue texts).
    using MenuHook = std::function<void(QMenu* menu)>;
    void SetMenuHook(MenuHook hook) { m_menuHook = std::move(hook); }
    // The menu of a menu resource's first sub-menu, owned by the caller; null
    // when the resource has none.
    QMenu* BuildPopupMenu(int menuId);
    // Shows the popup of a menu resource at a screen point without waiting;
    // the chosen item reaches the main window as WM_COMMAND, the hovered one
    // as WM_MENUSELECT. Answers the menu, or null.
    QMenu* TrackPopupMenu(int menuId, POINT screen);
    QMenu* GetOpenMenu() const;

    // UTF-16 text on the system clipboard.
    void SetClipboardText(const std::u16string& text);
    std::u16string GetClipboardText() const;

    void SetToolTip(CpfWnd* wnd, const std::u16string& text);
    std::u16string GetToolTip(const CpfWnd* wnd) const;
    // The window shows only inside the region (client coordinates); an empty
    // region removes the mask.
    void SetWindowMask(CpfWnd* wnd, const QRegion& region);

    // The counted wait cursor of the application.
    void BeginWaitCursor();
    void EndWaitCursor();
    int GetWaitCursorCount() const { return m_waitCount; }
    // Moves the pointer to a screen point.
    void SetCursorPos(POINT screen);

    // Sends a message to the window and syncs the widgets afterwards; true
    // when the window consumed it.
    bool Deliver(CpfWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The message filter, then the pre-translation of a keyboard message;
    // true when one of them took it.
    bool PreProcess(MSG& msg);

protected:
    // Qt's own dialogs (message boxes, file dialogs, resource dialogs) are
    // centred on the window they belong to when they first show, as the
    // window layer's dialogs are.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class CpfQtWindow;
    CpfQtBackend();
    ~CpfQtBackend() override;

    static void OnWindowDestroyed(CpfWnd* wnd);
    void Forget(CpfWnd* wnd);
    void RealiseTree(CpfWnd* wnd, QWidget* parent);
    void SyncOne(CpfWnd* wnd, CpfQtWindow* widget);
    // Before a dialog first shows: transient for its owner and centred on it
    // (inside the owner's screen), the record moved to match.
    void PlaceDialog(CpfWnd* wnd, CpfQtWindow* widget);
    // The cursor the windows asked for (CpfInputState) on the widget; the
    // arrow when its window left WM_SETCURSOR alone.
    void ApplyCursor(CpfQtWindow* widget, bool asked);
    void OnAboutToBlock();
    // Asks Qt to show the window's picture unless the idle pass's repaint
    // left it as it was last sent.
    void ShowPicture(CpfWnd* wnd, CpfQtWindow& widget);
    void ScheduleWake();
    bool IsRealised(const CpfWnd* wnd) const { return m_widgets.count(wnd) != 0; }
    void OnApplicationState(Qt::ApplicationState state);

    bool m_started = false;
    bool m_inIdle = false;
    bool m_syncing = false;
    std::map<const CpfWnd*, CpfQtWindow*> m_widgets;
    std::set<const CpfWnd*> m_modal;
    CpfWnd* m_mainWindow = nullptr;
    CpfWnd* m_grabbed = nullptr;
    MessageFilter m_filter;
    PreTranslate m_preTranslate;
    MenuHook m_menuHook;
    QTimer* m_wake = nullptr;
    QMetaObject::Connection m_blockConnection;
    QMetaObject::Connection m_stateConnection;
    int m_waitCount = 0;
    int m_appliedShape = -2;
    bool m_appActive = false;
};
