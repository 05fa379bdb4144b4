/*
 * Copies the control's string into the label; without a control nothing changes.
 */
#include "toolkit/widgets/CgdStaticString.h"

#include "kernel/data/CqvDataControl.h"

void CgdStaticString::ReadControlValue() {
    if (CqvDataControl* control = GetCurrentControl())
        name = control->GetString();
}
