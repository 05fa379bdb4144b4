// The main frame's Assistant, Display Properties and Scene Browser panels.
// The first two have controls that bind to the application's data and are
// drawn by the look, so both stay installed while the panels live.
#include "app/shell/CMainFrame.h"

#include "app/dialogs/CtfDialogRun.h"
#include "app/views/CtfDisplayWnd.h"
#include "app/shell/CtfHelpWnd.h"
#include "app/browser/CtfSceneBrowserWnd.h"

void CMainFrame::CreatePanels() {
    if (m_assistant != nullptr)
        return;
    m_panelRun = new CtfDialogRun;
    m_display = new CtfDisplayWnd(this, CqvString("Display Properties"));
    DockControlBar(m_display);
    m_assistant = new CtfHelpWnd(this, CqvString("Assistant"));
    m_assistant->setAllowedAreas(Qt::AllDockWidgetAreas);
    DockPanel(m_assistant, Qt::TopDockWidgetArea);
    m_sceneBrowser = new CtfSceneBrowserWnd(this, CqvString("Scene Browser"));
    DockPanel(m_sceneBrowser, Qt::LeftDockWidgetArea);
    // A docked panel takes the width of its content's hint, which the hosted
    // window has none of: the panel keeps its own initial width instead.
    resizeDocks({m_sceneBrowser}, {CtfSceneBrowserWnd::kInitialWidth}, Qt::Horizontal);
}

void CMainFrame::DestroyPanels() {
    delete m_sceneBrowser;
    m_sceneBrowser = nullptr;
    delete m_assistant;
    m_assistant = nullptr;
    delete m_display;
    m_display = nullptr;
    delete m_panelRun;
    m_panelRun = nullptr;
}

CtkWndBar* CMainFrame::GetSceneBrowserBar() {
    return m_sceneBrowser;
}

CtkWndBar* CMainFrame::GetAssistantBar() {
    return m_assistant;
}

CtkControlBar* CMainFrame::GetDisplayBar() {
    return m_display;
}
