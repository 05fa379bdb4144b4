// The base of the workflow steps' toolbars: a row of 28-pixel picture
// buttons after a small lead-in, each button sending its command to the main
// frame. Choosing a step's tab activates that step's tools.
#pragma once

#include "toolkit/toolbars/CgdToolBarCtrl.h"

#include <cstdint>

// The three looks of a toolbar's pictures (normal, disabled, highlighted),
// each a strip of 24-pixel images with its mask.
struct CtfToolbarStrips {
    int normal;
    int disabled;
    int highlighted;
    int normalMask;
    int disabledMask;
    int highlightedMask;
};

class CtfToolBarGenericCtrl : public CgdToolBarCtrl {
public:
    static constexpr int kImageSize = 24;
    static constexpr int kButtonSize = 28;
    // The lead-in before the first button.
    static constexpr int kLeadInWidth = 6;
    static constexpr int kLeadInHeight = 10;

    static constexpr CtfToolbarStrips kPhotographingStrips{10107, 114, 115, 144, 147, 145};
    static constexpr CtfToolbarStrips kCalibratingStrips{10108, 121, 109, 153, 135, 134};
    static constexpr CtfToolbarStrips kModellingStrips{104, 106, 107, 140, 142, 141};
    static constexpr CtfToolbarStrips kTexturingStrips{10110, 118, 119, 155, 152, 143};
    static constexpr CtfToolbarStrips kExportingStrips{10109, 111, 112, 137, 138, 156};
    static constexpr CtfToolbarStrips kStandardStrips{10043, 10038, 10040, 10036, 10041, 10042};

    const char* GetClassName() const override { return "CtfToolBarGenericCtrl"; }

    // Makes the step's tools ready when its tab is chosen.
    virtual void OnStepActivated() = 0;

    // The lead-in spacer, the margin and the spacing; each step's own
    // creation runs this first, then adds its buttons.
    void OnCreated() override;
    // A bar that wraps to its page flows its buttons again in the new width.
    void OnSized(int width, int height) override;

    // A picture button at the end of the bar: the strips' image of that
    // index in the normal, disabled and highlighted looks (the normal look
    // again while pressed) and the message's third field as its tool tip.
    static CgdBitmapButton* AddStripButton(CgdToolBarCtrl& bar, const CtfToolbarStrips& strips,
                                           std::int32_t commandId, int imageIndex, std::int32_t messageId);
};
