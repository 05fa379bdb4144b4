// The drawing surface on a device context of the platform layer. A display
// attaches the context it paints (window, memory or printer); without one
// nothing is drawn, and text is measured on a context of its own.
#pragma once

#include "toolkit/drawing/Cqv2DDraw.h"

class CpfDC;
struct CpfPixelRows;

class Cbn2DDraw : public Cqv2DDraw {
public:
    Cbn2DDraw();
    ~Cbn2DDraw() override;

    // Not owned; null detaches.
    void SetDC(CpfDC* dc) { this->dc = dc; }
    CpfDC* GetDC() const { return dc; }

    void DrawListBitmap(const CqvBitmapList& list, int index, int hCode, int vCode) override;
    void DrawBitmap(const CqvBitmap& bitmap, int hCode, int vCode) override;
    void DrawListBitmapTransparent(const CqvBitmapList& list, int index, int hCode, int vCode) override;
    void DrawBitmapTransparent(const CqvBitmap& bitmap, int hCode, int vCode) override;
    void SetTextColor(const CqvColor& color) override;
    CqvColor GetTextColor() const override;
    void DrawText(const CqvString& text, int hCode, int vCode) override;
    CqvSize GetTextSize(const CqvString& text) override;
    bool SetPen(const CqvPen& pen) override;
    bool SetBrush(const CqvBrush& brush) override;
    bool SetFont(const CqvFont& font) override;
    bool SetSystemFont(int kind) override;
    void SetBackColor(const CqvColor& color) override { backColor = color; }
    CqvColor GetBackColor() const override { return backColor; }
    int SetRasterMode(int mode) override;
    CqvRegion GetClip() const override;
    void SetClip(const CqvRegion& region) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void DrawRect(const CqvRect& rect) override;
    void DrawRoundRect(const CqvRect& rect, int cornerWidth, int cornerHeight) override;
    void DrawEllipse(const CqvRect& rect) override;
    void DrawArc(const CqvRect& rect, int startAngle, int sweep) override;
    void DrawPolygon(const CqvPoint* points, int count) override;
    void FillRect(const CqvRect& rect) override;
    void FillRoundRect(const CqvRect& rect, int cornerWidth, int cornerHeight) override;
    void FillEllipse(const CqvRect& rect) override;
    void FillPie(const CqvRect& rect, int startAngle, int sweep) override;
    void FillPolygon(const CqvPoint* points, int count) override;
    void FillSolidRect(const CqvRect& rect, const CqvColor& color) override;
    void FillAndDrawRect(const CqvRect& rect) override;
    void FillAndDrawRoundRect(const CqvRect& rect, int cornerWidth, int cornerHeight) override;
    void FillAndDrawEllipse(const CqvRect& rect) override;
    void FillAndDrawPie(const CqvRect& rect, int startAngle, int sweep) override;
    void FillAndDrawPolygon(const CqvPoint* points, int count) override;
    bool BlitImage(int x, int y, int width, int height, int sx, int sy, int sw, int sh, const CqvImage& image,
                   int mode) override;
    using Cqv2DDraw::BlitImage;
    using Cqv2DDraw::LineTo;
    using Cqv2DDraw::MoveTo;

    // The pixel rows of an image as the platform layer reads them; false for
    // a pixel type it cannot show.
    static bool RowsOf(const CqvImage& image, CpfPixelRows& rows);

private:
    void DrawStrip(const CqvBitmap& bitmap, int sourceX, int width, int hCode, int vCode, bool transparent);
    // Applies pen, brush or font to the device (again).
    void SelectPen();
    void SelectBrush();
    bool SelectFont(CpfDC& target, const CqvFont& font) const;
    template <class F> void WithoutBrush(F f);
    template <class F> void WithoutPen(F f);

    CpfDC* dc = nullptr;
    CqvColor backColor{0, 0, 0};
    CqvColor textColor{0, 0, 0};
    std::unique_ptr<CpfDC> measure; // measures text while no context is attached
};
