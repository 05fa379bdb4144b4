#include "toolkit/inputs/CgdColorButton.h"

#include "toolkit/controls/CbnColorPicker.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBrush.h"

#include "kernel/data/CqvDataControl.h"

CgdColorButton::CgdColorButton() = default;

CgdColorButton::~CgdColorButton() {
    Detach();
}

void CgdColorButton::SetColor(unsigned char blue, unsigned char green, unsigned char red) {
    color[0] = blue;
    color[1] = green;
    color[2] = red;
    if (GetWnd())
        Invalidate();
}

void CgdColorButton::UpdateLayout() {
    const int side = ClfLookAndFeelHandler::GetMetric(HasStyle(kSmall) ? 38 : 35);
    SetSize(side, side, true);
}

bool CgdColorButton::PickColor(unsigned char bgr[3]) {
    return CbnColorPicker::PickColor(bgr);
}

void CgdColorButton::Click() {
    if (!IsEnabledInHierarchy())
        return;
    unsigned char chosen[3] = {color[0], color[1], color[2]};
    if (!PickColor(chosen))
        return;
    color[0] = chosen[0];
    color[1] = chosen[1];
    color[2] = chosen[2];
    SendToServer();
    if (GetWnd())
        RedrawNow(nullptr);
}

void CgdColorButton::UpdateValue() {
    color[0] = color[1] = color[2] = 0;
    CqvDataControl* control = GetCurrentControl();
    if (control && !control->IsUnserved()) {
        const unsigned char* answered = control->GetColor();
        color[0] = answered[0];
        color[1] = answered[1];
        color[2] = answered[2];
    }
    if (GetWnd())
        RedrawNow(nullptr);
}

bool CgdColorButton::StoreValue() {
    if (CqvDataControl* control = GetCurrentControl())
        control->SetColor(color[0], color[1], color[2]);
    return true;
}

void CgdColorButton::PaintContent(Cqv2DDraw* draw) {
    if (!draw)
        return;
    DrawButton(draw, 5);
    CqvRect swatch;
    GetClientRect(swatch);
    swatch.left += 2;
    swatch.top += 2;
    swatch.right -= 2;
    swatch.bottom -= 2;
    const CqvColor fill(color[2], color[1], color[0]);
    if (GetDrawState() & kEnabledInHierarchy) {
        draw->FillSolidRect(swatch, fill);
    } else {
        const std::uint32_t packed = (static_cast<std::uint32_t>(fill.red) << 16) |
                                     (static_cast<std::uint32_t>(fill.green) << 8) | fill.blue;
        draw->SetBrush(CqvBrush(packed, 3, 255));
        draw->FillRect(swatch);
    }
}
