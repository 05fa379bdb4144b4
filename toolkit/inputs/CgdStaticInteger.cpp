#include "toolkit/inputs/CgdStaticInteger.h"

#include "kernel/data/CqvDataControl.h"

void CgdStaticInteger::ReadControlValue() {
    if (CqvDataControl* control = GetCurrentControl())
        name.Format("%d", control->GetInt());
}
