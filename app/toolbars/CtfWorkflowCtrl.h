// The workflow tabs: one tab per step, each showing that step's toolbar.
// Choosing a tab makes its step the document's step and readies the step's
// tools; tabs grey out until the document can use their step.
#pragma once

#include "kernel/data/CqvSubscriber.h"
#include "toolkit/lists/CgdTabWidget.h"

#include <array>

class CtfToolBarGenericCtrl;

class CtfWorkflowCtrl : public CgdTabWidget, public CqvSubscriber {
public:
    static constexpr int kStepCount = 6;
    static constexpr int kPageInset = 2;

    CtfWorkflowCtrl();
    ~CtfWorkflowCtrl() override;
    const char* GetClassName() const override { return "CtfWorkflowCtrl"; }

    // The tab of each step, in step order, the first one current.
    void OnCreated() override;
    // The step of the new tab becomes the document's and its toolbar is
    // activated; the first tab's arrival and a tab chosen again only set step 1.
    void OnTabChanged(int oldTab, int newTab) override;
    // The tabs follow the flags of the document's state: shots present
    // opens Calibration, a model Texturing, a calibrated shot Measuring,
    // Modeling and Export. The current tab stays.
    void Notify(CqvNotifier& notifier) override;

    // The toolbar of the current tab, null for no tab.
    CtfToolBarGenericCtrl* GetCurrentStepToolbar() const;
    // The toolbar of a step 1 to 6, null for any other.
    CtfToolBarGenericCtrl* GetStepToolbar(int step) const;
    // The tab title of a step 1 to 6, null for any other.
    static const char* GetStepTitle(int step);

private:
    std::array<CtfToolBarGenericCtrl*, kStepCount> m_steps{};
};
