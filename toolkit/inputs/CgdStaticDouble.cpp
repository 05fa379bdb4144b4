#include "toolkit/inputs/CgdStaticDouble.h"

#include "kernel/data/CqvDataControl.h"

void CgdStaticDouble::ReadControlValue() {
    if (CqvDataControl* control = GetCurrentControl())
        name = FormatValue(control->GetDouble());
}
