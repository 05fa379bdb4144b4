#include "toolkit/widgets/CgdPicture.h"

#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapData.h"

#include "image/model/CqvImage.h"
#include "kernel/data/CqvDataControl.h"

namespace {

constexpr int kFrameState = 0x40;

} // namespace

CgdPicture::CgdPicture() {
    SetTakesFocusOnClick(false);
    ModifyStyle(0, 0x10);
}

CgdPicture::~CgdPicture() {
    Detach();
}

CqvRect CgdPicture::Fit(int sourceWidth, int sourceHeight, const CqvRect& target) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || target.Width() <= 0 || target.Height() <= 0)
        return target;
    const double s = static_cast<double>(sourceWidth) / sourceHeight;
    const double t = static_cast<double>(target.Width()) / target.Height();
    CqvRect fitted = target;
    if (s > t) {
        const double height = target.Width() / s;
        fitted.top = static_cast<int>((target.Height() - height) * 0.5 + target.top);
        fitted.bottom = static_cast<int>(fitted.top + height);
    } else if (s < t) {
        const double width = s * target.Height();
        fitted.left = static_cast<int>((target.Width() - width) * 0.5 + target.left);
        fitted.right = static_cast<int>(fitted.left + width);
    }
    return fitted;
}

void CgdPicture::Refresh(std::uint32_t mask) {
    CgdWidget::Refresh(mask);
    if (CqvDataControl* control = GetCurrentControl())
        value = control->IsUnserved() ? -1 : control->GetInt();
    Invalidate();
}

CqvRect CgdPicture::Inner(const CqvRect& rect) const {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!(style & 0x10) || !look)
        return rect;
    const int f = look->GetFrameWidth(kFrameState);
    return CqvRect(rect.left + f, rect.top + f, rect.right - f, rect.bottom - f);
}

void CgdPicture::PaintContent(Cqv2DDraw* draw) {
    CqvBitmap* bitmap = GetImage();
    if (!bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0)
        return;
    bitmap->MakeImage();
    if (!bitmap->GetData() || !bitmap->GetData()->image)
        return;
    CqvRect view;
    GetViewportRect(view);
    ClientToLogicalRect(view);
    const CqvRect fitted = Fit(bitmap->GetWidth(), bitmap->GetHeight(), Inner(view));
    draw->BlitImage(fitted.left, fitted.top, fitted.Width(), fitted.Height(), 0, 0, bitmap->GetWidth(),
                    bitmap->GetHeight(), *bitmap->GetData()->image, 0);
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if ((style & 0x10) && look) {
        const int f = look->GetFrameWidth(kFrameState);
        look->DrawFrame(draw, fitted.left - f, fitted.top - f, fitted.Width() + 2 * f,
                        fitted.Height() + 2 * f, kFrameState);
    }
}

void CgdPicture::PaintBackground(const CqvRect& rect) {
    CqvBitmap* bitmap = GetImage();
    if (!bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) {
        CgdWidget::PaintBackground(rect);
        return;
    }
    const CqvRect fitted = Fit(bitmap->GetWidth(), bitmap->GetHeight(), Inner(rect));
    if (fitted.Width() >= rect.Width() && fitted.Height() >= rect.Height())
        return;
    // Only what the image leaves uncovered.
    const CqvColor back = GetDraw()->GetBackColor();
    if (fitted.top > rect.top)
        GetDraw()->FillRectColor(CqvRect(rect.left, rect.top, rect.right, fitted.top), back);
    if (fitted.bottom < rect.bottom)
        GetDraw()->FillRectColor(CqvRect(rect.left, fitted.bottom, rect.right, rect.bottom), back);
    if (fitted.left > rect.left)
        GetDraw()->FillRectColor(CqvRect(rect.left, fitted.top, fitted.left, fitted.bottom), back);
    if (fitted.right < rect.right)
        GetDraw()->FillRectColor(CqvRect(fitted.right, fitted.top, rect.right, fitted.bottom), back);
}
