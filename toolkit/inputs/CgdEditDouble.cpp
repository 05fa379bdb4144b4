#include "toolkit/inputs/CgdEditDouble.h"

#include "toolkit/controls/CqvValidatorDouble.h"

#include "kernel/data/CqvDataControl.h"

CgdEditDouble::CgdEditDouble() {
    SetValidator(new CqvValidatorDouble);
    step = 0.1;
}

void CgdEditDouble::SetValue(double value) {
    ClampToRange(value);
    SetName(FormatValue(value));
}

double CgdEditDouble::GetValue() {
    return name.ToDouble();
}

void CgdEditDouble::ReadControlValue() {
    CqvDataControl* control = GetCurrentControl();
    if (control && control->HasDouble())
        committedText = FormatValue(control->GetDouble());
    else
        committedText.Empty();
}

void CgdEditDouble::WriteControlValue() {
    if (CqvDataControl* control = GetCurrentControl())
        control->SetDouble(committedText.ToDouble());
}
