#include "toolkit/controls/CbnProgressCtrl.h"

#include "kernel/data/CqvDataControl.h"

#include <algorithm>
#include <cstdint>

CbnProgressCtrl::CbnProgressCtrl(QWidget* parent) : CbnNativeControlT<QProgressBar>(parent) {
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

void CbnProgressCtrl::UpdateValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    if (control->IsUnserved()) {
        SetPos(0);
        return;
    }
    std::int32_t low = 0, high = 0;
    const std::uint32_t flags = control->GetAnswerFlags();
    const bool ranged =
        (flags & CqvDataControl::kIntRangeAnswered) ||
        ((flags & CqvDataControl::kIntMinAnswered) && (flags & CqvDataControl::kIntMaxAnswered));
    if (ranged && control->GetIntRange(low, high))
        setRange(low, std::max(low, high));
    SetPos(control->GetInt());
}

void CbnProgressCtrl::SetRange(std::int16_t lower, std::int16_t upper) {
    // An upper bound below the lower one leaves an empty range at the lower.
    setRange(lower, std::max(lower, upper));
}

void CbnProgressCtrl::SetPos(int position) {
    // Qt ignores a value outside the range; the native bar clamps it.
    setValue(std::clamp(position, minimum(), maximum()));
}
