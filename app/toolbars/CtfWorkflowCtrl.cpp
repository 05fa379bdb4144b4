/*
 * Builds one tab per workflow step, moves the document to the step whose tab is chosen and opens
 * or greys the tabs as the document's state changes. Steps and tabs are both numbered from 1, and
 * the titles, the bars and m_steps are indexed by step minus 1. A tab change sets the document's
 * step and then activates that step's bar, which picks the tools. Notifications only change which
 * tabs are enabled.
 */
#include "app/toolbars/CtfWorkflowCtrl.h"

#include "app/toolbars/CtfCalibratingToolbarCtrl.h"
#include "app/commands/CtfCommandHandler.h"
#include "app/toolbars/CtfExportingToolbarCtrl.h"
#include "app/toolbars/CtfMeasuringToolbarCtrl.h"
#include "app/toolbars/CtfModelingToolbarCtrl.h"
#include "app/toolbars/CtfPhotographingToolbarCtrl.h"
#include "app/browser/CtfSceneBrowser.h"
#include "app/toolbars/CtfTexturingToolbarCtrl.h"
#include "app/kernels/CtfWorkFlowCtrlNotifier.h"
#include "app/toolbars/tfStepTools.h"
#include "scene/graph/CsgDrawContext.h"
#include "tools/core/tfToolHost.h"

namespace {

constexpr const char* kTitles[CtfWorkflowCtrl::kStepCount] = {
    "  Load Images  ", "  Calibration  ", "  Measuring  ", "  Modeling  ", "  Texturing  ", "  Export  ",
};

// The page wraps its buttons to its width.
constexpr int kWrapToWidth = 2;

} // namespace

CtfWorkflowCtrl::CtfWorkflowCtrl() {
    SetPageMargin(kPageInset);
    Subscribe(CtfWorkFlowCtrlNotifier::kClassId, CtfWorkFlowCtrlNotifier::kSubId);
}

CtfWorkflowCtrl::~CtfWorkflowCtrl() = default;

const char* CtfWorkflowCtrl::GetStepTitle(int step) {
    // Step 1 gives the first title and step 6 the last; 0 and 7 give null.
    return step >= 1 && step <= kStepCount ? kTitles[step - 1] : nullptr;
}

void CtfWorkflowCtrl::OnCreated() {
    CgdTabWidget::OnCreated();
    // The order must match kTitles, as one index picks both the title and the bar.
    CtfToolBarGenericCtrl* bars[kStepCount] = {
        new CtfPhotographingToolbarCtrl, new CtfCalibratingToolbarCtrl, new CtfMeasuringToolbarCtrl,
        new CtfModelingToolbarCtrl,      new CtfTexturingToolbarCtrl,   new CtfExportingToolbarCtrl,
    };
    for (int step = 1; step <= kStepCount; ++step) {
        CtfToolBarGenericCtrl* bar = bars[step - 1];
        bar->SetLayoutMode(kWrapToWidth);
        // Known before the page is added: adding the first tab activates it.
        m_steps[static_cast<std::size_t>(step - 1)] = bar;
        if (AddPage(CqvString(kTitles[step - 1]), nullptr, bar) == 0) {
            // A page the tab widget did not take stays ours.
            m_steps[static_cast<std::size_t>(step - 1)] = nullptr;
            delete bar;
        }
    }
}

CtfToolBarGenericCtrl* CtfWorkflowCtrl::GetStepToolbar(int step) const {
    return step >= 1 && step <= kStepCount ? m_steps[static_cast<std::size_t>(step - 1)] : nullptr;
}

CtfToolBarGenericCtrl* CtfWorkflowCtrl::GetCurrentStepToolbar() const {
    // Relies on tab numbers being step numbers, which holds while the pages are added in step
    // order and all are taken.
    return GetStepToolbar(GetCurrentTab());
}

void CtfWorkflowCtrl::OnTabChanged(int oldTab, int newTab) {
    CtfCommandHandler* handler = GetCommandHandler();
    // An old tab of 0 comes from the first page being added in OnCreated, while the later pages
    // are still to come, so no step's tools are activated yet.
    if (oldTab == 0 || oldTab == newTab) {
        CtfCommandHandler::SetWorkflowStep(handler, 1, false);
        return;
    }
    // Read once, so that hiding the rulers and the redraw below go by the same answer. The rulers
    // are switched off before the new bar is activated, which lets the measuring step show them
    // again.
    const bool hadView = GetActive3DView() != nullptr;
    // The rulers' measurements belong to the measuring step alone.
    if (hadView)
        CsgDrawContext::SetShowRulers(false);
    if (CtfSceneBrowser* browser = tfStepSceneBrowser()) {
        browser->DisableMeasures();
        browser->ShowSheet(-1);
    }
    if (CtfToolBarGenericCtrl* bar = GetStepToolbar(newTab)) {
        // The step is set before its bar is activated, so tools started there already find the
        // document in the new step.
        CtfCommandHandler::SetWorkflowStep(handler, newTab, false);
        bar->OnStepActivated();
    }
    if (hadView)
        RedrawAllViews();
    // The step's keys (Ctrl+Right, Escape) go to the view, not the tab.
    CtfCommandHandler::FocusActiveView();
}

void CtfWorkflowCtrl::Notify(CqvNotifier& notifier) {
    if (notifier.GetClassId() != CtfWorkFlowCtrlNotifier::kClassId ||
        notifier.GetSubId() != CtfWorkFlowCtrlNotifier::kSubId)
        return;
    const auto* flags = dynamic_cast<const CtfWorkFlowCtrlNotifier*>(&notifier);
    if (flags == nullptr)
        return;
    // All tabs go back to the starting state first, so a state that is lost closes its tabs again.
    // With shots but no model and no calibrated shot, only tabs 1 and 2 end up enabled; with a
    // model alone, 1 and 5.
    EnableTab(1, true);
    for (int tab = 2; tab <= kStepCount; ++tab)
        EnableTab(tab, false);
    if (flags->HasShots())
        EnableTab(2, true);
    if (flags->HasModel())
        EnableTab(5, true);
    if (flags->HasCalibratedShot()) {
        EnableTab(3, true);
        EnableTab(4, true);
        EnableTab(6, true);
    }
}
