/*
 * Builds and runs a modal dialog that shows the selected locator's name and edits its three survey
 * coordinates. The controls are bound to data ids, so this code never copies coordinates in or
 * out. Only the recalibrate choice is handed back explicitly, through Run.
 */
#include "app/dialogs/CtfSurveyPointDialog.h"

#include "app/dialogs/tfFixedLabel.h"
#include "app/messages/tfMessages.h"
#include "app/dialogs/tfModalContent.h"
#include "shots/CqvLocatorKernel.h"
#include "toolkit/inputs/CgdEditDouble.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/toolbars/CgdToolBarGroup.h"

namespace {

// The selected locator's name, served by the scene-graph sub-kernel.
constexpr std::int32_t kSelectionLabelId = 15000553;

// Takes over the widget: one that can't be created is deleted, and callers must test for null
// before using the result.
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

void CtfSurveyPointDialog::OnCreated() {
    tfRecalibrateDialog::OnCreated();
    AddDialogButton(kOkId);
    AddDialogButton(kCancelId);
    auto* box = new CgdWidget;
    box->SetLayout(new CgdLayout(10, 5, 2, true, false));
    // Without the box there is no parent for the groups, so building stops with just the buttons
    // added.
    if (!MakeChild(box, this, CqvString(), CqvRect(10, 10, 310, 90), 10))
        return;
    if (CgdToolBarGroup* name = MakeGroup(box, "Position", 11)) {
        MakeChild(new tfFixedLabel, name, tfFormatMessage(8004002), CqvRect(0, 0, 100, 27), 12);
        if (auto* label = MakeChild(new CgdStaticString, name, CqvString("Transformed Label"),
                                    CqvRect(0, 0, 150, 27), kNameId))
            label->BindData(kSelectionLabelId, -1);
    }
    if (CgdToolBarGroup* position = MakeGroup(box, "Position", 14)) {
        MakeChild(new tfFixedLabel, position, tfFormatMessage(8004008), CqvRect(0, 0, 100, 27), 15);
        // Control ids and data ids both advance with the axis, so each set must stay consecutive
        // in X, Y, Z order: axis 2 gives kFirstCoordinateId + 2 bound to kSurveyXId + 2.
        for (int axis = 0; axis < 3; ++axis) {
            auto* edit = MakeChild(new CgdEditDouble, position, CqvString("0"), CqvRect(0, 0, 60, 20),
                                   kFirstCoordinateId + axis);
            // One failed edit field doesn't prevent the remaining axes from being built.
            if (!edit)
                continue;
            edit->EnableToolTips();
            edit->BindData(CqvLocatorKernel::kSurveyXId + axis, -1);
        }
    }
    AddRecalibrateGroup(box, 19, kRecalibrateBoxId);
    // Runs last, when all the groups have been added to the box.
    StackGroups(box);
}

// The caller's recalibrate changes only if the callback is invoked; otherwise it keeps the value
// it came in with. The callback reads from content, which must still exist at that moment.
bool CtfSurveyPointDialog::Run(CpfWnd* parent, bool& recalibrate) {
    auto* content = new CtfSurveyPointDialog;
    return tfRunModalContent(content, 330, 130, tfFormatMessage(8007031), parent, -1,
                             [&] { recalibrate = content->GetRecalibrate(); });
}
