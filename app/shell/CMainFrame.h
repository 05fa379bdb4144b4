// The main window: a split frame whose client holds four 3D views ("View
// 1" alone at first, the four-view arrangement remembered), a status bar and
// the main menu; it is the program's command handler and answers the
// kernels' questions. Its placement and bars are kept in the profile.
#pragma once

#include "app/shell/CqvMainFrame.h"
#include "app/commands/CtfCommandHandler.h"
#include "toolkit/frames/CtkSplitFrame.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class Ctf3DView;
class QMenu;
class CtfDialogRun;
class CtfDisplayWnd;
class CtfHelpWnd;
class CtfMainToolbar;
class CtfSceneBrowserWnd;
class CtfDoc;
class CtfToolPropWidget;
class CtfToolPropWnd;
class CtfView;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QStatusBar;

class CMainFrame : public CtkSplitFrame, public CtfCommandHandler, public CqvMainFrame {
public:
    static constexpr int kViewIds[4] = {40, 41, 42, 43};
    static constexpr const char* kViewNames[4] = {"View 1", "View2", "View3", "View4"};

    explicit CMainFrame(const std::string& profilePath);
    ~CMainFrame() override;

    // Makes the views, the bars and the menu; false when the frame cannot be made.
    bool Create();
    // The views show this document, its scene drawn and its tools at work
    // in them (null: none).
    void SetDocument(CtfDoc* doc);
    CtfView* Get3DView(int index) const { return m_views[static_cast<std::size_t>(index)]; }
    // The pane that has the focus, else the one that had it last.
    Ctf3DView* GetActive3DView() const;
    std::vector<Ctf3DView*> Get3DViews() const;

    // Asked before the window closes (the save-changes question); false keeps it open.
    void SetCloseQuery(std::function<bool()> query) { m_closeQuery = std::move(query); }
    // Told once the window has closed.
    void SetClosedListener(std::function<void()> listener) { m_closed = std::move(listener); }

    // Told about local files dropped on the window.
    void SetDropListener(std::function<void(const std::vector<CqvString>&)> listener) {
        m_dropped = std::move(listener);
    }

    // What a drop on the window does with the data: its local files go to
    // the drop listener; false when it holds none.
    bool DropData(const QMimeData* data);

    // Stores the bars' state and the preferences, then the window goes.
    void DestroyFrame();

    // CtfCommandHandler
    QWidget* GetFrameWnd() override { return this; }
    CgdWidget* GetWorkflowBar() override;
    CtkWndBar* GetSceneBrowserBar() override;
    CtkWndBar* GetToolPropertiesBar() override { return nullptr; }
    CtkWndBar* GetAssistantBar() override;
    CtkControlBar* GetDisplayBar() override;
    CtkWndBar* GetObjectPropertiesBar() override { return nullptr; }
    QWidget* GetParentFrame() override;
    CgdSplitter* GetSplitter() override { return &CtkSplitFrame::GetSplitter(); }
    void SetWorkflowStep(int step, bool updateTabs) { CtfCommandHandler::SetWorkflowStep(this, step, updateTabs); }

    // The frame's command route; the handler's table comes first.
    using CtkSplitFrame::OnCmdMsg;
    bool OnCommand(UINT id) override;
    bool OnUpdateCmdUI(CpfCmdUI& cmdUI) override;

    QStatusBar* GetStatusBar() const { return m_statusBar; }

    // The docked "Workflow steps" bar and the tabs and toolbars it hosts
    // (CMainFrameWorkflow.cpp); null until the frame is made.
    static constexpr int kWorkflowBarId = 59433;
    CtkControlBar* GetWorkflowControlBar() const { return m_workflowBar; }
    CtfMainToolbar* GetMainToolbar() const;

    // The docked "Properties" bar with the active tool's page.
    CtfToolPropWnd* GetToolPropWnd() const { return m_toolPropBar; }
    CtfToolPropWidget* GetToolPropPanel() const;
    // Shows the page of that tool type (0: "No properties") in the bar.
    void ShowToolPage(int key);
    // "T&ool Properties" shows and hides the bar, checked while it shows.
    static constexpr UINT kToolPropertiesCommand = 32883;
    bool OnToolPropertiesCommand(UINT id);
    bool OnUpdateToolPropertiesCommand(CpfCmdUI& cmdUI);

protected:
    bool OnCreateClient() override;
    void SelectWorkflowTab(int step) override;
    void OnEnterFullScreen() override;
    void OnLeaveFullScreen() override;
    // A command's own prompt (its resource string) before its catalogue text.
    bool GetMenuPrompt(UINT id, CqvString& text) override;
    // The notice's lines in one line of the status bar, kept there for 30 s.
    void ShowNotice(const CqvString& text) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void BuildMenuBar();
    // The File menu's recent files, from the profile, when the menu opens.
    void ListRecentFiles(QMenu* menu);
    // The Assistant and Display Properties panels (CMainFramePanels.cpp).
    void CreatePanels();
    void DestroyPanels();
    bool CreateWorkflowBar();
    void DestroyWorkflowBar();
    CtkControlBar* m_workflowBar = nullptr;
    CtfHelpWnd* m_assistant = nullptr;
    CtfDisplayWnd* m_display = nullptr;
    CtfDialogRun* m_panelRun = nullptr;
    // The "Scene Browser" panel, docked on the left.
    CtfSceneBrowserWnd* m_sceneBrowser = nullptr;

    std::array<CtfView*, 4> m_views{};
    QStatusBar* m_statusBar = nullptr;
    CtfToolPropWnd* m_toolPropBar = nullptr;
    std::function<bool()> m_closeQuery;
    std::function<void()> m_closed;
    std::function<void(const std::vector<CqvString>&)> m_dropped;
    bool m_destroyed = false;
};
