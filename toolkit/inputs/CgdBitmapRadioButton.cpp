/*
 * Makes the radio button flat and takes it out of the tab order.
 */
#include "toolkit/inputs/CgdBitmapRadioButton.h"

CgdBitmapRadioButton::CgdBitmapRadioButton() : CgdTriStateBitmapHandler(this) {
    SetFlat(true);
    SetTabStop(false);
}

CgdBitmapRadioButton::~CgdBitmapRadioButton() {
    Detach();
}
