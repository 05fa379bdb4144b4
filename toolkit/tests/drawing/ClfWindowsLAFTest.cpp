/*
 * Paints single controls with ClfWindowsLAF into small in-memory surfaces and compares chosen
 * pixels with system colours taken by index; an untouched pixel reads as white, 0xFFFFFF. The
 * themed tests install a RecordingBinding through BindingScope first, so that painting arrives as
 * records of class, part and state, and those records are compared instead of pixels. The binding
 * is one setting for the whole process, so BindingScope puts back null when a test ends and the
 * classic tests find no theme. Fixed geometry comes from Bar, and tables of cases share one look
 * but take a fresh surface per case.
 */
#include "LookTestSupport.h"

#include "toolkit/drawing/ClfBarGeometry.h"
#include "toolkit/drawing/ClfThemeBinding.h"
#include "toolkit/drawing/ClfWindowsLAF.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using L = ClfLookAndFeel;
// The state of a live control. Cases leave both bits out to get a disabled one: a checked and hot
// box with kOn expects theme state 6, while kChecked alone expects 8.
constexpr int kOn = L::kEnabled | L::kWindowEnabled;

// A visual-styles service that answers "themed" and records each part drawn.
class RecordingBinding : public ClfThemeBinding {
public:
    // Holds copies of the class name and rectangle, so a record stays readable after its theme
    // handle is closed.
    struct Drawn {
        std::string themeClass;
        int part, state;
        CqvRect rect;
    };
    bool IsAppThemed() override { return themed; }
    // The handle is the address of the string just added to classes, which DrawThemeBackground
    // casts back to learn the class name. It serves until the next open, since push_back may move
    // the strings.
    Theme OpenThemeData(Cqv2DDraw*, const char* classList) override {
        ++open;
        classes.push_back(classList);
        return &classes.back();
    }
    // Takes back the count of OpenThemeData, so open is zero again once each handle has been
    // closed; ThemedPartsAndStates checks this after each case.
    long CloseThemeData(Theme) override {
        --open;
        return 0;
    }
    // Notes the rectangle but not the clip argument, and paints nothing. A chunk that is clipped
    // on screen would therefore appear here at its full size.
    long DrawThemeBackground(Theme theme, Cqv2DDraw*, int part, int state, const CqvRect& rect,
                             const CqvRect*) override {
        drawn.push_back({*static_cast<std::string*>(theme), part, state, rect});
        return 0;
    }
    // Answers a single question, part 0, state 0 and property 3801, and fails all others, so a
    // look that asks for the wrong part gets no colour. The answer reads back from a surface as
    // 0x010203.
    long GetThemeColor(Theme, int part, int state, int property, CqvColor& color) override {
        if (part != 0 || state != 0 || property != 3801)
            return kFailed;
        color = CqvColor(1, 2, 3);
        return 0;
    }
    // Property 2411 yields the chunk size and any other property the spacing. With 6 and 2 the
    // progress chunks start 8 pixels apart.
    long GetThemeInt(Theme, int, int, int property, int& value) override {
        value = property == 2411 ? chunk : spacing;
        return 0;
    }
    // Can be changed while a look is alive, which ThemeSwitchedOffBetweenPaintsDrawsClassic uses
    // to turn the theme off between two paints.
    bool themed = true;
    int open = 0;
    int chunk = 6, spacing = 2;
    std::vector<std::string> classes;
    std::vector<Drawn> drawn;
};

// Installs a binding for one test.
struct BindingScope {
    // Declare the scope after its binding: locals go in reverse order, so the process-wide pointer
    // is null again before the binding is destroyed.
    explicit BindingScope(ClfThemeBinding* binding) { ClfThemeBinding::Set(binding); }
    ~BindingScope() { ClfThemeBinding::Set(nullptr); }
};

// The thumb length is 10 whatever the argument. The orientation matters to the groove test, which
// expects its lines stacked as rows around a horizontal centre line.
struct Bar : ClfBarGeometry {
    bool IsHorizontal() const override { return true; }
    int GetThumbLength(int) const override { return 10; }
};

} // namespace

// Each ring has two colours, one for top and left, one for bottom and right. Raised and sunken
// exchange them: the outer ring is 17 over 20 when raised and 19 over 18 when sunken.
TEST(ClfWindowsLAFTest, ClassicFrameRingsByStyle) {
    ClfWindowsLAF look;
    // Frame (2, 3) 10 x 8: outer ring x 2..11, y 3..10; inner x 3..10, y 4..9.
    struct Case {
        int state;
        // System colour indices for SysRgb. In this file 12 is the face, 17 light, 18 highlight,
        // 19 shadow and 20 dark shadow.
        int outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    } cases[] = {
        {L::kSunken, 19, 18, 20, 17},
        {L::kRaised, 17, 20, 18, 19},
        {L::kHighlighted, 23, 22, 24, 21},
    };
    for (const Case& c : cases) {
        LookSurface s(20, 20);
        // The return value is the frame's width in pixels: 2 for the double rings, 1 for the flat
        // frame below.
        EXPECT_EQ(look.DrawFrame(&s.draw, 2, 3, 10, 8, c.state), 2);
        const std::string what = "state " + std::to_string(c.state);
        // Points with x or y at 6 lie away from the corners, so they show the plain edges. The
        // last column is 2 + 10 - 1 = 11 and the last row 3 + 8 - 1 = 10.
        EXPECT_EQ(s.At(6, 3), SysRgb(c.outerTopLeft)) << what;
        EXPECT_EQ(s.At(2, 6), SysRgb(c.outerTopLeft)) << what;
        EXPECT_EQ(s.At(6, 10), SysRgb(c.outerBottomRight)) << what;
        EXPECT_EQ(s.At(11, 6), SysRgb(c.outerBottomRight)) << what;
        EXPECT_EQ(s.At(11, 3), SysRgb(c.outerBottomRight)) << what; // the far corners go bottom-right
        EXPECT_EQ(s.At(2, 10), SysRgb(c.outerBottomRight)) << what;
        EXPECT_EQ(s.At(6, 4), SysRgb(c.innerTopLeft)) << what;
        EXPECT_EQ(s.At(3, 6), SysRgb(c.innerTopLeft)) << what;
        EXPECT_EQ(s.At(6, 9), SysRgb(c.innerBottomRight)) << what;
        EXPECT_EQ(s.At(10, 6), SysRgb(c.innerBottomRight)) << what;
        // Just inside the inner ring: the frame leaves its interior unpainted.
        EXPECT_EQ(s.At(6, 6), 0xFFFFFFu) << what;
    }
    // The flat frame: one black ring, width 1.
    LookSurface s(20, 20);
    EXPECT_EQ(look.DrawFrame(&s.draw, 2, 3, 10, 8, L::kFlat), 1);
    EXPECT_EQ(s.At(2, 3), 0u);
    EXPECT_EQ(s.At(11, 10), 0u);
    // This is where an inner ring would begin, so white here shows that the flat frame has a
    // single ring.
    EXPECT_EQ(s.At(3, 4), 0xFFFFFFu);
}

// A push button without kFaceFilled keeps the background it stands on, but pressing or checking it
// fills the centre anyway. Its rings are also ordered unlike those of a raised DrawFrame:
// highlight 18 lies outside and light 17 inside.
TEST(ClfWindowsLAFTest, ClassicPushButtonStates) {
    ClfWindowsLAF look;
    // Button (0, 0, 20, 12): outer ring on x 0..19 / y 0..11, inner ring one in, centre (10, 6).
    struct Case {
        const char* name;
        int state;
        int centre; // -1: not filled
        int outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
        // The default button gets a dark ring all round, which pushes the usual two rings inwards
        // by a pixel. Its inner pair 18, 20 and extra pair 17, 19 are thus the outer and inner
        // pairs of the normal button.
        int extraTopLeft, extraBottomRight; // the default button's third ring, -1 none
    } cases[] = {
        {"normal", kOn, -1, 18, 20, 17, 19, -1, -1},
        {"pressed", kOn | L::kPressed, 12, 20, 20, 19, 19, -1, -1},
        {"face", kOn | L::kFaceFilled, 12, 18, 20, 17, 19, -1, -1},
        {"default", kOn | L::kFaceFilled | L::kDefault, 12, 20, 20, 18, 20, 17, 19},
        {"checked", kOn | L::kChecked, 18, 20, 18, 19, 17, -1, -1},
    };
    for (const Case& c : cases) {
        LookSurface s(24, 16);
        // The caption is empty, so the centre pixel shows the fill and no text.
        look.DrawButton(&s.draw, CqvRect(0, 0, 20, 12), CqvString(), c.state, 0, nullptr, 4, 0, false);
        EXPECT_EQ(s.At(10, 6), c.centre < 0 ? 0xFFFFFFu : SysRgb(c.centre)) << c.name;
        EXPECT_EQ(s.At(10, 0), SysRgb(c.outerTopLeft)) << c.name;
        EXPECT_EQ(s.At(0, 6), SysRgb(c.outerTopLeft)) << c.name;
        EXPECT_EQ(s.At(10, 11), SysRgb(c.outerBottomRight)) << c.name;
        EXPECT_EQ(s.At(19, 6), SysRgb(c.outerBottomRight)) << c.name;
        EXPECT_EQ(s.At(10, 1), SysRgb(c.innerTopLeft)) << c.name;
        EXPECT_EQ(s.At(18, 6), SysRgb(c.innerBottomRight)) << c.name;
        // A negative index means that the case has no third ring; it must not reach SysRgb.
        if (c.extraTopLeft >= 0) {
            EXPECT_EQ(s.At(10, 2), SysRgb(c.extraTopLeft)) << c.name;
            EXPECT_EQ(s.At(17, 6), SysRgb(c.extraBottomRight)) << c.name;
        }
        // Two columns right of the button's last column, 19, which catches painting beyond its
        // rectangle.
        EXPECT_EQ(s.At(21, 6), 0xFFFFFFu) << c.name;
    }
}

TEST(ClfWindowsLAFTest, ClassicFlatToolBarButton) {
    ClfWindowsLAF look;
    // Outline (0, 0, 15, 11) of the rectangle (0, 0, 16, 12).
    struct Case {
        const char* name;
        int state;
        // The last argument of DrawButton, true here, selects this flat look with a single
        // outline. Pressed or checked swaps highlight and shadow, from 18, 19 to 19, 18. For the
        // face-filled button the outline is 12 like the fill and so disappears.
        int fill; // -1: none
        int topLeft, bottomRight;
    } cases[] = {
        {"plain", kOn, -1, 18, 19},
        {"hot", kOn | L::kHot, 12, 18, 19},
        {"hot pressed", kOn | L::kHot | L::kPressed, 12, 19, 18},
        {"pressed", kOn | L::kPressed, 12, 19, 18},
        {"face", kOn | L::kFaceFilled, 12, 12, 12},
        {"checked", kOn | L::kChecked, 26, 19, 18},
    };
    for (const Case& c : cases) {
        LookSurface s(20, 16);
        look.DrawButton(&s.draw, CqvRect(0, 0, 16, 12), CqvString(), c.state, 0, nullptr, 4, 0, true);
        EXPECT_EQ(s.At(7, 5), c.fill < 0 ? 0xFFFFFFu : SysRgb(c.fill)) << c.name;
        EXPECT_EQ(s.At(7, 0), SysRgb(c.topLeft)) << c.name;
        EXPECT_EQ(s.At(0, 5), SysRgb(c.topLeft)) << c.name;
        EXPECT_EQ(s.At(7, 11), SysRgb(c.bottomRight)) << c.name;
        EXPECT_EQ(s.At(15, 5), SysRgb(c.bottomRight)) << c.name;
    }
    // A flat button that is not enabled has no background at all.
    LookSurface s(20, 16);
    // kHot comes without kOn: being hot must not bring back the fill or outline of a disabled
    // button.
    look.DrawButton(&s.draw, CqvRect(0, 0, 16, 12), CqvString(), L::kHot, 0, nullptr, 4, 0, true);
    EXPECT_TRUE(s.Inked().empty());
}

// Each edge takes every second pixel. Top and left count up from 1; the bottom counts down from w
// - 2 and the right edge from h - 2. For 6 x 5 that starts the bottom at x 4 and the right edge at
// y 3. At width 1 the bottom would start at -1, so it has no dots.
TEST(ClfWindowsLAFTest, FocusRectangleDots) {
    ClfWindowsLAF look;
    struct Case {
        int w, h;
        std::set<std::pair<int, int>> pixels;
    } cases[] = {
        // Top x = 1, 3, 5; left y = 1, 3; bottom (y 4) at x = 4, 2, 0; right (x 5) at y = 3, 1.
        {6, 5, {{1, 0}, {3, 0}, {5, 0}, {0, 1}, {0, 3}, {4, 4}, {2, 4}, {0, 4}, {5, 3}, {5, 1}}},
        // Narrow: no top or bottom edge; the right edge (y = 2, 0) is the left one's column.
        {1, 4, {{0, 1}, {0, 3}, {0, 2}, {0, 0}}},
    };
    for (const Case& c : cases) {
        LookSurface s(10, 10);
        look.DrawFocusRect(&s.draw, 0, 0, c.w, c.h);
        // The whole set of painted pixels must match, so a stray dot fails as surely as a missing
        // one.
        EXPECT_EQ(s.Inked(), c.pixels) << c.w << " x " << c.h;
        for (const auto& p : c.pixels)
            EXPECT_EQ(s.At(p.first, p.second), SysRgb(20));
    }
}

TEST(ClfWindowsLAFTest, RidgeLines) {
    ClfWindowsLAF look;
    // Each colour uses a channel of its own, so a pixel with two of them exchanged cannot pass.
    const CqvColor base(100, 0, 0), dark(0, 100, 0), light(0, 0, 100);
    const QRgb b = Rgb(base), d = Rgb(dark), l = Rgb(light);
    {
        LookSurface s(12, 12);
        // The ridge is three pixels wide, centred on x 3: light, base, dark. A light row at y 1,
        // one above the start, caps it, and the dark end row closes it, which makes 3 x 5 = 15
        // pixels.
        look.DrawRidge(&s.draw, 3, 2, 4, 0, base, dark, light); // vertical, y 2..4 then the end row 5
        std::map<std::pair<int, int>, QRgb> expected = {{{2, 1}, l}, {{3, 1}, l}, {{4, 1}, l}, {{2, 2}, l},
                                                        {{2, 3}, l}, {{2, 4}, l}, {{3, 2}, b}, {{3, 3}, b},
                                                        {{3, 4}, b}, {{4, 2}, d}, {{4, 3}, d}, {{4, 4}, d},
                                                        {{2, 5}, d}, {{3, 5}, d}, {{4, 5}, d}};
        // Equal counts together with the lookup of each expected pixel prove that nothing else was
        // painted.
        EXPECT_EQ(s.Inked().size(), expected.size());
        for (const auto& [p, c] : expected)
            EXPECT_EQ(s.At(p.first, p.second), c) << p.first << "," << p.second;
    }
    {
        LookSurface s(12, 12);
        // The same ridge turned on its side: columns 2 to 6, rows 1 to 3, with the light cap at
        // the left and the dark one at the right.
        look.DrawRidge(&s.draw, 3, 2, 4, 1, base, dark, light); // horizontal
        std::map<std::pair<int, int>, QRgb> expected = {{{2, 1}, l}, {{3, 1}, l}, {{4, 1}, l}, {{5, 1}, l},
                                                        {{6, 1}, l}, {{2, 2}, l}, {{3, 2}, b}, {{4, 2}, b},
                                                        {{5, 2}, b}, {{6, 2}, d}, {{2, 3}, d}, {{3, 3}, d},
                                                        {{4, 3}, d}, {{5, 3}, d}, {{6, 3}, d}};
        EXPECT_EQ(s.Inked().size(), expected.size());
        for (const auto& [p, c] : expected)
            EXPECT_EQ(s.At(p.first, p.second), c) << p.first << "," << p.second;
    }
}

TEST(ClfWindowsLAFTest, TopTabAndItsPageJoin) {
    ClfWindowsLAF look;
    {
        // Tab box (2, 2) 20 x 10.
        LookSurface s(30, 16);
        // Right and bottom are exclusive, so the box covers columns 2 to 21 and rows 2 to 11. With
        // w = 20 the top row ends at 2 + 20 - 3 = 19.
        look.DrawTab(&s.draw, CqvRect(2, 2, 22, 12), kOn, CqvString(), nullptr, 4, 0, 1);
        EXPECT_EQ(s.At(2, 11), SysRgb(18)); // left column up from the bottom
        EXPECT_EQ(s.At(2, 4), SysRgb(18));
        EXPECT_EQ(s.At(2, 3), 0xFFFFFFu);   // the corner is cut
        EXPECT_EQ(s.At(3, 3), SysRgb(18));  // the diagonal step
        EXPECT_EQ(s.At(4, 2), SysRgb(18));  // top row from x + 2
        EXPECT_EQ(s.At(19, 2), SysRgb(18)); // to x + w - 3
        EXPECT_EQ(s.At(20, 3), SysRgb(20)); // dark shadow pixel
        EXPECT_EQ(s.At(21, 4), SysRgb(20)); // right column
        EXPECT_EQ(s.At(21, 11), SysRgb(20));
        EXPECT_EQ(s.At(20, 7), SysRgb(19)); // shadow column
        EXPECT_EQ(s.At(3, 7), SysRgb(17));  // light column
        EXPECT_EQ(s.At(10, 3), SysRgb(17)); // light row
        EXPECT_EQ(s.At(10, 7), SysRgb(12)); // face
    }
    {
        // Selected: every line in the face colour.
        LookSurface s(30, 16);
        look.DrawTab(&s.draw, CqvRect(2, 2, 22, 12), kOn | L::kSelected, CqvString(), nullptr, 4, 0, 1);
        EXPECT_EQ(s.At(2, 7), SysRgb(12));
        EXPECT_EQ(s.At(21, 7), SysRgb(12));
        EXPECT_EQ(s.At(10, 2), SysRgb(12));
    }
    {
        // Edge variants over the whole height.
        LookSurface s(30, 16);
        // The edge flags draw two full-height columns at each side, and these also cover the
        // corners that an ordinary tab leaves cut.
        look.DrawTab(&s.draw, CqvRect(2, 2, 22, 12), kOn | L::kTabEdgeRight | L::kTabEdgeLeft, CqvString(),
                     nullptr, 4, 0, 1);
        EXPECT_EQ(s.At(20, 2), SysRgb(18));
        EXPECT_EQ(s.At(21, 2), SysRgb(17));
        EXPECT_EQ(s.At(2, 2), SysRgb(19));
        EXPECT_EQ(s.At(3, 11), SysRgb(20));
    }
    {
        // Page under a strip (0, 0, 60, 20), bottom b = 20, selected tab at (10, 4) 16 x 16.
        LookSurface s(64, 24);
        // The point and the size give the selected tab, whose right edge is 10 + 16 = 26.
        // DrawTabPage needs them to open the page's top lines below that tab.
        look.DrawTabPage(&s.draw, CqvRect(0, 0, 60, 20), kOn, 1, CqvPoint(10, 4), CqvSize(16, 16));
        EXPECT_EQ(s.At(40, 18), SysRgb(18)); // row b - 2 highlight
        EXPECT_EQ(s.At(40, 19), SysRgb(17)); // row b - 1 light
        EXPECT_EQ(s.At(0, 19), SysRgb(18));  // first pixel highlight
        EXPECT_EQ(s.At(1, 19), SysRgb(17));
        EXPECT_EQ(s.At(58, 19), SysRgb(19)); // last but one shadow
        EXPECT_EQ(s.At(59, 19), SysRgb(20)); // last and the one above it dark shadow
        EXPECT_EQ(s.At(59, 18), SysRgb(20));
        // The selected tab joins the page: face colour from x - 2 to right + 2 on the last row.
        EXPECT_EQ(s.At(8, 19), SysRgb(12));
        // The joined stretch ends before 26 + 2 = 28, so 27 still has the face colour and 28 is
        // light again.
        EXPECT_EQ(s.At(27, 19), SysRgb(12));
        EXPECT_EQ(s.At(28, 19), SysRgb(17));
        EXPECT_EQ(s.At(7, 19), SysRgb(17));
        // The selected tab box, two pixels larger: its top row at y 2.
        EXPECT_EQ(s.At(15, 2), SysRgb(18));
    }
}

// Compares what the look asks of the theme service. Check and radio states count 1 normal, 2 hot,
// 3 pressed, 4 disabled, and a checked box adds 4, so checked and hot is 4 + 2 = 6. The thumb
// cases bracket a size limit: the grip, part 8, appears at 16 pixels but not at 15, and a disabled
// thumb draws nothing.
TEST(ClfWindowsLAFTest, ThemedPartsAndStates) {
    RecordingBinding binding;
    BindingScope scope(&binding);
    ClfWindowsLAF look;
    Bar bar;
    struct Case {
        const char* name;
        // The lambdas hold look and bar by reference and take the drawing target when they are
        // called, so each case can paint on a new surface.
        std::function<void(Cqv2DDraw*)> draw;
        std::vector<std::string> drawn; // "class part state"
    } cases[] = {
        {"checked hot check box",
         [&](Cqv2DDraw* d) {
             look.DrawButton(d, CqvRect(0, 0, 60, 13), CqvString(), kOn | L::kChecked | L::kHot, 4, nullptr,
                             0, 0, false);
         },
         {"BUTTON 3 6"}},
        {"disabled checked check box",
         [&](Cqv2DDraw* d) {
             look.DrawButton(d, CqvRect(0, 0, 60, 13), CqvString(), L::kChecked, 4, nullptr, 0, 0, false);
         },
         {"BUTTON 3 8"}},
        {"pressed radio button",
         [&](Cqv2DDraw* d) {
             look.DrawButton(d, CqvRect(0, 0, 60, 13), CqvString(), kOn | L::kPressed, 8, nullptr, 0, 0,
                             false);
         },
         {"BUTTON 2 3"}},
        {"hot push button",
         [&](Cqv2DDraw* d) {
             look.DrawButton(d, CqvRect(0, 0, 60, 20), CqvString(), kOn | L::kHot, 0, nullptr, 4, 0, false);
         },
         {"BUTTON 1 2"}},
        {"checked hot tool-bar button",
         [&](Cqv2DDraw* d) {
             // The final true makes this a flat button, which moves it from the BUTTON class to
             // TOOLBAR.
             look.DrawButton(d, CqvRect(0, 0, 20, 20), CqvString(), kOn | L::kHot | L::kChecked, 0, nullptr,
                             4, 0, true);
         },
         {"TOOLBAR 1 6"}},
        {"thumb 15 wide",
         [&](Cqv2DDraw* d) { look.DrawScrollThumb(d, 0, 0, 15, 16, kOn, &bar); },
         {"SCROLLBAR 2 1"}},
        {"thumb 16 by 16",
         [&](Cqv2DDraw* d) { look.DrawScrollThumb(d, 0, 0, 16, 16, kOn, &bar); },
         {"SCROLLBAR 2 1", "SCROLLBAR 8 1"}},
        {"disabled thumb", [&](Cqv2DDraw* d) { look.DrawScrollThumb(d, 0, 0, 16, 16, 0, &bar); }, {}},
        {"up arrow pressed",
         [&](Cqv2DDraw* d) { look.DrawScrollArrow(d, CqvRect(0, 0, 16, 16), 1, kOn | L::kPressed); },
         {"SCROLLBAR 1 3"}},
        {"right arrow disabled",
         [&](Cqv2DDraw* d) { look.DrawScrollArrow(d, CqvRect(0, 0, 16, 16), 2, 0); },
         {"SCROLLBAR 1 16"}},
        {"slider thumb focused",
         [&](Cqv2DDraw* d) { look.DrawTrackBarThumb(d, 0, 0, 10, 20, kOn | L::kFocused, &bar); },
         {"TRACKBAR 3 4"}},
        {"tree glyph collapsed",
         [&](Cqv2DDraw* d) { look.DrawTreeGlyph(d, 0, 0, 16, 16, true); },
         {"TREEVIEW 2 1"}},
        {"progress 50 of 100 with chunks of 6 and spacing 2",
         [&](Cqv2DDraw* d) { look.DrawProgressBar(d, CqvRect(0, 0, 46, 12), 0, 50, 0, 100, 1, 0); },
         // Inner 3..43 (40 wide): filled to 23, chunks at 3, 11, 19.
         {"PROGRESS 1 0", "PROGRESS 3 0", "PROGRESS 3 0", "PROGRESS 3 0"}},
        {"progress over an empty range",
         [&](Cqv2DDraw* d) { look.DrawProgressBar(d, CqvRect(0, 0, 46, 12), 0, 50, 7, 7, 1, 0); },
         {"PROGRESS 1 0"}},
    };
    for (const Case& c : cases) {
        // The binding is shared by all cases, so old records must go first. The open count is not
        // reset: a handle leaked in one case would show in later ones too.
        binding.drawn.clear();
        LookSurface s(64, 24);
        c.draw(&s.draw);
        std::vector<std::string> drawn;
        for (const auto& d : binding.drawn)
            drawn.push_back(d.themeClass + " " + std::to_string(d.part) + " " + std::to_string(d.state));
        EXPECT_EQ(drawn, c.drawn) << c.name;
        EXPECT_EQ(binding.open, 0) << c.name << ": theme data left open";
    }
    // The chunks are cut at the filled edge.
    binding.drawn.clear();
    LookSurface s(64, 24);
    look.DrawProgressBar(&s.draw, CqvRect(0, 0, 46, 12), 0, 50, 0, 100, 1, 0);
    // Stops the test here on a wrong count, because the next lines index records 1 and 3.
    ASSERT_EQ(binding.drawn.size(), 4u);
    EXPECT_EQ(Str(binding.drawn[1].rect), Str(CqvRect(3, 3, 9, 9)));
    // Half of the 40 inner pixels are filled, up to 3 + 20 = 23. The third chunk starts at 3 + 2 x
    // 8 = 19 and is recorded whole, up to 25; the next would start at 27, past the fill.
    EXPECT_EQ(Str(binding.drawn[3].rect), Str(CqvRect(19, 3, 25, 9)));
}

TEST(ClfWindowsLAFTest, ThemedFrameUsesTheEditBorderColour) {
    RecordingBinding binding;
    BindingScope scope(&binding);
    ClfWindowsLAF look;
    LookSurface s(20, 20);
    // The frame is still 2 wide with a theme: the outer ring takes the theme's colour on all sides
    // and the inner ring colour 0, or the face colour 12 when read-only.
    EXPECT_EQ(look.DrawFrame(&s.draw, 0, 0, 10, 10, kOn | L::kSunken), 2);
    EXPECT_EQ(s.At(5, 0), 0x010203u);
    EXPECT_EQ(s.At(9, 5), 0x010203u);
    EXPECT_EQ(s.At(5, 1), SysRgb(0));
    LookSurface r(20, 20);
    look.DrawFrame(&r.draw, 0, 0, 10, 10, kOn | L::kSunken | L::kReadOnly);
    EXPECT_EQ(r.At(5, 1), SysRgb(12));
}

TEST(ClfWindowsLAFTest, ThemeSwitchedOffBetweenPaintsDrawsClassic) {
    RecordingBinding binding;
    BindingScope scope(&binding);
    ClfWindowsLAF look;
    LookSurface themed(24, 16);
    look.DrawButton(&themed.draw, CqvRect(0, 0, 20, 12), CqvString(), kOn | L::kPressed, 0, nullptr, 4, 0,
                    false);
    EXPECT_EQ(binding.drawn.size(), 1u);
    EXPECT_TRUE(themed.Inked().empty()); // the recording service draws no pixels

    // The look stays the same object, so it has to ask IsAppThemed again when it paints; an answer
    // kept from construction would send this button to the recorder.
    binding.themed = false;
    binding.drawn.clear();
    LookSurface classic(24, 16);
    look.DrawButton(&classic.draw, CqvRect(0, 0, 20, 12), CqvString(), kOn | L::kPressed, 0, nullptr, 4, 0,
                    false);
    EXPECT_TRUE(binding.drawn.empty());
    EXPECT_EQ(classic.At(10, 6), SysRgb(12));
    EXPECT_EQ(classic.At(10, 0), SysRgb(20));

    // Without a binding of its own the system answers "not themed".
    ClfThemeBinding::Set(nullptr);
    EXPECT_FALSE(ClfThemeBinding::Get().IsAppThemed());
}

TEST(ClfWindowsLAFTest, ClassicScrollPartsAndGroove) {
    ClfWindowsLAF look;
    Bar bar;
    LookSurface s(40, 20);
    // The two rectangles are filled separately: with these arguments the first gets colour 25 and
    // the second 20.
    look.DrawScrollTrack(&s.draw, CqvRect(0, 0, 10, 16), CqvRect(10, 0, 20, 16), kOn, &bar, true);
    EXPECT_EQ(s.At(5, 5), SysRgb(25));
    EXPECT_EQ(s.At(15, 5), SysRgb(20));
    // The classic thumb: a face-filled slider thumb.
    look.DrawScrollThumb(&s.draw, 20, 0, 16, 16, kOn, &bar);
    EXPECT_EQ(s.At(28, 8), SysRgb(12));
    EXPECT_EQ(s.At(28, 0), SysRgb(18));
    EXPECT_EQ(s.At(28, 15), SysRgb(20));

    // Groove of a horizontal slider in (0, 0) 40 x 20 without margin: rows c - 1 .. c + 2 around c = 10.
    LookSurface g(44, 24);
    look.DrawTrackBarTrack(&g.draw, 0, 0, 40, 20, kOn, &bar);
    EXPECT_EQ(g.At(20, 9), SysRgb(19));
    EXPECT_EQ(g.At(20, 10), SysRgb(20));
    EXPECT_EQ(g.At(20, 11), SysRgb(17));
    EXPECT_EQ(g.At(20, 12), SysRgb(18));
    // The end columns overrule the rows: the left one is shadow even in row 11, which is otherwise
    // light, and the right one is highlight even in row 10.
    EXPECT_EQ(g.At(0, 11), SysRgb(19));
    EXPECT_EQ(g.At(39, 10), SysRgb(18));
}

TEST(ClfWindowsLAFTest, ClassicTreeGlyphAndCheckMark) {
    ClfWindowsLAF look;
    for (bool collapsed : {false, true}) {
        LookSurface s(20, 20);
        // Square 9 x 9 at ((16 - 9) / 2 + 2, same) = (5, 5).
        const CqvRect glyph = look.DrawTreeGlyph(&s.draw, 2, 2, 16, 16, collapsed);
        // (16 - 9) / 2 is 3 in whole numbers, plus the offset 2. The returned rectangle excludes
        // its right and bottom, so the far corner pixel is 13.
        EXPECT_EQ(Str(glyph), "5,5,14,14");
        EXPECT_EQ(s.At(5, 5), SysRgb(9));
        EXPECT_EQ(s.At(13, 13), SysRgb(9));
        EXPECT_EQ(s.At(7, 9), SysRgb(10)); // the bar
        EXPECT_EQ(s.At(11, 9), SysRgb(10));
        EXPECT_EQ(s.At(9, 7), collapsed ? SysRgb(10) : SysRgb(0)); // the plus only when collapsed
        EXPECT_EQ(s.At(6, 6), SysRgb(0));
    }
    // The check box frame: sunken, white inside, a mark only when checked.
    for (bool checked : {false, true}) {
        LookSurface s(40, 13);
        look.DrawButton(&s.draw, CqvRect(0, 0, 40, 13), CqvString(), kOn | (checked ? L::kChecked : 0), 4,
                        nullptr, 0, 0, false);
        EXPECT_EQ(s.At(5, 0), SysRgb(19));
        EXPECT_EQ(s.At(5, 1), SysRgb(20));
        EXPECT_EQ(s.At(12, 5), SysRgb(18));
        int marked = 0;
        // Counts mark pixels, colour 14, inside the two frame rings. Any number above zero will
        // do, so the test leaves the shape of the mark open.
        for (int y = 2; y < 11; ++y)
            for (int x = 2; x < 11; ++x)
                marked += s.At(x, y) == SysRgb(14);
        EXPECT_EQ(marked > 0, checked);
    }
}

TEST(ClfWindowsLAFTest, ThemedLayoutRects) {
    RecordingBinding binding;
    BindingScope scope(&binding);
    ClfWindowsLAF look;
    CqvRect edit(0, 0, 50, 20), button;
    // Both rectangles are output: the themed call also moves the edit's right edge from 50 to 51
    // and lets the button reach one pixel beyond it at top and bottom.
    look.GetEditButtonRect(button, edit, kOn);
    EXPECT_EQ(Str(button), "36,-1,51,21");
    EXPECT_EQ(edit.right, 51);
    // The drop button's width comes from the running system's metrics, so the expected rectangle
    // is computed and not written as fixed numbers.
    const int w = ClfLookAndFeelHandler::GetMetric(19);
    look.GetComboDropButtonRect(button, CqvRect(0, 0, 80, 20), kOn);
    EXPECT_EQ(Str(button), Str(CqvRect(80 - w + 1, -1, 81, 21)));
    binding.themed = false;
    // The edit already ends at 51 from the themed call. The classic button is 13 wide, 38 to 51,
    // stays within the edit's height and leaves its right edge alone.
    look.GetEditButtonRect(button, edit, kOn);
    EXPECT_EQ(Str(button), "38,0,51,20");
    EXPECT_EQ(edit.right, 51);
}
