/*
 * Builds and runs the main window: a four-pane splitter of document views, a menu bar filled from
 * a resource table, the docked bars and the status line. Create has to run before the frame is
 * used, because it makes the views, bars and menus that the other methods work on. SetDocument
 * then ties a document to the views through a set of callbacks, and null unties it. Menu clicks
 * carry a command id, which OnCommand offers to one handler after another until one takes it;
 * OnUpdateCmdUI does the same for enabled and checked states. Closing asks first, then stores the
 * settings and detaches the document.
 */
#include "app/shell/CMainFrame.h"

#include "app/shell/CqvApplication.h"
#include "app/shell/CtfDoc.h"
#include "app/shell/CtfScene.h"
#include "app/dialogs/CtfToolPropWidget.h"
#include "app/dialogs/CtfToolPropWnd.h"
#include "app/views/CtfView.h"
#include "app/kernels/CtfkTessaformKernel.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "platform/win/CpfCmdUI.h"
#include "platform/win/CpfResourceTable.h"
#include "toolkit/frames/CgdSplitter.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>

#include <sstream>
#include <string>

namespace {

CMainFrame* g_frame = nullptr;

QString ToQString(const std::string& utf8) {
    // The length is passed along, so the conversion does not stop at a zero byte inside the text.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

// Null until a CMainFrame has been constructed and again once it is gone, so callers have to check
// the result.
CtfCommandHandler* GetCommandHandler() {
    return g_frame;
}

CMainFrame::CMainFrame(const std::string& profilePath) : CtkSplitFrame(profilePath, CgdSplitter::kFourPanes) {
    g_frame = this;
}

CMainFrame::~CMainFrame() {
    DestroyPanels();
    DestroyWorkflowBar();
    // Cleared only while it still points here: if a second frame has registered itself since, its
    // pointer has to survive this destructor.
    if (g_frame == this)
        g_frame = nullptr;
    for (CtfView*& view : m_views) {
        delete view;
        view = nullptr;
    }
}

// Can be called again: once the first view exists, the later steps are skipped and the call
// succeeds. The views are owned by this class through m_views and deleted in the destructor.
bool CMainFrame::OnCreateClient() {
    CgdSplitter& splitter = CtkSplitFrame::GetSplitter();
    splitter.SetDividerThickness(4);
    splitter.SetPaneInset(2);
    if (!CtkSplitFrame::OnCreateClient())
        return false;
    if (m_views[0] != nullptr)
        return true;
    splitter.SetDefaultColumnSplitRatio(0.5);
    splitter.SetDefaultRowSplitRatio(0.5);
    for (int i = 0; i < 4; ++i) {
        auto* view = new CtfView;
        // A view enters m_views only after its window was created, so a failed one is deleted here
        // and never reaches the panes or SetDocument.
        if (!view->Create(splitter.GetWnd(), kViewIds[i], 5, CqvRect(0, 0, 50, 50))) {
            delete view;
            return false;
        }
        m_views[static_cast<std::size_t>(i)] = view;
    }
    splitter.SetTopLeftPane(m_views[0]);
    splitter.SetTopRightPane(m_views[1]);
    splitter.SetBottomLeftPane(m_views[2]);
    splitter.SetBottomRightPane(m_views[3]);
    splitter.ShowFourPanes();
    splitter.SetCurrentPane(m_views[0]);
    // The program starts with View 1 alone; the four views come back with the toggle.
    splitter.ShowSinglePane();
    return true;
}

bool CMainFrame::Create() {
    setWindowTitle(QString::fromUtf8(CtfDoc::kWindowTitle));
    setAcceptDrops(true);
    if (!OnCreateClient())
        return false;
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(m_statusBar);
    BuildMenuBar();
    if (!CreateFullScreenToolBar())
        return false;
    if (!CreateWorkflowBar())
        return false;
    // The tool property bar, docked at the top (or the bottom).
    if (m_toolPropBar == nullptr) {
        m_toolPropBar = new CtfToolPropWnd(this, CqvString("Properties"));
        m_toolPropBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
        DockControlBar(m_toolPropBar, Qt::TopToolBarArea);
    }
    // The first run fills most of the screen's free area, centred; a stored
    // placement replaces it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // Nine tenths of the free area with the rest split evenly: a free area of 1920 x 1040
        // gives a window of 1728 x 936, placed 96 right of and 52 below the area's top left
        // corner.
        const QSize size(free.width() * 9 / 10, free.height() * 9 / 10);
        setGeometry(QRect(free.topLeft() + QPoint((free.width() - size.width()) / 2,
                                                  (free.height() - size.height()) / 2),
                          size));
    } else {
        resize(1024, 720);
    }
    PreCreateWindow();
    CreatePanels();
    // Runs after the toolbars, the tool property bar and the panels have been created, so that
    // they exist when their states are loaded.
    LoadBarStates();
    SetMessageString(kIdlePrompt);
    return true;
}

// Without menu 128 in the table the menu bar stays empty and Create still goes on. Entries at the
// top level that are not popups are left out.
void CMainFrame::BuildMenuBar() {
    const CpfResourceMenu* menu = CpfResourceTable::FindMenu(128);
    if (menu == nullptr)
        return;
    // A std::function rather than a plain lambda, because the body calls itself for nested popups.
    // It captures itself by reference, which holds only during this call; the slots connected
    // inside outlive it and therefore capture just this, the id and the menu, by value.
    std::function<void(QMenu*, const std::vector<CpfResourceMenuItem>&)> fill =
        [this, &fill](QMenu* into, const std::vector<CpfResourceMenuItem>& items) {
            for (const CpfResourceMenuItem& item : items) {
                if (item.kind == CpfResourceMenuItem::kSeparator) {
                    into->addSeparator();
                } else if (item.kind == CpfResourceMenuItem::kPopup) {
                    fill(into->addMenu(ToQString(item.text)), item.items);
                } else {
                    QAction* action = into->addAction(ToQString(item.text));
                    const UINT id = static_cast<UINT>(item.id);
                    // The id is kept on the action, since the update on opening and
                    // ListRecentFiles both find an item's command through it.
                    action->setData(item.id);
                    connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id); });
                }
            }
            // Each item shows the state its command answers when the menu opens.
            connect(into, &QMenu::aboutToShow, this, [this, into] {
                // Comes before the loop, so that the freshly inserted file entries also get their
                // state from OnCmdUpdate.
                ListRecentFiles(into);
                for (QAction* action : into->actions()) {
                    // A submenu's own entries are updated when that submenu opens, through the
                    // same connection made for it.
                    if (action->menu() != nullptr || action->isSeparator())
                        continue;
                    CpfCmdUI ui(static_cast<UINT>(action->data().toInt()));
                    const bool handled = OnCmdUpdate(ui);
                    // A command that nobody answers is greyed out, even if the CpfCmdUI itself
                    // still says enabled.
                    action->setEnabled(handled && ui.IsEnabled());
                    // Any check value other than zero shows as a plain tick, so a third, undecided
                    // state would look the same as checked.
                    action->setCheckable(ui.GetCheck() != 0);
                    action->setChecked(ui.GetCheck() != 0);
                }
            });
        };
    for (const CpfResourceMenuItem& item : menu->items)
        if (item.kind == CpfResourceMenuItem::kPopup)
            fill(menuBar()->addMenu(ToQString(item.text)), item.items);
}

// Rebuilds the recent file entries each time a menu opens. The action with id 57616 stays as the
// anchor that marks the place; the others in the range are deleted and made anew. A menu without
// that anchor is left as it is.
void CMainFrame::ListRecentFiles(QMenu* menu) {
    constexpr int kFirst = 57616;
    QAction* first = nullptr;
    // actions() returns a list of its own, so deleting an action, which also takes it out of the
    // menu, does not disturb the loop.
    for (QAction* action : menu->actions()) {
        const int id = action->data().toInt();
        if (id == kFirst)
            first = action;
        else if (id > kFirst && id < kFirst + CqvApplication::kRecentFiles)
            delete action;
    }
    CqvApplication* app = CqvApplication::GetApplication();
    if (first == nullptr || app == nullptr)
        return;
    const std::vector<CqvString> files = app->GetRecentFiles();
    if (files.empty()) {
        first->setText(QStringLiteral("Recent File"));
        return;
    }
    // As "&1 /path/name.qvi", the number the mnemonic.
    const auto caption = [](std::size_t i, const CqvString& path) {
        // The number goes in first, so a "%1" inside a path is not taken for a placeholder.
        // Ampersands are doubled because Qt would read a single one as a mnemonic: the first file
        // "/a/R&D.qvi" becomes "&1 /a/R&&D.qvi".
        return QStringLiteral("&%1 %2").arg(i + 1).arg(ToQString(path.ToCharString()).replace('&', "&&"));
    };
    first->setText(caption(0, files[0]));
    QAction* before = nullptr;
    const QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(first);
    // When the anchor is the last entry, before stays null and insertAction appends instead.
    if (at + 1 < actions.size())
        before = actions[at + 1];
    // Each entry goes in front of the same action, which keeps the files in order. With three
    // files the ids are 57616, 57617 and 57618, the first of them on the anchor.
    for (std::size_t i = 1; i < files.size(); ++i) {
        auto* action = new QAction(caption(i, files[i]), menu);
        const UINT id = static_cast<UINT>(kFirst + static_cast<int>(i));
        action->setData(static_cast<int>(id));
        connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id); });
        menu->insertAction(before, action);
    }
}

// The callbacks hold the bare document and scene pointers, so this has to be called with null or
// another document before the current one is destroyed. With null the views get an empty Host and
// no scene, kernel or tool.
void CMainFrame::SetDocument(CtfDoc* doc) {
    CtfScene* scene = doc ? doc->GetScene() : nullptr;
    CsgKernel* kernel = doc ? static_cast<CtfkTessaformKernel&>(doc->GetKernel()).GetSceneKernel() : nullptr;
    Ctf3DView::Host host;
    if (doc != nullptr) {
        host.activeView = [this] { return GetActive3DView(); };
        host.workflowStep = [doc] { return doc->GetWorkflowStep(); };
        host.selectionBox = [scene](CsgBoundingBox& box) { return scene->GetSelectionBox(box); };
        host.drawScene = [scene](CsgDrawContext& context) { scene->Draw(context, false); };
        host.setGizmoColor = [scene](const unsigned char rgb[3]) {
            // Packs the colour as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
            scene->SetGizmoColor(static_cast<std::int32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]));
        };
        // True only when a visible gizmo was really hidden by this call; a missing or already
        // hidden one gives false.
        host.hideCameraGizmo = [scene] {
            CtfCameronutManip* gizmo = scene->GetCameraGizmo();
            if (gizmo == nullptr || !gizmo->IsVisible())
                return false;
            gizmo->SetVisible(false);
            return true;
        };
        host.redrawAllViews = [scene] { scene->RedrawAllViews(); };
    }
    for (CtfView* view : m_views) {
        if (view == nullptr)
            continue;
        view->SetDocument(scene, kernel);
        view->SetTool(doc ? &doc->GetToolController() : nullptr);
        view->SetHost(host);
        view->Invalidate();
    }
    if (scene != nullptr)
        scene->SetViews(Get3DViews(), [this] { return GetActive3DView(); });
}

CtfToolPropWidget* CMainFrame::GetToolPropPanel() const {
    return m_toolPropBar != nullptr ? m_toolPropBar->GetPanel() : nullptr;
}

void CMainFrame::ShowToolPage(int key) {
    if (CtfToolPropWidget* panel = GetToolPropPanel())
        panel->ShowPage(key);
}

// False for every other id, which lets OnCommand pass the command on.
bool CMainFrame::OnToolPropertiesCommand(UINT id) {
    if (id != kToolPropertiesCommand || m_toolPropBar == nullptr)
        return false;
    m_toolPropBar->ShowBar(!m_toolPropBar->isVisible());
    return true;
}

bool CMainFrame::OnUpdateToolPropertiesCommand(CpfCmdUI& cmdUI) {
    if (cmdUI.GetId() != kToolPropertiesCommand || m_toolPropBar == nullptr)
        return false;
    cmdUI.Enable(true);
    cmdUI.SetCheck(m_toolPropBar->isVisible() ? 1 : 0);
    return true;
}

// Null when there is no active view or when it is not a Ctf3DView.
Ctf3DView* CMainFrame::GetActive3DView() const {
    return dynamic_cast<Ctf3DView*>(GetActiveView());
}

std::vector<Ctf3DView*> CMainFrame::Get3DViews() const {
    std::vector<Ctf3DView*> views;
    for (CtfView* view : m_views)
        if (view != nullptr)
            views.push_back(view);
    return views;
}

// Puts a text of several lines on one status line: trailing spaces and empty lines are dropped and
// the rest is joined with two spaces, so "Saved. \n\nDone" reads "Saved.  Done".
void CMainFrame::ShowNotice(const CqvString& text) {
    std::string line;
    std::istringstream lines(text.ToCharString());
    for (std::string part; std::getline(lines, part);) {
        while (!part.empty() && part.back() == ' ')
            part.pop_back();
        if (part.empty())
            continue;
        if (!line.empty())
            line += "  ";
        line += part;
    }
    // Long enough to be read while the user goes on clicking; a button's or
    // menu item's prompt on the way does not end it.
    constexpr int kNoticeMilliseconds = 30000;
    ShowRestingText(CqvString(line.c_str()), kNoticeMilliseconds);
}

bool CMainFrame::GetMenuPrompt(UINT id, CqvString& text) {
    // The standard commands' catalogue texts serve their toolbar buttons; in
    // the menus each command shows the prompt of its own string.
    if (CpfResourceTable::FindString(static_cast<int>(id)) != nullptr)
        return false;
    return CtkSplitFrame::GetMenuPrompt(id, text);
}

bool CMainFrame::OnCommand(UINT id) {
    if (OnToolPropertiesCommand(id))
        return true;
    // A registered command stops here, whether or not anyone served it.
    if (CtfCommandHandler::OnCmdMsg(id, kCommand, nullptr, nullptr))
        return true;
    return CtkSplitFrame::OnCommand(id);
}

bool CMainFrame::OnUpdateCmdUI(CpfCmdUI& cmdUI) {
    // Save and Save As stay enabled even without a change.
    if (OnUpdateToolPropertiesCommand(cmdUI))
        return true;
    // Answered ahead of the command handlers, so none of them can disable these two items.
    if (cmdUI.GetId() == 57603 || cmdUI.GetId() == 57604) {
        cmdUI.Enable(true);
        return true;
    }
    if (CtfCommandHandler::OnCmdMsg(cmdUI.GetId(), kUpdateCmdUI, &cmdUI, nullptr))
        return true;
    return CtkSplitFrame::OnUpdateCmdUI(cmdUI);
}

void CMainFrame::OnEnterFullScreen() {
    if (m_statusBar)
        m_statusBar->hide();
    if (m_workflowBar)
        m_workflowBar->hide();
}

void CMainFrame::OnLeaveFullScreen() {
    if (m_statusBar)
        m_statusBar->show();
    if (m_workflowBar)
        m_workflowBar->show();
}

// The flag makes a second call do nothing, so the settings are stored and the document is detached
// once.
void CMainFrame::DestroyFrame() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    SaveBarStates();
    // In full screen the placement is not written, so the screen-filling geometry does not replace
    // the stored one.
    if (!IsFullScreen())
        WritePlacement();
    CqvPreferencesKernel::GetInstance().SaveFile();
    SetDocument(nullptr);
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    // A refusal leaves before anything is saved or detached, and the frame stays usable. Without a
    // query set, the window closes unasked.
    if (m_closeQuery && !m_closeQuery()) {
        e->ignore();
        return;
    }
    DestroyFrame();
    CtkSplitFrame::closeEvent(e);
    // Told last, when the document is already detached and the base class has handled the event.
    if (m_closed)
        m_closed();
}

namespace {

// Web addresses and other URLs that are not local files are skipped, so a mixed drop yields just
// its files; null or data without URLs yields an empty list.
std::vector<CqvString> LocalFiles(const QMimeData* data) {
    std::vector<CqvString> files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.emplace_back(url.toLocalFile().toUtf8().constData());
    return files;
}

} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
    // Qt delivers the drop only if the enter event was accepted, so the test here matches the one
    // in DropData.
    if (!LocalFiles(e->mimeData()).empty())
        e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
    if (DropData(e->mimeData()))
        e->acceptProposedAction();
}

// The result says whether there were local files to take, not whether they could be opened.
bool CMainFrame::DropData(const QMimeData* data) {
    const std::vector<CqvString> files = LocalFiles(data);
    if (files.empty())
        return false;
    if (m_dropped)
        m_dropped(files);
    return true;
}
