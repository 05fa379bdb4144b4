#include "toolkit/widgets/CgdStaticString.h"

#include "kernel/CqvDataControl.h"

void CgdStaticString::ReadControlValue() {
    if (CqvDataControl* control = GetCurrentControl())
        name = control->GetString();
}
