// The main frame's workflow bar: the workflow tabs with the step toolbars
// and the standard toolbar, docked at the top across the frame.
#include "app/shell/CMainFrame.h"

#include "app/toolbars/CtfMainToolbar.h"
#include "app/toolbars/CtfWorkflowCtrl.h"
#include "toolkit/toolbars/CtkControlBar.h"

#include <QAction>

namespace {
// Gripper, top alignment, bottom border, fly-by prompts, dynamic size.
constexpr std::uint32_t kWorkflowBarStyle =
    0x400000 | 0x2000 | CtkControlBar::kBorderBottom | CtkControlBar::kFlyBy | CtkControlBar::kSizeDynamic;
constexpr int kWorkflowBarWidth = 800;
constexpr int kWorkflowBarHeight = 70;
} // namespace

bool CMainFrame::CreateWorkflowBar() {
    if (m_workflowBar != nullptr)
        return true;
    auto* bar = new CtkControlBar(this);
    // Docked, its width follows the frame's.
    bar->SetFitFrameWidth(true);
    bar->SetSavedSize(CqvSize(kWorkflowBarWidth, kWorkflowBarHeight));
    if (!bar->Create(this, new CtfMainToolbar, CqvString("Workflow steps"), kWorkflowBarStyle,
                     kWorkflowBarId)) {
        delete bar;
        return false;
    }
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // The steps cannot be closed from the bar's own menu (the frame's
    // context menu here); the program still shows and hides it.
    bar->toggleViewAction()->setEnabled(false);
    m_workflowBar = bar;
    DockControlBar(bar, Qt::TopToolBarArea);
    return true;
}

void CMainFrame::DestroyWorkflowBar() {
    delete m_workflowBar;
    m_workflowBar = nullptr;
}

CgdWidget* CMainFrame::GetWorkflowBar() {
    return m_workflowBar != nullptr ? m_workflowBar->GetWidget() : nullptr;
}

CtfMainToolbar* CMainFrame::GetMainToolbar() const {
    return m_workflowBar != nullptr ? dynamic_cast<CtfMainToolbar*>(m_workflowBar->GetWidget()) : nullptr;
}

QWidget* CMainFrame::GetParentFrame() {
    return m_workflowBar;
}

void CMainFrame::SelectWorkflowTab(int step) {
    if (CtfMainToolbar* bar = GetMainToolbar())
        if (CtfWorkflowCtrl* workflow = bar->GetWorkflowCtrl())
            workflow->SetCurrentTab(step);
}
