/*
 * Defines the virtual destructor out of line, giving the class one home.
 */
#include "toolkit/toolbars/CgdCommandBaseButton.h"

CgdCommandBaseButton::~CgdCommandBaseButton() = default;
