// The titled tool-bar group and the collapsible section built on it: the
// title label, notices passed up, the header's parts, toggling the content
// and what the section's parent hears.
#include "toolkit/toolbars/CgdExpandableWidget.h"
#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/toolbars/CgdToolBarGroup.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/core/CqvToolEvent.h"

#include "platform/win/CpfClassRegistry.h"
#include "platform/win/CpfWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the widget above the one under test. It keeps each notice as text, "id:code:x,y",
// so that a whole history compares as one list of strings; the pointer argument is left out.
class RecordingParent : public CgdWidget {
public:
    void OnChildEvent(int childId, int code, int x, int y, void*) override {
        events.push_back(std::to_string(childId) + ":" + std::to_string(code) + ":" + std::to_string(x) +
                         "," + std::to_string(y));
    }
    std::vector<std::string> events;
};

std::string Str(const CqvSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Gives the corner from the window's own rectangle. The tests place the parent and the group at
// 0,0, so expected positions can be written as offsets from the group's corner.
std::string Pos(const CgdWidget* w) {
    const RECT r = w->GetWnd()->GetRect();
    return std::to_string(r.left) + "," + std::to_string(r.top);
}

// Needs both the place in the layout and the visible window, so a false result doesn't tell which
// of the two is missing.
bool Shown(const CgdWidget* w) {
    return w->IsInLayout() && w->GetWnd()->IsVisible();
}

TEST(CgdToolBarGroupTest, TitleMakesALabelOnlyWhenNotEmpty) {
    ClfLookAndFeelHandler looks;
    struct Case {
        const char* title;
        bool label;
    };
    for (const Case& c : {Case{"", false}, Case{"Tools", true}}) {
        SCOPED_TRACE(c.title);
        RecordingParent parent;
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 100), 1));
        auto* group = new CgdToolBarGroup;
        // The title has to be set before Create, because the label is made during creation. The
        // widget at the end of this test takes the other order and stays without one.
        group->SetTitle(CqvString(c.title));
        ASSERT_TRUE(group->Create(&parent, CqvRect(0, 0, 100, 30), 5));
        EXPECT_EQ(group->GetContent(), group);
        ASSERT_EQ(group->GetTitleLabel() != nullptr, c.label);
        EXPECT_EQ(group->FindChild(CgdToolBarGroup::kTitleLabelId) != nullptr, c.label);
        if (c.label) {
            EXPECT_EQ(group->GetTitleLabel()->GetName(), CqvString(c.title));
        }
    }
    // A title set after creation makes no label.
    CgdToolBarGroup late;
    ASSERT_TRUE(late.Create(nullptr, CqvRect(0, 0, 100, 30), 5));
    late.SetTitle(CqvString("Late"));
    EXPECT_EQ(late.GetTitleLabel(), nullptr);
    std::unique_ptr<CgdWidget> made(CpfClassRegistry<CgdWidget>::GetInstance().Create("CgdToolBarGroup"));
    EXPECT_NE(dynamic_cast<CgdToolBarGroup*>(made.get()), nullptr);
}

// Two members of 20 x 10 and 30 x 12 in a row with margin and spacing 1.
TEST(CgdToolBarGroupTest, FitsItsMembersInARowAndPassesNoticesUp) {
    // Declared before the widgets, so it exists while they are created and is destroyed after
    // them.
    ClfLookAndFeelHandler looks;
    RecordingParent parent;
    ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 100), 1));
    auto* group = new CgdToolBarGroup;
    ASSERT_TRUE(group->Create(&parent, CqvRect(0, 0, 100, 30), 5));
    auto* small = new CgdWidget;
    auto* large = new CgdWidget;
    ASSERT_TRUE(small->Create(group, CqvRect(0, 0, 20, 10), 7));
    ASSERT_TRUE(large->Create(group, CqvRect(0, 0, 30, 12), 8));
    group->UpdateLayout();
    // Width is 1 + 20 + 1 + 30 + 1 = 53. Height is the taller member plus both margins, 1 + 12 + 1
    // = 14, so UpdateLayout shrinks the group from its created 100 x 30.
    EXPECT_EQ(Str(group->GetSize()), "53x14");
    // The smaller one is centred in the row.
    EXPECT_EQ(Pos(small), "1,2");
    // The large member starts after the margin, the small member and the spacing, 1 + 20 + 1 = 22.
    // It sets the row height, so it sits right at the top margin; the small one gets (12 - 10) / 2
    // = 1 more.
    EXPECT_EQ(Pos(large), "22,1");

    // The group must hand on the member's id, code and position unchanged. Its own id, 5, appears
    // nowhere in what the parent hears.
    group->OnChildEvent(7, 9, 3, 4, nullptr);
    group->OnChildEvent(8, 1, 0, 0, nullptr);
    EXPECT_EQ(parent.events, (std::vector<std::string>{"7:9:3,4", "8:1:0,0"}));
}

TEST(CgdExpandableGlyphsTest, StripsComeFromTheResources) {
    // At 32 x 16 each strip has room for two square images side by side, which the header test
    // below picks by index 0 and 1.
    for (int id : {10047, 10048, 10049}) {
        const CqvBitmap strip(id, false);
        EXPECT_EQ(strip.GetWidth(), 32) << id;
        EXPECT_EQ(strip.GetHeight(), 16) << id;
    }
}

class CgdExpandableWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 400, 300), 1));
        section = new CgdExpandableWidget;
        // Set before Create, as for the group, so that the header's label can be built with it.
        section->SetTitle(CqvString("Options"));
        ASSERT_TRUE(section->Create(&parent, CqvRect(0, 0, 150, 100), 20));
    }
    // Enter, press and release, as the pointer would.
    static void Click(CgdBitmapButton* button) {
        const CqvToolEvent at(button, CqvToolEvent::kLeft, CqvPoint(4, 4));
        button->NotifyMouseEnter(CqvPoint(4, 4));
        button->OnButtonDown(at);
        button->OnButtonUp(at);
        button->NotifyMouseLeave();
    }
    // Picks the notices with code 12 out of everything recorded. Only the code stands between two
    // colons in "id:code:x,y", so an id or a coordinate of 12 doesn't match. The record is never
    // cleared, so results add up over a test.
    std::vector<std::string> Heard() const {
        std::vector<std::string> out;
        for (const std::string& e : parent.events)
            if (e.find(":12:") != std::string::npos)
                out.push_back(e);
        return out;
    }

    ClfLookAndFeelHandler looks;
    RecordingParent parent;
    CgdExpandableWidget* section = nullptr;
};

// Ids run on across both levels: the header is 0, its buttons 1 and 2 and its label 3, then the
// section goes on with the separator as 4 and the content as 5. FindChild must therefore be asked
// on the right parent.
TEST_F(CgdExpandableWidgetTest, HeaderHoldsTheButtonsAndTheTitle) {
    CgdToolBarGroup* header = section->GetHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(section->FindChild(0), header);
    EXPECT_EQ(section->GetFirstButtonId(), 1);
    ASSERT_EQ(header->FindChild(1), section->GetExpandButton());
    ASSERT_EQ(header->FindChild(2), section->GetCollapseButton());
    EXPECT_EQ(section->GetExpandButton()->GetName(), CqvString("Title"));
    // A new section starts open, even without content, so only the button that closes it is on
    // show.
    EXPECT_FALSE(Shown(section->GetExpandButton()));
    EXPECT_TRUE(Shown(section->GetCollapseButton()));
    // Only the section's label carries the title in the header.
    EXPECT_EQ(header->GetTitleLabel(), nullptr);
    auto* label = dynamic_cast<CgdStaticString*>(header->FindChild(3));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetName(), CqvString("Options"));
    EXPECT_NE(dynamic_cast<CgdSeparator*>(section->FindChild(4)), nullptr);
    // Expand shows image 0 of each strip, collapse image 1; pressed stays image 0.
    const CqvBitmapInfo *normal = nullptr, *disabled = nullptr, *hot = nullptr, *pressed = nullptr;
    section->GetExpandButton()->GetBitmaps(&normal, &disabled, &hot, &pressed);
    ASSERT_TRUE(normal && disabled && hot && pressed);
    EXPECT_EQ(normal->resourceId, 10047);
    EXPECT_EQ(disabled->resourceId, 10049);
    EXPECT_EQ(hot->resourceId, 10048);
    EXPECT_EQ(normal->index, 0);
    EXPECT_EQ(normal->transparentColor, CqvColor(255, 0, 255));
    // The same four pointers are filled again, now for the other button. Its pressed picture is
    // image 0 of the normal strip, not image 1 like its other three states.
    section->GetCollapseButton()->GetBitmaps(&normal, &disabled, &hot, &pressed);
    EXPECT_EQ(normal->index, 1);
    EXPECT_EQ(disabled->index, 1);
    EXPECT_EQ(hot->index, 1);
    EXPECT_EQ(pressed->resourceId, 10047);
    EXPECT_EQ(pressed->index, 0);
}

TEST_F(CgdExpandableWidgetTest, ClicksBeforeContentAndOtherNoticesChangeNothing) {
    Click(section->GetCollapseButton());
    // This button is hidden at this point. The helper calls its handlers directly, so the click
    // still arrives and must have no effect.
    Click(section->GetExpandButton());
    EXPECT_TRUE(Shown(section->GetCollapseButton()));
    EXPECT_FALSE(Shown(section->GetExpandButton()));
    EXPECT_TRUE(Heard().empty());

    auto* content = new CgdWidget;
    // SetContent creates the content's window itself and gives it the next free id, 5, and the
    // name "Container".
    ASSERT_TRUE(section->SetContent(content, CqvRect(0, 0, 120, 40)));
    EXPECT_EQ(content->GetName(), CqvString("Container"));
    EXPECT_EQ(section->FindChild(5), content);
    // Taken after the content is in, so the comparison below shows that none of the notices
    // resized the section.
    const CqvSize before = section->GetSize();
    // The header, the separator, the content and an id nobody has.
    for (int id : {0, 3, 4, 5, 77})
        section->OnChildEvent(id, 9, 0, 0, nullptr);
    // The buttons' other codes.
    for (int code : {1, 2, 6, 8})
        section->OnChildEvent(1, code, 0, 0, nullptr);
    EXPECT_TRUE(Shown(content));
    EXPECT_TRUE(Shown(section->GetCollapseButton()));
    EXPECT_EQ(Str(section->GetSize()), Str(before));
    EXPECT_TRUE(Heard().empty());
}

TEST_F(CgdExpandableWidgetTest, TwoClicksRestoreTheStartAndTheParentHearsEach) {
    auto* content = new CgdWidget;
    ASSERT_TRUE(section->SetContent(content, CqvRect(0, 0, 120, 40)));
    // Measured with the content in place, so both later heights can be checked against it without
    // knowing the header's height.
    const int open = section->GetSize().height;
    // Stacked: header, line and content.
    EXPECT_GT(content->GetWnd()->GetRect().top, section->FindChild(4)->GetWnd()->GetRect().top);
    EXPECT_GT(section->FindChild(4)->GetWnd()->GetRect().top, section->GetHeader()->GetWnd()->GetRect().top);

    Click(section->GetCollapseButton());
    EXPECT_FALSE(Shown(content));
    EXPECT_TRUE(Shown(section->GetExpandButton()));
    EXPECT_FALSE(Shown(section->GetCollapseButton()));
    // Closing takes away the content's 40 pixels and one more; the header and the line keep their
    // space.
    EXPECT_EQ(section->GetSize().height, open - 40 - 1);
    // The notice carries the id of the clicked button, 2 for collapse and 1 for expand, and the
    // position 0,0 although the click was at 4,4.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"2:12:0,0"}));

    Click(section->GetExpandButton());
    EXPECT_TRUE(Shown(content));
    EXPECT_FALSE(Shown(section->GetExpandButton()));
    EXPECT_TRUE(Shown(section->GetCollapseButton()));
    EXPECT_EQ(section->GetSize().height, open);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"2:12:0,0", "1:12:0,0"}));

    // Content its owner deletes is no longer toggled.
    delete content;
    // The section must drop its pointer when the content is destroyed from outside, or the next
    // click would reach a deleted widget. That click then acts as before any content was set: same
    // button, no third notice.
    EXPECT_EQ(section->GetContent(), nullptr);
    Click(section->GetCollapseButton());
    EXPECT_TRUE(Shown(section->GetCollapseButton()));
    EXPECT_EQ(Heard().size(), 2u);
}

// A refused SetContent leaves no trace: the content gets no window and the section doesn't keep
// it. A null content is refused even by a section that has its window.
TEST_F(CgdExpandableWidgetTest, ContentNeedsTheSectionsWindow) {
    CgdExpandableWidget lone;
    CgdWidget content;
    EXPECT_FALSE(lone.SetContent(&content, CqvRect(0, 0, 10, 10)));
    EXPECT_EQ(content.GetWnd(), nullptr);
    EXPECT_EQ(lone.GetContent(), nullptr);
    EXPECT_FALSE(section->SetContent(nullptr, CqvRect()));
}

} // namespace
