/*
 * Makes the check box flat and takes it out of the tab order.
 */
#include "toolkit/inputs/CgdBitmapCheckBox.h"

CgdBitmapCheckBox::CgdBitmapCheckBox() : CgdTriStateBitmapHandler(this) {
    SetFlat(true);
    SetTabStop(false);
}

CgdBitmapCheckBox::~CgdBitmapCheckBox() {
    Detach();
}
