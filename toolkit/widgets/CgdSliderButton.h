// The thumb of a slider: a button that reports its presses (with the press
// point), drags (with the pointer point), wheel turns and releases to its
// slider, and is drawn by the look as a slider thumb.
#pragma once

#include "toolkit/widgets/CgdButton.h"

class ClfBarGeometry;

class CgdSliderButton : public CgdButton {
public:
    CgdSliderButton();
    const char* GetClassName() const override { return "CgdSliderButton"; }

    std::uint32_t GetDrawState() const override;
    void PaintContent(Cqv2DDraw* draw) override;

    void OnButtonDown(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnMouseWheel(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent&) override {}
    void OnKeyUp(const CqvToolEvent&) override {}

protected:
    // The slider that owns the thumb, as the looks see it.
    const ClfBarGeometry* GetBar() const;
};
