#include "toolkit/inputs/CgdEditString.h"

#include "kernel/data/CqvDataControl.h"

void CgdEditString::ReadControlValue() {
    CqvDataControl* control = GetCurrentControl();
    if (control && control->HasString())
        committedText = control->GetString();
    else
        committedText.Empty();
}

void CgdEditString::WriteControlValue() {
    if (CqvDataControl* control = GetCurrentControl())
        control->SetString(committedText);
}
