/*
 * Paints one tab from its role flags and the mouse state, and reports keys to its parent, the
 * strip. The strip sets the flags, the side and the widths; the button supplies its padding and
 * draw state, and drops its preferred width when the small style changes.
 */
#include "toolkit/lists/CgdTabCtrlButton.h"

#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/qvKeyCodes.h"

namespace {

constexpr int kKeyEnter = 10;

} // namespace

CgdTabCtrlButton::CgdTabCtrlButton() = default;

CgdTabCtrlButton::~CgdTabCtrlButton() {
    Detach();
}

void CgdTabCtrlButton::SetTabFlag(std::uint32_t flag, bool on) {
    const std::uint32_t before = tabFlags;
    tabFlags = on ? (tabFlags | flag) : (tabFlags & ~flag);
    if (tabFlags != before)
        Invalidate();
}

void CgdTabCtrlButton::TakePadding() {
    padding = ClfLookAndFeelHandler::GetMetric(HasStyle(kSmall) ? 18 : 17);
}

std::uint32_t CgdTabCtrlButton::GetDrawState() const {
    // The base's pressed look gives way to the tab's own rule. The current tab gets no hot or
    // pressed look here; another tab held down with the pointer moved off it counts as not
    // pressed.
    std::uint32_t state = (CgdWidget::GetDrawState() & ~kPressedLook) | tabFlags;
    if (!IsCurrent()) {
        const bool hot = IsMouseInside();
        if (mousePressed && hot)
            state |= kPressedLook;
        else if (hot)
            state |= kMouseInside;
        else
            state |= kNotPressed;
    }
    return state;
}

std::uint32_t CgdTabCtrlButton::ModifyStyle(std::uint32_t clear, std::uint32_t set) {
    const bool wasSmall = HasStyle(kSmall);
    const std::uint32_t result = CgdButton::ModifyStyle(clear, set);
    if (HasStyle(kSmall) != wasSmall) {
        TakePadding();
        // The small style draws with another font: the text is measured again.
        preferredWidth = 0;
    }
    return result;
}

void CgdTabCtrlButton::OnCreated() {
    CgdButton::OnCreated();
    TakePadding();
}

void CgdTabCtrlButton::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !draw)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    ApplyFont(draw);
    look->DrawTab(draw, rect, static_cast<int>(GetDrawState()), name, image.get(), labelAlignment, padding,
                  side);
}

void CgdTabCtrlButton::SendKey(const CqvToolEvent& event) {
    // If the conversion sets no code, 0 is sent, which is none of the strip's navigation keys.
    std::int32_t code = 0;
    VirtualKeyToKeyCode(event.GetKeyCode(), code);
    if (code != kKeyEnter)
        NotifyParent(kEventKey, code, 0);
}

void CgdTabCtrlButton::OnKeyDown(const CqvToolEvent& event) {
    // The strip gets the key first and may already have moved the focus to another tab when the
    // base handles the press.
    SendKey(event);
    CgdButton::OnKeyDown(event);
}

void CgdTabCtrlButton::OnKeyRepeat(const CqvToolEvent& event) {
    // The base is not called for a repeat; a held arrow key just walks on through the tabs.
    SendKey(event);
}
