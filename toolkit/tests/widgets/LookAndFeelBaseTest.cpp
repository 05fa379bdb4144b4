/*
 * Checks the drawing and layout code of the look classes, through ClfQuarvelLAF and, where tab
 * spacing matters, ClfWindowsLAF. Three methods are used: a recording draw object notes where text
 * and bitmaps go, a LookSurface is drawn on and its pixels are read back, and computed rectangles
 * are compared with expected ones. On a surface 0xFFFFFF is a pixel nothing has touched, and
 * SysRgb(n) is the look's colour n. Sizes that depend on fonts or system metrics are queried at
 * run time, not written as numbers.
 */
#include "LookTestSupport.h"

#include "toolkit/drawing/ClfBarGeometry.h"
#include "toolkit/drawing/ClfQuarvelLAF.h"
#include "toolkit/drawing/ClfWindowsLAF.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include "platform/win/CpfResourceTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Records where text and bitmaps are placed and with which alignment.
class PlacementDraw : public Cbn2DDraw {
public:
    // Stores the position that the next text or bitmap call reports. Declaring this override hides
    // the base class's other overloads of the name, which is why the using-declaration below
    // brings them back.
    void MoveTo(int x, int y) override { at = {x, y}; }
    void DrawText(const CqvString& text, int h, int v) override {
        calls.push_back("text " + std::string(static_cast<const char*>(text)) + " " + Where(h, v));
    }
    // Only the placement is kept, not which bitmap was drawn.
    void DrawBitmap(const CqvBitmap&, int h, int v) override { calls.push_back("bitmap " + Where(h, v)); }
    using Cbn2DDraw::MoveTo;
    // Gives the position followed by the two alignments. In the expected values 0, 1 and 2 stand
    // for left, right and centre across, and for top, bottom and centre down.
    std::string Where(int h, int v) const {
        return std::to_string(at.first) + "," + std::to_string(at.second) + " " + std::to_string(h) + "," +
               std::to_string(v);
    }
    std::pair<int, int> at{0, 0};
    std::vector<std::string> calls;
};

constexpr int kIconId = 47001;

// The side of 16 enters the expected positions below. The table is shared by the whole process, so
// a test that adds the icon removes it again.
void AddIcon() {
    CpfResourceBitmap bitmap;
    bitmap.width = bitmap.height = 16;
    bitmap.bgr.assign(16 * 16 * 3, 90);
    CpfResourceTable::AddBitmap(kIconId, bitmap);
}

// Gives fixed answers: the thumb length ignores the length passed in, so expected rectangles
// follow from the fields alone.
struct Bar : ClfBarGeometry {
    bool horizontal = true;
    int margin = 0;
    int thumb = 10;
    bool IsHorizontal() const override { return horizontal; }
    int GetMargin() const override { return margin; }
    int GetThumbLength(int) const override { return thumb; }
};

} // namespace

TEST(LookAndFeelBaseTest, TextAndBitmapPlacedByPosition) {
    AddIcon();
    ClfQuarvelLAF look;
    const CqvBitmapInfo icon(kIconId, -1);
    // The text keeps clear of the 16 pixel bitmap: on the left it starts at 12 + 16 = 28, on the
    // right it ends at 108 - 16 = 92, below a bitmap on top it begins at 22 + 16 = 38, and above
    // one at the bottom it ends at 58 - 16 = 42. Centred, one more pixel makes it 39. The lists
    // are compared in order, so text must be drawn before the bitmap.
    struct Case {
        int position;
        bool withIcon;
        const char* text;
        std::vector<std::string> calls;
    } cases[] = {
        // Rectangle (10, 20, 100 x 40), margin 2: left 12, top 22, right 108, bottom 58, centre (60, 40).
        {0, true, "OK", {"text OK 28,40 0,2", "bitmap 12,40 0,2"}},
        {1, true, "OK", {"text OK 60,38 2,0", "bitmap 60,22 2,0"}},
        {2, true, "OK", {"text OK 92,40 1,2", "bitmap 108,40 1,2"}},
        {3, true, "OK", {"text OK 60,42 2,1", "bitmap 60,58 2,1"}},
        // Centred with both: bitmap on top, text one pixel below it.
        {4, true, "OK", {"text OK 60,39 2,0", "bitmap 60,22 2,0"}},
        {4, true, "", {"bitmap 60,40 2,2"}},
        // Without a bitmap the text takes the bitmap's place.
        {1, false, "OK", {"text OK 60,22 2,0"}},
        {4, false, "OK", {"text OK 60,40 2,2"}},
    };
    for (const Case& c : cases) {
        PlacementDraw draw;
        look.DrawTextAndBitmap(&draw, c.position, 10, 20, 100, 40, 2, c.withIcon ? &icon : nullptr,
                               CqvString(c.text));
        EXPECT_EQ(draw.calls, c.calls) << "position " << c.position << " icon " << c.withIcon;
    }
    CpfResourceTable::RemoveBitmap(kIconId);
}

TEST(LookAndFeelBaseTest, SelectedListTextFillsTheCellAndMovesTheOrigin) {
    ClfQuarvelLAF look;
    LookSurface s(80, 20);
    const CqvString text("Row");
    // Measured on the same surface, because the width depends on the font in use.
    const int width = s.draw.GetTextSize(text).width;
    look.DrawListText(&s.draw, text,
                      ClfLookAndFeel::kEnabled | ClfLookAndFeel::kWindowEnabled | ClfLookAndFeel::kSelected |
                          ClfLookAndFeel::kFocused,
                      16);
    int ox = -1, oy = -1;
    s.draw.GetOrigin(ox, oy);
    // The cell is the text plus 3 pixels on each side. Moving the origin by that width lets the
    // next text follow directly; the last filled column is width + 5 and column width + 6 is
    // untouched.
    EXPECT_EQ(ox, width + 6);
    EXPECT_EQ(oy, 0);
    EXPECT_EQ(s.At(0, 0), SysRgb(3));
    EXPECT_EQ(s.At(width + 5, 15), SysRgb(3));
    EXPECT_EQ(s.At(width + 6, 0), 0xFFFFFFu);
    // The text is drawn in the selection's text colour, so some pixel differs from the fill.
    bool inked = false;
    for (int y = 1; y < 15; ++y)
        for (int x = 3; x < width + 3; ++x)
            inked = inked || s.At(x, y) != SysRgb(3);
    EXPECT_TRUE(inked);
    EXPECT_EQ(Rgb(s.draw.GetTextColor()), SysRgb(1));

    // Selected without focus: an outline only.
    LookSurface o(80, 20);
    look.DrawListText(&o.draw, text,
                      ClfLookAndFeel::kEnabled | ClfLookAndFeel::kWindowEnabled | ClfLookAndFeel::kSelected,
                      16);
    // Both corners carry the selection colour, but a pixel just inside the left edge stays blank,
    // which tells the outline from a fill.
    EXPECT_EQ(o.At(0, 0), SysRgb(3));
    EXPECT_EQ(o.At(width + 5, 15), SysRgb(3));
    EXPECT_EQ(o.At(1, 8), 0xFFFFFFu);
}

TEST(LookAndFeelBaseTest, DottedLinesStartByParity) {
    ClfQuarvelLAF look;
    // Orientation 0 runs down and 1 runs across. Only pixels whose x + y is even are set, so a
    // start at (2, 5), sum 7, moves on to (2, 6). The length of 4 includes its end: from 5 the
    // line reaches 9, giving 5, 7 and 9.
    struct Case {
        int x, y, orientation;
        std::set<std::pair<int, int>> pixels;
    } cases[] = {
        {3, 5, 0, {{3, 5}, {3, 7}, {3, 9}}},
        {2, 5, 0, {{2, 6}, {2, 8}}},
        {3, 5, 1, {{3, 5}, {5, 5}, {7, 5}}},
        {3, 4, 1, {{4, 4}, {6, 4}}},
    };
    for (const Case& c : cases) {
        LookSurface s(20, 20);
        look.DrawDottedLine(&s.draw, c.x, c.y, 4, c.orientation);
        EXPECT_EQ(s.Inked(), c.pixels) << c.x << "," << c.y << " orientation " << c.orientation;
    }
}

TEST(LookAndFeelBaseTest, ScrollBarRectsShareAShortBar) {
    ClfQuarvelLAF look;
    const int arrow = ClfLookAndFeelHandler::GetMetric(0);
    // The first case needs arrows of at least 10, so that two of them leave no room in a bar 20
    // long. Each then gets half and the track is empty.
    ASSERT_GE(arrow, 10);
    CqvRect first, second, track;
    look.GetScrollBarRects(first, second, track, CqvRect(0, 0, 20, 16), 1, false);
    EXPECT_EQ(Str(first), Str(CqvRect(0, 0, 10, 16)));
    EXPECT_EQ(Str(second), Str(CqvRect(10, 0, 20, 16)));
    EXPECT_EQ(track.Width(), 0);

    // With enough room each arrow keeps its full length and the track is what lies between them.
    look.GetScrollBarRects(first, second, track, CqvRect(0, 0, 16, 100), 0, false);
    EXPECT_EQ(Str(first), Str(CqvRect(0, 0, 16, arrow)));
    EXPECT_EQ(Str(second), Str(CqvRect(0, 100 - arrow, 16, 100)));
    EXPECT_EQ(Str(track), Str(CqvRect(0, arrow, 16, 100 - arrow)));
}

TEST(LookAndFeelBaseTest, TabLayoutPerSide) {
    ClfWindowsLAF look; // tab spacing 2
    // The 4 is twice this look's tab spacing of 2.
    const int h = ClfLookAndFeelHandler::GetMetric(13) + 4, hs = ClfLookAndFeelHandler::GetMetric(14) + 4;
    // By the expected strips, sides 0 to 3 are left, top, right and bottom. The page is what the
    // strip leaves over, drawn in by the border of 3 on all four edges: on top it runs from h + 3
    // down to 97.
    struct Case {
        int side;
        bool small;
        CqvRect strip, page;
    } cases[] = {
        {1, false, CqvRect(0, 0, 200, h), CqvRect(3, h + 3, 197, 97)},
        {3, false, CqvRect(0, 100 - h, 200, 100), CqvRect(3, 3, 197, 100 - h - 3)},
        {0, false, CqvRect(0, 0, h, 100), CqvRect(h + 3, 3, 197, 97)},
        {2, true, CqvRect(200 - hs, 0, 200, 100), CqvRect(3, 3, 200 - hs - 3, 97)},
    };
    for (const Case& c : cases) {
        CqvRect strip, page;
        look.GetTabLayout(strip, page, CqvRect(0, 0, 200, 100), c.side, 3, c.small);
        EXPECT_EQ(Str(strip), Str(c.strip)) << "side " << c.side;
        EXPECT_EQ(Str(page), Str(c.page)) << "side " << c.side;
    }
    CqvRect strip, page;
    ClfQuarvelLAF plain; // tab spacing 0
    plain.GetTabLayout(strip, page, CqvRect(0, 0, 50, 40), 1, 0, false);
    EXPECT_EQ(Str(strip), Str(CqvRect(0, 0, 50, 16)));
}

TEST(LookAndFeelBaseTest, ProgressBarFillsItsFractionAndNothingForAnEmptyRange) {
    ClfQuarvelLAF look;
    const CqvRect rect(0, 0, 44, 10);
    {
        LookSurface s(50, 12);
        look.DrawProgressBar(&s.draw, rect, 0, 5.0, 0.0, 10.0, 1, 0);
        // Inner (2, 2, 41, 8): half of 39 is 20 pixels wide.
        EXPECT_EQ(s.At(2, 4), SysRgb(3));
        EXPECT_EQ(s.At(21, 4), SysRgb(3));
        EXPECT_EQ(s.At(22, 4), 0xFFFFFFu);
        EXPECT_EQ(s.At(0, 0), SysRgb(19));
        EXPECT_EQ(s.At(43, 9), SysRgb(18));
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A range of 3 to 3 would divide by zero, and comparisons with NaN are false, so limiting the
    // fraction need not catch it. An infinite value counts as empty, not as full, unlike the
    // finite 20 further down.
    struct Case {
        double value, minimum, maximum;
    } empty[] = {{5, 3, 3}, {nan, 0, 10}, {inf, 0, 10}, {5, 0, nan}};
    for (const Case& c : empty)
        for (int orientation : {0, 1}) {
            LookSurface s(50, 12);
            look.DrawProgressBar(&s.draw, rect, 0, c.value, c.minimum, c.maximum, orientation, 0);
            EXPECT_NE(s.At(20, 5), SysRgb(3)) << c.value << " " << c.minimum << " " << c.maximum;
            EXPECT_EQ(s.At(0, 0), SysRgb(19)); // the outline is still drawn
        }
    {
        LookSurface s(50, 12);
        look.DrawProgressBar(&s.draw, rect, 0, 20.0, 0.0, 10.0, 1, 0); // held to the bar
        EXPECT_EQ(s.At(40, 4), SysRgb(3));
        EXPECT_EQ(s.At(41, 4), 0xFFFFFFu);
    }
}

TEST(LookAndFeelBaseTest, TheProgramsOwnLookDrawsNoControlPartButText) {
    ClfQuarvelLAF look;
    LookSurface s(80, 30);
    const int enabled = ClfLookAndFeel::kEnabled | ClfLookAndFeel::kWindowEnabled;
    Bar bar;
    // Empty text and null bitmaps leave only the control parts themselves to be drawn, so a single
    // set pixel would come from one of them.
    look.DrawButton(&s.draw, CqvRect(0, 0, 80, 30), CqvString(), enabled, 0, nullptr, 4, 0, false);
    look.DrawScrollArrow(&s.draw, CqvRect(0, 0, 16, 16), 0, enabled);
    look.DrawScrollThumb(&s.draw, 0, 0, 30, 16, enabled, &bar);
    look.DrawTab(&s.draw, CqvRect(0, 0, 40, 20), enabled, CqvString(), nullptr, 4, 0, 1);
    look.DrawFocusRect(&s.draw, 0, 0, 20, 20);
    EXPECT_TRUE(s.Inked().empty());
    // Has to follow the check for an empty surface. It also shows that the surface does register
    // drawing, so the emptiness above means something.
    look.DrawLabel(&s.draw, CqvRect(0, 0, 80, 30), CqvString("Label"), enabled, nullptr, 4,
                   CqvColor(0, 0, 0));
    EXPECT_FALSE(s.Inked().empty());
}

TEST(LookAndFeelBaseTest, BitmapCacheMakesEachBitmapOnce) {
    AddIcon();
    ClfQuarvelLAF look;
    const CqvBitmapInfo icon(kIconId, -1);
    // A null description gives null and adds no entry: the count is still 1 after the icon has
    // been fetched twice.
    EXPECT_EQ(look.GetCachedBitmap(nullptr), nullptr);
    CqvBitmap* first = look.GetCachedBitmap(&icon);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 16);
    EXPECT_EQ(look.GetCachedBitmap(&icon), first);
    EXPECT_EQ(look.GetCachedCount(), 1u);
    // The second call returns false because the entry is already gone. `first` is not used from
    // here on.
    EXPECT_TRUE(look.ForgetBitmap(icon));
    EXPECT_FALSE(look.ForgetBitmap(icon));
    // A missing resource is kept as made and draws nothing.
    const CqvBitmapInfo missing(kIconId + 1, -1);
    ASSERT_NE(look.GetCachedBitmap(&missing), nullptr);
    EXPECT_EQ(look.GetCachedBitmap(&missing)->GetWidth(), -1);
    CpfResourceTable::RemoveBitmap(kIconId);
}

TEST(LookAndFeelBaseTest, ThumbAndSliderRects) {
    ClfQuarvelLAF look;
    Bar bar;
    bar.thumb = 12;
    CqvRect out;
    // The thumb runs from 5 to 5 + 12 = 17. In the second call a thumb of 12 does not fit a track
    // of 8, and the result is an empty rectangle at 5 instead of one that sticks out.
    look.GetScrollThumbRect(out, 5, 0, 0, 16, &bar, CqvRect(0, 0, 40, 16));
    EXPECT_EQ(Str(out), Str(CqvRect(5, 0, 17, 16)));
    look.GetScrollThumbRect(out, 5, 0, 0, 16, &bar, CqvRect(0, 0, 8, 16));
    EXPECT_EQ(Str(out), Str(CqvRect(5, 0, 5, 16)));
    bar.margin = 2;
    // The middle line is 24 / 2 = 12 and the thumb reaches 10 to either side of it, so from 2 to
    // 22.
    look.GetSliderThumbRect(out, 0, 0, 0, 0, 100, 24, &bar);
    // m = 4, f = 10, top = 12 - 10 = 2.
    EXPECT_EQ(Str(out), Str(CqvRect(0, 2, 10, 22)));
}

TEST(LookAndFeelBaseTest, EditTextSelection) {
    ClfQuarvelLAF look;
    const CqvString text("abcdef");
    const int on = ClfLookAndFeel::kEnabled | ClfLookAndFeel::kWindowEnabled | ClfLookAndFeel::kFocused;
    LookSurface s(80, 20);
    // The selection covers the characters from 2 up to 4: it starts at the width of the first two
    // and ends one pixel past the width of the first four.
    const int from = look.GetTextWidth(&s.draw, text, 0, 2), to = look.GetTextWidth(&s.draw, text, 0, 4) + 1;
    // The ends in either order.
    look.DrawEditText(&s.draw, CqvRect(0, 0, 80, 20), text, 0, on, 4, 2, 0);
    EXPECT_EQ(s.At(from, 1), SysRgb(3));
    EXPECT_EQ(s.At(to - 1, 18), SysRgb(3));
    EXPECT_NE(s.At(to + 1, 1), SysRgb(3));
    // The selection starts on row 1, so row 0 of the field stays blank.
    EXPECT_EQ(s.At(from, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(s.draw.GetTextColor()), SysRgb(4));
    // Without the focus no selection shows.
    LookSurface u(80, 20);
    // Clears the focus bit and leaves the other two flags set, so focus alone accounts for the
    // missing selection and for text colour 2 in place of 4.
    look.DrawEditText(&u.draw, CqvRect(0, 0, 80, 20), text, 0, on & ~ClfLookAndFeel::kFocused, 2, 4, 0);
    EXPECT_NE(u.At(from, 1), SysRgb(3));
    EXPECT_EQ(Rgb(u.draw.GetTextColor()), SysRgb(2));
}
