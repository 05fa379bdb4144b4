// An arrow button of a scroll bar: it repeats its press while held and is
// drawn by the look as a scroll arrow (0 left, 1 up, 2 right, 3 down).
#pragma once

#include "toolkit/widgets/CgdButton.h"

class CgdScrollBarButton : public CgdButton {
public:
    CgdScrollBarButton();
    const char* GetClassName() const override { return "CgdScrollBarButton"; }

    void SetArrow(int direction) { arrow = direction; }
    int GetArrow() const { return arrow; }

    void PaintContent(Cqv2DDraw* draw) override;
    void OnAutoRepeat(const CqvToolEvent& event) override;

private:
    int arrow = 0;
};
