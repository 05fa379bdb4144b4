#include "toolkit/frames/CtkSplitFrame.h"

#include "toolkit/core/CqvView.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtWndHost.h"
#include "platform/win/CpfCmdUI.h"

CtkSplitFrame::CtkSplitFrame(std::string settingsPath, int arrangement)
    : CtkFrameWnd(std::move(settingsPath)), m_splitter(arrangement) {
    m_splitter.SetSplitFrame(this);
    CtkSplitFrame::OnCreateClient();
}

CtkSplitFrame::~CtkSplitFrame() {
    if (m_host)
        m_host->SetWnd(nullptr);
    m_splitter.SetSplitFrame(nullptr);
    m_splitter.DestroyWidget();
}

bool CtkSplitFrame::OnCreateClient() {
    if (!m_splitter.GetWnd() && !m_splitter.CreateWidget(CgdWidget::kVisible, nullptr, CqvString("Text"),
                                                         CqvRect(0, 0, 100, 100), kClientId))
        return false;
    if (!m_host) {
        m_host = new CpfQtWndHost;
        setCentralWidget(m_host);
    }
    if (!m_host->GetWnd() && CpfQtBackend::GetInstance().IsStarted())
        m_host->SetWnd(m_splitter.GetWnd());
    return true;
}

void CtkSplitFrame::DestroyWindow() {
    if (m_host)
        m_host->SetWnd(nullptr);
    m_splitter.DestroyWidget();
    close();
}

CpfCmdTarget* CtkSplitFrame::GetActiveViewTarget() {
    return dynamic_cast<CpfCmdTarget*>(m_splitter.GetCurrentPane());
}

bool CtkSplitFrame::OnCommand(UINT id) {
    switch (id) {
    case kSingleViewCommand:
        m_splitter.ShowSinglePane();
        return true;
    case kSideBySideCommand:
        m_splitter.ShowSideBySide();
        return true;
    case kStackedCommand:
        m_splitter.ShowStacked();
        return true;
    case kFourViewsCommand:
        m_splitter.ShowFourPanes();
        return true;
    case kToggleSingleViewCommand:
        m_splitter.ToggleSinglePane();
        return true;
    default:
        return CtkFrameWnd::OnCommand(id);
    }
}

bool CtkSplitFrame::OnUpdateCmdUI(CpfCmdUI& cmdUI) {
    int layout = -1;
    switch (cmdUI.GetId()) {
    case kSingleViewCommand:
        layout = CgdSplitter::kSingle;
        break;
    case kSideBySideCommand:
        layout = CgdSplitter::kSideBySide;
        break;
    case kStackedCommand:
        layout = CgdSplitter::kStacked;
        break;
    case kFourViewsCommand:
        layout = CgdSplitter::kFourPanes;
        break;
    case kToggleSingleViewCommand:
        cmdUI.Enable(true);
        return true;
    default:
        return CtkFrameWnd::OnUpdateCmdUI(cmdUI);
    }
    cmdUI.Enable(true);
    cmdUI.SetCheck(m_splitter.GetVisibleLayout() == layout ? 1 : 0);
    return true;
}
