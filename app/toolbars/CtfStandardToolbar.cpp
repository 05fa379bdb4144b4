/*
 * Adds the five standard buttons, using the step toolbars' button size and picture helper without
 * deriving from their base class.
 */
#include "app/toolbars/CtfStandardToolbar.h"

#include "app/toolbars/CtfToolBarGenericCtrl.h"

void CtfStandardToolbar::OnCreated() {
    CgdToolBarCtrl::OnCreated();
    constexpr int size = CtfToolBarGenericCtrl::kButtonSize;
    SetButtonSize(CqvSize(size, size));
    const CtfToolbarStrips& strips = CtfToolBarGenericCtrl::kStandardStrips;
    CtfToolBarGenericCtrl::AddStripButton(*this, strips, 57600, 0, 100008);
    // The picture indices jump from 2 to 5, so they cannot be counted from the button order.
    CtfToolBarGenericCtrl::AddStripButton(*this, strips, 57601, 1, 100009);
    CtfToolBarGenericCtrl::AddStripButton(*this, strips, 57603, 2, 100011);
    CtfToolBarGenericCtrl::AddStripButton(*this, strips, 57643, 5, 100032);
    CtfToolBarGenericCtrl::AddStripButton(*this, strips, 57644, 6, 100033);
}
