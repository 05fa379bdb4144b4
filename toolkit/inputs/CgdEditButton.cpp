#include "toolkit/inputs/CgdEditButton.h"

#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvToolEvent.h"

#include <cmath>
#include <cstdlib>

CgdEditButton::CgdEditButton() {
    SetAutoRepeat(true);
    SetRepeatPeriod(80);
}

CgdEditButton::~CgdEditButton() {
    Detach();
}

CgdEdit* CgdEditButton::GetEdit() const {
    return dynamic_cast<CgdEdit*>(parent);
}

int CgdEditButton::HalfAt(CqvPoint point) const {
    const CqvSize size = GetSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return 0;
    return point.y > size.height / 2 ? 1 : 2;
}

std::uint32_t CgdEditButton::GetDrawState() const {
    std::uint32_t state = CgdButton::GetDrawState() & ~0x3801u;
    state |= (IsMousePressed() || IsKeyPressed()) ? kPressedLook : kNotPressed;
    if (const CgdEdit* edit = GetEdit(); edit && edit->HasStyle(kSmall))
        state |= 0x800000u;
    return state;
}

void CgdEditButton::OnCreated() {
    CgdButton::OnCreated();
    const int states[6] = {0, 1, 2, 4, 5, 6};
    for (int i = 0; i < 6; ++i)
        arrowBitmaps[i] = std::make_unique<CqvBitmapInfo>(kArrowBitmap, CqvColor(255, 0, 255), 7, states[i]);
}

void CgdEditButton::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !draw)
        return;
    CqvRect rect;
    GetClientRect(rect);
    const std::uint32_t state = GetDrawState();
    look->DrawButton(draw, rect, name, static_cast<int>(state), GetButtonKind(), nullptr, labelAlignment,
                     labelMargin, flat);
    CqvPoint up, down;
    look->GetEditButtonPoints(rect, up, down);
    int upIndex = 1, downIndex = 4; // disabled: states 1 and 5
    if (state & kEnabledInHierarchy) {
        upIndex = (hotHalf & 2) ? 2 : 0;
        downIndex = (hotHalf & 1) ? 5 : 3;
    }
    if (arrowBitmaps[upIndex])
        look->DrawCachedBitmap(draw, up.x, up.y, arrowBitmaps[upIndex].get(), 2, 0);
    if (arrowBitmaps[downIndex])
        look->DrawCachedBitmap(draw, down.x, down.y, arrowBitmaps[downIndex].get(), 2, 0);
}

void CgdEditButton::OnMouseEnter(CqvPoint point) {
    if (!IsMousePressed()) {
        hotHalf = HalfAt(point);
        Invalidate();
    }
    CgdButton::OnMouseEnter(point);
}

void CgdEditButton::OnMouseLeave() {
    if (!IsMousePressed())
        hotHalf = 0;
    CgdButton::OnMouseLeave();
}

void CgdEditButton::OnMouseMove(const CqvToolEvent& event) {
    if (!IsMousePressed()) {
        const int half = HalfAt(event.GetPosition());
        if (half != hotHalf) {
            hotHalf = half;
            Invalidate();
        }
    }
    CgdButton::OnMouseMove(event);
}

void CgdEditButton::OnButtonDown(const CqvToolEvent& event) {
    CgdButton::OnButtonDown(event);
    CgdEdit* edit = GetEdit();
    if (!edit)
        return;
    dragging = false;
    dragValue = edit->GetValue();
    step = edit->GetStep();
    if (event.GetPosition().y > GetSize().height / 2)
        step = -step;
    edit->SetValue(dragValue + step);
    edit->SendToServer();
}

void CgdEditButton::OnDoubleClick(const CqvToolEvent& event) {
    if (event.GetFlags() & CqvToolEvent::kLeft)
        OnButtonDown(event);
}

void CgdEditButton::OnAutoRepeat(const CqvToolEvent& event) {
    CgdButton::OnAutoRepeat(event);
    CgdEdit* edit = GetEdit();
    if (dragging || !edit)
        return;
    edit->SetValue(edit->GetValue() + step);
    edit->SendToServer();
}

void CgdEditButton::OnMouseDrag(const CqvToolEvent& event) {
    CgdButton::OnMouseDrag(event);
    CgdEdit* edit = GetEdit();
    if (!edit || std::abs(event.GetPosition().y - event.GetPressPosition().y) < 2)
        return;
    dragging = true;
    hotHalf = 3;
    const double s = edit->GetStep();
    if (s == 0.0)
        return;
    const double d = event.GetPreviousPosition().y - event.GetPosition().y;
    dragValue += d * edit->GetDragFactor() * s;
    const double value = edit->GetValue();
    const double k = std::round((dragValue - value) / s);
    edit->SetValue(value + k * s);
    edit->SendToServer();
    edit->ClampToRange(dragValue);
}

void CgdEditButton::OnButtonUp(const CqvToolEvent& event) {
    dragging = false;
    hotHalf = HalfAt(event.GetPosition());
    if (CgdEdit* edit = GetEdit(); edit && edit->TakesFocusOnClick())
        edit->SetFocus();
    CgdButton::OnButtonUp(event);
}
