/*
 * Reports edits of the number to the parent as changing, confirmed or focus lost. Each handler
 * runs the base class first, so the parent is told after the edit has processed the event.
 * ShowValue raises the quiet flag so that displaying a value does not come back as a change.
 */
#include "app/dialogs/CtfUVScaleEdit.h"

#include "toolkit/core/CqvToolEvent.h"

namespace {

// Logical key codes of the edit's keys.
constexpr int kKeyEnter = 10;
constexpr int kKeyPageUp = 14;
constexpr int kKeyPageDown = 15;
constexpr int kKeyUp = 19;
constexpr int kKeyDown = 21;
constexpr int kKeyExecute = 23;

} // namespace

void CtfUVScaleEdit::ShowValue(double value) {
    quiet = true;
    SetValue(value);
    quiet = false;
}

void CtfUVScaleEdit::OnTextChanged() {
    CgdEditDouble::OnTextChanged();
    if (!quiet)
        NotifyParent(kChanging);
}

void CtfUVScaleEdit::OnKeyDown(const CqvToolEvent& event) {
    CgdEditDouble::OnKeyDown(event);
    // With Shift or Ctrl held, the base still gets the key but no notice follows from here.
    if ((event.GetFlags() & (CqvToolEvent::kShift | CqvToolEvent::kCtrl)) != 0)
        return;
    if (event.IsLogicalKey(kKeyEnter) || event.IsLogicalKey(kKeyExecute))
        NotifyParent(kConfirmed);
    else if (event.IsLogicalKey(kKeyUp) || event.IsLogicalKey(kKeyDown) || event.IsLogicalKey(kKeyPageUp) ||
             event.IsLogicalKey(kKeyPageDown))
        NotifyParent(kChanging);
}

void CtfUVScaleEdit::OnLostFocus(CqvPane* other) {
    CgdEditDouble::OnLostFocus(other);
    NotifyParent(kFocusLost);
}
