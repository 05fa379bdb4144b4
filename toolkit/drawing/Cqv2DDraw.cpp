/*
 * Implements the platform-independent half of the drawing surface and leaves the actual output to
 * the pure virtual methods of a derived surface. The shape, bitmap and image helpers compute
 * arguments and end in one of those primitives. SaveState copies the current tools, clip and
 * origin to a stack and RestoreState puts the latest copy back, so the two calls have to be
 * paired. ToDevice adds the origin, which already includes the border offset.
 */
#include "toolkit/drawing/Cqv2DDraw.h"

#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapInfo.h"
#include "toolkit/drawing/CqvBitmapList.h"

#include "image/model/CqvImage.h"

#include <cmath>

Cqv2DDraw::Cqv2DDraw() = default;
Cqv2DDraw::~Cqv2DDraw() = default;

void Cqv2DDraw::SetTextAntialiased(int on) {
    textAntialiased = on;
}

void Cqv2DDraw::DrawTextClipped(const CqvString& text, const CqvRect& clip, int hCode, int vCode) {
    const CqvRegion saved = GetClip();
    SetClipRect(clip);
    DrawText(text, hCode, vCode);
    SetClip(saved);
}

int Cqv2DDraw::SaveState() {
    if (!stateStack)
        stateStack = std::make_unique<std::vector<SavedState>>();
    // The braces fill SavedState in declaration order. A new field has to go in at the same place
    // in both, above all among the integers, where a swap would still compile.
    stateStack->push_back({pen, brush, font, GetClip(), rasterMode, originX, originY, borderOffset});
    return static_cast<int>(stateStack->size());
}

void Cqv2DDraw::RestoreState() {
    if (!stateStack || stateStack->empty())
        return;
    // Copied, not referenced, because pop_back destroys the element.
    const SavedState saved = stateStack->back();
    stateStack->pop_back();
    if (saved.pen != pen)
        SetPen(saved.pen);
    if (saved.brush != brush)
        SetBrush(saved.brush);
    if (saved.font != font)
        SetFont(saved.font);
    // The clip was saved relative to the origin of that time, so the origin
    // comes back first.
    originX = saved.originX;
    // Assigned directly because the saved origin already includes the border offset. SetOrigin
    // would add it again: a saved 15 with offset 5 would come back as 20.
    originY = saved.originY;
    borderOffset = saved.borderOffset;
    if (!(GetClip() == saved.clip))
        SetClip(saved.clip);
    if (saved.rasterMode != rasterMode)
        SetRasterMode(saved.rasterMode);
}

void Cqv2DDraw::ResetBaseClip() {
    baseClip = CqvRegion(true);
}

void Cqv2DDraw::SetOrigin(int x, int y) {
    // With a border offset of 2, SetOrigin(10, 20) stores 12 and 22, and GetOrigin subtracts the 2
    // again to report 10 and 20.
    originX = x + borderOffset;
    originY = y + borderOffset;
}

void Cqv2DDraw::OffsetOrigin(int dx, int dy) {
    originX += dx;
    originY += dy;
}

void Cqv2DDraw::GetOrigin(int& x, int& y) const {
    x = originX - borderOffset;
    y = originY - borderOffset;
}

void Cqv2DDraw::ToDevice(int& x, int& y) const {
    x += originX;
    y += originY;
}

void Cqv2DDraw::ToDevice(CqvPoint& p) const {
    p.x += originX;
    p.y += originY;
}

void Cqv2DDraw::ToDevice(CqvRect& r) const {
    r.left += originX;
    r.right += originX;
    r.top += originY;
    r.bottom += originY;
}

void Cqv2DDraw::SetClipRect(const CqvRect& rect) {
    SetClip(CqvRegion(rect, 0));
}

void Cqv2DDraw::DrawBitmapInfo(const CqvBitmap& bitmap, const CqvBitmapInfo& info, int hCode, int vCode) {
    if (info.index == -1) {
        if (info.transparent)
            DrawBitmapTransparent(bitmap, hCode, vCode);
        else
            DrawBitmap(bitmap, hCode, vCode);
        return;
    }
    // A whole bitmap named by a strip index is cut by the info's image width.
    const auto* list = dynamic_cast<const CqvBitmapList*>(&bitmap);
    // A copy in both cases, so setting the image width below never changes the caller's bitmap.
    CqvBitmapList asList = list ? *list : CqvBitmapList(bitmap);
    // A real list keeps its own image width; the info's width counts only for a plain bitmap
    // wrapped just now, and only when positive.
    if (!list && info.imageWidth > 0)
        asList.SetImageWidth(info.imageWidth);
    if (info.transparent)
        DrawListBitmapTransparent(asList, info.index, hCode, vCode);
    else
        DrawListBitmap(asList, info.index, hCode, vCode);
}

namespace {
// r is half the side: centre (10, 10) with r 3 gives 7, 7, 13, 13, which is 6 wide.
CqvRect Around(const CqvPoint& c, int r) {
    return CqvRect(c.x - r, c.y - r, c.x + r, c.y + r);
}
} // namespace

void Cqv2DDraw::DrawCircle(const CqvPoint& c, int r) {
    DrawEllipse(Around(c, r));
}

void Cqv2DDraw::FillCircle(const CqvPoint& c, int r) {
    FillEllipse(Around(c, r));
}

void Cqv2DDraw::FillAndDrawCircle(const CqvPoint& c, int r) {
    FillAndDrawEllipse(Around(c, r));
}

void Cqv2DDraw::DrawSquare(const CqvPoint& c, int r) {
    DrawRect(Around(c, r));
}

void Cqv2DDraw::FillSquare(const CqvPoint& c, int r) {
    FillRect(Around(c, r));
}

bool Cqv2DDraw::BlitImage(const CqvRect& dest, const CqvRect& source, const CqvImage& image, int mode) {
    return BlitImage(dest.left, dest.top, dest.Width(), dest.Height(), source.left, source.top,
                     source.Width(), source.Height(), image, mode);
}

bool Cqv2DDraw::BlitImage(int x, int y, const CqvRect& source, const CqvImage& image, int mode) {
    return BlitImage(x, y, source.Width(), source.Height(), source.left, source.top, source.Width(),
                     source.Height(), image, mode);
}

bool Cqv2DDraw::BlitImage(int x, int y, const CqvImage& image, int mode) {
    return BlitImage(x, y, image.GetWidth(), image.GetHeight(), 0, 0, image.GetWidth(), image.GetHeight(),
                     image, mode);
}

bool Cqv2DDraw::BlitImageIfVisible(int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                   const CqvImage& image, int mode, const CqvRect& visible) {
    // visible is in device coordinates but x and y are not, so a translated copy serves the test
    // and the untranslated values go on to BlitImage.
    CqvRect dest(x, y, x + w, y + h);
    ToDevice(dest);
    const CqvRect shown = dest.Intersect(visible);
    // An image wholly outside counts as success, so callers do not take a skipped blit for a
    // failure.
    if (shown.Width() <= 0 || shown.Height() <= 0)
        return true;
    return BlitImage(x, y, w, h, sx, sy, sw, sh, image, mode);
}

void Cqv2DDraw::DrawImageZoomed(double zoom, const CqvRect& visible, const CqvImage* image) {
    // Written as a negated comparison so that a NaN zoom is refused too.
    if (!image || !(zoom > 0.0))
        return;
    const double w = image->GetWidth(), h = image->GetHeight();
    double dl = 0, dt = 0, dr = std::trunc(w * zoom), db = std::trunc(h * zoom);
    double sl = 0, st = 0, sw = w, sh = h;
    if (visible.Width() < dr - dl || visible.Height() < db - dt) {
        // The visible part only, snapped outwards to whole source pixels.
        const double il = std::max(dl, double(visible.left)), it = std::max(dt, double(visible.top));
        const double ir = std::min(dr, double(visible.right)), ib = std::min(db, double(visible.bottom));
        if (ir <= il || ib <= it)
            return;
        // Zoom 2 on an image 10 wide with visible x from 5 to 11: the left edge becomes 2 *
        // trunc(2.5) = 4 and the right 2 * trunc(6.5) = 12. The source then starts at 2 and is 4
        // wide, so whole source pixels map to whole blocks.
        dl = zoom * std::trunc(il / zoom);
        dt = zoom * std::trunc(it / zoom);
        dr = zoom * std::trunc(ir / zoom + 1);
        db = zoom * std::trunc(ib / zoom + 1);
        sl = dl / zoom;
        st = dt / zoom;
        sw = (dr - dl) / zoom;
        sh = (db - dt) / zoom;
    }
    const int il = static_cast<int>(sl), it = static_cast<int>(st);
    const CqvRect dest(static_cast<int>(dl), static_cast<int>(dt), static_cast<int>(dr),
                       static_cast<int>(db));
    const CqvRect source(il, it, il + static_cast<int>(sw), it + static_cast<int>(sh));
    BlitImage(dest, source, *image, 0);
}

void Cqv2DDraw::GetAlignOffset(int w, int h, int hCode, int vCode, CqvPoint& offset) {
    // Code 1 shifts by the full extent, 2 by half, and other values not at all. A width of 51
    // gives -51 or -25, since integer division drops the half.
    offset.x = hCode == 1 ? -w : hCode == 2 ? -w / 2 : 0;
    offset.y = vCode == 1 ? -h : vCode == 2 ? -h / 2 : 0;
}
