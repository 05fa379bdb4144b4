/*
 * Three radio buttons under one parent are bound to the same choice id with the parameters 0, 1
 * and 2, so one served value decides what each of them shows. Values come in when NotifyChange
 * makes a button ask the recording data part. Clicks and key presses go the other way and are read
 * back from part.sent and from the parent's event strings. The size and picture tests stand
 * outside the fixture and work without a data server. The widget server and the look maker are set
 * through static calls, so whoever installs one resets it to null at the end.
 */
#include "toolkit/inputs/CgdBitmapRadioButton.h"
#include "toolkit/inputs/CgdRadioButton.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/ClfWindowsLAF.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/tests/RecordingDataPart.h"

#include "kernel/data/CqvDataServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kChoiceId = 710;
constexpr std::int32_t kLostId = 711;

// Every caption measures 40 x 13, so sizes follow the metrics alone.
class FixedTextLook : public ClfWindowsLAF {
public:
    CqvSize GetTextSize(Cqv2DDraw*, const CqvString&) override { return CqvSize(40, 13); }
};
// Both arguments are ignored, so whatever look is asked for, the handler gets the one with the
// fixed text size.
ClfLookAndFeel* MakeFixedTextLook(int, const char*) {
    return new FixedTextLook;
}

// Logs each event as "id:code:x", so "42:9:1" means child 42 sent code 9 with x at 1.
class EventParent : public CgdWidget {
public:
    void OnChildEvent(int childId, int code, int x, int, void*) override {
        events.push_back(std::to_string(childId) + ":" + std::to_string(code) + ":" + std::to_string(x));
    }
    std::vector<std::string> events;
};

class CgdRadioButtonTest : public ::testing::Test {
public:
    void SetUp() override {
        part.valueIds = {kChoiceId};
        // The lambda reads choice at the time of each call, so a test changes the served value by
        // assigning choice and need not replace the answer.
        part.answers[kChoiceId] = [this](CqvDataControl& r) { r.SetChoice(choice); };
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 200, 100), 1));
        for (int i = 0; i < 3; ++i) {
            radios[i] = new CgdRadioButton;
            ASSERT_TRUE(radios[i]->Create(&parent, CqvString("Choice"), CqvRect(0, 20 * i, 80, 20 * i + 18),
                                          40 + i));
            // The parameter is the choice value at which this button shows as checked: with 1
            // served, only radios[1] is on.
            radios[i]->BindData(kChoiceId, i);
        }
    }
    // Runs before the fixture's members are destroyed, so the static pointer does not outlast
    // server.
    void TearDown() override { CgdWidgetGroup::SetServer(nullptr); }
    // Makes each button fetch its value before reading it, so the result follows the current
    // answer rather than an earlier state.
    std::vector<int> Checked() {
        std::vector<int> out;
        for (CgdRadioButton* r : radios) {
            r->NotifyChange(0xffff, false, false);
            out.push_back(r->IsChecked());
        }
        return out;
    }

    ClfLookAndFeelHandler looks;
    RecordingDataPart part;
    CqvDataServer dataServer;
    CqvWidgetServer server;
    EventParent parent;
    CgdRadioButton* radios[3] = {};
    std::int32_t choice = 1;
};

} // namespace

TEST_F(CgdRadioButtonTest, ShowsTheServedChoice) {
    EXPECT_EQ(Checked(), (std::vector<int>{0, 1, 0}));
    choice = 2;
    EXPECT_EQ(Checked(), (std::vector<int>{0, 0, 1}));

    // A boolean answer without a choice is followed as it is.
    part.answers[kChoiceId] = [](CqvDataControl& r) { r.SetBool(true); };
    EXPECT_EQ(Checked(), (std::vector<int>{1, 1, 1}));
    part.answers[kChoiceId] = [](CqvDataControl& r) { r.SetBool(false); };
    EXPECT_EQ(Checked(), (std::vector<int>{0, 0, 0}));

    // Nobody serves the id: unchecked, whatever it showed before.
    radios[1]->SetChecked(1);
    // kLostId is not among the part's valueIds. The button is checked first, so the 0 below cannot
    // be a leftover of its initial state.
    radios[1]->BindData(kLostId, 1);
    radios[1]->NotifyChange(0xffff, false, false);
    EXPECT_EQ(radios[1]->IsChecked(), 0);

    EXPECT_EQ(radios[0]->GetButtonKind(), 8);
    radios[0]->SetPushLike(true);
    EXPECT_EQ(radios[0]->GetButtonKind(), 6);
}

TEST_F(CgdRadioButtonTest, ClickSendsItsParameterEvenWhenItUnchecks) {
    // This button has not fetched anything yet and starts unchecked, so the click turns it on and
    // sends parameter 2 with true.
    radios[2]->Click();
    radios[1]->NotifyChange(0xffff, false, false);
    ASSERT_EQ(radios[1]->IsChecked(), 1);
    radios[1]->Click(); // the checked one: its own state drops, its parameter still goes out
    ASSERT_EQ(part.sent.size(), 2u);
    EXPECT_EQ(part.sent[0].intValue, 2);
    EXPECT_TRUE(part.sent[0].boolValue);
    EXPECT_EQ(part.sent[1].intValue, 1);
    EXPECT_FALSE(part.sent[1].boolValue);
    EXPECT_EQ(parent.events, (std::vector<std::string>{"42:9:1", "41:9:0"}));
}

TEST_F(CgdRadioButtonTest, SpaceClicksOncePerPress) {
    CgdRadioButton* r = radios[0];
    auto key = [r](std::int32_t code) { return CqvToolEvent(r, 0, code, CqvPoint(0, 0)); };
    r->OnRawKeyDown(key(0x0D)); // Enter is the dialog's, not the radio button's
    EXPECT_TRUE(part.sent.empty());
    // The count is taken only after the release, so the send may come from the press or the
    // release, but the two repeats must add nothing.
    r->OnRawKeyDown(key(0x20));
    r->OnRawKeyRepeat(key(0x20));
    r->OnRawKeyRepeat(key(0x20));
    r->OnRawKeyUp(key(0x20));
    ASSERT_EQ(part.sent.size(), 1u);
    EXPECT_EQ(part.sent[0].intValue, 0);
}

TEST(CgdRadioButtonSizeTest, SizesFromCaptionAndMetrics) {
    // Set before looks is built in the block below and cleared after the block has destroyed it,
    // so that handler lives wholly under the fixed look.
    ClfLookAndFeelHandler::SetLookMaker(MakeFixedTextLook);
    {
        ClfLookAndFeelHandler looks;
        CgdWidget parent;
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 200, 100), 1));
        // With the caption at 40 x 13, the width 59 leaves 19 for everything besides the text, the
        // small style leaves 16, and the height is 2 more than the text in both.
        struct Case {
            bool small;
            int width, height;
        } cases[] = {{false, 59, 15}, {true, 56, 15}};
        for (const Case& c : cases) {
            CgdRadioButton r;
            if (c.small)
                r.ModifyStyle(0, CgdWidget::kSmall);
            // Created at 1 x 1, so the expected size can only come from UpdateLayout.
            ASSERT_TRUE(r.Create(&parent, CqvString("Caption"), CqvRect(0, 0, 1, 1), 5));
            r.UpdateLayout();
            EXPECT_EQ(r.GetSize().width, c.width) << c.small;
            EXPECT_EQ(r.GetSize().height, c.height) << c.small;
            parent.RemoveChild(&r);
        }
        // The picture version keeps the size it was given.
        CgdBitmapRadioButton pictured;
        ASSERT_TRUE(pictured.Create(&parent, CqvString("Caption"), CqvRect(0, 0, 30, 30), 6));
        pictured.UpdateLayout();
        EXPECT_EQ(pictured.GetSize().width, 30);
        parent.RemoveChild(&pictured);
    }
    ClfLookAndFeelHandler::SetLookMaker(nullptr);
}

TEST(CgdBitmapRadioButtonTest, PicturesByCheckedRow) {
    CgdBitmapRadioButton r;
    EXPECT_EQ(r.GetButtonKind(), 2);
    EXPECT_FALSE(r.IsTabStop());
    r.SetBitmaps(CqvBitmapInfo(11, 16), CqvBitmapInfo(12, 16), CqvBitmapInfo(13, 16));
    r.SetRowBitmaps(1, CqvBitmapInfo(21, 16), CqvBitmapInfo(22, 16), CqvBitmapInfo(23, 16));
    // Bit 0x4000 picks the row set by SetRowBitmaps. Within a row 0x2 gives the first picture, its
    // absence the second, and 0x20 outranks 0x2 for the third: 0x4022 ends at 23.
    struct Case {
        std::uint32_t state;
        int picture;
    } cases[] = {{0x2, 11}, {0x0, 12}, {0x22, 13}, {0x4002, 21}, {0x4000, 22}, {0x4022, 23}};
    for (const Case& c : cases) {
        const CqvBitmapInfo* b = r.GetStateImage(c.state);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->resourceId, c.picture) << std::hex << c.state;
    }
}
