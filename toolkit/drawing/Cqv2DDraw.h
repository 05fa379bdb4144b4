// The drawing surface of every owner-drawn widget, look and feel and image
// view: current pen, brush, font, clip and raster mode, an origin added to all
// coordinates, and a stack of saved states. Coordinates are pixels, x to the
// right, y downwards.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"
#include "foundation/geometry/CqvSize.h"
#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"
#include "toolkit/drawing/CqvBrush.h"
#include "toolkit/drawing/CqvFont.h"
#include "toolkit/drawing/CqvPen.h"
#include "toolkit/drawing/CqvRegion.h"

#include <memory>
#include <vector>

class CqvBitmap;
class CqvBitmapList;
class CqvBitmapInfo;
class CqvImage;

// Derived surfaces supply the pure virtual primitives and must keep the protected fields current,
// since the getters and the state stack read those fields directly.
class Cqv2DDraw {
public:
    Cqv2DDraw();
    virtual ~Cqv2DDraw();
    Cqv2DDraw(const Cqv2DDraw&) = delete;
    Cqv2DDraw& operator=(const Cqv2DDraw&) = delete;

    virtual void DrawListBitmap(const CqvBitmapList& list, int index, int hCode, int vCode) = 0;
    virtual void DrawBitmap(const CqvBitmap& bitmap, int hCode, int vCode) = 0;
    virtual void DrawListBitmapTransparent(const CqvBitmapList& list, int index, int hCode, int vCode) = 0;
    virtual void DrawBitmapTransparent(const CqvBitmap& bitmap, int hCode, int vCode) = 0;
    virtual void SetTextColor(const CqvColor& color) = 0;
    virtual CqvColor GetTextColor() const = 0;
    virtual void SetTextAntialiased(int on);
    virtual void DrawText(const CqvString& text, int hCode, int vCode) = 0;
    virtual void DrawTextClipped(const CqvString& text, const CqvRect& clip, int hCode, int vCode);
    virtual CqvSize GetTextSize(const CqvString& text) = 0;
    // An implementation has to store the new pen in the pen field. RestoreState compares that
    // field with the saved pen and skips the call when they match, so a stale field would leave
    // the wrong pen in use. Brush, font and raster mode follow the same rule.
    virtual bool SetPen(const CqvPen& pen) = 0;
    virtual bool SetBrush(const CqvBrush& brush) = 0;
    virtual bool SetFont(const CqvFont& font) = 0;
    virtual bool SetSystemFont(int kind) = 0;
    virtual void SetBackColor(const CqvColor& color) = 0;
    virtual CqvColor GetBackColor() const = 0;
    virtual int SetRasterMode(int mode) = 0;
    // At an unchanged origin, SetClip has to accept what GetClip returned and restore the same
    // clip; DrawTextClipped and RestoreState both depend on this round trip.
    virtual CqvRegion GetClip() const = 0;
    virtual void SetClip(const CqvRegion& region) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void DrawRect(const CqvRect& rect) = 0;
    virtual void DrawRoundRect(const CqvRect& rect, int cornerWidth, int cornerHeight) = 0;
    virtual void DrawEllipse(const CqvRect& rect) = 0;
    virtual void DrawArc(const CqvRect& rect, int startAngle, int sweep) = 0;
    virtual void DrawPolygon(const CqvPoint* points, int count) = 0;
    virtual void FillRect(const CqvRect& rect) = 0;
    virtual void FillRoundRect(const CqvRect& rect, int cornerWidth, int cornerHeight) = 0;
    virtual void FillEllipse(const CqvRect& rect) = 0;
    virtual void FillPie(const CqvRect& rect, int startAngle, int sweep) = 0;
    virtual void FillPolygon(const CqvPoint* points, int count) = 0;
    virtual void FillSolidRect(const CqvRect& rect, const CqvColor& color) = 0;
    virtual void FillAndDrawRect(const CqvRect& rect) = 0;
    virtual void FillAndDrawRoundRect(const CqvRect& rect, int cornerWidth, int cornerHeight) = 0;
    virtual void FillAndDrawEllipse(const CqvRect& rect) = 0;
    virtual void FillAndDrawPie(const CqvRect& rect, int startAngle, int sweep) = 0;
    virtual void FillAndDrawPolygon(const CqvPoint* points, int count) = 0;
    // The other BlitImage overloads, BlitImageIfVisible and BlitBitmap all end here. Destination
    // and source have separate sizes, so a difference between them asks for scaling.
    virtual bool BlitImage(int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                           const CqvImage& image, int mode) = 0;

    // Returns the depth after saving, 1 for the first save. Text colour, back colour,
    // antialiasing, scroll position and base clip are not saved; a caller that changes them has to
    // put them back itself.
    int SaveState();
    void RestoreState();
    void ResetBaseClip();
    void SetBaseClip(const CqvRegion& region) { baseClip = region; }
    // Call this before SetOrigin. The stored origin does not move when the offset changes, while
    // GetOrigin subtracts the new value at once: origin 10 with offset 0 reads as 8 after setting
    // 2.
    void SetBorderOffset(int offset) { borderOffset = offset; }
    int GetBorderOffset() const { return borderOffset; }
    void SetOrigin(int x, int y);
    void OffsetOrigin(int dx, int dy);
    void GetOrigin(int& x, int& y) const;
    // Only stored: ToDevice ignores it, so scrolled content moves only if the origin is set as
    // well.
    void SetScrollPosition(const CqvPoint& p) { scrollPosition = p; }
    const CqvPoint& GetScrollPosition() const { return scrollPosition; }
    void ToDevice(int& x, int& y) const;
    void ToDevice(CqvPoint& p) const;
    void ToDevice(CqvRect& r) const;
    void SetClipRect(const CqvRect& rect);
    void DrawBitmapInfo(const CqvBitmap& bitmap, const CqvBitmapInfo& info, int hCode, int vCode);
    // A derived class that overrides the two-integer MoveTo hides this overload unless it adds a
    // using declaration. LineTo and BlitImage behave the same way.
    void MoveTo(const CqvPoint& p) { MoveTo(p.x, p.y); }
    void LineTo(const CqvPoint& p) { LineTo(p.x, p.y); }
    void DrawCircle(const CqvPoint& c, int r);
    void FillCircle(const CqvPoint& c, int r);
    void FillAndDrawCircle(const CqvPoint& c, int r);
    void DrawSquare(const CqvPoint& c, int r);
    void FillSquare(const CqvPoint& c, int r);
    // The reference follows the field, so it shows the new pen after the next SetPen. Copy the pen
    // if it is to be put back later.
    const CqvPen& GetPen() const { return pen; }
    const CqvBrush& GetBrush() const { return brush; }
    const CqvFont& GetFont() const { return font; }
    int GetRasterMode() const { return rasterMode; }
    int IsTextAntialiased() const { return textAntialiased; }
    // Passes the field to its own setter, so the argument is the member itself. A SetPen that
    // returned early for an equal pen would turn this into a call without effect.
    void ApplyPen() { SetPen(pen); }
    void ApplyBrush() { SetBrush(brush); }
    void ApplyFont() { SetFont(font); }
    bool BlitImage(const CqvRect& dest, const CqvRect& source, const CqvImage& image, int mode);
    bool BlitImage(int x, int y, const CqvRect& source, const CqvImage& image, int mode);
    bool BlitImage(int x, int y, const CqvImage& image, int mode);
    bool BlitImageIfVisible(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const CqvImage& image,
                            int mode, const CqvRect& visible);
    // Nothing for a null image or a zoom that is not positive.
    void DrawImageZoomed(double zoom, const CqvRect& visible, const CqvImage* image);
    static void GetAlignOffset(int w, int h, int hCode, int vCode, CqvPoint& offset);

    // The names some widgets use for the same operations.
    bool SetFontSize(int kind) { return SetSystemFont(kind); }
    bool BlitBitmap(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const CqvImage& image,
                    int mode) {
        return BlitImage(x, y, w, h, sx, sy, sw, sh, image, mode);
    }
    void FillRectColor(const CqvRect& rect, const CqvColor& color) { FillSolidRect(rect, color); }

protected:
    // Filled by position in SaveState, so the order of the fields matters.
    struct SavedState {
        CqvPen pen;
        CqvBrush brush;
        CqvFont font;
        CqvRegion clip;
        int rasterMode;
        int originX, originY, borderOffset;
    };

    CqvPen pen;
    CqvBrush brush;
    CqvFont font;
    int rasterMode = 0;
    CqvRegion baseClip{true};
    CqvPoint scrollPosition{0, 0};
    int textAntialiased = 0;
    // Both origin fields include borderOffset; use GetOrigin for the value without it.
    int originX = 0;
    int originY = 0;
    int borderOffset = 0;
    // Null until the first SaveState, so a surface that never saves allocates no stack.
    // RestoreState accepts both null and empty and does nothing.
    std::unique_ptr<std::vector<SavedState>> stateStack;
};
