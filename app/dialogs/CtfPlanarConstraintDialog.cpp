/*
 * Builds the content of a small modal dialog: a position group with a combo bound to the locator
 * kernel's share-axis value, and the recalibrate group of the base class. Run creates the content,
 * shows it and brings the recalibrate flag back to the caller; the chosen type does not come back
 * through Run but goes through the combo's data binding.
 */
#include "app/dialogs/CtfPlanarConstraintDialog.h"

#include "app/dialogs/tfFixedLabel.h"
#include "app/dialogs/tfListCombo.h"
#include "app/messages/tfMessages.h"
#include "app/dialogs/tfModalContent.h"
#include "shots/CqvLocatorKernel.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/toolbars/CgdToolBarGroup.h"

namespace {

template <class W>
W* MakeChild(W* widget, CgdWidget* parent, const CqvString& text, const CqvRect& rect, int id) {
    if (!widget->Create(parent, text, rect, id)) {
        delete widget;
        return nullptr;
    }
    return widget;
}

CgdToolBarGroup* MakeGroup(CgdWidget* parent, const char* title, int id) {
    auto* group = new CgdToolBarGroup;
    group->SetTitle(CqvString(title));
    return MakeChild(group, parent, CqvString(), CqvRect(0, 0, 10, 10), id);
}

} // namespace

void CtfPlanarConstraintDialog::OnCreated() {
    tfRecalibrateDialog::OnCreated();
    AddDialogButton(kOkId);
    AddDialogButton(kCancelId);
    auto* box = new CgdWidget;
    box->SetLayout(new CgdLayout(10, 5, 2, true, false));
    // Without the box there is no parent for the groups, so the dialog keeps just its two buttons.
    if (!MakeChild(box, this, CqvString(), CqvRect(10, 10, 310, 90), 10))
        return;
    if (CgdToolBarGroup* position = MakeGroup(box, "Position", 11)) {
        MakeChild(new tfFixedLabel, position, tfFormatMessage(8007030), CqvRect(0, 0, 60, 20), 12);
        if (auto* type = MakeChild(new tfListCombo(CqvLocatorKernel::kShareAxisListId, true), position,
                                   CqvString("ComboBox"), CqvRect(0, 0, 100, 20), kTypeComboId))
            type->BindData(CqvLocatorKernel::kShareAxisId, -1);
    }
    AddRecalibrateGroup(box, 14, kRecalibrateBoxId);
    StackGroups(box);
}

bool CtfPlanarConstraintDialog::Run(CpfWnd* parent, bool& recalibrate) {
    auto* content = new CtfPlanarConstraintDialog;
    // The flag is read through the content pointer, so this callback has to run while the content
    // still exists.
    return tfRunModalContent(content, 330, 97, tfFormatMessage(8007028), parent, -1,
                             [&] { recalibrate = content->GetRecalibrate(); });
}
