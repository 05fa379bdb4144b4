#include "LookTestSupport.h"

#include "toolkit/drawing/ClfBarGeometry.h"
#include "toolkit/drawing/ClfSkinLAF.h"

#include "platform/files/CpfIniFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using L = ClfLookAndFeel;
constexpr int kOn = L::kEnabled | L::kWindowEnabled;

// Points the looks at the fixture skins for one test.
struct SkinsScope {
    SkinsScope() { ClfSkinLAF::SetSkinsFolder(CqvString(std::string(TF_TEST_DATA_DIR) + "/skins/")); }
    ~SkinsScope() { ClfSkinLAF::SetSkinsFolder(CqvString()); }
};

QRgb Colour(const ClfSkinLAF& look, int id) {
    CqvColor c(9, 9, 9);
    EXPECT_TRUE(look.GetColor(id, c)) << "colour id " << id;
    return Rgb(c);
}

} // namespace

TEST(ClfSkinLAFTest, FrameCountsAndColours) {
    SkinsScope scope;
    {
        // "FrameCount" 6 in "Buttons" rules all three button strips, whatever "EnhancedMode" says.
        ClfSkinLAF look(CqvString("Counts"));
        EXPECT_EQ(std::string(static_cast<const char*>(look.GetSkinFile())),
                  std::string(TF_TEST_DATA_DIR) + "/skins/Counts/Counts.uis");
        for (int id : {ClfSkinLAF::kButtons, ClfSkinLAF::kCheckButton, ClfSkinLAF::kRadioButton})
            EXPECT_EQ(look.GetElement(id)->frameCount, 6) << id;
        EXPECT_EQ(look.GetElement(ClfSkinLAF::kScrollbar)->frameCount, 23);
        EXPECT_EQ(Colour(look, 12), 0xD4D0C8u); // 212 208 200
        // 25 and 26 are "ButtonLight" (100, 50, 0) lightened.
        EXPECT_EQ(Colour(look, 25), 0xB1987Fu);
        EXPECT_EQ(Colour(look, 26), 0xB1987Fu);
        EXPECT_EQ(Colour(look, 3), 0u); // not in the file: black
        CqvColor other;
        EXPECT_FALSE(look.GetColor(0, other)); // the system's colour
    }
    {
        // "EnhancedMode" adds a frame to the check and radio strips only; a
        // "FrameCount" below 1 keeps the default count.
        ClfSkinLAF look(CqvString("Enhanced"));
        EXPECT_EQ(look.GetElement(ClfSkinLAF::kCheckButton)->frameCount, 5);
        EXPECT_EQ(look.GetElement(ClfSkinLAF::kRadioButton)->frameCount, 5);
        EXPECT_EQ(look.GetElement(ClfSkinLAF::kButtons)->frameCount, 5);
        EXPECT_EQ(look.GetElement(ClfSkinLAF::kScrollbar)->frameCount, 23);
        EXPECT_EQ(look.GetElement(ClfSkinLAF::kTabs)->frameCount, 5);
        EXPECT_EQ(look.GetElement(ClfSkinLAF::kTabBorder)->frameCount, 1);
    }
}

TEST(ClfSkinLAFTest, MissingAndBrokenSkins) {
    SkinsScope scope;
    {
        ClfSkinLAF look(CqvString("NoSuchSkin"));
        for (int id : {3, 4, 12, 14, 15, 17, 18, 19, 20})
            EXPECT_EQ(Colour(look, id), 0u) << id;
        EXPECT_TRUE(look.GetElement(ClfSkinLAF::kButtons)->info.fileName.IsEmpty());
        LookSurface s(40, 20);
        look.DrawButton(&s.draw, CqvRect(0, 0, 40, 20), CqvString(), kOn, 0, nullptr, 4, 0, false);
        look.DrawScrollArrow(&s.draw, CqvRect(0, 0, 16, 16), 0, kOn);
        look.DrawTabArea(&s.draw, CqvRect(0, 0, 40, 20));
        EXPECT_TRUE(s.Inked().empty());
    }
    {
        // Broken headers, binary bytes, numbers out of range and a missing image: defaults, no crash.
        ClfSkinLAF look(CqvString("Broken"));
        const ClfSkinLAF::Element* buttons = look.GetElement(ClfSkinLAF::kButtons);
        EXPECT_EQ(buttons->frameCount, 5); // "abc" reads as 0, below 1
        EXPECT_EQ(buttons->margins.top, -7);
        EXPECT_EQ(Colour(look, 12), 0xFF0000u); // "300 -4 zz": held to the channel range
        EXPECT_EQ(Colour(look, 15), 0x010200u); // "1 2": blue missing
        EXPECT_EQ(Colour(look, 3), 0u);         // empty
        LookSurface s(40, 20);
        look.DrawButton(&s.draw, CqvRect(0, 0, 40, 20), CqvString(), kOn, 0, nullptr, 4, 0, false);
        look.DrawTab(&s.draw, CqvRect(0, 0, 40, 20), kOn, CqvString(), nullptr, 4, 0, 1);
        EXPECT_TRUE(s.Inked().empty());
    }
}

TEST(ClfSkinLAFTest, NineSliceCornersEdgesAndCentre) {
    SkinsScope scope;
    ClfSkinLAF look(CqvString("Nine"));
    // Frame 0 of nine.png: 6 x 6, margins 2, corners red / green / blue / yellow, edges cyan (top),
    // grey (left), orange (right), purple (bottom), the 2 x 2 centre four shades.
    const QRgb red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, yellow = 0xFFFF00;
    const QRgb cyan = 0x00FFFF, grey = 0x808080, orange = 0xFF8000, purple = 0x800080;
    const QRgb c00 = 0x0A1EC8, c10 = 0x1E1EC8, c01 = 0x0A46C8, c11 = 0x1E46C8;
    {
        LookSurface s(20, 16);
        look.PaintSkinElement(&s.draw, ClfSkinLAF::kButtons, 0, 1, 1, 14, 10); // (1, 1)-(15, 11)
        // Corners unscaled.
        EXPECT_EQ(s.At(1, 1), red);
        EXPECT_EQ(s.At(2, 2), red);
        EXPECT_EQ(s.At(13, 1), green);
        EXPECT_EQ(s.At(14, 2), green);
        EXPECT_EQ(s.At(1, 9), blue);
        EXPECT_EQ(s.At(14, 10), yellow);
        // Edges stretched along their length.
        for (int x = 3; x <= 12; ++x) {
            EXPECT_EQ(s.At(x, 1), cyan) << x;
            EXPECT_EQ(s.At(x, 10), purple) << x;
        }
        for (int y = 3; y <= 8; ++y) {
            EXPECT_EQ(s.At(1, y), grey) << y;
            EXPECT_EQ(s.At(14, y), orange) << y;
        }
        // Centre (3, 3)-(13, 9): 10 x 6 stretched from 2 x 2, halves of each shade.
        EXPECT_EQ(s.At(3, 3), c00);
        EXPECT_EQ(s.At(7, 5), c00);
        EXPECT_EQ(s.At(8, 3), c10);
        EXPECT_EQ(s.At(12, 8), c11);
        EXPECT_EQ(s.At(3, 8), c01);
        EXPECT_EQ(s.At(15, 5), 0xFFFFFFu);
    }
    {
        // A tiled centre repeats the 2 x 2 pattern unscaled and stays inside the centre.
        CpfIniFile file;
        file.Parse("[Buttons]\nBitmap=Nine/nine.png\nFrameCount=2\nLeftWidth=2\nTopHeight=2\nRightWidth=2\n"
                   "BottomHeight=2\nTile=1\n");
        look.ReadSkin(file);
        LookSurface s(20, 16);
        look.PaintSkinElement(&s.draw, ClfSkinLAF::kButtons, 0, 1, 1, 13, 9); // centre (3, 3)-(12, 8)
        EXPECT_EQ(s.At(3, 3), c00);
        EXPECT_EQ(s.At(4, 3), c10);
        EXPECT_EQ(s.At(5, 3), c00);
        EXPECT_EQ(s.At(4, 4), c11);
        EXPECT_EQ(s.At(11, 7), c00);    // column 11 = 3 + 8, row 7 = 3 + 4
        EXPECT_EQ(s.At(12, 3), orange); // the right edge, not an overflowing tile
        EXPECT_EQ(s.At(3, 8), purple);  // the bottom edge
        EXPECT_EQ(s.At(12, 1), green);
    }
    {
        // All margins 0, no tile: the whole frame stretched over the rectangle. Frame 1 differs in its
        // shades.
        CpfIniFile file;
        file.Parse("[Buttons]\nBitmap=Nine/nine.png\nFrameCount=2\n");
        look.ReadSkin(file);
        LookSurface s(20, 16);
        look.PaintSkinElement(&s.draw, ClfSkinLAF::kButtons, 1, 0, 0, 12, 12);
        EXPECT_EQ(s.At(0, 0), 0xFF0028u); // red corner of frame 1
        EXPECT_EQ(s.At(11, 11), 0xFFFF28u);
        EXPECT_EQ(s.At(5, 0), 0x00FF27u); // the top edge of frame 1
        EXPECT_EQ(s.At(4, 4), 0x6E1EC8u); // centre of frame 1
        EXPECT_EQ(s.At(12, 5), 0xFFFFFFu);
        // Margins outside the frame are held to it: left 6, top 0, right 0, bottom 6 make the
        // whole frame the bottom-left corner, copied unscaled to the bottom band.
        CpfIniFile extreme;
        extreme.Parse(
            "[Buttons]\nBitmap=Nine/nine.png\nFrameCount=2\nLeftWidth=2147483647\nTopHeight=-2147483648\n"
            "RightWidth=-5\nBottomHeight=99\n");
        look.ReadSkin(extreme);
        LookSurface e(20, 16);
        look.PaintSkinElement(&e.draw, ClfSkinLAF::kButtons, 0, 0, 0, 12, 12);
        EXPECT_EQ(e.At(0, 6), 0xFF0000u);
        EXPECT_EQ(e.At(5, 11), 0xFFFF00u);
        EXPECT_EQ(e.At(0, 5), 0xFFFFFFu);
        EXPECT_EQ(e.At(7, 7), 0xFFFFFFu);
        look.ReadSkin(file);
        // A frame outside the strip draws nothing.
        LookSurface t(20, 16);
        look.PaintSkinElement(&t.draw, ClfSkinLAF::kButtons, 2, 0, 0, 12, 12);
        EXPECT_TRUE(t.Inked().empty());
    }
}

TEST(ClfSkinLAFTest, CheckBoxFramesByState) {
    SkinsScope scope;
    ClfSkinLAF look(CqvString("Button"));
    struct Case {
        int state;
        QRgb colour;
    } cases[] = {
        {kOn, 0xC80000},               // frame 0
        {kOn | L::kChecked, 0x00C800}, // frame 1
        {L::kWindowEnabled, 0x0000C8}, // frame 2: not enabled
        {L::kChecked, 0xC8C800},       // frame 3: not enabled, checked
    };
    for (const Case& c : cases) {
        LookSurface s(60, 21);
        look.DrawButton(&s.draw, CqvRect(2, 0, 60, 21), CqvString(), c.state, 4, nullptr, 0, 0, false);
        // 13 x 13 at (rect left, (21 - 13) / 2).
        EXPECT_EQ(s.At(2, 4), c.colour) << c.state;
        EXPECT_EQ(s.At(14, 16), c.colour) << c.state;
        EXPECT_EQ(s.At(15, 10), 0xFFFFFFu) << c.state;
        EXPECT_EQ(s.At(2, 3), 0xFFFFFFu) << c.state;
    }
}
