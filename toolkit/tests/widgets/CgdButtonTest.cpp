/*
 * Calls the input handlers of CgdButton and CgdCheckBox directly and checks what comes out: events
 * at the parent, values at a data server, draw state bits, sizes and painted pixels. The fixture
 * gives each test a parent that records child events as text and one button with id 42 inside it.
 * Values travel from a widget through the server set on CgdWidgetGroup to a recording part. That
 * server is shared static state, so the test that sets it also clears it.
 */
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfWnd.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class RecordingParent : public CgdWidget {
public:
    void OnChildEvent(int childId, int code, int x, int y, void*) override {
        // An entry reads child id, code, then x and y: "42:1:3,4" is code 1 from child 42 with the
        // values 3 and 4.
        events.push_back(std::to_string(childId) + ":" + std::to_string(code) + ":" + std::to_string(x) +
                         "," + std::to_string(y));
    }
    std::vector<std::string> events;
};

// Counts what reaches the data server for one id.
class ValuePart : public CqvDataServerPart {
public:
    explicit ValuePart(std::int32_t id) : id(id) {}
    void RegisterIds() override { RegisterValueId(id); }
    // With answerBool off the reply is an integer, so a widget that asks for a boolean gets none.
    void GetValue(CqvDataControl& r) override {
        if (answerBool)
            r.SetBool(boolAnswer);
        else
            r.SetInt(0);
    }
    // Records 1 or 0 for a boolean and -1 when the value arrives without one, so a plain click can
    // be told from a check box that sends its state.
    void SetValue(CqvDataControl& r) override { sent.push_back(r.HasBool() ? (r.GetBool() ? 1 : 0) : -1); }
    std::int32_t id;
    bool answerBool = false;
    bool boolAnswer = false;
    std::vector<int> sent;
};

class CgdButtonTest : public ::testing::Test {
public:
    // SetUp returns nothing, so ASSERT can be used here, which a constructor does not allow.
    void SetUp() override {
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 200, 100), 1));
        button = new CgdButton;
        // The rectangle is given by its edges, so the button is 80 wide and 23 high.
        ASSERT_TRUE(button->Create(&parent, CqvString("Go"), CqvRect(10, 10, 90, 33), 42));
    }
    // The last point is where the pointer was before; with the defaults the event carries no
    // movement.
    CqvToolEvent Mouse(std::uint32_t flags, CqvPoint at = CqvPoint(5, 5), CqvPoint before = CqvPoint(5, 5)) {
        return CqvToolEvent(button, flags, at, at, before);
    }
    CqvToolEvent Key(std::int32_t code) { return CqvToolEvent(button, 0, code, CqvPoint(0, 0)); }

    // Declared before parent, so the handler is built before the widget and destroyed after it.
    ClfLookAndFeelHandler looks;
    RecordingParent parent;
    CgdButton* button = nullptr;
};

} // namespace

TEST_F(CgdButtonTest, ChildEventsOfPressDragAndRelease) {
    using Step = std::function<void(CgdButtonTest&)>;
    const std::uint32_t left = CqvToolEvent::kLeft;
    // The steps take the fixture as a parameter and read button when they run. A captured button
    // pointer would dangle, because each case below replaces the button.
    const Step enter = [](CgdButtonTest& t) { t.button->NotifyMouseEnter(CqvPoint(3, 4)); };
    const Step leave = [](CgdButtonTest& t) { t.button->NotifyMouseLeave(); };
    const Step down = [left](CgdButtonTest& t) { t.button->OnButtonDown(t.Mouse(left)); };
    const Step up = [left](CgdButtonTest& t) { t.button->OnButtonUp(t.Mouse(left)); };
    // The pointer goes from (5, 5) to (9, 7), and the event reports the difference, 4,2, and not
    // the position.
    const Step drag = [left](CgdButtonTest& t) {
        t.button->OnMouseDrag(t.Mouse(left, CqvPoint(9, 7), CqvPoint(5, 5)));
    };
    const Step repeat = [left](CgdButtonTest& t) { t.button->OnAutoRepeat(t.Mouse(left)); };
    const Step flag = [](CgdButtonTest& t) { t.button->SetReleaseWithoutPress(); };
    const Step space = [](CgdButtonTest& t) {
        t.button->OnKeyDown(t.Key(0x20));
        t.button->OnKeyRepeat(t.Key(0x20)); // held: still one click
    };
    const Step keyUp = [](CgdButtonTest& t) { t.button->OnKeyUp(t.Key(0x20)); };
    const Step letter = [](CgdButtonTest& t) { t.button->OnKeyDown(t.Key('A')); };
    // The codes follow from the steps: 1 enter, 2 leave, 6 press, 0 drag, 7 auto-repeat, 8
    // release, 9 click. A release outside gives 8 without 9, because a click needs the pointer
    // inside. A release with no press before it gives nothing unless the flag is set, and then
    // both 8 and 9.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> events;
    } cases[] = {
        {"press and release inside", {enter, down, up}, {"42:1:3,4", "42:6:0,0", "42:8:0,0", "42:9:0,0"}},
        {"drag, then release outside",
         {enter, down, drag, leave, up},
         {"42:1:3,4", "42:6:0,0", "42:0:4,2", "42:2:0,0", "42:8:0,0"}},
        {"auto-repeat only inside",
         {enter, down, repeat, leave, repeat, up},
         {"42:1:3,4", "42:6:0,0", "42:7:0,0", "42:2:0,0", "42:8:0,0"}},
        {"release without press, flag off", {enter, up}, {"42:1:3,4"}},
        {"release without press, flag on", {flag, enter, up}, {"42:1:3,4", "42:8:0,0", "42:9:0,0"}},
        {"Space held clicks once", {space, keyUp}, {"42:9:0,0"}},
        {"other keys do nothing", {letter}, {}},
    };
    for (const Case& c : cases) {
        parent.events.clear();
        // A new button for each case keeps the release flag and any hover or press state from
        // leaking into the next one.
        delete button;
        button = new CgdButton;
        ASSERT_TRUE(button->Create(&parent, CqvString("Go"), CqvRect(10, 10, 90, 33), 42));
        for (const Step& s : c.steps)
            s(*this);
        EXPECT_EQ(parent.events, c.events) << c.name;
        EXPECT_FALSE(button->IsMousePressed()) << c.name;
    }
}

TEST_F(CgdButtonTest, DrawStateBits) {
    const std::uint32_t left = CqvToolEvent::kLeft;
    std::uint32_t s = button->GetDrawState();
    // Comparing the whole masked value also proves that the other bits under the mask are clear,
    // which a test of the one bit would not.
    EXPECT_EQ(s & 0x7800u, CgdButton::kNotPressed);
    EXPECT_NE(s & CgdWidget::kEnabledInHierarchy, 0u);

    button->NotifyMouseEnter(CqvPoint(1, 1));
    button->OnButtonDown(Mouse(left));
    s = button->GetDrawState();
    EXPECT_EQ(s & 0x1800u, CgdButton::kPressedLook);
    EXPECT_NE(s & CgdWidget::kMouseInside, 0u);
    button->NotifyMouseLeave(); // still held, pointer outside: not pressed-looking
    EXPECT_EQ(button->GetDrawState() & 0x1800u, CgdButton::kNotPressed);
    button->OnButtonUp(Mouse(left));

    button->SetChecked(1);
    EXPECT_NE(button->GetDrawState() & CgdButton::kChecked, 0u);

    // The default look follows the focus.
    EXPECT_EQ(button->GetDrawState() & CgdButton::kDefaultLook, 0u);
    button->SetFocus();
    // Both bits must be set, so the result is compared with the mask; a test for non-zero would
    // accept either one alone.
    EXPECT_EQ(button->GetDrawState() & 0x2001u, 0x2001u);
    // The focus is shared beyond this button, so it is given up before the test goes on.
    CpfWnd::ClearFocus();

    // Disabling the parent clears the inherited bit but leaves the button's own enabled bit as it
    // was.
    parent.Enable(false);
    EXPECT_EQ(button->GetDrawState() & CgdWidget::kEnabledInHierarchy, 0u);
    EXPECT_NE(button->GetDrawState() & CgdWidget::kOwnEnabled, 0u);
}

TEST_F(CgdButtonTest, AutomaticSizes) {
    const int textWidth = button->GetPreferredSize().width;
    ASSERT_GT(textWidth, 0);
    struct Case {
        const char* name;
        bool small, flat;
        int height;
    } cases[] = {
        {"normal", false, false, 23},
        {"small", true, false, 20},
        {"flat", false, true, 23},
    };
    for (const Case& c : cases) {
        CgdButton b;
        if (c.small)
            b.ModifyStyle(0, CgdWidget::kSmall);
        b.SetFlat(c.flat);
        // Created at 1 x 1, so the size checked below can come only from UpdateLayout.
        ASSERT_TRUE(b.Create(&parent, CqvString("Go"), CqvRect(0, 0, 1, 1), 100));
        b.UpdateLayout();
        const int measured = b.GetPreferredSize().width;
        // The width is the measured text plus 6 and 10: a text of 20 gives a button of 36. The
        // height depends on the style and not on the text.
        EXPECT_EQ(b.GetSize().width, measured + 6 + 10) << c.name;
        EXPECT_EQ(b.GetSize().height, c.height) << c.name;
        // The button lives on the stack, so it leaves the parent's children before the iteration
        // destroys it.
        parent.RemoveChild(&b);
    }
    // Never narrower than it was; an image switches sizing off.
    button->UpdateLayout();
    EXPECT_EQ(button->GetSize().width, 80);
    CgdButton pictured;
    ASSERT_TRUE(pictured.Create(&parent, CqvString("Go"), CqvRect(0, 0, 5, 5), 101));
    // A default-constructed info is enough to count as an image here, so the width stays at 5.
    pictured.SetImage(CqvBitmapInfo());
    pictured.UpdateLayout();
    EXPECT_EQ(pictured.GetSize().width, 5);
}

TEST_F(CgdButtonTest, DisabledCaptionlessButtonIsAGreyRectangle) {
    CgdButton blank;
    ASSERT_TRUE(blank.Create(nullptr, CqvRect(0, 0, 30, 20), 5));
    blank.Enable(false);
    blank.Redraw();
    const QImage* image = CpfWindowSurface::ImageOf(blank.GetWnd());
    ASSERT_NE(image, nullptr);
    // Every third pixel is sampled from (0, 0) on, so the top and left edges must be grey too and
    // a border there would fail.
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 30; x += 3)
            ASSERT_EQ(image->pixel(x, y) & 0xFFFFFFu, 0x808080u) << x << "," << y;

    // Enabled, the look draws a face with a lighter inside.
    blank.Enable(true);
    // The image pointer taken above is read again after this call, so the redraw has to paint into
    // the same QImage.
    blank.Redraw();
    EXPECT_NE(image->pixel(15, 10) & 0xFFFFFFu, 0x808080u);
}

TEST_F(CgdButtonTest, ClickSendsTheDataIdAndCheckBoxesToggle) {
    ValuePart part(700);
    CqvDataServer dataServer;
    dataServer.AddPart(&part);
    CqvWidgetServer server;
    server.SetDataServer(&dataServer);
    // Set for all widgets at once and before any click, since the clicks below deliver their
    // values through it.
    CgdWidgetGroup::SetServer(&server);

    button->BindData(700, -1);
    button->Click();
    // The single -1 shows that a plain button reports its click without a boolean.
    EXPECT_EQ(part.sent, (std::vector<int>{-1}));

    auto* box = new CgdCheckBox;
    ASSERT_TRUE(box->Create(&parent, CqvString("Check"), CqvRect(0, 40, 80, 60), 43));
    box->BindData(700, -1);
    // Drops the event from the button's click, so that the list below holds the check box alone.
    parent.events.clear();
    box->OnKeyDown(CqvToolEvent(box, 0, 0x0D, CqvPoint(0, 0))); // Enter does not click a check box
    box->OnKeyDown(CqvToolEvent(box, 0, 0x20, CqvPoint(0, 0)));
    EXPECT_EQ(box->IsChecked(), 1);
    box->Click();
    EXPECT_EQ(box->IsChecked(), 0);
    // For a check box the x of the click event carries the new state: 1 after Space, 0 after
    // Click.
    EXPECT_EQ(parent.events, (std::vector<std::string>{"43:9:1,0", "43:9:0,0"}));
    // The data server gets the same two states, after the -1 left by the plain button.
    EXPECT_EQ(part.sent, (std::vector<int>{-1, 1, 0}));
    EXPECT_EQ(box->GetButtonKind(), 4);
    box->SetPushLike(true);
    EXPECT_EQ(box->GetButtonKind(), 6);

    // The served boolean checks it; an unserved id leaves it unchecked.
    part.answerBool = true;
    part.boolAnswer = true;
    // The last click left the box unchecked, so the 1 below can come only from the served boolean.
    box->NotifyChange(0xffff, false, false);
    EXPECT_EQ(box->IsChecked(), 1);
    auto* unserved = new CgdCheckBox;
    ASSERT_TRUE(unserved->Create(&parent, CqvString("Lost"), CqvRect(0, 60, 80, 80), 44));
    // Checked by hand first, because otherwise the 0 below would be there from the start. No part
    // registers id 701.
    unserved->SetChecked(1);
    unserved->BindData(701, -1);
    unserved->NotifyChange(0xffff, false, false);
    EXPECT_EQ(unserved->IsChecked(), 0);
    // The server is a local object, so the static pointer must be cleared before it goes out of
    // scope.
    CgdWidgetGroup::SetServer(nullptr);
}

TEST_F(CgdButtonTest, LookDrawsCheckedAndPressedStates) {
    // The window's image is repainted by each redraw, so a deep copy is taken to keep the earlier
    // states for comparison.
    auto snapshot = [](CgdWidget* w) {
        w->Redraw();
        return CpfWindowSurface::ImageOf(w->GetWnd())->copy();
    };
    CgdCheckBox box;
    ASSERT_TRUE(box.Create(nullptr, CqvString("Check"), CqvRect(0, 0, 80, 20), 3));
    const QImage unchecked = snapshot(&box);
    box.SetChecked(1);
    const QImage checked = snapshot(&box);
    EXPECT_NE(unchecked, checked);
    box.SetChecked(0);
    // Unchecking must give back the first picture pixel for pixel, so nothing of the check mark
    // may remain.
    EXPECT_EQ(snapshot(&box), unchecked);

    const QImage released = snapshot(button);
    button->NotifyMouseEnter(CqvPoint(1, 1));
    // The pressed picture is compared with this one, so that the difference comes from the press
    // and not from the hover.
    const QImage hovered = snapshot(button);
    button->OnButtonDown(Mouse(CqvToolEvent::kLeft));
    const QImage pressed = snapshot(button);
    EXPECT_NE(pressed, hovered);
    button->OnButtonUp(Mouse(CqvToolEvent::kLeft));
    button->NotifyMouseLeave();
    EXPECT_EQ(snapshot(button), released);
}
