/*
 * Drives a slider through direct calls, window messages and timer steps, and compares its value,
 * its thumb position and what it reports. A commit leaves the slider by two roads: the recording
 * part gets the value as "whole/double", the recording parent gets "id:code=value" under child id
 * 7. The fixture links part, data server and widget server before a slider is made. Where a test
 * names pixels for a 214 by 24 slider, two pixels make one unit of the default range 0 to 100.
 */
#include "toolkit/widgets/CgdSlider.h"
#include "toolkit/widgets/CgdSliderButton.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/CtkWindowKind.h"
#include "toolkit/tests/ScrollTestSupport.h"
#include "toolkit/tests/ToolkitTestSupport.h"

#include "kernel/data/CqvDataServer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kDataId = 900;

class CgdSliderTest : public ::testing::Test {
public:
    void SetUp() override {
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 300), 1));
    }
    // The slider goes while its parent and the server are still alive. The server was installed by
    // a static call, so without the reset that setting would outlive the member it points to.
    void TearDown() override {
        delete slider;
        slider = nullptr;
        CgdWidgetGroup::SetServer(nullptr);
    }
    // A slider of that client size; horizontal unless told.
    CgdSlider* Make(int width, int height, int orientation = 1) {
        // The old slider goes first so that id 7 is free in the parent again. A pointer kept from
        // an earlier Make dangles from here on.
        delete slider;
        slider = new CgdSlider;
        slider->SetOrientation(orientation, false);
        EXPECT_TRUE(slider->Create(&parent, CqvRect(10, 20, 10 + width, 20 + height), 7));
        slider->BindData(kDataId, -1);
        return slider;
    }
    // Starts a case from a known value with empty recordings, so that what is found afterwards
    // comes from the tested action alone. Needs a slider from Make.
    void Reset(double v) {
        slider->SetValue(v, false);
        slider->SetValue(v, false); // the previous value too
        parent.events.clear();
        part.sent.clear();
    }
    CgdSliderTest& Send(UINT message, WPARAM wParam, int x, int y) {
        slider->GetWnd()->SendMessage(message, wParam, pfMakePointParam(x, y));
        return *this;
    }

    ClfLookAndFeelHandler looks;
    RecordingPart part{kDataId};
    CqvDataServer dataServer;
    CqvWidgetServer server;
    RecordingParent parent;
    CgdSlider* slider = nullptr;
};

} // namespace

TEST_F(CgdSliderTest, GeometryOfTheDefaultLook) {
    // 214 pixels less a margin of 2 at each end and the 10 pixel thumb leave 200 for 100 units, so
    // the scale is 2. Value 50 then puts the thumb at 2 + 50 * 2 = 102.
    Make(214, 24);
    ASSERT_NE(slider->GetThumb(), nullptr);
    EXPECT_EQ(slider->GetThumbSize().width, 10);
    EXPECT_DOUBLE_EQ(slider->GetScale(), 2.0);
    EXPECT_EQ(slider->ValueToPixel(50.0), 102);
    slider->SetValue(50.0, false);
    EXPECT_EQ(slider->GetThumb()->GetWnd()->GetRect().left, 102);
    EXPECT_EQ(slider->GetThumb()->GetWnd()->GetRect().top, 2);

    // The layout keeps the length and takes the thickness of the metrics.
    slider->UpdateLayout();
    EXPECT_EQ(slider->GetSize().width, 214);
    EXPECT_EQ(slider->GetSize().height, 24);
    slider->ModifyStyle(0, CgdWidget::kSmall);
    slider->UpdateLayout();
    EXPECT_EQ(slider->GetSize().height, 20);
    Make(24, 150, 0);
    slider->UpdateLayout();
    EXPECT_EQ(slider->GetSize().width, 24);
    EXPECT_EQ(slider->GetSize().height, 150);

    // The application's key pre-processing knows it by its kind.
    EXPECT_EQ(CtkWindowKind::KindOf(slider->GetWnd()), CtkWindowKind::kSlider);
}

TEST_F(CgdSliderTest, ValuesRangesAndWholeNumbers) {
    Make(214, 24);
    slider->SetIntegerValues(true);
    EXPECT_DOUBLE_EQ(slider->GetPageSize(), slider->GetLineStep());
    // Rounding happens on storing: 2.4 becomes 2 and the half in 2.5 goes up to 3. The previous
    // value is the rounded 2, not the 2.4 passed in.
    slider->SetValue(2.4, false);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 2.0);
    slider->SetValue(2.5, false);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(slider->GetPreviousValue(), 2.0);
    slider->SetValue(3.2, false); // the same whole number: nothing happens
    EXPECT_DOUBLE_EQ(slider->GetPreviousValue(), 2.0);

    // A reversed range, or one with NaN, is refused whole and the old 0 to 100 stays. A NaN value
    // is ignored too, while infinity can be ordered and is clamped to the maximum.
    slider->SetRange(10.0, 5.0, false);
    EXPECT_DOUBLE_EQ(slider->GetMin(), 0.0);
    EXPECT_DOUBLE_EQ(slider->GetMax(), 100.0);
    slider->SetRange(NAN, 5.0, false);
    EXPECT_DOUBLE_EQ(slider->GetMin(), 0.0);
    slider->SetValue(NAN, false);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 3.0);
    slider->SetValue(INFINITY, false);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 100.0);
    slider->SetRange(0.0, 50.0, false); // the value is clamped
    EXPECT_DOUBLE_EQ(slider->GetValue(), 50.0);

    // A range of one point and a track of no length keep every value finite.
    slider->SetRange(5.0, 5.0, false);
    EXPECT_DOUBLE_EQ(slider->GetScale(), 1.0);
    // 12 - 2 * 2 - 10 leaves -2 pixels of track, which counts as none: the scale is 0, and each
    // pixel asked for, even -5 or 400, gives the minimum instead of a division by zero.
    Make(12, 24);
    EXPECT_DOUBLE_EQ(slider->GetScale(), 0.0);
    for (int p : {-5, 0, 3, 12, 400})
        EXPECT_DOUBLE_EQ(slider->PixelToValue(p), 0.0) << p;
}

TEST_F(CgdSliderTest, PixelsAndValuesRoundTrip) {
    struct Case {
        double minimum, maximum;
        int length, orientation;
    } cases[] = {{0, 100, 214, 1}, {-1, 1, 300, 1}, {0, 1e6, 120, 1}, {-50, 250, 77, 0}, {3, 4, 260, 0}};
    for (const Case& c : cases) {
        Make(c.orientation == 1 ? c.length : 24, c.orientation == 1 ? 24 : c.length, c.orientation);
        slider->SetRange(c.minimum, c.maximum, false);
        const int first = slider->ValueToPixel(c.minimum), last = slider->ValueToPixel(c.maximum);
        EXPECT_EQ(first, 2);
        EXPECT_GT(last, first);
        // A pixel turned into a value and back may lose one pixel to rounding, no more. The 1e-9
        // only absorbs floating-point error.
        for (int p = first; p <= last; ++p) {
            const double v = slider->PixelToValue(p);
            EXPECT_GE(v, c.minimum - 1e-9);
            EXPECT_LE(v, c.maximum + 1e-9);
            EXPECT_LE(std::abs(slider->ValueToPixel(v) - p), 1)
                << c.minimum << ".." << c.maximum << " at " << p;
        }
        for (int i = 0; i <= 50; ++i) {
            const double v = c.minimum + (c.maximum - c.minimum) * i / 50.0;
            // The value may be off by what one pixel is worth, 1 / scale: 0.5 for the first case,
            // about 9434 for the range up to a million.
            EXPECT_LE(std::abs(slider->PixelToValue(slider->ValueToPixel(v)) - v), 1.0 / slider->GetScale());
        }
    }
}

TEST_F(CgdSliderTest, ScrollCodesCommitByTheTrackNotifyRule) {
    // From 50, with 70 passed as the position: 15 and 16 go to the ends, 17 and 18 move a page of
    // 10, 19 and 20 a line of 1, 23 and 24 take the 70, the others leave the value. With track
    // notify a code commits when it changed the value. Without it each code here commits, changed
    // or not, except 21 and 23, so a drag stays quiet while it lasts.
    struct Case {
        int code;
        bool trackNotify;
        double value;
        bool committed;
    } cases[] = {
        {15, true, 0, true},    {16, true, 100, true}, {17, true, 40, true},   {18, true, 60, true},
        {19, true, 49, true},   {20, true, 51, true},  {21, true, 50, false},  {22, true, 50, false},
        {23, true, 70, true},   {24, true, 70, true},  {15, false, 0, true},   {16, false, 100, true},
        {17, false, 40, true},  {18, false, 60, true}, {19, false, 49, true},  {20, false, 51, true},
        {21, false, 50, false}, {22, false, 50, true}, {23, false, 70, false}, {24, false, 70, true},
        {99, true, 50, false},  {99, false, 50, true},
    };
    Make(214, 24);
    for (const Case& c : cases) {
        slider->SetTrackNotify(c.trackNotify);
        Reset(50.0);
        slider->Scroll(c.code, 70.0);
        const std::string label = std::to_string(c.code) + (c.trackNotify ? " notify" : " quiet");
        EXPECT_DOUBLE_EQ(slider->GetValue(), c.value) << label;
        std::ostringstream value;
        value << c.value;
        const std::vector<std::string> sent =
            c.committed
                ? std::vector<std::string>{std::to_string(static_cast<int>(c.value)) + "/" + value.str()}
                : std::vector<std::string>{};
        // Codes up to 24 carry the value in the parent's record, as in "7:24=70"; 99 gives just
        // "7:99".
        const std::string code = std::to_string(c.code) + (c.code <= 24 ? "=" + value.str() : "");
        const std::vector<std::string> told =
            c.committed ? std::vector<std::string>{"7:" + code} : std::vector<std::string>{};
        EXPECT_EQ(part.sent, sent) << label;
        EXPECT_EQ(parent.events, told) << label;
    }

    // Home at the minimum still commits without track notify, not with it.
    slider->SetTrackNotify(false);
    Reset(0.0);
    Send(WM_KEYDOWN, VK_HOME, 0, 0);
    EXPECT_EQ(part.sent, (std::vector<std::string>{"0/0"}));
    slider->SetTrackNotify(true);
    Reset(0.0);
    Send(WM_KEYDOWN, VK_HOME, 0, 0);
    EXPECT_TRUE(part.sent.empty());

    // The keys through the message layer.
    struct Key {
        int vk;
        double value;
    } keys[] = {{VK_PRIOR, 40}, {VK_NEXT, 60},  {VK_END, 100}, {VK_HOME, 0},   {VK_LEFT, 49},
                {VK_UP, 49},    {VK_RIGHT, 51}, {VK_DOWN, 51}, {VK_SPACE, 50}, {'A', 50}};
    for (const Key& k : keys) {
        Reset(50.0);
        Send(WM_KEYDOWN, static_cast<WPARAM>(k.vk), 0, 0);
        EXPECT_DOUBLE_EQ(slider->GetValue(), k.value) << k.vk;
    }
}

TEST_F(CgdSliderTest, WholeValuesSaturateWhenStored) {
    Make(214, 24);
    // Wider than an int, so that the slider's own clamping leaves the test values alone and only
    // the conversion for the part can change them.
    slider->SetRange(-1e12, 1e12, false);
    // Converting a double beyond the int range is undefined in C++, so 5e11 has to stop at
    // 2147483647. Inside the range the fraction is cut towards zero: -11.75 gives -11. The double
    // prints with six significant digits, hence 2.14748e+09.
    struct Case {
        double value;
        const char* sent;
    } cases[] = {{5e11, "2147483647/5e+11"},
                 {-5e11, "-2147483648/-5e+11"},
                 {-11.75, "-11/-11.75"},
                 {2147483647.5, "2147483647/2.14748e+09"}};
    for (const Case& c : cases) {
        Reset(0.0);
        slider->Scroll(24, c.value);
        EXPECT_EQ(part.sent, (std::vector<std::string>{c.sent}));
    }
}

TEST_F(CgdSliderTest, ServedValuesAndRanges) {
    Make(214, 24);
    struct Case {
        RecordingPart::Answer answer;
        bool served;
        double value, minimum, maximum;
    } cases[] = {
        {RecordingPart::Answer::kInt, true, 42, 0, 100},
        {RecordingPart::Answer::kDouble, true, 12.5, 0, 100},
        {RecordingPart::Answer::kIntRange, true, 42, -10, 60},
        {RecordingPart::Answer::kDoubleRange, true, 0.25, 0, 0.5},
        {RecordingPart::Answer::kInt, false, 0, 0, 100},
    };
    for (const Case& c : cases) {
        // One slider serves all cases, so the range is put back before the value; after the 0 to
        // 0.5 case 33 would be clamped. As 33 is none of the expected values, a notice that did
        // nothing would fail.
        slider->SetRange(0, 100, false);
        slider->SetValue(33.0, false);
        part.answer = c.answer;
        part.intValue = 42;
        part.intLow = -10;
        part.intHigh = 60;
        part.doubleValue = c.answer == RecordingPart::Answer::kDouble ? 12.5 : 0.25;
        part.doubleLow = 0;
        part.doubleHigh = 0.5;
        // For the unserved id the value drops to 0 and the range is kept.
        slider->BindData(c.served ? kDataId : kDataId + 1, -1);
        slider->NotifyChange(0xffff, false, false);
        EXPECT_DOUBLE_EQ(slider->GetValue(), c.value);
        EXPECT_DOUBLE_EQ(slider->GetMin(), c.minimum);
        EXPECT_DOUBLE_EQ(slider->GetMax(), c.maximum);
    }
}

TEST_F(CgdSliderTest, PagingTowardsThePointerWhileOverTheSlider) {
    WindowLayerScope scope;
    Make(214, 24);
    slider->SetPageSize(10.0, false);
    // Pointer at pixel 150, value 74: pages up to 80 and stops there.
    CpfInputState::GetInstance().SetCursorPos(ScreenOf(*slider, 150, 12));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 150, 12);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 10.0);
    EXPECT_EQ(parent.events, (std::vector<std::string>{"7:18=10", "7:6"}));
    scope.Run(690); // the 200 ms delay, then not yet one period of 500 ms
    EXPECT_DOUBLE_EQ(slider->GetValue(), 10.0);
    scope.Run(10);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 20.0);
    // Time enough for ten more steps, but six take the value from 20 to 80, which has passed 74.
    scope.Run(5000);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 80.0);
    Send(WM_LBUTTONUP, 0, 150, 12);
    EXPECT_FALSE(slider->IsPressed());

    // Back towards the start; the pointer leaves the slider and paging stops.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 12);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 70.0);
    CpfInputState::GetInstance().SetCursorPos(ScreenOf(*slider, 20, 40));
    scope.Run(3000);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 70.0);
    CpfInputState::GetInstance().SetCursorPos(ScreenOf(*slider, 20, 12));
    // The button is still down, so paging resumes without a new press once the cursor is back; one
    // step fits into 500 ms.
    scope.Run(500);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 60.0);
    Send(WM_LBUTTONUP, 0, 20, 12);

    // A page of no size moves nothing, by press or by track drag.
    slider->SetPageSize(0.0, false);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 200, 12);
    Send(WM_MOUSEMOVE, MK_LBUTTON, 205, 12);
    scope.Run(2000);
    Send(WM_LBUTTONUP, 0, 205, 12);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 60.0);
}

TEST_F(CgdSliderTest, TrackDragStepsByWholePages) {
    Make(214, 24);
    slider->SetPageSize(10.0, false);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, 100, 12); // value 49 >= 0: one page forward
    EXPECT_DOUBLE_EQ(slider->GetValue(), 10.0);
    // Pointer at pixel 150 (value 74); the thumb ends at value 15: 5 pages fit, one more covers it.
    Send(WM_MOUSEMOVE, MK_LBUTTON, 150, 12);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 70.0);
    Send(WM_LBUTTONUP, 0, 150, 12);
    EXPECT_EQ(parent.events.back(), "7:24=70");
}

TEST_F(CgdSliderTest, ThumbDragsThroughTheMessageLayer) {
    Make(214, 24);
    slider->SetValue(50.0, false);
    CgdSliderButton* thumb = slider->GetThumb();
    ASSERT_NE(thumb, nullptr);
    parent.events.clear();
    // Pressed at 3 pixels into the thumb, dragged 20 pixels right: 10 units.
    thumb->GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(3, 5));
    EXPECT_NE(thumb->GetDrawState() & CgdButton::kPressedLook, 0u);
    thumb->GetWnd()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, pfMakePointParam(23, 5));
    EXPECT_DOUBLE_EQ(slider->GetValue(), 60.0);
    EXPECT_EQ(thumb->GetWnd()->GetRect().left, 122);
    // The thumb has moved along by 20 pixels, so the same screen point is x 3 in it again. The
    // value stays at 60, and with track notify an unchanged release adds no second commit.
    thumb->GetWnd()->SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(3, 5));
    EXPECT_EQ(thumb->GetDrawState() & CgdButton::kPressedLook, 0u);
    EXPECT_EQ(parent.events, (std::vector<std::string>{"7:23=60"}));
    EXPECT_EQ(part.sent, (std::vector<std::string>{"60/60"}));

    // Without track notify the drag is quiet and the release commits.
    slider->SetTrackNotify(false);
    Reset(50.0);
    // Thumb events handed in directly, as from child id 1: 6 presses, 0 moves, 8 releases. From 3
    // to 13 is 10 pixels, or 5 units, and the release commits them under code 22.
    slider->OnChildEvent(1, 6, 3, 5, nullptr);
    slider->OnChildEvent(1, 0, 13, 5, nullptr);
    EXPECT_DOUBLE_EQ(slider->GetValue(), 55.0);
    EXPECT_TRUE(parent.events.empty());
    slider->OnChildEvent(1, 8, 0, 0, nullptr);
    EXPECT_EQ(parent.events, (std::vector<std::string>{"7:22=55"}));
    // Pointer over and leaving the thumb go to the parent under the slider's id.
    parent.events.clear();
    slider->OnChildEvent(1, 1, 4, 4, nullptr);
    slider->OnChildEvent(1, 2, 0, 0, nullptr);
    EXPECT_EQ(parent.events, (std::vector<std::string>{"7:1", "7:2"}));
}
