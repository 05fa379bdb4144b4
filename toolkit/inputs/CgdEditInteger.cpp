#include "toolkit/inputs/CgdEditInteger.h"

#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/controls/CqvValidatorInteger.h"

#include "kernel/data/CqvDataControl.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Saturates at the 32-bit bounds; NaN gives 0.
std::int32_t ToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

} // namespace

CgdEditInteger::CgdEditInteger() {
    SetValidator(new CqvValidatorInteger);
}

void CgdEditInteger::SetValue(double value) {
    ClampToRange(value);
    CqvString text;
    text.Format("%d", ToInt(value));
    SetName(text);
}

double CgdEditInteger::GetValue() {
    return name.ToLong();
}

bool CgdEditInteger::Validate() {
    double value = GetValue();
    if (ClampToRange(value))
        return true;
    CqvMessagePrompter::GetInstance()->Prompt(CqvString("Invalid !"), 0, -1);
    SetName(committedText);
    return false;
}

void CgdEditInteger::ReadControlValue() {
    CqvDataControl* control = GetCurrentControl();
    if (control && control->HasInt())
        committedText.Format("%d", control->GetInt());
    else
        committedText.Empty();
}

void CgdEditInteger::WriteControlValue() {
    if (CqvDataControl* control = GetCurrentControl())
        control->SetInt(committedText.ToLong());
}
