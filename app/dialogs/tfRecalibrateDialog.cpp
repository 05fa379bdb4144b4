/*
 * Builds and lays out the closing group of the constraint dialogs and turns its check box into a
 * flag on OK. The box pointer is set only once the box exists, so a failed creation simply reads
 * as unchecked.
 */
#include "app/dialogs/tfRecalibrateDialog.h"

#include "app/dialogs/tfFixedLabel.h"
#include "app/messages/tfMessages.h"
#include "shots/CqvLocatorKernel.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/toolbars/CgdToolBarGroup.h"

void tfRecalibrateDialog::AddRecalibrateGroup(CgdWidget* box, int groupId, int boxId) {
    auto* group = new CgdToolBarGroup;
    group->SetTitle(CqvString(""));
    // A widget whose Create fails is deleted here; a missing label does not stop the box from
    // being made.
    if (!group->Create(box, CqvString(), CqvRect(0, 0, 10, 10), groupId)) {
        delete group;
        return;
    }
    auto* label = new tfFixedLabel;
    if (!label->Create(group, tfFormatMessage(8007032), CqvRect(0, 0, 150, 27), groupId + 1))
        delete label;
    auto* check = new CgdCheckBox;
    if (!check->Create(group, CqvString(" "), CqvRect(0, 0, 150, 27), boxId)) {
        delete check;
        return;
    }
    m_recalibrateBox = check;
    m_recalibrateBox->BindData(CqvLocatorKernel::kRecalibrateId, -1);
}

void tfRecalibrateDialog::StackGroups(CgdWidget* box) {
    CgdLayout* layout = box ? box->GetLayout() : nullptr;
    if (layout == nullptr)
        return;
    // The children are laid out first, since the fit around them needs their sizes.
    box->UpdateChildLayouts();
    layout->onePerRow = true;
    layout->Fit(0);
    layout->FlowToWidth();
}

void tfRecalibrateDialog::AfterCreate() {
    CgdModalWidget::AfterCreate();
    NotifyChange(0xffff, true, false);
    RedrawNow(nullptr);
    if (const auto* children = GetChildren())
        for (const auto& entry : *children)
            entry.second->RedrawNow(nullptr);
}

// Never refuses; it only records the state, so GetRecalibrate is meaningful after this call.
bool tfRecalibrateDialog::CanOk() {
    m_recalibrate = m_recalibrateBox && m_recalibrateBox->IsChecked() != 0;
    return true;
}
