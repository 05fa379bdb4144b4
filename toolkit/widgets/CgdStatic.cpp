/*
 * Draws a text label through the look and refills its text from the data control. A refresh first
 * empties the text in BeginRefresh; UpdateValue then lets the derived class read the answer and
 * redraws.
 */
#include "toolkit/widgets/CgdStatic.h"

#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"

#include "kernel/data/CqvDataControl.h"

CgdStatic::CgdStatic() {
    SetTabStop(false);
}

CgdStatic::~CgdStatic() {
    Detach();
}

void CgdStatic::SetPicture(const CqvBitmapInfo& info) {
    picture = std::make_unique<CqvBitmapInfo>(info);
}

void CgdStatic::SetName(const CqvString& text) {
    CgdWidget::SetName(text);
    if (GetWnd())
        Invalidate();
}

void CgdStatic::UpdateLayout() {
    const CqvSize text = GetPreferredSize();
    // Leaves two spare pixels in each direction around the measured text.
    SetSize(text.width + 2, text.height + 2, true);
}

void CgdStatic::UpdateValue() {
    // Emptied first, so a missing or unserved answer shows a blank label instead of the old text.
    name.Empty();
    CqvDataControl* control = GetCurrentControl();
    if (control && !control->IsUnserved())
        ReadControlValue();
    if (GetWnd())
        RedrawNow(nullptr);
}

void CgdStatic::BeginRefresh() {
    name.Empty();
    if (GetWnd())
        Invalidate();
}

void CgdStatic::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look || !draw)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ApplyFont(draw);
    CqvColor text(0, 0, 0);
    ClfLookAndFeelHandler::GetSysColor(14, text);
    look->DrawLabel(draw, rect, name, static_cast<int>(GetDrawState()), picture.get(), alignment, text);
}
