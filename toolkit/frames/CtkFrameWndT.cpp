/*
 * Implements the frame window as a template over its Qt base class. Commands and prompts enter
 * through a core window whose CoreTarget passes them to the frame, and the frame offers commands
 * to the view, the focused pane, itself and the application in that order. Placement, panel sizes
 * and bar layouts live in an ini file that is read again before it is changed, so what other steps
 * stored is kept. Two bar layouts, normal and full screen, are held in memory and swapped by
 * ToggleFullScreen. Menu tracking and the idle prompt share the id of the last prompt shown.
 */
#include "toolkit/frames/CtkFrameWndT.h"

#include "toolkit/core/CqvLabel.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CtkMouseTracker.h"
#include "toolkit/dialogs/CbnPropertySheet.h"
#include "toolkit/frames/tkBarState.h"
#include "toolkit/frames/tkMenus.h"
#include "toolkit/toolbars/CgdFullScreenToolBarCtrl.h"
#include "toolkit/toolbars/CtkControlBar.h"
#include "toolkit/toolbars/CtkToolBar.h"
#include "toolkit/toolbars/CtkWndBar.h"

#include "foundation/text/CqvMessageServer.h"
#include "platform/files/CpfIniFile.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtWindow.h"
#include "platform/win/CpfCmdUI.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/CpfWndTarget.h"
#include "platform/win/pfMulDiv.h"
#include "platform/win/pfSystemMetrics.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iostream>
#include <sstream>

namespace {
std::string Narrow(const CqvString& s) {
    return std::string(s.ToCharString());
}

QPoint WorkAreaTopLeft() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().topLeft() : QPoint(0, 0);
}

// A stored placement no larger than the available area of its screen and
// inside it: a frame once widened past the screen does not come back so.
QRect KeptOnScreen(const QRect& rect) {
    const QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || rect.isEmpty())
        return rect;
    const QRect area = screen->availableGeometry();
    // The size is cut down first, so the upper limits below cannot fall under the lower ones,
    // which std::clamp requires. With an area of 1920 x 1040 at the origin, a stored 2400 x 800 at
    // (1500, 100) becomes 1920 x 800 at (0, 100).
    QRect kept(rect.topLeft(), rect.size().boundedTo(area.size()));
    kept.moveLeft(std::clamp(kept.left(), area.left(), area.left() + area.width() - kept.width()));
    kept.moveTop(std::clamp(kept.top(), area.top(), area.top() + area.height() - kept.height()));
    return kept;
}

QString ToQString(const CqvString& text) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.GetData()), text.GetLength());
}

// Marks a menu whose prompts the frame already shows.
constexpr const char* kWatchedMenu = "tfFramePrompts";
// A stored value scaled to this screen as MulDiv rounds it; false when the
// result leaves the integer range, where MulDiv would answer -1.
bool ScaleStored(int value, int numerator, int denominator, int& out) {
    // The quotient is cut towards zero while MulDiv rounds, so the two may differ by one; refusing
    // the limits themselves leaves room for that. For example 500 * 2560 / 1920 gives 666 here and
    // 667 from MulDiv. The denominator must not be zero, which the callers check first.
    const std::int64_t quotient = std::int64_t{value} * numerator / denominator;
    if (quotient >= INT_MAX || quotient <= INT_MIN)
        return false;
    out = MulDiv(value, numerator, denominator);
    return true;
}

} // namespace

// What the window layer sees of the frame: commands and their updates take
// the frame's route, prompts go to its status bar.
template <class Base>
class CtkFrameWndT<Base>::CoreTarget : public CpfWndTarget, public CpfCmdTarget {
public:
    explicit CoreTarget(CtkFrameWndT& frame) : m_frame(frame) {}

    // This enters the whole route through OnCmdMsg. Calling the frame's own OnCommand instead
    // would pass over the view and the focused pane.
    bool OnCommand(UINT id) override { return m_frame.OnCmdMsg(id); }
    bool OnUpdateCmdUI(CpfCmdUI& cmdUI) override { return m_frame.OnCmdUpdate(cmdUI); }

    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case WM_COMMAND: {
            // Menus, accelerators and tool bars; a control's notice names its window.
            if (lParam != 0)
                return false;
            const bool done = m_frame.OnCmdMsg(pfLoWord(wParam));
            if (result)
                *result = done ? 1 : 0;
            return true;
        }
        case WM_SETMESSAGESTRING: {
            bool handled = false;
            // SetMessageString takes the idle prompt alone, and only when there is a status bar.
            // Any other case falls through to ShowPrompt, and either way the id shown before
            // becomes the result of the message.
            UINT previous = m_frame.SetMessageString(static_cast<UINT>(wParam), &handled);
            if (!handled)
                previous = m_frame.ShowPrompt(static_cast<UINT>(wParam),
                                              reinterpret_cast<const CqvString*>(lParam));
            if (result)
                *result = previous;
            return true;
        }
        case WM_MENUSELECT:
            m_frame.OnMenuSelect(pfLoWord(wParam));
            return true;
        default:
            return false;
        }
    }

private:
    CtkFrameWndT& m_frame;
};

template <class Base>
CtkFrameWndT<Base>::CtkFrameWndT(std::string settingsPath) : m_settingsPath(std::move(settingsPath)) {
    // Which window the activation came from: only the application knows.
    if (qGuiApp)
        m_focusWatch = QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                                        [this](QWindow* now) { OnFocusWindowChanged(now); });
    // An empty rectangle: the core window is never under the cursor, yet
    // visible, so the idle pass reaches it and its children.
    m_coreTarget = std::make_unique<CoreTarget>(*this);
    // The window is given a plain pointer to the target, so the target is made first and the
    // destructor releases it last.
    m_coreWnd = std::make_unique<CpfWnd>(nullptr, 0, WS_VISIBLE, RECT{0, 0, 0, 0}, m_coreTarget.get());
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    // With several frames the first one stays the main window; the destructor gives the role up
    // only if this frame holds it.
    if (!backend.GetMainWindow())
        backend.SetMainWindow(m_coreWnd.get());
    CtkMouseTracker::GetInstance().Create(m_coreWnd.get());
}

template <class Base>
void CtkFrameWndT<Base>::OnFocusWindowChanged(QWindow* now) {
    // Between two windows the focus may pass through none.
    if (!now)
        return;
    // Because a change to no window returns early, the path sheet, none, frame still finds the
    // sheet's window here and hides the sheet. Coming back from some other window leaves the sheet
    // open.
    const QPointer<QWindow> before = m_focusWindow;
    m_focusWindow = now;
    CbnPropertySheet* sheet = GetFloatingSheet();
    if (now == this->windowHandle() && sheet && before && before == sheet->windowHandle() &&
        sheet->GetAutoHide())
        sheet->hide();
}

template <class Base>
void CtkFrameWndT<Base>::SetFloatingSheet(CbnPropertySheet* sheet) {
    m_floatingSheet = sheet;
}

template <class Base>
CbnPropertySheet* CtkFrameWndT<Base>::GetFloatingSheet() const {
    return static_cast<CbnPropertySheet*>(m_floatingSheet.data());
}

template <class Base>
CtkFrameWndT<Base>::~CtkFrameWndT() {
    QObject::disconnect(m_focusWatch);
    // The bars and menus still to go must no longer find this frame.
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    if (backend.GetMainWindow() == m_coreWnd.get())
        backend.SetMainWindow(nullptr);
    CtkMouseTracker& tracker = CtkMouseTracker::GetInstance();
    // The tracker goes only if its window hangs under this frame's core window, and it has to go
    // before that window is released below.
    if (tracker.GetWnd() && tracker.GetWnd()->GetParent() == m_coreWnd.get())
        CtkMouseTracker::Destroy();
    // The base class deletes the child widgets after this class's members are gone. A menu that
    // sent an event or a signal at that point would reach a frame already half destroyed, so
    // filters and connections are cut now.
    for (QMenuBar* bar : this->template findChildren<QMenuBar*>())
        bar->removeEventFilter(this);
    for (QMenu* menu : this->template findChildren<QMenu*>()) {
        menu->removeEventFilter(this);
        QObject::disconnect(menu, nullptr, this, nullptr);
    }
    m_coreWnd.reset();
    m_coreTarget.reset();
}

// False means only that the frame has no settings path, which turns loading and storing off. A
// missing file still answers true, so a first run can create it.
template <class Base>
bool CtkFrameWndT<Base>::ReadSettings(CpfIniFile& settings) const {
    if (m_settingsPath.empty())
        return false;
    settings.Read(m_settingsPath); // a missing file reads as empty
    return true;
}

template <class Base>
void CtkFrameWndT<Base>::WriteSettings(const CpfIniFile& settings) const {
    if (!m_settingsPath.empty())
        settings.Write(m_settingsPath);
}

// Turns the stored edges into a rectangle for the present screen. The value -1 marks a missing
// key, so one such edge is enough to refuse the placement. Edges stored as 100 and 1100 on a
// screen 1000 wide become 200 and 2200 on one 2000 wide, and the frame grows with the screen.
template <class Base>
bool CtkFrameWndT<Base>::ComputePlacement(const CpfIniFile& settings, int screenWidth, int screenHeight,
                                          int workLeft, int workTop, int iconWidth, int iconHeight,
                                          CtkFramePlacement& placement) {
    const char* section = "Frame";
    const int screenCx = settings.GetInt(section, "ScreenCX", 0);
    const int screenCy = settings.GetInt(section, "ScreenCY", 0);
    const int status = settings.GetInt(section, "Status", -1);
    int top = settings.GetInt(section, "Top", -1);
    int left = settings.GetInt(section, "Left", -1);
    int bottom = settings.GetInt(section, "Bottom", -1);
    int right = settings.GetInt(section, "Right", -1);
    if (status == -1 || top == -1 || left == -1 || bottom == -1 || right == -1)
        return false;
    // Values written without a screen size stay as they are.
    if (screenCx > 0 &&
        !(ScaleStored(left, screenWidth, screenCx, left) && ScaleStored(right, screenWidth, screenCx, right)))
        return false;
    if (screenCy > 0 && !(ScaleStored(top, screenHeight, screenCy, top) &&
                          ScaleStored(bottom, screenHeight, screenCy, bottom)))
        return false;
    // In 64 bits: values from a damaged file may add up past the int range,
    // and a frame whose far corner lies there is no placement at all.
    using I64 = std::int64_t;
    // The far limit is applied first and the near one last, so the near one wins if they conflict.
    // With a screen width of 1920, an icon width of 32 and a work area starting at 0, a left edge
    // of 5000 becomes 1888 and one of -200 becomes 0. At least an icon's width of the frame
    // therefore stays within reach.
    const I64 x = std::max<I64>(workLeft, std::min<I64>(I64{left} + workLeft, I64{screenWidth} - iconWidth));
    const I64 y = std::max<I64>(workTop, std::min<I64>(I64{top} + workTop, I64{screenHeight} - iconHeight));
    // Edges stored the wrong way round give an extent of 0 rather than a negative one.
    const I64 width = std::max<I64>(0, I64{right} - left);
    const I64 height = std::max<I64>(0, I64{bottom} - top);
    if (width > INT_MAX || height > INT_MAX || x + width > INT_MAX || y + height > INT_MAX)
        return false;
    placement.status = status;
    placement.rect =
        QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
    return true;
}

template <class Base>
QRect CtkFrameWndT<Base>::FullScreenRect(const QRect& desktop, int left, int top, int right, int bottom) {
    // Each side moves outwards by its own amount, so that the borders fall outside the desktop. A
    // desktop of 1920 x 1080 with 8, 30, 8 and 8 gives a rectangle at (-8, -30) of 1936 x 1118.
    return desktop.adjusted(-left, -top, right, bottom);
}

template <class Base>
void CtkFrameWndT<Base>::PreCreateWindow() {
    CpfIniFile settings;
    if (!ReadSettings(settings))
        return;
    const QPoint work = WorkAreaTopLeft();
    CtkFramePlacement placement;
    if (!ComputePlacement(settings, pfGetSystemMetrics(SM_CXSCREEN), pfGetSystemMetrics(SM_CYSCREEN), work.x(),
                          work.y(), pfGetSystemMetrics(SM_CXICON), pfGetSystemMetrics(SM_CYICON), placement))
        return;
    // The show state is only noted here and takes effect in ShowFrame, so this method has to run
    // before it.
    m_showCommand = placement.status;
    m_placementRestored = true;
    this->setGeometry(KeptOnScreen(placement.rect));
}

template <class Base>
void CtkFrameWndT<Base>::ShowFrame() {
    // Only the maximized state has a call of its own; a frame that was stored while minimized
    // comes back at its normal size.
    if (m_showCommand == kShowMaximized)
        this->showMaximized();
    else
        this->show();
}

template <class Base>
void CtkFrameWndT<Base>::WritePlacement() {
    CpfIniFile settings;
    if (!ReadSettings(settings))
        return;
    // For a maximized or minimized frame this is the rectangle it returns to, so the stored edges
    // do not take on the maximized size. Where Qt has no valid one, the present geometry is used.
    const QRect normal = this->normalGeometry().isValid() ? this->normalGeometry() : this->geometry();
    const int status = this->isMaximized() ? kShowMaximized : (this->isMinimized() ? kShowMinimized : kShowNormal);
    const char* section = "Frame";
    settings.SetInt(section, "Status", status);
    settings.SetInt(section, "Top", normal.top());
    settings.SetInt(section, "Left", normal.left());
    // The stored edge lies one past the last pixel, whereas QRect::bottom() would be one short.
    // Top 100 and height 600 store 700, from which ComputePlacement gets 600 again.
    settings.SetInt(section, "Bottom", normal.top() + normal.height());
    settings.SetInt(section, "Right", normal.left() + normal.width());
    // The screen size is stored along with the edges, because ComputePlacement scales them by the
    // ratio of the new size to this one.
    settings.SetInt(section, "ScreenCX", pfGetSystemMetrics(SM_CXSCREEN));
    settings.SetInt(section, "ScreenCY", pfGetSystemMetrics(SM_CYSCREEN));
    WriteSettings(settings);
}

template <class Base>
void CtkFrameWndT<Base>::closeEvent(QCloseEvent* e) {
    // In full screen the last normal placement stays in the store.
    if (!m_fullScreen)
        WritePlacement();
    Base::closeEvent(e);
}

template <class Base>
void CtkFrameWndT<Base>::DockControlBar(CtkControlBar* bar, Qt::ToolBarArea area) {
    if (!bar)
        return;
    if (bar->GetFitFrameWidth()) {
        // A bar as wide as the frame never shares a row.
        this->addToolBarBreak(area);
        this->addToolBar(area, bar);
        // The first break starts a new row for this bar; the second one sends whatever is docked
        // next to another row.
        this->addToolBarBreak(area);
    } else {
        this->addToolBar(area, bar);
    }
    bar->RecalcLayout();
}

// Makes the bar once; a further call finds it and answers true. The bar stays hidden until full
// screen is entered or its command is used.
template <class Base>
bool CtkFrameWndT<Base>::CreateFullScreenToolBar() {
    if (m_fullScreenBar)
        return true;
    // Gripper, top alignment, bottom border, fly-by prompts, dynamic size.
    constexpr std::uint32_t kGripper = 0x400000;
    constexpr std::uint32_t kAlignTop = 0x2000;
    constexpr std::uint32_t kSizeDynamic = 0x4;
    constexpr int kBarId = 59442;
    const std::uint32_t style =
        kGripper | kAlignTop | CtkControlBar::kBorderBottom | CtkControlBar::kFlyBy | kSizeDynamic;
    auto* bar = new CtkToolBar;
    if (!bar->Create(this, new CgdFullScreenToolBarCtrl, CqvString("Full Screen ToolBar"), style, kBarId)) {
        // The frame's layout does not hold the bar yet, so it is deleted here. The member stays
        // null and a later call can try again.
        delete bar;
        return false;
    }
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    // The bar joins the layout before it gets its floating window flags, so saveState and
    // restoreState cover it as well.
    this->addToolBar(Qt::TopToolBarArea, bar);
    m_fullScreenBar = bar;
    m_fullScreenBarPresent = true;
    // Floating as Qt floats a tool bar: a frameless tool window that the
    // frame's layout keeps.
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bar->move(10, 10);
    bar->hide();
    return true;
}

template <class Base>
void CtkFrameWndT<Base>::DockPanel(CtkWndBar* panel, Qt::DockWidgetArea area) {
    if (panel)
        this->addDockWidget(area, panel);
}

template <class Base>
void CtkFrameWndT<Base>::resizeEvent(QResizeEvent* e) {
    Base::resizeEvent(e);
    RecalcBars();
}

template <class Base>
void CtkFrameWndT<Base>::RecalcBars() {
    for (CtkControlBar* bar : this->template findChildren<CtkControlBar*>())
        if (bar->GetFitFrameWidth())
            bar->RecalcLayout();
}

// Qt matches bars to a saved layout by object name. A bar without a name cannot be found again, so
// it is left out here and does not count in the check of a stored layout.
template <class Base>
std::vector<std::string> CtkFrameWndT<Base>::BarNames() const {
    std::vector<std::string> names;
    for (const QToolBar* bar : this->template findChildren<QToolBar*>())
        if (!bar->objectName().isEmpty())
            names.push_back(bar->objectName().toStdString());
    for (const QDockWidget* dock : this->template findChildren<QDockWidget*>())
        if (!dock->objectName().isEmpty())
            names.push_back(dock->objectName().toStdString());
    return names;
}

// Accepts a stored layout only if each bar it names exists now; additional bars do no harm. A list
// "Main,View" passes when Main, View and Find are present and fails when View is absent. The bars
// must therefore be created and named before this is asked.
template <class Base>
bool CtkFrameWndT<Base>::IsBarStateValid(const CqvString& section) const {
    CpfIniFile settings;
    if (!ReadSettings(settings))
        return false;
    const std::string name = Narrow(section);
    if (settings.GetString(name, "State", "", std::string::npos).empty())
        return false;
    const std::vector<std::string> present = BarNames();
    std::istringstream bars(settings.GetString(name, "Bars", "", std::string::npos));
    std::string bar;
    while (std::getline(bars, bar, ','))
        if (!bar.empty() && std::find(present.begin(), present.end(), bar) == present.end())
            return false;
    return true;
}

// Stores each panel under its object name as width and height, for example "250,400", which is the
// form LoadPanelSizes parses. The file is read and written within this call, so a caller holding
// settings of its own must read them afterwards.
template <class Base>
void CtkFrameWndT<Base>::SavePanelSizes(const CqvString& section) {
    CpfIniFile settings;
    if (!ReadSettings(settings))
        return;
    const std::string name = Narrow(section);
    for (const CtkWndBar* panel : this->template findChildren<CtkWndBar*>())
        settings.SetString(name, panel->objectName().toStdString(),
                           std::to_string(panel->width()) + "," + std::to_string(panel->height()));
    WriteSettings(settings);
}

template <class Base>
void CtkFrameWndT<Base>::LoadPanelSizes(const CqvString& section) {
    CpfIniFile settings;
    if (!ReadSettings(settings))
        return;
    const std::string name = Narrow(section);
    QList<QDockWidget*> wide, tall;
    QList<int> widths, heights;
    for (CtkWndBar* panel : this->template findChildren<CtkWndBar*>()) {
        const std::string value = settings.GetString(name, panel->objectName().toStdString(), "");
        int w = 0, h = 0;
        char comma = 0;
        std::istringstream in(value);
        // A value such as "250", "250;400" or "0,400" skips this panel alone, and the others still
        // get their sizes.
        if (!(in >> w >> comma >> h) || comma != ',' || w <= 0 || h <= 0)
            continue;
        const Qt::DockWidgetArea area = this->dockWidgetArea(panel);
        // A panel at the left or right has its width requested, one at the top or bottom its
        // height; the other extent follows from the dock area. A floating panel goes into both
        // lists and is also resized directly.
        if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea || panel->isFloating()) {
            wide.append(panel);
            widths.append(w);
        }
        if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea || panel->isFloating()) {
            tall.append(panel);
            heights.append(h);
        }
        if (panel->isFloating())
            panel->resize(w, h);
    }
    // The panels are resized together in one call per direction, so Qt can balance them against
    // each other instead of letting each request disturb the one before.
    if (!wide.isEmpty())
        this->resizeDocks(wide, widths, Qt::Horizontal);
    if (!tall.isEmpty())
        this->resizeDocks(tall, heights, Qt::Vertical);
}

template <class Base>
void CtkFrameWndT<Base>::LoadBarStates() {
    // Without a valid normal layout nothing is loaded, not even the full-screen one.
    if (!IsBarStateValid(m_normalSection))
        return;
    CpfIniFile settings;
    ReadSettings(settings);
    LoadPanelSizes(m_normalSection);
    // A layout that does not read whole is dropped before Qt sees it: Qt
    // trusts its counts and can be kept busy for minutes by a damaged one.
    const auto layoutOf = [&](const CqvString& section) {
        QByteArray state = QByteArray::fromBase64(
            QByteArray::fromStdString(settings.GetString(Narrow(section), "State", "", std::string::npos)));
        std::string why;
        if (!tkIsBarStateSound(state, 0, why)) {
            std::cerr << m_settingsPath << ": the bar layout of [" << Narrow(section) << "] is left out ("
                      << why << ").\n";
            state.clear();
        }
        return state;
    };
    // A damaged layout comes back empty, and the isEmpty tests here, in ToggleFullScreen and in
    // SaveBarStates treat that as no layout at all.
    m_normalState = layoutOf(m_normalSection);
    // The full-screen layout is only kept in memory for now; ToggleFullScreen applies it.
    if (IsBarStateValid(m_fullScreenSection))
        m_fullScreenState = layoutOf(m_fullScreenSection);
    if (!m_normalState.isEmpty())
        this->restoreState(m_normalState);
    // Restoring a layout brings its own dock sizes with it, so the stored panel sizes are applied
    // a second time.
    LoadPanelSizes(m_normalSection);
}

// Only the layout now in use is taken from the bars. The other one is written as ToggleFullScreen
// or LoadBarStates left it in memory.
template <class Base>
void CtkFrameWndT<Base>::SaveBarStates() {
    (m_fullScreen ? m_fullScreenState : m_normalState) = this->saveState();
    SavePanelSizes(m_fullScreen ? m_fullScreenSection : m_normalSection);
    // Read only after SavePanelSizes has written its values; settings read earlier would put the
    // old panel sizes back into the file.
    CpfIniFile settings;
    if (!ReadSettings(settings))
        return;
    std::string bars;
    for (const std::string& name : BarNames())
        bars += (bars.empty() ? "" : ",") + name;
    auto store = [&](const CqvString& section, const QByteArray& state) {
        settings.SetString(Narrow(section), "State", state.toBase64().toStdString());
        settings.SetString(Narrow(section), "Bars", bars);
    };
    store(m_normalSection, m_normalState);
    // The full-screen layout exists once full screen was used.
    if (!m_fullScreenState.isEmpty())
        store(m_fullScreenSection, m_fullScreenState);
    WriteSettings(settings);
}

// Swaps the two modes in a fixed order: keep the layout and panel sizes of the mode being left,
// flip the flag, change the window, then load what belongs to the new mode. The flag selects the
// section, so saving has to come before the flip and loading after it.
template <class Base>
void CtkFrameWndT<Base>::ToggleFullScreen() {
    if (m_fullScreen) {
        m_fullScreenState = this->saveState();
    } else {
        m_normalState = this->saveState();
        // While full screen lasts closeEvent writes no placement, so the normal one is stored now.
        WritePlacement();
    }
    SavePanelSizes(m_fullScreen ? m_fullScreenSection : m_normalSection);

    m_fullScreen = !m_fullScreen;
    this->setUpdatesEnabled(false);
    if (m_fullScreen) {
        // Taken before showFullScreen, while the geometry is still that of the normal frame.
        m_savedGeometry = this->normalGeometry().isValid() ? this->normalGeometry() : this->geometry();
        m_savedMaximized = this->isMaximized();
        this->showFullScreen();
        if (m_fullScreenBar)
            m_fullScreenBar->show();
        OnEnterFullScreen();
    } else {
        if (m_savedMaximized) {
            // A frame that was maximized gets no explicit geometry, since setting one would work
            // against the maximized state.
            this->showMaximized();
        } else {
            this->showNormal();
            this->setGeometry(m_savedGeometry);
        }
        OnLeaveFullScreen();
    }
    LoadPanelSizes(m_fullScreen ? m_fullScreenSection : m_normalSection);
    if (m_fullScreen) {
        // On the first use there is no full-screen layout yet, and the bars stay as they were in
        // the normal view.
        if (!m_fullScreenState.isEmpty())
            this->restoreState(m_fullScreenState);
        // The restored layout may have hidden the bar again, so it is shown once more.
        if (m_fullScreenBar)
            m_fullScreenBar->show();
    } else if (!m_normalState.isEmpty()) {
        this->restoreState(m_normalState);
    }
    this->setUpdatesEnabled(true);
}

template <class Base>
bool CtkFrameWndT<Base>::OnCommand(UINT id) {
    if (id == kFullScreenCommand) {
        ToggleFullScreen();
        return true;
    }
    if (id == kFullScreenToolBarCommand) {
        // The switch waits for the event loop, so the command has finished before the bar changes,
        // even when it came from a button on that bar. With the bar as context, Qt drops the call
        // if the bar is deleted first.
        if (CtkToolBar* bar = m_fullScreenBar)
            QTimer::singleShot(0, bar, [bar] { bar->setVisible(!bar->isVisible()); });
        return true;
    }
    return false;
}

template <class Base>
bool CtkFrameWndT<Base>::OnUpdateCmdUI(CpfCmdUI& cmdUI) {
    if (cmdUI.GetId() == kFullScreenCommand) {
        cmdUI.Enable(true);
        cmdUI.SetCheck(m_fullScreen ? 1 : 0);
        return true;
    }
    if (cmdUI.GetId() == kFullScreenToolBarCommand) {
        const bool shown = m_fullScreenBar && m_fullScreenBar->isVisible();
        // The command is available only in full screen and once the bar has been created; outside
        // full screen it is neither enabled nor checked.
        cmdUI.Enable(m_fullScreen && m_fullScreenBar);
        cmdUI.SetCheck(m_fullScreen && shown ? 1 : 0);
        return true;
    }
    return false;
}

// Offers the command to one target after another and stops at the first that takes it. OnCmdUpdate
// builds its route in the same order; if the two differed, an item could be enabled by one target
// and carried out by another.
template <class Base>
bool CtkFrameWndT<Base>::OnCmdMsg(UINT id) {
    CpfCmdTarget* view = GetActiveViewTarget();
    if (view && view->OnCommand(id))
        return true;
    if (CpfWnd* focus = CpfWnd::GetFocus()) {
        auto* pane = dynamic_cast<CpfCmdTarget*>(focus->GetPane());
        // The focused pane may be the view or the frame itself, and the comparisons keep either
        // from being asked twice.
        if (pane && pane != view && pane != this && pane->OnCommand(id))
            return true;
    }
    if (OnCommand(id))
        return true;
    return m_application && m_application->OnCommand(id);
}

template <class Base>
bool CtkFrameWndT<Base>::OnCmdUpdate(CpfCmdUI& cmdUI) {
    std::vector<CpfCmdTarget*> route;
    CpfCmdTarget* view = GetActiveViewTarget();
    if (view)
        route.push_back(view);
    if (CpfWnd* focus = CpfWnd::GetFocus()) {
        auto* pane = dynamic_cast<CpfCmdTarget*>(focus->GetPane());
        if (pane && pane != view && pane != this)
            route.push_back(pane);
    }
    route.push_back(this);
    if (m_application)
        route.push_back(m_application);
    return cmdUI.DoUpdate(route, false);
}

// Looks for an existing bar, because QMainWindow::statusBar() would create one where there is
// none. Only direct children count, so the bar of a nested window is not mistaken for the frame's.
template <class Base>
QStatusBar* CtkFrameWndT<Base>::MessageBar() const {
    return this->template findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
}

template <class Base>
void CtkFrameWndT<Base>::ShowText(const CqvString& text) {
    QStatusBar* bar = MessageBar();
    if (!bar)
        return;
    if (text.IsEmpty())
        bar->clearMessage();
    else
        bar->showMessage(ToQString(text));
}

template <class Base>
UINT CtkFrameWndT<Base>::SetMessageString(UINT id, bool* handled) {
    QStatusBar* bar = MessageBar();
    if (handled)
        *handled = id == kIdlePrompt && bar;
    if (id != kIdlePrompt || !bar)
        return 0;
    CqvString text("Ready");
    // While a resting text is set it takes the place of the catalogue's idle message.
    if (!m_restingText.IsEmpty())
        text = m_restingText;
    else
        CqvMessageServer::GetInstance().FindMessage(100005, text);
    bar->showMessage(ToQString(text));
    const UINT previous = m_lastPrompt;
    // Both ids move together, so the next OnMenuSelect compares against the idle prompt and shows
    // its text even for the item shown last.
    m_lastPrompt = m_trackedPrompt = kIdlePrompt;
    return previous;
}

template <class Base>
void CtkFrameWndT<Base>::ShowRestingText(const CqvString& text, int milliseconds) {
    m_restingText = text;
    const unsigned serial = ++m_restingSerial;
    SetMessageString(kIdlePrompt);
    // When its time is up, the idle prompt takes the bar back unless
    // something else shows there by then.
    QTimer::singleShot(milliseconds, this, [this, serial, text] {
        // Each call raises the serial. If a second text arrives before the first one's time is up,
        // the first timer holds 1, finds 2 and leaves the newer text alone.
        if (serial != m_restingSerial)
            return;
        m_restingText = CqvString();
        QStatusBar* bar = MessageBar();
        if (bar != nullptr && bar->currentMessage() == ToQString(text))
            SetMessageString(kIdlePrompt);
    });
}

template <class Base>
UINT CtkFrameWndT<Base>::ShowPrompt(UINT id, const CqvString* text) {
    CqvString shown;
    if (text) {
        shown = *text;
    } else if (id != 0) {
        // Only the part before the first line break is shown: "Open a file\nOpen" gives "Open a
        // file". Without a break, find answers npos and substr takes the whole string. An id with
        // no string leaves the text empty, which clears the bar.
        if (const std::string* prompt = CpfResourceTable::FindString(static_cast<int>(id)))
            shown = CqvString(prompt->substr(0, prompt->find('\n')));
    }
    ShowText(shown);
    const UINT previous = m_lastPrompt;
    m_lastPrompt = m_trackedPrompt = id;
    return previous;
}

template <class Base>
void CtkFrameWndT<Base>::OnMenuSelect(UINT id) {
    m_trackedPrompt = id;
    // Hovering over the same item again changes nothing, so the bar is not written anew.
    if (id == m_lastPrompt)
        return;
    CqvString text;
    // The command's own status text comes first. If there is none, the null pointer makes
    // ShowPrompt look in the string resources, while id 0 passes the empty text and clears the
    // bar.
    if (id != 0 && GetMenuPrompt(id, text))
        ShowPrompt(id, &text);
    else
        ShowPrompt(id, id == 0 ? &text : nullptr);
}

template <class Base>
bool CtkFrameWndT<Base>::GetMenuPrompt(UINT id, CqvString& text) {
    return CqvLabel::GetStatusText(CommandToMessage(static_cast<std::int32_t>(id)), text);
}

template <class Base>
void CtkFrameWndT<Base>::OnMenuHovered(QAction* action) {
    bool isNumber = false;
    // An item that opens a sub-menu, or whose data is not a number, counts as id 0, so no prompt
    // of an earlier item lingers.
    const int id = action && !action->menu() ? action->data().toInt(&isNumber) : 0;
    OnMenuSelect(isNumber && id > 0 ? static_cast<UINT>(id) : 0);
}

template <class Base>
void CtkFrameWndT<Base>::OnMenuHidden(QMenu* menu) {
    // A sub-menu closing leaves its parent menu open.
    if (qobject_cast<QMenu*>(menu->parentWidget()))
        return;
    SetMessageString(kIdlePrompt);
}

template <class Base>
void CtkFrameWndT<Base>::WatchMenus(QObject* root) {
    // The root is listed too, because findChildren leaves it out and the object just polished may
    // itself be a menu.
    std::vector<QObject*> found{root};
    for (QMenuBar* bar : root->template findChildren<QMenuBar*>())
        found.push_back(bar);
    for (QMenu* menu : root->template findChildren<QMenu*>())
        found.push_back(menu);
    for (QObject* object : found) {
        auto* menu = qobject_cast<QMenu*>(object);
        if (!menu && !qobject_cast<QMenuBar*>(object))
            continue;
        // The same menu can be met again through several parents' polish events. Without the mark
        // its signals would be connected twice and each hover handled twice.
        if (object->property(kWatchedMenu).toBool())
            continue;
        object->setProperty(kWatchedMenu, true);
        // Menus made later are polished before they first show.
        object->installEventFilter(this);
        if (menu) {
            QObject::connect(menu, &QMenu::hovered, this, [this](QAction* action) { OnMenuHovered(action); });
            QObject::connect(menu, &QMenu::aboutToHide, this, [this, menu] { OnMenuHidden(menu); });
        }
    }
}

template <class Base>
void CtkFrameWndT<Base>::keyPressEvent(QKeyEvent* e) {
    // The core window is offered the key first; Qt's own handling sees only what it did not take.
    // Releases follow the same rule.
    if (!pfDeliverKeyPress(m_coreWnd.get(), e))
        Base::keyPressEvent(e);
}

template <class Base>
void CtkFrameWndT<Base>::keyReleaseEvent(QKeyEvent* e) {
    if (!pfDeliverKeyRelease(m_coreWnd.get(), e))
        Base::keyReleaseEvent(e);
}

template <class Base>
bool CtkFrameWndT<Base>::event(QEvent* e) {
    // Menus added to the frame are picked up here. The event still goes on to the base class
    // below.
    if (e->type() == QEvent::ChildPolished) {
        if (QObject* child = static_cast<QChildEvent*>(e)->child())
            WatchMenus(child);
    } else if (e->type() == QEvent::StatusTip && qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        // While a menu is open the frame shows its own prompts: the menu
        // bar's menus would send their items' (empty) status tips here.
        e->accept();
        return true;
    } else if (e->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(e)->tip().isEmpty()) {
        // The menu bar, still highlighted after its menu closed, has no tip:
        // the idle prompt stays rather than an empty bar.
        SetMessageString(kIdlePrompt);
        e->accept();
        return true;
    }
    return Base::event(e);
}

template <class Base>
bool CtkFrameWndT<Base>::eventFilter(QObject* watched, QEvent* e) {
    // The same for children of watched menus and menu bars, whose polish events go to them and not
    // to the frame. The event is only observed, and the base class decides whether it passes.
    if (e->type() == QEvent::ChildPolished)
        if (QObject* child = static_cast<QChildEvent*>(e)->child())
            WatchMenus(child);
    return Base::eventFilter(watched, e);
}

// The member bodies are in this source file, so each base class in use needs its instantiation
// here; a frame over another base would not link.
template class CtkFrameWndT<QMainWindow>;
