#include "toolkit/widgets/CgdMCBCollapseButton.h"

#include "toolkit/widgets/CgdMultiChoiceButtonData.h"

CgdMCBCollapseButton::CgdMCBCollapseButton() = default;

CgdMCBCollapseButton::~CgdMCBCollapseButton() {
    Detach();
}

CqvSize CgdMCBCollapseButton::ApplyState(int state) {
    const bool across = state == 0;
    const CqvSize size = across ? CqvSize(length, thickness) : CqvSize(thickness, length);
    const int picture = across ? 10035 : 10034;
    const int mask = across ? 10045 : 10046;
    // Strip images 0, 1 and 2: normal, pressed and hot; disabled shows the normal one.
    const CqvBitmapInfo normal(picture, size.width, 0, mask);
    const CqvBitmapInfo pressed(picture, size.width, 1, mask);
    const CqvBitmapInfo hot(picture, size.width, 2, mask);
    SetBitmaps(normal, normal, hot, pressed);
    return size;
}

void CgdMCBCollapseButton::OnCreated() {
    CgdBitmapButton::OnCreated();
    SetFlat(true);
    ApplyState(0);
}

void CgdMCBCollapseButton::Click() {
    CgdBitmapButton::Click();
    ShowWidget(false);
    if (owner)
        owner->Collapse();
}
