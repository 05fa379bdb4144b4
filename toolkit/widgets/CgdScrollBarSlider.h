// The track and thumb of a scroll bar: a slider whose thumb length shows the
// page within the whole range, whose scroll codes go to the owning bar, and
// whose track is drawn in two parts around the thumb.
#pragma once

#include "toolkit/widgets/CgdSlider.h"

class CgdScrollBarSlider : public CgdSlider {
public:
    CgdScrollBarSlider();
    const char* GetClassName() const override { return "CgdScrollBarSlider"; }

    void SetPageSize(double size, bool redraw) override;
    void SetRange(double minimum, double maximum, bool redraw) override;
    void Scroll(int code, double given) override;
    CgdSliderButton* CreateThumb() override;
    void ComputeThumb() override;
    // L × page / (range + page), at least 8, none when the track is shorter;
    // the whole track when range and page leave nothing to divide by.
    int GetThumbLength(int trackLength) const override;

    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void PaintBackground(const CqvRect&) override {}
    void PaintContent(Cqv2DDraw* draw) override;

private:
    // The thumb's size, then its place, as a change of range or page needs.
    void ResizeThumb(bool redraw);
};
