/*
 * Checks how a separator creates, places and styles its title label, and how a string label takes
 * its text from a data server. A look that gives each text the same size is installed for the
 * whole suite, so the expected rectangles can be worked out by hand. The separator owns the
 * layout: alignment, size and style set on it are carried over to the label, and events from the
 * label stop there while others go on to the parent. The last test builds its own server chain and
 * needs no separator.
 */
#include "toolkit/widgets/CgdExtendedStatic.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/ClfWindowsLAF.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/tests/RecordingDataPart.h"

#include "kernel/data/CqvDataServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::int32_t kTextId = 720;

// Every text measures 60 x 14, so placements follow the arithmetic alone.
class FixedTextLook : public ClfWindowsLAF {
public:
    CqvSize GetTextSize(Cqv2DDraw*, const CqvString&) override { return CqvSize(60, 14); }
};
// Matches the signature that SetLookMaker expects; both arguments are ignored, since there is only
// one look to give.
ClfLookAndFeel* MakeFixedTextLook(int, const char*) {
    return new FixedTextLook;
}

// Records the coordinates as well as id and code, so a test can see that an event was passed on
// unchanged.
class EventParent : public CgdWidget {
public:
    void OnChildEvent(int childId, int code, int x, int y, void*) override {
        events.push_back(std::to_string(childId) + ":" + std::to_string(code) + ":" + std::to_string(x) + "," +
                         std::to_string(y));
    }
    std::vector<std::string> events;
};

// Counts the size changes a label sees.
class SizedString : public CgdStaticString {
public:
    void OnSized(int width, int height) override {
        ++sized;
        // The base class still gets the call, so counting does not change how the label behaves.
        CgdStaticString::OnSized(width, height);
    }
    int sized = 0;
};

std::string Str(const CqvRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
std::string Str(const CqvSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

class CgdSeparatorTest : public ::testing::Test {
public:
    // Runs before the first fixture is constructed, so the maker is in place when the member looks
    // is built. It is a static setting and is cleared after the last test.
    static void SetUpTestSuite() { ClfLookAndFeelHandler::SetLookMaker(MakeFixedTextLook); }
    static void TearDownTestSuite() { ClfLookAndFeelHandler::SetLookMaker(nullptr); }
    void SetUp() override { ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 200), 1)); }
    // In the coordinates of the parent, and as text, so that a mismatch prints all four edges.
    static std::string RectOf(CgdWidget* w) {
        CqvRect r;
        w->GetRectInParent(r);
        return Str(r);
    }

    ClfLookAndFeelHandler looks;
    EventParent parent;
};

} // namespace

// The title keeps 3 pixels free on a side where the line continues. At the left that is 60 + 3 =
// 63, at the right 200 - 63 = 137 to 200, and centred 66 wide from (200 - 66) / 2 = 67. The height
// is centred as well: (20 - 14) / 2 = 3.
TEST_F(CgdSeparatorTest, TitlePlacementByAlignment) {
    struct Case {
        int alignment;
        CqvRect at;
    } cases[] = {
        {0, CqvRect(0, 3, 63, 17)},
        {4, CqvRect(67, 3, 133, 17)},
        {2, CqvRect(137, 3, 200, 17)},
        {1, CqvRect(67, 3, 133, 17)}, // no place of its own: centred
    };
    auto* separator = new CgdSeparator;
    ASSERT_TRUE(separator->Create(&parent, CqvString("Section"), CqvRect(0, 0, 200, 20), 7));
    CgdWidget* label = separator->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetId(), CgdSeparator::kLabelId);
    EXPECT_EQ(label->GetName(), CqvString("Section"));
    ASSERT_NE(dynamic_cast<CgdExtendedStatic*>(label), nullptr);
    EXPECT_EQ(dynamic_cast<CgdExtendedStatic*>(label)->GetMargin(), 0);
    EXPECT_EQ(RectOf(label), Str(CqvRect(67, 3, 133, 17))); // placed as soon as it is made
    for (const Case& c : cases) {
        separator->SetLabelAlignment(c.alignment);
        EXPECT_EQ(RectOf(label), Str(c.at)) << c.alignment;
        // The label stores the alignment as given, even 1, which is placed like the centred one.
        EXPECT_EQ(dynamic_cast<CgdStatic*>(label)->GetAlignment(), c.alignment);
    }
    // A new size places it again.
    separator->SetLabelAlignment(2);
    separator->SetSize(100, 20, true);
    // At the new width the title starts at 100 - 63 = 37.
    EXPECT_EQ(RectOf(label), Str(CqvRect(37, 3, 100, 17)));
}

TEST_F(CgdSeparatorTest, UntitledAndVerticalSeparators) {
    CgdSeparator plain;
    EXPECT_EQ(plain.GetThickness(), 6);
    ASSERT_TRUE(plain.Create(&parent, CqvRect(0, 0, 200, 6), 8));
    // Without a title no label is created, so callers must expect null here.
    EXPECT_EQ(plain.GetLabel(), nullptr);
    EXPECT_TRUE(plain.GetChildren() == nullptr || plain.GetChildren()->empty());
    EXPECT_FALSE(plain.StoreValue());
    plain.UpdateLayout();
    EXPECT_EQ(Str(plain.GetSize()), Str(CqvSize(200, 6)));

    CgdSeparator upright;
    ASSERT_TRUE(upright.Create(&parent, CqvString("Tools"), CqvRect(0, 0, 6, 120), 9));
    // Nothing sets the direction: 6 x 120 is taller than wide and makes it vertical, and its
    // layout keeps that size in spite of the title.
    EXPECT_FALSE(upright.IsHorizontal());
    upright.UpdateLayout();
    EXPECT_EQ(Str(upright.GetSize()), Str(CqvSize(6, 120)));

    // A horizontal titled one takes the title's height.
    CgdSeparator titled;
    ASSERT_TRUE(titled.Create(&parent, CqvString("Tools"), CqvRect(0, 0, 200, 40), 10));
    titled.UpdateLayout();
    // Asked from the label and not written out, because the separator gives up its 40 pixels for
    // exactly this height.
    const int textHeight = dynamic_cast<CgdExtendedStatic*>(titled.GetLabel())->GetHeightForWidth(200);
    EXPECT_EQ(Str(titled.GetSize()), Str(CqvSize(200, textHeight)));
    CqvRect placed;
    titled.GetLabel()->GetRectInParent(placed);
    // The text, 14 high, sits in the middle of the new height.
    EXPECT_EQ(placed.top, (textHeight - 14) / 2);
}

TEST_F(CgdSeparatorTest, SmallStyleFollowsAndChildEventsFilter) {
    auto* separator = new CgdSeparator;
    ASSERT_TRUE(separator->Create(&parent, CqvString("Section"), CqvRect(0, 0, 200, 20), 7));
    CgdWidget* label = separator->GetLabel();
    // The style is passed on in both directions, when it is set and when it is taken away.
    separator->ModifyStyle(0, CgdWidget::kSmall);
    EXPECT_TRUE(label->HasStyle(CgdWidget::kSmall));
    separator->ModifyStyle(CgdWidget::kSmall, 0);
    EXPECT_FALSE(label->HasStyle(CgdWidget::kSmall));

    // Made small before its window: the title is born small.
    auto* small = new CgdSeparator;
    small->ModifyStyle(0, CgdWidget::kSmall);
    ASSERT_TRUE(small->Create(&parent, CqvString("Small"), CqvRect(0, 30, 200, 50), 11));
    EXPECT_TRUE(small->GetLabel()->HasStyle(CgdWidget::kSmall));

    // An event under the label's own id is swallowed. One from 55 reaches the parent with its id,
    // code and coordinates intact.
    separator->OnChildEvent(CgdSeparator::kLabelId, 9, 1, 2, nullptr);
    separator->OnChildEvent(55, 9, 1, 2, nullptr);
    EXPECT_EQ(parent.events, (std::vector<std::string>{"55:9:1,2"}));
}

TEST_F(CgdSeparatorTest, StringLabelTakesTheServedTextWithoutResizing) {
    RecordingDataPart part;
    part.valueIds = {kTextId};
    CqvString served("A much longer text than the label was made for");
    // The answer holds a reference to served, so the string has to live as long as the part can be
    // asked.
    part.answers[kTextId] = [&served](CqvDataControl& r) { r.SetString(served); };
    CqvDataServer dataServer;
    dataServer.AddPart(&part);
    CqvWidgetServer server;
    server.SetDataServer(&dataServer);
    CgdWidgetGroup::SetServer(&server);

    SizedString text;
    ASSERT_TRUE(text.Create(&parent, CqvString("Old"), CqvRect(0, 0, 40, 16), 12));
    text.BindData(kTextId, -1);
    // Creation may already have sized the label, so only the difference from here on counts.
    const int sizedBefore = text.sized;
    text.NotifyChange(0xffff, false, false);
    EXPECT_EQ(text.GetName(), served);
    // The served text is longer than the old one, yet the label keeps the 40 x 16 it was made with
    // and sees no size change.
    EXPECT_EQ(Str(text.GetSize()), Str(CqvSize(40, 16)));
    EXPECT_EQ(text.sized, sizedBefore);
    EXPECT_FALSE(text.StoreValue());

    // Nobody serves it any more: the text is gone.
    text.BindData(kTextId + 1, -1);
    text.NotifyChange(0xffff, false, false);
    EXPECT_EQ(text.GetName(), CqvString(""));
    // The server is a local object; the shared pointer to it is cleared before it goes out of
    // scope.
    CgdWidgetGroup::SetServer(nullptr);
}
