// The frame windows of the toolkit, Qt main windows that add three things:
// the placement is kept in the settings store and restored at the next start,
// scaled to the current screen; a full-screen mode with its own layout of the
// bars; and a command route that gives the window holding the focus a chance
// between the active view and the frame.
#pragma once

#include "foundation/text/CqvString.h"
#include "platform/win/CpfCmdTarget.h"

#include <QByteArray>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CbnPropertySheet;
class CpfIniFile;
class CpfWnd;
class CtkControlBar;
class CtkToolBar;
class CtkWndBar;
class QAction;
class QCloseEvent;
class QKeyEvent;
class QEvent;
class QMainWindow;
class QMenu;
class QStatusBar;
class QResizeEvent;
class QWidget;
class QWindow;

// The placement arithmetic, kept apart from any window so it can be checked
// as numbers.
struct CtkFramePlacement {
    int status = -1;
    QRect rect; // position and size of the frame
};

template <class Base>
class CtkFrameWndT : public Base, public CpfCmdTarget {
public:
    static constexpr UINT kFullScreenToolBarCommand = 802;
    static constexpr UINT kFullScreenCommand = 815;
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMinimized = 2;
    static constexpr int kShowMaximized = 3;

    // The settings file holds the "Frame" values and the bar layouts; an
    // empty path keeps nothing.
    explicit CtkFrameWndT(std::string settingsPath = std::string());
    ~CtkFrameWndT() override;

    // Restores the placement, then shows the frame as it was left.
    virtual void PreCreateWindow();
    void ShowFrame();

    // The placement stored in values of the "Frame" section, for a screen of
    // the given size whose work area starts at (workLeft, workTop); false when
    // the section holds none, or values that scaled or added up leave the int
    // range. A screen size stored as 0 or less leaves the values unscaled, and
    // the frame never starts left of or above the work area.
    static bool ComputePlacement(const CpfIniFile& settings, int screenWidth, int screenHeight, int workLeft,
                                 int workTop, int iconWidth, int iconHeight, CtkFramePlacement& placement);
    // The desktop grown by the frame's borders: the window rectangle whose
    // client area is the desktop.
    static QRect FullScreenRect(const QRect& desktop, int left, int top, int right, int bottom);

    // Writes "Status", "Top", "Left", "Bottom", "Right", "ScreenCX", "ScreenCY".
    void WritePlacement();

    // Bars: a bar that fits the frame's width gets a row of its own.
    void DockControlBar(CtkControlBar* bar, Qt::ToolBarArea area = Qt::TopToolBarArea);
    void DockPanel(CtkWndBar* panel, Qt::DockWidgetArea area = Qt::LeftDockWidgetArea);
    // Makes the floating tool bar of full-screen mode, hidden until full
    // screen; false when the bar cannot be made. Called while the frame is made.
    bool CreateFullScreenToolBar();
    // The floating tool bar of full-screen mode; null until one is made.
    CtkToolBar* GetFullScreenToolBar() const { return m_fullScreenBar; }
    bool HasFullScreenToolBar() const { return m_fullScreenBarPresent; }

    // Whether the stored layout of the section names only bars that exist.
    bool IsBarStateValid(const CqvString& section) const;
    void LoadBarStates();
    void SaveBarStates();

    // The status prompt: the idle prompt (0xE001) shows message 100005
    // "Ready" in the frame's message bar, when it has one. Answers the
    // previous prompt id; false in handled when the id is no idle prompt.
    static constexpr UINT kIdlePrompt = 0xE001;
    UINT SetMessageString(UINT id, bool* handled = nullptr);
    // Any other prompt: the given text, or for a null text the window layer's
    // own prompt of the id (its resource string up to the first line end).
    // Answers the previous prompt id.
    UINT ShowPrompt(UINT id, const CqvString* text);
    // A notice that asks for nothing: shown now, and shown again instead of
    // "Ready" whenever the idle prompt returns (a tool bar button's or menu
    // item's prompt ends) until the milliseconds have passed; then the idle
    // prompt. A later notice replaces it.
    void ShowRestingText(const CqvString& text, int milliseconds);
    // A menu item became the hovered one (0 for a sub-menu or a separator):
    // when it differs from the last prompt, 0 clears the status bar and a
    // command shows its message's status text, else the window layer's prompt.
    void OnMenuSelect(UINT id);

    // The frame in the window layer: a core window whose target routes
    // WM_COMMAND and command updates through this frame and shows
    // WM_SETMESSAGESTRING prompts in its status bar. It becomes the backend's
    // main window when there is none yet, and carries the mouse tracker.
    CpfWnd* GetCoreWnd() const { return m_coreWnd.get(); }

    bool IsFullScreen() const { return m_fullScreen; }
    void ToggleFullScreen();

    // Command routing: active view, then the focused pane, then the frame,
    // then the application object.
    void SetApplicationTarget(CpfCmdTarget* target) { m_application = target; }
    bool OnCmdMsg(UINT id);
    bool OnCmdUpdate(CpfCmdUI& cmdUI);
    bool OnCommand(UINT id) override;
    bool OnUpdateCmdUI(CpfCmdUI& cmdUI) override;

    const CqvString& GetNormalSection() const { return m_normalSection; }
    const CqvString& GetFullScreenSection() const { return m_fullScreenSection; }
    const CqvString& GetPlacementSection() const { return m_placementSection; }
    const std::string& GetSettingsPath() const { return m_settingsPath; }

    // The floating sheet (owned by the application): hidden when the frame
    // is activated from it while its auto-hide is on.
    void SetFloatingSheet(CbnPropertySheet* sheet);
    CbnPropertySheet* GetFloatingSheet() const;

protected:
    virtual void OnEnterFullScreen() {}
    virtual void OnLeaveFullScreen() {}
    virtual void OnViewFocus() {}
    // The active view's place on the command route; none here.
    virtual CpfCmdTarget* GetActiveViewTarget() { return nullptr; }
    // The prompt of a hovered menu command: its message's status text; false
    // leaves it to the window layer's own prompt of the id.
    virtual bool GetMenuPrompt(UINT id, CqvString& text);

    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Keys that reach the frame itself (no window has the focus yet) are the
    // frame's key messages, so the accelerators still take them.
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    CtkToolBar* m_fullScreenBar = nullptr;
    bool m_fullScreenBarPresent = false;

private:
    bool ReadSettings(CpfIniFile& settings) const;
    void WriteSettings(const CpfIniFile& settings) const;
    // The names of the bars and panels a layout refers to.
    std::vector<std::string> BarNames() const;
    void SavePanelSizes(const CqvString& section);
    void LoadPanelSizes(const CqvString& section);
    void RecalcBars();
    void OnFocusWindowChanged(QWindow* now);
    QStatusBar* MessageBar() const;
    void ShowText(const CqvString& text);
    // Hooks the prompts of the menus under the object (menu bar, menus and
    // their sub-menus) and watches it for menus polished later.
    void WatchMenus(QObject* root);
    void OnMenuHovered(QAction* action);
    void OnMenuHidden(QMenu* menu);

    class CoreTarget;
    std::unique_ptr<CoreTarget> m_coreTarget;
    std::unique_ptr<CpfWnd> m_coreWnd;

    std::string m_settingsPath;
    CpfCmdTarget* m_application = nullptr;
    bool m_fullScreen = false;
    QRect m_savedGeometry;
    bool m_savedMaximized = false;
    QByteArray m_normalState;
    QByteArray m_fullScreenState;
    int m_showCommand = kShowNormal;
    UINT m_lastPrompt = 0;
    UINT m_trackedPrompt = 0;
    CqvString m_restingText;
    unsigned m_restingSerial = 0;
    bool m_placementRestored = false;
    CqvString m_normalSection = CqvString("BarSettings\\Normal");
    CqvString m_fullScreenSection = CqvString("BarSettings\\FullScreen");
    CqvString m_placementSection = CqvString("Frame");
    QPointer<QWidget> m_floatingSheet;
    QPointer<QWindow> m_focusWindow;
    QMetaObject::Connection m_focusWatch;
};
