/*
 * Turns the toolkit's drawing calls into calls on the attached platform context. Pen, brush, font
 * and text colour are kept here as well as selected into the context, so they can be set with none
 * attached and selected again after a switch. Coordinates gain the origin here, while the
 * context's viewport adds the scroll offset. Outlines and fills share the device's shape calls by
 * switching its brush or pen off for the moment, and images reach the device as tables of pixel
 * rows.
 */
#include "toolkit/widgets/Cbn2DDraw.h"

#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapData.h"
#include "toolkit/drawing/CqvBitmapList.h"
#include "toolkit/drawing/CqvRegionData.h"

#include "image/model/CqvColor16.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvImageT.h"
#include "image/model/CqvRGBA.h"
#include "image/model/CqvRGBA16.h"
#include "platform/gfx/CpfDC.h"
#include "platform/gfx/pfRop.h"
#include "platform/win/pfSystemMetrics.h"

#include <QImage>
#include <QString>

namespace {

// The colour goes out with an alpha byte of 0xFF, which qRgb adds.
QRgb ToRgb(const CqvColor& c) {
    return qRgb(c.red, c.green, c.blue);
}

CqvColor FromRgb(QRgb c) {
    return CqvColor(static_cast<unsigned char>(qRed(c)), static_cast<unsigned char>(qGreen(c)),
                    static_cast<unsigned char>(qBlue(c)));
}

QString ToQString(const CqvString& s) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(s.GetData()), s.GetLength());
}

// (left, top, right, bottom) to Qt's (x, y, width, height).
QRect ToQRect(const CqvRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Fills the row table for one pixel type, or returns false when the image is of another type or is
// null. The table holds pointers to the rows, not copies of the pixels, so the image must outlive
// its use.
template <class P> bool Rows(const CqvImage& image, CpfPixelRows::Format format, CpfPixelRows& rows) {
    auto* typed = dynamic_cast<CqvImageT<P>*>(const_cast<CqvImage*>(&image));
    if (!typed || typed->IsNull())
        return false;
    typed->PrepareData(nullptr); // a row table for views without one
    rows.format = format;
    rows.width = typed->GetWidth();
    rows.height = typed->GetHeight();
    rows.rows.resize(static_cast<std::size_t>(rows.height));
    for (int y = 0; y < rows.height; ++y)
        rows.rows[static_cast<std::size_t>(y)] = reinterpret_cast<const unsigned char*>((*typed)[y]);
    return true;
}

CpfDC::BrushKind DeviceKind(int kind) {
    switch (kind) {
    case 1:
        return CpfDC::kBackwardDiagonal;
    case 2:
        return CpfDC::kForwardDiagonal;
    case 3:
        return CpfDC::kChecker;
    // A kind other than 1, 2 or 3 becomes solid.
    default:
        return CpfDC::kSolid;
    }
}

// The translucent fills hatch with the 25 percent pattern where the device
// draws its checker.
CpfDC::BrushKind FillKind(int kind) {
    return kind == 3 ? CpfDC::kPercent25 : DeviceKind(kind);
}

} // namespace

Cbn2DDraw::Cbn2DDraw() = default;
Cbn2DDraw::~Cbn2DDraw() = default;

// The type code picks the pixel class and the matching device format; the cast in Rows then
// confirms that the image really is of that class.
bool Cbn2DDraw::RowsOf(const CqvImage& image, CpfPixelRows& rows) {
    switch (image.GetType()) {
    case 1:
        return Rows<CqvGrayT<unsigned char>>(image, CpfPixelRows::kGray8, rows);
    case 2:
        return Rows<CqvColor>(image, CpfPixelRows::kBGR24, rows);
    case 4:
        return Rows<CqvRGBA>(image, CpfPixelRows::kBGRA32, rows);
    case 8:
        return Rows<CqvGrayT<unsigned short>>(image, CpfPixelRows::kGray16, rows);
    case 16:
        return Rows<CqvColor16>(image, CpfPixelRows::kBGR48, rows);
    case 32:
        return Rows<CqvRGBA16>(image, CpfPixelRows::kBGRA64, rows);
    default:
        return false;
    }
}

// Draws a part of a bitmap, full height, aligned at the current position. That position already
// includes the origin, so the origin is not added again. Example: at (100, 20) with a width of 16
// and an alignment offset of (0, -8), the strip lands at (100, 12) and the position moves on to
// (116, 20).
void Cbn2DDraw::DrawStrip(const CqvBitmap& bitmap, int sourceX, int width, int hCode, int vCode,
                          bool transparent) {
    if (!dc)
        return;
    const CqvBitmapData* data = bitmap.GetData();
    if (!data->handle && !data->image)
        return;
    CpfPixelRows rows;
    // A toolkit image takes precedence over a platform handle.
    if (data->image) {
        if (!RowsOf(*data->image, rows))
            return;
    } else {
        rows = CpfPixelRows::FromImage(*data->handle);
    }
    const int height = rows.height;
    CqvPoint offset;
    GetAlignOffset(width, height, hCode, vCode, offset);
    const QPoint at = dc->GetCurrentPosition();
    const int x = at.x() + offset.x, y = at.y() + offset.y;
    if (!transparent) {
        dc->BitBlt(x, y, width, height, rows, sourceX, 0, SRCCOPY);
    } else {
        // Saved because the blits below run with black on white; both are put back afterwards, so
        // the caller's text colour survives.
        const QRgb oldBk = dc->GetBkColor(), oldText = dc->GetTextColor();
        dc->SetBkColor(qRgb(255, 255, 255));
        dc->SetTextColor(qRgb(0, 0, 0));
        // Transparent pixels become white in the mask, all others black: the
        // source inverted in, masked, and inverted out again leaves the
        // destination unchanged exactly where the colour is transparent.
        const QRgb key = ToRgb(data->transparentColor) & 0xFFFFFFu;
        // At least one pixel each way, since a QImage of zero size is null and has no scan lines.
        QImage mask(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
        mask.fill(0xFF000000u);
        for (int j = 0; j < height; ++j) {
            QRgb* m = reinterpret_cast<QRgb*>(mask.scanLine(j));
            for (int i = 0; i < width; ++i) {
                const int sx = sourceX + i;
                // Columns outside the source stay black in the mask, as opaque pixels do.
                if (sx >= 0 && sx < rows.width && rows.Pixel(sx, j) == key)
                    m[i] = 0xFFFFFFFFu;
            }
        }
        // Example for one byte, destination 0x0F and source 0x3C: the first inversion gives 0x33.
        // Under a black mask that becomes 0x00 and the last step gives 0x3C, the source. Under a
        // white mask it stays 0x33 and the last step gives 0x0F, the old destination.
        dc->BitBlt(x, y, width, height, rows, sourceX, 0, SRCINVERT);
        dc->BitBlt(x, y, width, height, CpfPixelRows::FromImage(mask), 0, 0, SRCAND);
        dc->BitBlt(x, y, width, height, rows, sourceX, 0, SRCINVERT);
        dc->SetBkColor(oldBk);
        dc->SetTextColor(oldText);
    }
    // The x position moves past the strip while y stays on the anchor line, so strips drawn in
    // turn line up side by side.
    dc->MoveTo(x + width, at.y());
}

void Cbn2DDraw::DrawListBitmap(const CqvBitmapList& list, int index, int hCode, int vCode) {
    DrawStrip(list, list.GetImageX(index), list.GetWidth(), hCode, vCode, false);
}

void Cbn2DDraw::DrawBitmap(const CqvBitmap& bitmap, int hCode, int vCode) {
    DrawStrip(bitmap, 0, bitmap.GetTotalWidth(), hCode, vCode, false);
}

void Cbn2DDraw::DrawListBitmapTransparent(const CqvBitmapList& list, int index, int hCode, int vCode) {
    DrawStrip(list, list.GetImageX(index), list.GetWidth(), hCode, vCode, true);
}

void Cbn2DDraw::DrawBitmapTransparent(const CqvBitmap& bitmap, int hCode, int vCode) {
    DrawStrip(bitmap, 0, bitmap.GetTotalWidth(), hCode, vCode, true);
}

void Cbn2DDraw::SetTextColor(const CqvColor& color) {
    textColor = color;
    if (dc)
        dc->SetTextColor(ToRgb(color));
}

CqvColor Cbn2DDraw::GetTextColor() const {
    // With a context the device's present colour counts, not the stored one.
    return dc ? FromRgb(dc->GetTextColor()) : textColor;
}

// Without a context the text is measured on a 1 by 1 context, made at first need and then kept.
// The font is selected into it on each call, because it may have changed since the last one.
CqvSize Cbn2DDraw::GetTextSize(const CqvString& text) {
    CpfDC* target = dc;
    if (!target) {
        if (!measure)
            measure = std::make_unique<CpfDC>(1, 1);
        SelectFont(*measure, font);
        target = measure.get();
    }
    const QSize size = target->GetTextExtent(ToQString(text));
    return CqvSize(size.width(), size.height());
}

void Cbn2DDraw::DrawText(const CqvString& text, int hCode, int vCode) {
    if (!dc)
        return;
    dc->SetBkTransparent(true);
    // Measured on the attached context, so with the font that is selected there.
    const CqvSize size = GetTextSize(text);
    CqvPoint offset;
    GetAlignOffset(size.width, size.height, hCode, vCode, offset);
    const QPoint anchor = dc->GetCurrentPosition();
    dc->TextOut(anchor.x() + offset.x, anchor.y() + offset.y, ToQString(text), textAntialiased != 0);
    // Leaves the position at the right end of the text on the anchor line, so that further text or
    // bitmaps can follow.
    dc->MoveTo(anchor.x() + offset.x + size.width, anchor.y());
}

void Cbn2DDraw::SelectPen() {
    if (!dc)
        return;
    dc->SetPen(pen.GetWidth(), ToRgb(pen.GetColor()));
    // Setting a pen also ends a null-pen state, so outlines show again.
    dc->SetNullPen(false);
}

void Cbn2DDraw::SelectBrush() {
    if (!dc)
        return;
    dc->SetBrush(DeviceKind(brush.GetKind()), ToRgb(brush.GetColor()));
    dc->SetNullBrush(false);
}

bool Cbn2DDraw::SetPen(const CqvPen& p) {
    // The stored pen itself may be passed in; it is then just selected again.
    if (&p != &pen)
        pen = p;
    SelectPen();
    return true;
}

bool Cbn2DDraw::SetBrush(const CqvBrush& b) {
    if (&b != &brush)
        brush = b;
    SelectBrush();
    return true;
}

bool Cbn2DDraw::SelectFont(CpfDC& target, const CqvFont& f) const {
    // "Tahoma" at 8 points is laid out at 8.5, as the interface font always was.
    const double points = (f.GetFace() == "Tahoma" && f.GetSize() == 8) ? 8.5 : double(f.GetSize());
    // An empty face name stands for the platform's default interface font.
    const QString face =
        f.GetFace().IsEmpty() ? QString::fromUtf8(pfGetDefaultGuiFont().face) : ToQString(f.GetFace());
    return target.SetFont(face, points, f.IsBold(), f.IsItalic(), f.IsUnderline());
}

// With a context, the font is kept only if the device accepts it; on failure the old one stays
// stored. Without one, a size greater than 0 is the only condition.
bool Cbn2DDraw::SetFont(const CqvFont& f) {
    if (dc && !SelectFont(*dc, f))
        return false;
    if (!dc && !(f.GetSize() > 0))
        return false;
    if (&f != &font)
        font = f;
    return true;
}

bool Cbn2DDraw::SetSystemFont(int kind) {
    return SetFont(CqvFont(kind));
}

// Mode 0 copies, mode 1 draws exclusive-or, and other values go to the device as its own codes.
// The previous mode is returned so that a caller can restore it.
int Cbn2DDraw::SetRasterMode(int mode) {
    const int previous = rasterMode;
    rasterMode = mode;
    if (dc)
        dc->SetROP2(mode == 0 ? R2_COPYPEN : mode == 1 ? R2_XORPEN : mode);
    return previous;
}

// Converts the device clip back to the caller's coordinates by taking off the viewport and the
// origin. Example: with a viewport of (-30, 0) and an origin of (5, 5), a clip starting at device
// x 10 is reported as 10 + 30 - 5 = 35.
CqvRegion Cbn2DDraw::GetClip() const {
    if (!dc || !dc->HasClip())
        return CqvRegion(false);
    const QPoint back = -dc->GetViewportOrg() - QPoint(originX, originY);
    return CqvRegion(dc->GetClip().translated(back));
}

void Cbn2DDraw::SetClip(const CqvRegion& region) {
    if (!dc)
        return;
    // Such a region removes the device clip altogether, and the base clip is not applied.
    if (region.IsEmptyOrUnbounded()) {
        dc->SelectClip(nullptr);
        return;
    }
    // The base clip is cut in after the origin and before the viewport is added, so it is held in
    // scrolled coordinates without the origin. In the example at GetClip, x 35 becomes 40 here and
    // 10 on the device.
    QRegion clip = region.GetHandle().translated(originX, originY);
    if (!baseClip.IsEmptyOrUnbounded())
        clip &= baseClip.GetHandle();
    clip.translate(dc->GetViewportOrg());
    dc->SelectClip(&clip);
}

void Cbn2DDraw::MoveTo(int x, int y) {
    // The device position thus includes the origin, which bitmap and text drawing rely on.
    if (dc)
        dc->MoveTo(x + originX, y + originY);
}

void Cbn2DDraw::LineTo(int x, int y) {
    if (dc)
        dc->LineTo(x + originX, y + originY);
}

// Runs f with the device brush off, so a shape call that would outline and fill draws the outline
// alone. The earlier state returns afterwards, and f is not called without a context, so it may
// use dc unchecked.
template <class F> void Cbn2DDraw::WithoutBrush(F f) {
    if (!dc)
        return;
    const bool was = dc->IsNullBrush();
    dc->SetNullBrush(true);
    f();
    dc->SetNullBrush(was);
}

// The counterpart for fills: with the pen off, the shape call leaves out the outline.
template <class F> void Cbn2DDraw::WithoutPen(F f) {
    if (!dc)
        return;
    const bool was = dc->IsNullPen();
    dc->SetNullPen(true);
    f();
    dc->SetNullPen(was);
}

namespace {

QRect Moved(const CqvRect& r, int ox, int oy) {
    return ToQRect(r).translated(ox, oy);
}

std::vector<QPoint> MovedPoints(const CqvPoint* points, int count, int ox, int oy) {
    std::vector<QPoint> out;
    // A null pointer or a count of 0 or less gives an empty list.
    if (points && count > 0)
        for (int i = 0; i < count; ++i)
            out.emplace_back(points[i].x + ox, points[i].y + oy);
    return out;
}

} // namespace

void Cbn2DDraw::DrawRect(const CqvRect& rect) {
    WithoutBrush([&] { dc->Rectangle(Moved(rect, originX, originY)); });
}

void Cbn2DDraw::DrawRoundRect(const CqvRect& rect, int cw, int ch) {
    WithoutBrush([&] { dc->RoundRect(Moved(rect, originX, originY), cw, ch); });
}

void Cbn2DDraw::DrawEllipse(const CqvRect& rect) {
    WithoutBrush([&] { dc->Ellipse(Moved(rect, originX, originY)); });
}

void Cbn2DDraw::DrawArc(const CqvRect& rect, int startAngle, int sweep) {
    if (dc)
        dc->Arc(Moved(rect, originX, originY), startAngle, sweep);
}

void Cbn2DDraw::DrawPolygon(const CqvPoint* points, int count) {
    const std::vector<QPoint> p = MovedPoints(points, count, originX, originY);
    WithoutBrush([&] { dc->Polygon(p.data(), static_cast<int>(p.size()), false); });
}

// Takes kind, colour and alpha from the stored brush, not from the one selected in the context.
void Cbn2DDraw::FillRect(const CqvRect& rect) {
    if (dc)
        dc->FillRectAlpha(Moved(rect, originX, originY), FillKind(brush.GetKind()), ToRgb(brush.GetColor()),
                          brush.GetAlpha());
}

// Uses the brush selected in the context, so the brush's alpha is not passed on and kind 3 is the
// checker, unlike in FillRect.
void Cbn2DDraw::FillRoundRect(const CqvRect& rect, int cw, int ch) {
    WithoutPen([&] { dc->RoundRect(Moved(rect, originX, originY), cw, ch); });
}

void Cbn2DDraw::FillEllipse(const CqvRect& rect) {
    WithoutPen([&] { dc->Ellipse(Moved(rect, originX, originY)); });
}

void Cbn2DDraw::FillPie(const CqvRect& rect, int startAngle, int sweep) {
    WithoutPen([&] { dc->Pie(Moved(rect, originX, originY), startAngle, sweep); });
}

void Cbn2DDraw::FillPolygon(const CqvPoint* points, int count) {
    if (!dc)
        return;
    const std::vector<QPoint> p = MovedPoints(points, count, originX, originY);
    dc->FillPolygonAlpha(p.data(), static_cast<int>(p.size()), FillKind(brush.GetKind()),
                         ToRgb(brush.GetColor()), brush.GetAlpha());
}

void Cbn2DDraw::FillSolidRect(const CqvRect& rect, const CqvColor& color) {
    if (!dc)
        return;
    dc->FillSolidRect(Moved(rect, originX, originY), ToRgb(color));
    // Filling leaves the context's background colour set to this colour.
    dc->SetBkColor(ToRgb(color));
}

// Two steps, because the fill takes its own device call with alpha; the round shapes below do both
// with the selected pen and brush in one call.
void Cbn2DDraw::FillAndDrawRect(const CqvRect& rect) {
    FillRect(rect);
    DrawRect(rect);
}

void Cbn2DDraw::FillAndDrawRoundRect(const CqvRect& rect, int cw, int ch) {
    if (dc)
        dc->RoundRect(Moved(rect, originX, originY), cw, ch);
}

void Cbn2DDraw::FillAndDrawEllipse(const CqvRect& rect) {
    if (dc)
        dc->Ellipse(Moved(rect, originX, originY));
}

void Cbn2DDraw::FillAndDrawPie(const CqvRect& rect, int startAngle, int sweep) {
    if (dc)
        dc->Pie(Moved(rect, originX, originY), startAngle, sweep);
}

void Cbn2DDraw::FillAndDrawPolygon(const CqvPoint* points, int count) {
    FillPolygon(points, count);
    DrawPolygon(points, count);
}

// Stretches the source rectangle (sx, sy, sw, sh) to width by height at the target. Modes 0 to 3
// choose copy, and, exclusive-or and or; another value is used as a raster operation code itself.
// Returns false without a context or for a pixel type RowsOf does not know.
bool Cbn2DDraw::BlitImage(int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                          const CqvImage& image, int mode) {
    if (!dc)
        return false;
    const std::uint32_t rop = mode == 0   ? SRCCOPY
                              : mode == 1 ? SRCAND
                              : mode == 2 ? SRCINVERT
                              : mode == 3 ? SRCPAINT
                                          : static_cast<std::uint32_t>(mode);
    CpfPixelRows rows;
    if (!RowsOf(image, rows))
        return false;
    return dc->StretchBlt(x + originX, y + originY, width, height, rows, sx, sy, sw, sh, rop);
}
