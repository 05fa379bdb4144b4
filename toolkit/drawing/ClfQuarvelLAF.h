// The program's own look: it draws no control part at all; text, list cells
// and the layout come from the base.
#pragma once

#include "toolkit/drawing/ClfLookAndFeel.h"

// Overrides every pure virtual of the base with an empty body or a neutral result, which makes the
// class concrete. It needs no constructor arguments, so the handler can create it as its fallback
// when a maker returns null. A new pure virtual in the base needs an override here too, or that
// creation stops compiling.
class ClfQuarvelLAF : public ClfLookAndFeel {
public:
    // Draws nothing, yet must still return a rectangle, so the caller gets a default-built one.
    CqvRect DrawTreeGlyph(Cqv2DDraw*, int, int, int, int, bool) override { return CqvRect(); }
    void DrawTreeLine(Cqv2DDraw*, int, int, int, int, bool) override {}
    void DrawGroupBox(Cqv2DDraw*, const CqvRect&, int, const CqvRect&) override {}
    // The text and bitmap are dropped along with the button, for check boxes and radio buttons as
    // well, since kind is ignored.
    void DrawButton(Cqv2DDraw*, const CqvRect&, const CqvString&, int, int, const CqvBitmapInfo*, int, int,
                    bool) override {}
    void DrawScrollBarBack(Cqv2DDraw*, const CqvRect&, int, int, int, int, int, int) override {}
    void DrawScrollArrow(Cqv2DDraw*, const CqvRect&, int, int) override {}
    void DrawScrollTrack(Cqv2DDraw*, const CqvRect&, const CqvRect&, int, const ClfBarGeometry*,
                         bool) override {}
    void DrawScrollThumb(Cqv2DDraw*, int, int, int, int, int, const ClfBarGeometry*) override {}
    void DrawTrackBarTrack(Cqv2DDraw*, int, int, int, int, int, const ClfBarGeometry*) override {}
    void DrawTrackBarThumb(Cqv2DDraw*, int, int, int, int, int, const ClfBarGeometry*) override {}
    void DrawTab(Cqv2DDraw*, const CqvRect&, int, const CqvString&, const CqvBitmapInfo*, int, int,
                 int) override {}
    void DrawTabPage(Cqv2DDraw*, const CqvRect&, int, int, const CqvPoint&, const CqvSize&) override {}
    void DrawTabArea(Cqv2DDraw*, const CqvRect&) override {}
    // Adds no spacing between tabs.
    int GetTabSpacing() override { return 0; }
    void DrawGrip(Cqv2DDraw*, int, int, int, int, int) override {}
    void DrawComboButton(Cqv2DDraw*, const CqvRect&, int, int) override {}
    void DrawComboBoxBack(Cqv2DDraw*, const CqvRect&, int, int) override {}
    void DrawListCell1(Cqv2DDraw*, int, int, int) override {}
    void DrawListCell2(Cqv2DDraw*, int, int, int) override {}
    void DrawListCell3(Cqv2DDraw*, int, int, int) override {}
    // The three cell queries assign out even though nothing is drawn, so a caller never goes on
    // with a rectangle left from an earlier query.
    void GetListCellRect1(CqvRect& out, Cqv2DDraw*, int, int, int) override { out = CqvRect(); }
    void GetListCellRect2(CqvRect& out, Cqv2DDraw*, int, int, int) override { out = CqvRect(); }
    void GetListCellRect3(CqvRect& out, Cqv2DDraw*, int, int, int) override { out = CqvRect(); }
    void DrawRidge(Cqv2DDraw*, int, int, int, int, const CqvColor&, const CqvColor&,
                   const CqvColor&) override {}
    void DrawFocusRect(Cqv2DDraw*, int, int, int, int) override {}
};
