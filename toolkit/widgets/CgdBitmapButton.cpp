/*
 * Keeps four pictures for a button and picks the one to paint from the draw-state bits.
 * CgdButton::DrawButton calls the virtual GetDrawState and passes the result to GetStateImage, so
 * the two overrides here work as a pair. Until SetBitmaps runs, the disabled, hot and pressed
 * pictures are null.
 */
#include "toolkit/widgets/CgdBitmapButton.h"

CgdBitmapButton::CgdBitmapButton() {
    SetFlat(true);
    SetTabStop(false);
}

CgdBitmapButton::~CgdBitmapButton() {
    Detach();
}

void CgdBitmapButton::SetBitmaps(const CqvBitmapInfo& normal, const CqvBitmapInfo& disabled,
                                 const CqvBitmapInfo& hot, const CqvBitmapInfo& pressed) {
    SetImage(normal);
    auto copy = [](const CqvBitmapInfo& info, int colorId) {
        auto made = std::make_unique<CqvBitmapInfo>(info);
        if (made->maskResourceId != -1)
            made->SetColorId(colorId);
        return made;
    };
    disabledBitmap = copy(disabled, 12);
    hotBitmap = copy(hot, 12);
    // The frame setting is read at this moment; a later SetFrameDrawn does not recolour the
    // pressed picture.
    pressedBitmap = copy(pressed, IsFrameDrawn() ? 26 : 12);
    if (GetWnd())
        Invalidate();
}

// The pointers handed out stay owned by the button and die at the next SetBitmaps.
void CgdBitmapButton::GetBitmaps(const CqvBitmapInfo** normal, const CqvBitmapInfo** disabled,
                                 const CqvBitmapInfo** hot, const CqvBitmapInfo** pressed) const {
    if (normal)
        *normal = GetImage();
    if (disabled)
        *disabled = disabledBitmap.get();
    if (hot)
        *hot = hotBitmap.get();
    if (pressed)
        *pressed = pressedBitmap.get();
}

const CqvBitmapInfo* CgdBitmapButton::GetStateImage(std::uint32_t drawState) const {
    // The order decides: disabled beats pressed, and pressed beats hot, since a mouse press has
    // the pointer inside as well.
    if (!(drawState & kEnabledInHierarchy))
        return disabledBitmap.get();
    if (drawState & kChecked)
        return pressedBitmap.get();
    if (drawState & (kPressedLook | kMouseInside))
        return hotBitmap.get();
    return GetImage();
}

std::uint32_t CgdBitmapButton::GetDrawState() const {
    std::uint32_t state = CgdButton::GetDrawState();
    if ((IsMousePressed() && IsMouseInside()) || IsKeyPressed())
        state |= kChecked;
    return state;
}
