// The look the application runs with: the system's visual styles when the
// application is themed, the classic three-dimensional drawing otherwise. The
// choice is made at every drawing call, so a theme change shows at the next
// paint. Tabs, grips, ridges and focus rectangles are always classic.
#pragma once

#include "toolkit/drawing/ClfLookAndFeel.h"

// Adds no data members, so nothing about the theme is remembered between calls and nothing needs
// refreshing when it changes.
class ClfWindowsLAF : public ClfLookAndFeel {
public:
    int GetFrameWidth(int frameStyle) const override;
    // Calls with x, y, width and height take a size, while a CqvRect holds edges: x 10 with width
    // 20 covers the same span as left 10 and right 30.
    int DrawFrame(Cqv2DDraw* draw, int x, int y, int width, int height, int state) override;
    CqvRect DrawTreeGlyph(Cqv2DDraw* draw, int x, int y, int width, int height, bool collapsed) override;
    void DrawTreeLine(Cqv2DDraw* draw, int x, int y, int width, int height, bool verticalFirst) override;
    // The parameter called unused has to stay whatever its use, because override demands the exact
    // base signature. The same holds for the two in DrawProgressBar.
    void DrawGroupBox(Cqv2DDraw* draw, const CqvRect& frame, int unused, const CqvRect& caption) override;
    void DrawProgressBar(Cqv2DDraw* draw, const CqvRect& rect, int unused, double value, double minimum,
                         double maximum, int orientation, int unused2) override;
    // rect is a non-const reference here, unlike in GetComboDropButtonRect, so a caller that still
    // needs its rectangle should pass a copy.
    void GetEditButtonRect(CqvRect& out, CqvRect& rect, int state) override;
    void DrawToolBarSeparator(Cqv2DDraw* draw, const CqvRect& rect, int state, int orientation) override;
    void DrawButton(Cqv2DDraw* draw, const CqvRect& rect, const CqvString& text, int state, int kind,
                    const CqvBitmapInfo* info, int position, int margin, bool flat) override;
    // Paints nothing in either look, so pixels that the arrow, track and thumb calls leave
    // uncovered keep what was there before.
    void DrawScrollBarBack(Cqv2DDraw*, const CqvRect&, int, int, int, int, int, int) override {}
    void DrawScrollArrow(Cqv2DDraw* draw, const CqvRect& rect, int direction, int state) override;
    void DrawScrollTrack(Cqv2DDraw* draw, const CqvRect& first, const CqvRect& second, int state,
                         const ClfBarGeometry* bar, bool secondPressed) override;
    void DrawScrollThumb(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                         const ClfBarGeometry* bar) override;
    void DrawTrackBarTrack(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                           const ClfBarGeometry* slider) override;
    void DrawTrackBarThumb(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                           const ClfBarGeometry* slider) override;
    void DrawTab(Cqv2DDraw* draw, const CqvRect& rect, int state, const CqvString& text,
                 const CqvBitmapInfo* info, int position, int margin, int side) override;
    void DrawTabPage(Cqv2DDraw* draw, const CqvRect& rect, int state, int side,
                     const CqvPoint& selectedPosition, const CqvSize& selectedSize) override;
    void DrawTabArea(Cqv2DDraw* draw, const CqvRect& rect) override;
    // A constant that does not depend on the theme, so tab positions computed with it survive a
    // theme change.
    int GetTabSpacing() override { return 2; }
    void DrawGrip(Cqv2DDraw* draw, int x, int y, int width, int height, int orientation) override;
    void DrawComboButton(Cqv2DDraw* draw, const CqvRect& rect, int unused, int state) override;
    void DrawComboBoxBack(Cqv2DDraw*, const CqvRect&, int, int) override {}
    // The three cell hooks draw nothing, and the matching rectangle queries below report a default
    // CqvRect. A hook and its query belong together: change both, or the space reported will not
    // fit what is drawn.
    void DrawListCell1(Cqv2DDraw*, int, int, int) override {}
    void DrawListCell2(Cqv2DDraw*, int, int, int) override {}
    void DrawListCell3(Cqv2DDraw*, int, int, int) override {}
    void DrawExtra(Cqv2DDraw*, int, int) override {}
    void GetListCellRect1(CqvRect& out, Cqv2DDraw*, int, int, int) override { out = CqvRect(); }
    void GetListCellRect2(CqvRect& out, Cqv2DDraw*, int, int, int) override { out = CqvRect(); }
    void GetListCellRect3(CqvRect& out, Cqv2DDraw*, int, int, int) override { out = CqvRect(); }
    void DrawRidge(Cqv2DDraw* draw, int x, int y, int length, int orientation, const CqvColor& base,
                   const CqvColor& dark, const CqvColor& light) override;
    void GetComboDropButtonRect(CqvRect& out, const CqvRect& rect, int state) override;
    void DrawFocusRect(Cqv2DDraw* draw, int x, int y, int width, int height) override;

    virtual void DrawClassicButton(Cqv2DDraw* draw, const CqvRect& rect, int state);

    // Theme states of the state word.
    static int ButtonState(int state);
    // Theme state numbers differ between parts: in the Windows tables 4 is disabled for a tool bar
    // button but focused for a track bar thumb, whose disabled is 5. A result of one of these
    // functions must not be used with another's part.
    static int ToolBarState(int state);
    static int SliderThumbState(int state);

    // The tab box alone (no text), for tabs on any side.
    void DrawTabBox(Cqv2DDraw* draw, int x, int y, int width, int height, int state, int side);
    void DrawFlatToolBarButton(Cqv2DDraw* draw, const CqvRect& rect, int state);

private:
    static bool Themed();
    // Opens the class, draws the part and closes it again.
    static void DrawThemed(Cqv2DDraw* draw, const char* themeClass, int part, int state, const CqvRect& rect);
    // The platform's frame controls and edges, drawn the classic way.
    void DrawCheckFrame(Cqv2DDraw* draw, const CqvRect& box, bool radio, bool pushed, bool inactive,
                        bool checked);
    // Takes separate flags instead of the state word, so the caller has to pick the bits out
    // first.
    void DrawScrollFrame(Cqv2DDraw* draw, const CqvRect& rect, int direction, bool flat, bool inactive);
    void DrawArrowGlyph(Cqv2DDraw* draw, const CqvRect& rect, int direction, const CqvColor& c);
};
