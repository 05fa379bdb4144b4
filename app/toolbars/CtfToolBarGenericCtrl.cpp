/*
 * Gives the step bars their common lead-in, margin and spacing, and builds their picture buttons
 * from strips of images with masks.
 */
#include "app/toolbars/CtfToolBarGenericCtrl.h"

#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

void CtfToolBarGenericCtrl::OnCreated() {
    CgdToolBarCtrl::OnCreated();
    // Made before any button so that it comes first on the bar. It is deleted here only if its
    // creation fails; otherwise it lives on as a child of the bar.
    auto* leadIn = new CgdWidget;
    if (!leadIn->Create(this, CqvString(), CqvRect(0, 0, kLeadInWidth, kLeadInHeight), NextChildId()))
        delete leadIn;
    if (CgdLayout* box = GetLayout()) {
        box->SetMargin(5);
        box->SetSpacing(1, 1);
    }
}

void CtfToolBarGenericCtrl::OnSized(int width, int height) {
    CgdToolBarCtrl::OnSized(width, height);
    // Only the wrapping mode: the others size the bar from its buttons.
    if (GetLayoutMode() == 2)
        UpdateLayout();
}

CgdBitmapButton* CtfToolBarGenericCtrl::AddStripButton(CgdToolBarCtrl& bar, const CtfToolbarStrips& strips,
                                                       std::int32_t commandId, int imageIndex,
                                                       std::int32_t messageId) {
    // The three looks share one index, so a picture must have the same place in all of a toolbar's
    // strips.
    const CqvBitmapInfo normal(strips.normal, kImageSize, imageIndex, strips.normalMask);
    const CqvBitmapInfo disabled(strips.disabled, kImageSize, imageIndex, strips.disabledMask);
    const CqvBitmapInfo highlighted(strips.highlighted, kImageSize, imageIndex, strips.highlightedMask);
    return bar.AddBitmapButton(commandId, normal, disabled, highlighted, normal, CqvString(), messageId);
}
