/*
 * Makes the bar in two steps: Create gives it a new display panel as its widget, and only then are
 * the panel's children made, because they need an existing window.
 */
#include "app/views/CtfDisplayWnd.h"

#include "app/views/CtfDisplayCtrl.h"

#include <QMainWindow>

namespace {
// Gripper, top alignment, bottom border, fly-by prompts, dynamic size.
constexpr std::uint32_t kStyle =
    0x400000 | 0x2000 | CtkControlBar::kBorderBottom | CtkControlBar::kFlyBy | CtkControlBar::kSizeDynamic;
} // namespace

CtfDisplayWnd::CtfDisplayWnd(QMainWindow* parentFrame, const CqvString& title) : CtkControlBar(parentFrame) {
    Create(parentFrame, new CtfDisplayCtrl, title, kStyle, kBarId);
    if (CtfDisplayCtrl* ctrl = GetDisplayCtrl()) {
        // The layout is recalculated afterwards, once the children exist.
        ctrl->CreateChildren();
        RecalcLayout();
    }
}

CtfDisplayCtrl* CtfDisplayWnd::GetDisplayCtrl() const {
    return dynamic_cast<CtfDisplayCtrl*>(GetWidget());
}

void CtfDisplayWnd::Show(bool show) {
    setVisible(show);
}
