// A device context: draws with QPainter into an image. A window context draws
// on the window's persistent image (kept by the window), a memory context owns
// its image. It keeps what the window system's context keeps: the viewport
// origin, a clip region in device pixels, the current position, pen, brush,
// font, text and background colours, background mode and the two-operand
// raster code. Copy and exclusive-or use QPainter's raster operations; the
// other codes run a pixel loop over the code's truth table.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

// Pixel rows that a blit reads: top row first, any stride.
struct CpfPixelRows {
    enum Format { kGray8, kBGR24, kBGRA32, kGray16, kBGR48, kBGRA64, kXRGB32 };
    Format format = kBGR24;
    int width = 0;
    int height = 0;
    std::vector<const unsigned char*> rows;
    static CpfPixelRows FromImage(const QImage& image); // an RGB32 or ARGB32 image
    // 0x00RRGGBB of pixel x of row y; no range test.
    std::uint32_t Pixel(int x, int y) const;
};

class CpfDC {
public:
    enum BrushKind { kSolid = 0, kBackwardDiagonal = 1, kForwardDiagonal = 2, kChecker = 3, kPercent25 = 4 };

    // Draws on target, which must outlive the context and be an RGB32 image.
    explicit CpfDC(QImage* target, bool printer = false);
    // A memory context with its own black image of that size.
    CpfDC(int width, int height);
    ~CpfDC();
    CpfDC(const CpfDC&) = delete;
    CpfDC& operator=(const CpfDC&) = delete;

    QImage* GetImage() const { return m_image; }
    bool IsPrinter() const { return m_printer; }
    bool IsMemory() const { return m_owned != nullptr; }

    // The device position of the logical point (0, 0).
    void SetViewportOrg(QPoint org) { m_viewportOrg = org; }
    QPoint GetViewportOrg() const { return m_viewportOrg; }

    // Device pixels; null removes the clip.
    void SelectClip(const QRegion* region);
    bool HasClip() const { return m_hasClip; }
    const QRegion& GetClip() const { return m_clip; }

    void MoveTo(int x, int y) { m_position = QPoint(x, y); }
    QPoint GetCurrentPosition() const { return m_position; }

    void SetPen(int width, QRgb color);
    void SetNullPen(bool null) { m_nullPen = null; }
    bool IsNullPen() const { return m_nullPen; }
    void SetBrush(BrushKind kind, QRgb color);
    void SetNullBrush(bool null) { m_nullBrush = null; }
    bool IsNullBrush() const { return m_nullBrush; }
    // False, keeping the font, for a size no font can have.
    bool SetFont(const QString& family, double points, bool bold, bool italic, bool underline);
    const QFont& GetFont() const { return m_font; }
    void SetTextColor(QRgb c) { m_textColor = c; }
    QRgb GetTextColor() const { return m_textColor; }
    void SetBkColor(QRgb c) { m_bkColor = c; }
    QRgb GetBkColor() const { return m_bkColor; }
    void SetBkTransparent(bool t) { m_bkTransparent = t; }
    // Codes outside 1..16 leave the mode as it was; the old code is returned.
    int SetROP2(int code);
    int GetROP2() const { return m_rop2; }

    // Shapes in logical coordinates; closed outlines lie inside the rectangle.
    void LineTo(int x, int y);
    void Rectangle(const QRect& r);
    void RoundRect(const QRect& r, int ellipseWidth, int ellipseHeight);
    void Ellipse(const QRect& r);
    // Angles in whole degrees, counter-clockwise from the x axis, y up.
    void Arc(const QRect& r, int startDegrees, int sweepDegrees);
    void Pie(const QRect& r, int startDegrees, int sweepDegrees);
    void Polygon(const QPoint* points, int count, bool winding);
    // One opaque colour, whatever the pen, brush and raster code.
    void FillSolidRect(const QRect& r, QRgb color);

    // Top-left of the text at (x, y); measured as drawn.
    void TextOut(int x, int y, const QString& text, bool antialiased);
    QSize GetTextExtent(const QString& text) const;

    // Copies with a ternary code; sizes that differ stretch by deleting or
    // repeating rows and columns. False when nothing could be read.
    bool StretchBlt(int x, int y, int w, int h, const CpfPixelRows& src, int sx, int sy, int sw, int sh,
                    std::uint32_t rop);
    bool BitBlt(int x, int y, int w, int h, const CpfPixelRows& src, int sx, int sy, std::uint32_t rop) {
        return StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
    }
    // The current brush with a ternary code that reads no source.
    void PatBlt(int x, int y, int w, int h, std::uint32_t rop);

    // Source-over fills with alpha (0-255), ignoring pen, brush and raster
    // code; patterns leave their background alone.
    void FillRectAlpha(const QRect& r, BrushKind kind, QRgb color, int alpha);
    void FillPolygonAlpha(const QPoint* points, int count, BrushKind kind, QRgb color, int alpha);

    // The 8 x 8 pattern of a brush as an image, device-aligned.
    static QImage PatternImage(BrushKind kind, QRgb fore, int alpha, QRgb back, bool backOpaque);

private:
    template <class Paint> void Draw(const QRect& logicalBounds, bool isPen, Paint paint);
    QBrush CurrentBrush() const;
    QPen CurrentPen() const;
    // The brush's 8 x 8 pattern with its background drawn, for the ternary codes.
    QImage OpaquePattern() const;
    QRegion DrawableRegion(const QRect& deviceRect) const;
    void Prepare(QPainter& painter, bool deviceSpace) const;

    QImage* m_image = nullptr;
    std::unique_ptr<QImage> m_owned;
    bool m_printer = false;
    QPoint m_viewportOrg{0, 0};
    bool m_hasClip = false;
    QRegion m_clip;
    QPoint m_position{0, 0};
    int m_penWidth = 1;
    QRgb m_penColor = 0xFF000000u;
    bool m_nullPen = false;
    BrushKind m_brushKind = kSolid;
    QRgb m_brushColor = 0xFFFFFFFFu;
    bool m_nullBrush = false;
    QFont m_font;
    QRgb m_textColor = 0xFF000000u;
    QRgb m_bkColor = 0xFFFFFFFFu;
    bool m_bkTransparent = false;
    int m_rop2 = 13;
};
