/*
 * Checks the static colour and metric lookups of ClfLookAndFeelHandler and how it creates, keeps
 * and replaces the current look. A colour request goes to the look first and falls back to the
 * system table when the look declines. The look maker is shared static state that outlives a
 * handler, so the test that installs one also removes it.
 */
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/ClfQuarvelLAF.h"

#include <gtest/gtest.h>

namespace {

struct Rgb {
    int r, g, b;
};

::testing::AssertionResult SameColor(const CqvColor& c, Rgb e) {
    if (c.red == e.r && c.green == e.g && c.blue == e.b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue)
                                         << ") instead of (" << e.r << ", " << e.g << ", " << e.b << ")";
}

// A look with a colour of its own for id 12 only.
class TintedLook : public ClfQuarvelLAF {
public:
    bool GetColor(int colorId, CqvColor& color) const override {
        if (colorId != 12)
            return false;
        color = CqvColor(1, 2, 3);
        return true;
    }
};

// Counts calls to the maker, including those that return null.
int g_made = 0;
ClfLookAndFeel* MakeTinted(int kind, const char*) {
    ++g_made;
    return kind == 3 ? new TintedLook : nullptr;
}

} // namespace

TEST(ClfLookAndFeelHandlerTest, ColourIdsFromTheSystemTable) {
    ClfLookAndFeelHandler handler;
    struct Case {
        int id;
        bool answered;
        Rgb rgb;
    };
    const Case cases[] = {
        {0, true, {255, 255, 255}},  {2, true, {0, 0, 0}},        {3, true, {10, 36, 106}},
        {7, true, {128, 128, 128}},  {10, true, {64, 64, 64}},    {12, true, {212, 208, 200}},
        {13, true, {233, 231, 227}}, {17, true, {212, 208, 200}}, {22, true, {255, 255, 126}},
        {24, true, {255, 255, 126}}, {25, true, {233, 231, 227}}, {5, false, {0, 0, 0}},
        {16, false, {0, 0, 0}},      {27, false, {0, 0, 0}},      {-1, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Starts from a colour that no case expects: an unknown id must return false and still set
        // black. Only the return value tells id 5, which is unknown, from id 2, which really is
        // black.
        CqvColor color(9, 9, 9);
        EXPECT_EQ(ClfLookAndFeelHandler::GetSysColor(c.id, color), c.answered) << c.id;
        EXPECT_TRUE(SameColor(color, c.rgb)) << c.id;
    }
}

TEST(ClfLookAndFeelHandlerTest, MetricIds) {
    ClfLookAndFeelHandler handler;
    const std::pair<int, int> cases[] = {{0, 17},  {3, 17},  {5, 17},  {8, 17}, {11, 1280}, {12, 1024},
                                         {1, 13},  {9, 14},  {13, 16}, {15, 0}, {17, 6},    {23, 10},
                                         {42, 20}, {48, 18}, {27, 11}, {33, 4}, {40, 23},   {36, 75},
                                         {39, 60}, {44, 2},  {45, 24}, {49, 7}, {50, -1},   {-1, -1}};
    for (auto [id, value] : cases)
        EXPECT_EQ(ClfLookAndFeelHandler::GetMetric(id), value) << id;
    // GetMetric turns an unknown id into -1, whereas this variant reports false and leaves the
    // caller's value alone.
    int v = 123;
    EXPECT_FALSE(ClfLookAndFeelHandler::GetMetricIfKnown(50, v));
    EXPECT_EQ(v, 123);
}

TEST(ClfLookAndFeelHandlerTest, LookIsKeptForTheSameKindAndAnswersColoursFirst) {
    // Must come before the handler is constructed, as the constructor already asks the maker for a
    // look.
    ClfLookAndFeelHandler::SetLookMaker(MakeTinted);
    g_made = 0;
    {
        ClfLookAndFeelHandler handler;
        EXPECT_EQ(g_made, 1);
        ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
        // The maker returns null for kind 0, so a look here means the handler supplied one of its
        // own.
        ASSERT_NE(look, nullptr);
        EXPECT_FALSE(ClfLookAndFeelHandler::SetLookAndFeel(0, nullptr));
        EXPECT_EQ(ClfLookAndFeelHandler::GetLookAndFeel(), look);
        EXPECT_EQ(g_made, 1);

        EXPECT_TRUE(ClfLookAndFeelHandler::SetLookAndFeel(3, nullptr));
        EXPECT_EQ(ClfLookAndFeelHandler::GetKind(), 3);
        CqvColor color;
        EXPECT_TRUE(ClfLookAndFeelHandler::GetSysColor(12, color));
        EXPECT_TRUE(SameColor(color, {1, 2, 3}));
        EXPECT_TRUE(ClfLookAndFeelHandler::GetSysColor(14, color)); // falls back to the system
        EXPECT_TRUE(SameColor(color, {0, 0, 0}));

        static const char skin[] = "Blue";
        EXPECT_TRUE(ClfLookAndFeelHandler::SetLookAndFeel(2, skin));
        EXPECT_EQ(ClfLookAndFeelHandler::GetSkinName(), skin);
        EXPECT_FALSE(ClfLookAndFeelHandler::SetLookAndFeel(2, skin));
        // A second array is needed because equal string literals may share one address. Skins are
        // told apart by pointer, so the same text elsewhere counts as a change.
        static const char sameText[] = "Blue";
        EXPECT_TRUE(ClfLookAndFeelHandler::SetLookAndFeel(2, sameText)); // another pointer
    }
    ClfLookAndFeelHandler::SetLookMaker(nullptr);
}

TEST(ClfLookAndFeelHandlerTest, LightenAndDarken) {
    const CqvColor c(212, 1, 0);
    // Lighten averages each channel with 255 and Darken with 0, both rounding down: (212 + 255) /
    // 2 = 233, (1 + 255) / 2 = 128, 255 / 2 = 127, and 212 / 2 = 106, 1 / 2 = 0.
    EXPECT_TRUE(SameColor(ClfLookAndFeelHandler::Lighten(c), {233, 128, 127}));
    EXPECT_TRUE(SameColor(ClfLookAndFeelHandler::Darken(c), {106, 0, 0}));
}
