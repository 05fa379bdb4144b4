#include "toolkit/widgets/CgdScrollBarSliderButton.h"

#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"

void CgdScrollBarSliderButton::PaintBackground(const CqvRect& rect) {
    // A disabled bar shows the track through; nothing is erased.
    if (!(GetDrawState() & kEnabledInHierarchy))
        return;
    CqvColor face(192, 192, 192);
    ClfLookAndFeelHandler::GetSysColor(17, face);
    GetDraw()->FillSolidRect(rect, ClfLookAndFeelHandler::Lighten(face));
}

void CgdScrollBarSliderButton::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    look->DrawScrollThumb(draw, rect.left, rect.top, rect.Width(), rect.Height(),
                          static_cast<int>(GetDrawState()), GetBar());
}
