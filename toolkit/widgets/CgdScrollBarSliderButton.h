// The thumb of a scroll bar: a slider thumb on a lighter face, drawn by the
// look as a scroll thumb.
#pragma once

#include "toolkit/widgets/CgdSliderButton.h"

class CgdScrollBarSliderButton : public CgdSliderButton {
public:
    const char* GetClassName() const override { return "CgdScrollBarSliderButton"; }

    void PaintBackground(const CqvRect& rect) override;
    void PaintContent(Cqv2DDraw* draw) override;
};
