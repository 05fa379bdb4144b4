/*
 * Checks how text labels measure and show what they are given: the wrapped height of a multi-line
 * label, and number and string labels filled from a data server. Expected sizes are computed from
 * line height, spacing and text widths measured at run time, so they follow the font in use. For
 * served values a test sets the part's answer, calls NotifyChange and reads the text back as the
 * label's name.
 */
#include "toolkit/widgets/CgdExtendedStatic.h"
#include "toolkit/inputs/CgdStaticDouble.h"
#include "toolkit/inputs/CgdStaticInteger.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/tests/ScrollTestSupport.h"

#include "kernel/data/CqvDataServer.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDataId = 902;

// The labels are locals of the test bodies, so they are destroyed before TearDown takes the static
// server back and before the parent goes.
class CgdStaticTest : public ::testing::Test {
public:
    void SetUp() override {
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 200), 1));
    }
    void TearDown() override { CgdWidgetGroup::SetServer(nullptr); }
    // The widget's font has to be applied to the draw object before measuring, or the width would
    // not match the label's own.
    int TextWidth(CgdWidget& w, const char* text) {
        Cqv2DDraw* draw = w.BeginDirectDraw();
        w.ApplyFont(draw);
        const int width = ClfLookAndFeelHandler::GetLookAndFeel()->GetTextSize(draw, CqvString(text)).width;
        w.EndDirectDraw();
        return width;
    }

    ClfLookAndFeelHandler looks;
    RecordingPart part{kDataId};
    CqvDataServer dataServer;
    CqvWidgetServer server;
    RecordingParent parent;
};

} // namespace

TEST_F(CgdStaticTest, WrappedHeights) {
    CgdExtendedStatic label;
    ASSERT_TRUE(label.Create(&parent, CqvRect(0, 0, 200, 24), 3));
    EXPECT_TRUE(label.HasStyle(CgdWidget::kVertScroll));
    label.SetName(CqvString("abc abc"));
    const int lh = label.GetLineHeight(), sp = label.GetLineSpacing();
    ASSERT_GT(lh, 0);
    const int word = TextWidth(label, "abc");
    struct Case {
        const char* text;
        int width;
        int lines;
    } cases[] = {
        {"abc abc", word + 2, 2},        // two words in a one-word width
        {"abc abc", 1000, 1},            //
        {"abc\r\nabc", 1000, 3},         // CR LF: two breaks, an empty line between
        {"abc\nabc", 1000, 2},           //
        {"abcdefghij", 10, 1},           // an over-wide word stays whole
        {"abcdefghij abc", word + 2, 2}, //
        {"abc abc abc abc", 2 * word + TextWidth(label, " ") + 1, 2},
    };
    for (const Case& c : cases) {
        label.SetName(CqvString(c.text));
        EXPECT_EQ(label.GetLineHeight(), lh) << c.text;
        // Spacing lies between lines only: with height 12 and spacing 2, three lines give 3 * 14 -
        // 2 = 40. An empty text is checked apart, since no lines would give -2 here.
        EXPECT_EQ(label.MeasureHeight(c.width), c.lines * (lh + sp) - sp) << c.text << " in " << c.width;
    }
    label.SetName(CqvString(""));
    EXPECT_EQ(label.MeasureHeight(100), 0);

    // The pane's virtual height holds every line and the margins (more than the client area).
    label.SetName(CqvString("abc\nabc\nabc"));
    EXPECT_EQ(label.GetExtentSize().height, 3 * (lh + sp) - sp + 2 * label.GetMargin());
    // The extent has to follow the appended line at once; no layout is asked for in between.
    label.AppendText(CqvString("\nabc"));
    EXPECT_EQ(label.GetExtentSize().height, 4 * (lh + sp) - sp + 2 * label.GetMargin());
}

TEST_F(CgdStaticTest, NumberAndStringLabels) {
    CgdStaticDouble real;
    ASSERT_TRUE(real.Create(&parent, CqvRect(0, 0, 80, 20), 4));
    EXPECT_FALSE(real.IsTabStop());
    real.BindData(kDataId, -1);
    part.answer = RecordingPart::Answer::kDouble;
    part.doubleValue = 1.5;
    real.NotifyChange(31, false, false);
    EXPECT_EQ(real.GetName(), CqvString("1.500"));
    EXPECT_FALSE(real.StoreValue());
    real.SetDecimals(1);
    part.doubleValue = -2.25;
    real.NotifyChange(31, false, false);
    // -2.25 is exact in binary and so a true tie; it goes to the even digit, -2.2 and not -2.3.
    EXPECT_EQ(real.GetName(), CqvString("-2.2"));

    CgdStaticInteger whole;
    ASSERT_TRUE(whole.Create(&parent, CqvRect(0, 30, 80, 50), 5));
    whole.BindData(kDataId, -1);
    part.answer = RecordingPart::Answer::kInt;
    part.intValue = -42;
    whole.NotifyChange(31, false, false);
    EXPECT_EQ(whole.GetName(), CqvString("-42"));

    // A label of an id nobody serves shows nothing.
    CgdStaticString text;
    ASSERT_TRUE(text.Create(&parent, CqvString("old"), CqvRect(0, 60, 80, 80), 6));
    text.BindData(kDataId + 1, -1);
    // The missing answer has to clear "old" rather than leave a stale text standing.
    text.NotifyChange(31, false, false);
    EXPECT_EQ(text.GetName(), CqvString(""));

    // The layout fits the text with one pixel on every side.
    text.SetName(CqvString("Label"));
    text.UpdateLayout();
    EXPECT_EQ(text.GetSize().width, TextWidth(text, "Label") + 2);
}
