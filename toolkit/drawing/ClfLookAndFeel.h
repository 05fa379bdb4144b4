// The painter of every standard control part: frames, buttons, check and radio
// boxes, scroll bars, sliders, combo buttons, tabs, tree glyphs, separators,
// grips, progress bars, list cells and edit text. Widgets hand the current look
// their drawing surface, a rectangle and their draw-state word. This base
// lays out text and bitmaps, list cells and edit text, answers the layout
// queries and caches the widget bitmaps; the looks draw the parts.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"
#include "foundation/geometry/CqvSize.h"
#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"

#include <map>
#include <memory>
#include <utility>

class ClfBarGeometry;
class Cqv2DDraw;
class CqvBitmap;
class CqvBitmapInfo;

class ClfLookAndFeel {
public:
    // Bits of the draw-state word.
    enum State : int {
        kFocused = 0x1,
        kEnabled = 0x2,
        kVisible = 0x4,
        kSelected = 0x8,
        kWindowEnabled = 0x10,
        kHot = 0x20,
        kSunken = 0x40,
        kRaised = 0x80,
        kFlat = 0x100,
        kHighlighted = 0x200,
        kFaceFilled = 0x800,
        kPressed = 0x1000,
        kDefault = 0x2000,
        kChecked = 0x4000,
        kDropHighlighted = 0x20000,
        kTabEdgeRight = 0x200000,
        kTabEdgeLeft = 0x400000,
        kSmall = 0x800000,
        kReadOnly = 0x1000000,
    };
    // Positions of DrawTextAndBitmap.
    enum Position { kBitmapLeft = 0, kBitmapTop = 1, kBitmapRight = 2, kBitmapBottom = 3, kCentred = 4 };

    ClfLookAndFeel();
    virtual ~ClfLookAndFeel();
    ClfLookAndFeel(const ClfLookAndFeel&) = delete;
    ClfLookAndFeel& operator=(const ClfLookAndFeel&) = delete;

    virtual bool PrefersDirectPaint() const;
    virtual int GetFrameWidth(int frameStyle) const;
    virtual int DrawFrame(Cqv2DDraw* draw, int x, int y, int width, int height, int state);
    virtual CqvRect DrawTreeGlyph(Cqv2DDraw* draw, int x, int y, int width, int height, bool collapsed) = 0;
    virtual void DrawTreeLine(Cqv2DDraw* draw, int x, int y, int width, int height, bool verticalFirst) = 0;
    virtual void DrawLabel(Cqv2DDraw* draw, const CqvRect& rect, const CqvString& text, int state,
                           const CqvBitmapInfo* info, int position, const CqvColor& color);
    virtual void DrawGroupBox(Cqv2DDraw* draw, const CqvRect& frame, int unused, const CqvRect& caption) = 0;
    virtual void DrawProgressBar(Cqv2DDraw* draw, const CqvRect& rect, int unused, double value,
                                 double minimum, double maximum, int orientation, int unused2);
    virtual void DrawEditText(Cqv2DDraw* draw, const CqvRect& rect, const CqvString& text, int xOffset,
                              int state, int selectionStart, int selectionEnd, int position);
    // rect may grow (the themed look widens it by one pixel).
    virtual void GetEditButtonRect(CqvRect& out, CqvRect& rect, int state);
    virtual int GetTextWidth(Cqv2DDraw* draw, const CqvString& text, int unused, int count);
    virtual void GetEditButtonPoints(const CqvRect& rect, CqvPoint& first, CqvPoint& second);
    virtual void DrawToolBarSeparator(Cqv2DDraw* draw, const CqvRect& rect, int state, int orientation);
    // kind 4 check box, 8 radio button, other values a push button.
    virtual void DrawButton(Cqv2DDraw* draw, const CqvRect& rect, const CqvString& text, int state, int kind,
                            const CqvBitmapInfo* info, int position, int margin, bool flat) = 0;
    virtual CqvSize GetTextSize(Cqv2DDraw* draw, const CqvString& text);
    virtual void DrawScrollBarBack(Cqv2DDraw* draw, const CqvRect& rect, int state, int a, int b, int c,
                                   int d, int e) = 0;
    // direction 0 left, 1 up, 2 right, 3 down.
    virtual void DrawScrollArrow(Cqv2DDraw* draw, const CqvRect& rect, int direction, int state) = 0;
    virtual void DrawScrollTrack(Cqv2DDraw* draw, const CqvRect& first, const CqvRect& second, int state,
                                 const ClfBarGeometry* bar, bool secondPressed) = 0;
    virtual void DrawScrollThumb(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                                 const ClfBarGeometry* bar) = 0;
    virtual void DrawScrollBarCorner(Cqv2DDraw* draw, const CqvRect& rect, int size);
    virtual void DrawTrackBarTrack(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                                   const ClfBarGeometry* slider) = 0;
    virtual void DrawTrackBarThumb(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                                   const ClfBarGeometry* slider) = 0;
    // side 0 left, 1 top, 2 right, 3 bottom.
    virtual void DrawTab(Cqv2DDraw* draw, const CqvRect& rect, int state, const CqvString& text,
                         const CqvBitmapInfo* info, int position, int margin, int side) = 0;
    virtual void DrawTabPage(Cqv2DDraw* draw, const CqvRect& rect, int state, int side,
                             const CqvPoint& selectedPosition, const CqvSize& selectedSize) = 0;
    virtual void DrawTabArea(Cqv2DDraw* draw, const CqvRect& rect) = 0;
    virtual int GetTabSpacing() = 0;
    // orientation 0 vertical, 1 horizontal.
    virtual void DrawGrip(Cqv2DDraw* draw, int x, int y, int width, int height, int orientation) = 0;
    virtual void DrawComboButton(Cqv2DDraw* draw, const CqvRect& rect, int unused, int state) = 0;
    virtual void DrawComboBoxBack(Cqv2DDraw* draw, const CqvRect& rect, int state, int unused) = 0;
    virtual void DrawListBack(Cqv2DDraw* draw, const CqvRect& rect, int state, int rowHeight);
    virtual void DrawListText(Cqv2DDraw* draw, const CqvString& text, int state, int rowHeight);
    virtual void DrawListInt(Cqv2DDraw* draw, int value, int state, int rowHeight);
    virtual void DrawListDouble(Cqv2DDraw* draw, double value, int state, int rowHeight);
    virtual void DrawListIcon(Cqv2DDraw* draw, const CqvBitmapInfo& info, int unused, int rowHeight);
    virtual void DrawListCell1(Cqv2DDraw* draw, int a, int b, int c) = 0;
    virtual void DrawListCell2(Cqv2DDraw* draw, int a, int b, int c) = 0;
    virtual void DrawListCell3(Cqv2DDraw* draw, int a, int b, int c) = 0;
    virtual void GetListTextRect(CqvRect& out, Cqv2DDraw* draw, const CqvString& text, int unused,
                                 int rowHeight);
    virtual void GetListIntRect(CqvRect& out, Cqv2DDraw* draw, int value, int unused, int rowHeight);
    virtual void GetListDoubleRect(CqvRect& out, Cqv2DDraw* draw, double value, int unused, int rowHeight);
    virtual void GetListIconRect(CqvRect& out, Cqv2DDraw* draw, const CqvBitmapInfo& info, int unused,
                                 int unused2);
    virtual void GetListCellRect1(CqvRect& out, Cqv2DDraw* draw, int a, int b, int c) = 0;
    virtual void GetListCellRect2(CqvRect& out, Cqv2DDraw* draw, int a, int b, int c) = 0;
    virtual void GetListCellRect3(CqvRect& out, Cqv2DDraw* draw, int a, int b, int c) = 0;
    virtual void DrawExtra(Cqv2DDraw* draw, int a, int b);
    virtual void Draw3DLine(Cqv2DDraw* draw, int x, int y, int length, int orientation, const CqvColor& base);
    // orientation 0 vertical, 1 horizontal.
    virtual void DrawRidge(Cqv2DDraw* draw, int x, int y, int length, int orientation, const CqvColor& base,
                           const CqvColor& dark, const CqvColor& light) = 0;
    virtual void DrawDottedLine(Cqv2DDraw* draw, int x, int y, int length, int orientation);
    virtual void DrawNothing(Cqv2DDraw* draw, int a, int b, int c);
    virtual void DrawTextAndBitmap(Cqv2DDraw* draw, int position, int x, int y, int width, int height,
                                   int margin, const CqvBitmapInfo* info, const CqvString& text);
    virtual void GetSliderThumbRect(CqvRect& out, int unused, int unused2, int x, int y, int width,
                                    int height, const ClfBarGeometry* slider);
    virtual void GetScrollThumbRect(CqvRect& out, int x, int y, int width, int height,
                                    const ClfBarGeometry* bar, const CqvRect& track);
    // orientation 1 horizontal.
    virtual void GetScrollBarRects(CqvRect& firstArrow, CqvRect& secondArrow, CqvRect& track,
                                   const CqvRect& rect, int orientation, bool narrow);
    virtual void GetComboDropButtonRect(CqvRect& out, const CqvRect& rect, int state);
    virtual void GetTabLayout(CqvRect& strip, CqvRect& page, const CqvRect& rect, int side, int offset,
                              bool small);
    virtual bool GetColor(int colorId, CqvColor& color) const;
    virtual void DrawFocusRect(Cqv2DDraw* draw, int x, int y, int width, int height) = 0;

    // Null for a null info; made and kept on first use.
    CqvBitmap* GetCachedBitmap(const CqvBitmapInfo* info);
    CqvBitmap* DrawCachedBitmap(Cqv2DDraw* draw, int x, int y, const CqvBitmapInfo* info, int hCode,
                                int vCode);
    void FlushBitmapCache();
    // Drops the bitmaps that carry an image (compositions, files): they hold
    // the old colours.
    void OnSysColorChange();
    bool ForgetBitmap(const CqvBitmapInfo& info);
    std::size_t GetCachedCount() const { return bitmapCache.size(); }

    // The names some widgets use for the same operations.
    void DrawLabel(Cqv2DDraw* draw, int position, int x, int y, int width, int height, int margin,
                   const CqvBitmapInfo* info, const CqvString& text) {
        DrawTextAndBitmap(draw, position, x, y, width, height, margin, info, text);
    }
    CqvSize MeasureText(Cqv2DDraw* draw, const CqvString& text) { return GetTextSize(draw, text); }
    void GetComboButtonRect(CqvRect& out, const CqvRect& rect, int state) {
        GetComboDropButtonRect(out, rect, state);
    }
    void LayoutTabs(CqvRect& strip, CqvRect& page, const CqvRect& rect, int side, int offset, bool small) {
        GetTabLayout(strip, page, rect, side, offset, small);
    }
    void DrawSeparator(Cqv2DDraw* draw, const CqvRect& rect, int state, int orientation) {
        DrawToolBarSeparator(draw, rect, state, orientation);
    }
    void DrawComboBox(Cqv2DDraw* draw, const CqvRect& rect, int state, int unused) {
        DrawComboBoxBack(draw, rect, state, unused);
    }

    // The colour of a look-and-feel colour id: this look's own, else the system's.
    CqvColor Color(int colorId) const;
    static bool IsEnabled(int state) { return (state & kEnabled) != 0; }
    // Enabled, and the widget's own window too.
    static bool IsFullyEnabled(int state) { return (state & kEnabled) && (state & kWindowEnabled); }

protected:
    // One-pixel drawing in a colour, whatever pen and raster mode.
    static void Pixel(Cqv2DDraw* draw, int x, int y, const CqvColor& c);
    // Inclusive ends, in either order.
    static void HLine(Cqv2DDraw* draw, int x1, int x2, int y, const CqvColor& c);
    static void VLine(Cqv2DDraw* draw, int x, int y1, int y2, const CqvColor& c);
    // A one-pixel ring on the rectangle (right and bottom exclusive): the
    // top-left colour on the top row and left column, the bottom-right colour
    // on the bottom row and right column, which own the two far corners.
    void Ring(Cqv2DDraw* draw, const CqvRect& r, int topLeftId, int bottomRightId) const;
    static void RingColors(Cqv2DDraw* draw, const CqvRect& r, const CqvColor& topLeft,
                           const CqvColor& bottomRight);
    // The classic frame rings of the frame-style bits (sunken, raised, highlighted).
    void DrawClassicFrameRings(Cqv2DDraw* draw, int x, int y, int width, int height, int state) const;

private:
    std::map<std::pair<int, int>, std::unique_ptr<CqvBitmap>> bitmapCache;
};
