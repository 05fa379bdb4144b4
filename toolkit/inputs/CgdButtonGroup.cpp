/*
 * Gives the container a box layout at construction and has that layout fit itself on each update.
 */
#include "toolkit/inputs/CgdButtonGroup.h"

#include "toolkit/widgets/CgdLayout.h"

CgdButtonGroup::CgdButtonGroup() {
    ModifyStyle(0, 0x40);
    SetLayout(new CgdLayout(0, 0, 0, true, false));
}

CgdButtonGroup::~CgdButtonGroup() {
    Detach();
}

void CgdButtonGroup::UpdateLayout() {
    if (CgdLayout* box = GetLayout())
        box->Fit(1);
}
