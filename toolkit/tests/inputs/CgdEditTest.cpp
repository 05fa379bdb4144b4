/*
 * Tests the text edit in its string, integer and double forms, and the spin button attached to the
 * numeric ones. Each test makes an edit under a recording parent, feeds key, character, timer or
 * mouse events to the widgets, and compares text, selection, caret, pixels or the values that
 * reached the data server. Steps from the spin button take the same way out as steps from the
 * keys: they change the edit's value, which is then sent to the data part. The widget server and
 * prompter are static state that the fixture sets and clears around each test.
 */
#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/inputs/CgdEditButton.h"
#include "toolkit/inputs/CgdEditDouble.h"
#include "toolkit/inputs/CgdEditInteger.h"
#include "toolkit/inputs/CgdEditString.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/CtkWindowKind.h"
#include "toolkit/tests/ScrollTestSupport.h"
#include "toolkit/tests/ToolkitTestSupport.h"

#include "kernel/data/CqvDataServer.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/qt/CpfQtBackend.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kDataId = 901;

class RecordingPrompter : public CqvMessagePrompter {
public:
    int Prompt(const CqvString& text, int kind, int id) override {
        // Text, kind and id are joined so that one string comparison checks the whole call, as in
        // "Invalid !/0/-1".
        prompts.push_back(std::string(text.ToCharString()) + "/" + std::to_string(kind) + "/" +
                          std::to_string(id));
        return 1;
    }
    std::vector<std::string> prompts;
};

class CgdEditTest : public ::testing::Test {
public:
    void SetUp() override {
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
        CqvMessagePrompter::SetInstance(&prompter);
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 200), 1));
    }
    void TearDown() override {
        // The edit goes first, while its parent, the widget server and the prompter are still in
        // place.
        delete edit;
        edit = nullptr;
        CqvMessagePrompter::SetInstance(nullptr);
        CgdWidgetGroup::SetServer(nullptr);
    }
    // Replaces the current edit, so a test can go through several kinds in turn; a pointer from an
    // earlier call dangles afterwards. The fixture keeps ownership of the result. Whatever
    // creating and binding sent is dropped, so part.sent starts empty.
    template <typename T> T* Make(int width = 120) {
        delete edit;
        T* made = new T;
        edit = made;
        EXPECT_TRUE(edit->Create(&parent, CqvRect(10, 10, 10 + width, 32), 5));
        edit->BindData(kDataId, -1);
        part.sent.clear();
        return made;
    }
    CqvToolEvent Key(int virtualKey, std::uint32_t flags = 0) {
        return CqvToolEvent(edit, flags, virtualKey, CqvPoint(0, 0));
    }
    void Press(int virtualKey, std::uint32_t flags = 0) { edit->OnRawKeyDown(Key(virtualKey, flags)); }
    void Type(const std::u16string& text) {
        // Sends one event for each UTF-16 code unit, so a character outside the basic plane
        // arrives as two events and the edit has to keep both halves together.
        for (char16_t c : text)
            edit->OnChar(CqvToolEvent(edit, 0, static_cast<std::int32_t>(c), CqvPoint(0, 0)));
    }
    std::u16string Text() const {
        // The length bounds the copy, so no terminator is needed, and a surrogate pair counts as
        // two.
        const CqvString& t = edit->GetName();
        return std::u16string(reinterpret_cast<const char16_t*>(t.GetData()),
                              static_cast<std::size_t>(t.GetLength()));
    }
    std::vector<int> Selection() const {
        // The result is anchor, end and caret, and the first two are not sorted: selecting
        // leftwards from 2 gives {2, 1, 1}. After an edit or a plain caret move both are 0 while
        // the caret keeps its place, as in {0, 0, 2}.
        int a = 0, e = 0;
        edit->GetSelection(a, e);
        return {a, e, edit->GetCaret()};
    }
    // The double part of every value the data server received.
    std::vector<double> SentDoubles() const {
        // An entry holds the integer part, a slash and the double, so parsing starts behind the
        // first slash; stod ignores whatever follows the number.
        std::vector<double> values;
        for (const std::string& s : part.sent)
            values.push_back(std::stod(s.substr(s.find('/') + 1)));
        return values;
    }
    // Width in pixels of the first count characters, as the edit measures.
    int PrefixWidth(int count) {
        Cqv2DDraw* draw = edit->BeginDirectDraw();
        // Without the edit's own font the widths would not match the text positions that the click
        // cases work out from them.
        edit->ApplyFont(draw);
        const int w = ClfLookAndFeelHandler::GetLookAndFeel()->GetTextWidth(draw, edit->GetName(), 1, count);
        edit->EndDirectDraw();
        return w;
    }

    ClfLookAndFeelHandler looks;
    RecordingPart part{kDataId};
    CqvDataServer dataServer;
    CqvWidgetServer server;
    RecordingParent parent;
    RecordingPrompter prompter;
    // Owned by the fixture: Make and TearDown delete it.
    CgdEdit* edit = nullptr;
};

} // namespace

TEST_F(CgdEditTest, DoubleEditCommitsOnEnterAndSteps) {
    auto* d = Make<CgdEditDouble>();
    EXPECT_EQ(CtkWindowKind::KindOf(edit->GetWnd()), CtkWindowKind::kEdit);
    ASSERT_NE(edit->GetSpinButton(), nullptr);
    Type(u"2.5");
    EXPECT_EQ(Text(), u"2.5");
    Press(VK_RETURN);
    EXPECT_EQ(SentDoubles(), std::vector<double>{2.5});
    // A commit selects the whole text, so the next typed character replaces it.
    EXPECT_EQ(Selection(), (std::vector<int>{0, 3, 3}));
    Press(VK_RETURN); // unchanged: nothing goes, all is selected again
    EXPECT_EQ(part.sent.size(), 1u);
    // The step is 0.1 here, so 2.5 becomes 2.6 and two steps down give 2.4. Stepping rewrites the
    // text with three decimals, whereas the typed "2.5" was left as entered.
    Press(VK_UP);
    EXPECT_EQ(Text(), u"2.600");
    ASSERT_EQ(part.sent.size(), 2u);
    EXPECT_DOUBLE_EQ(SentDoubles()[1], 2.6);
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(Text(), u"2.400");

    // A refused character changes nothing; the range pages only when set.
    Type(u"x");
    EXPECT_EQ(Text(), u"2.400");
    // The page keys jump to the ends of the range, so without a range this one does nothing.
    Press(VK_PRIOR);
    EXPECT_EQ(Text(), u"2.400");
    // Limits of -1 and -1 mean no range, not a range that allows a single value.
    d->SetRange(-1.0, -1.0);
    EXPECT_FALSE(d->HasRange());
    d->SetRange(0.0, 1.0);
    d->SetValue(5.0);
    EXPECT_EQ(Text(), u"1.000");
    // Rounded to three decimals, 0.6666 and so on shows as 0.667; the integer edit cuts its
    // fraction instead.
    d->SetValue(2.0 / 3.0);
    EXPECT_EQ(Text(), u"0.667");
    Press(VK_NEXT);
    EXPECT_EQ(Text(), u"0.000");
    EXPECT_DOUBLE_EQ(SentDoubles().back(), 0.0);

    // Read-only: no typing, no step keys, but copying.
    d->SetReadOnly(true);
    EXPECT_FALSE(edit->GetSpinButton()->IsVisible());
    const std::size_t sent = part.sent.size();
    Type(u"7");
    Press(VK_UP);
    Press(VK_BACK);
    EXPECT_EQ(Text(), u"0.000");
    EXPECT_EQ(part.sent.size(), sent);
    // Selecting all still works when read-only, which the copy depends on; the cut further down
    // must leave the text alone.
    Press('A', CqvToolEvent::kCtrl);
    Press('C', CqvToolEvent::kCtrl);
    EXPECT_EQ(CpfQtBackend::GetInstance().GetClipboardText(), u"0.000");
    Press('X', CqvToolEvent::kCtrl);
    EXPECT_EQ(Text(), u"0.000");
    d->SetReadOnly(false);
    EXPECT_TRUE(edit->GetSpinButton()->IsVisible());
}

TEST_F(CgdEditTest, DataServerAnswersFillTheEdit) {
    part.answer = RecordingPart::Answer::kDoubleRange;
    part.doubleValue = 1.25;
    part.doubleLow = 0.0;
    part.doubleHigh = 2.0;
    Make<CgdEditDouble>();
    // The notice makes the edit fetch the answer set up above, and the limits arrive together with
    // the value. That is why the page key below can jump to 2.0 without a call to SetRange.
    edit->NotifyChange(31, false, false);
    EXPECT_EQ(Text(), u"1.250");
    EXPECT_EQ(edit->GetCommittedText(), CqvString("1.250"));
    EXPECT_DOUBLE_EQ(edit->GetMaximum(), 2.0);
    Press(VK_PRIOR);
    EXPECT_EQ(Text(), u"2.000");
    EXPECT_EQ(SentDoubles(), std::vector<double>{2.0});

    part.answer = RecordingPart::Answer::kIntRange;
    part.intValue = 7;
    part.intLow = -3;
    part.intHigh = 9;
    Make<CgdEditInteger>();
    edit->NotifyChange(31, false, false);
    EXPECT_EQ(Text(), u"7");
    EXPECT_DOUBLE_EQ(edit->GetMinimum(), -3.0);
    // Losing the focus commits a changed text and tells the parent.
    Type(u"1");
    parent.events.clear();
    edit->OnLostFocus(nullptr);
    ASSERT_EQ(part.sent.size(), 1u);
    EXPECT_EQ(part.sent[0].substr(0, 3), "71/");
    // An entry is the sender's id and a notification code; 5 is the id given in Make.
    EXPECT_EQ(parent.events, std::vector<std::string>{"5:9"});
}

TEST_F(CgdEditTest, IntegerEditValidatesAndSaturates) {
    auto* n = Make<CgdEditInteger>();
    n->SetRange(0.0, 10.0);
    Type(u"5");
    Press(VK_RETURN);
    EXPECT_EQ(edit->GetCommittedText(), CqvString("5"));
    Type(u"0"); // "50" after the whole text was selected: replaced by "0"
    // With the caret at the end, 42 is added behind the 0. The text 042 parses as 42, which is
    // above the maximum of 10.
    Press(VK_END);
    Type(u"42");
    EXPECT_EQ(Text(), u"042");
    EXPECT_FALSE(n->Validate());
    EXPECT_EQ(prompter.prompts, std::vector<std::string>{"Invalid !/0/-1"});
    EXPECT_EQ(Text(), u"5");
    // The restored 5 lies within the range, so a second check passes without another prompt.
    EXPECT_TRUE(n->Validate());
    EXPECT_EQ(prompter.prompts.size(), 1u);

    // Lifts the range, so that the values below meet the 32-bit limits instead of 0 and 10.
    n->SetRange(-1.0, -1.0);
    // A plain cast of 1e12 or NaN to int is undefined in C++, so these inputs need results of
    // their own: too large saturates, NaN gives 0, and fractions are cut toward zero.
    struct Case {
        double value;
        const char16_t* text;
    } cases[] = {{1e12, u"2147483647"}, {-1e12, u"-2147483648"}, {NAN, u"0"}, {3.9, u"3"}, {-3.9, u"-3"}};
    for (const Case& c : cases) {
        n->SetValue(c.value);
        EXPECT_EQ(Text(), c.text) << c.value;
    }
    n->SetValue(2147483647.0);
    Press(VK_UP); // saturates instead of wrapping
    EXPECT_EQ(Text(), u"2147483647");
    // The validator refuses a typed value beyond 32 bits.
    n->SetValue(214748364.0);
    Press(VK_END);
    Type(u"8");
    EXPECT_EQ(Text(), u"214748364");
}

TEST_F(CgdEditTest, KeysMouseAndClipboard) {
    using Act = std::function<void(CgdEditTest&)>;
    const std::u16string pair = u"\U0001F600"; // two code units
    struct Case {
        const char* name;
        std::u16string start;
        int anchor, end; // initial selection; caret = end
        Act act;
        std::u16string text;
        std::vector<int> selection; // anchor, end, caret
    };
    CpfQtBackend::GetInstance().SetClipboardText(u"XY");
    // The expected selections follow three patterns. Shift with a movement key keeps the anchor
    // and moves the end, as in {2, 1, 1}; edits and plain moves clear the selection and leave the
    // caret, as in {0, 0, 2}; refused characters leave everything as it was, as in {1, 1, 1}.
    // Positions count code units, so moving over or deleting a pair changes them by two.
    const Case cases[] = {
        {"tab char", u"abc", 1, 1, [](CgdEditTest& t) { t.Type(u"\t"); }, u"abc", {1, 1, 1}},
        {"delete char", u"abc", 1, 1, [](CgdEditTest& t) { t.Type(u"\x7f"); }, u"abc", {1, 1, 1}},
        {"typing replaces", u"abcd", 1, 3, [](CgdEditTest& t) { t.Type(u"Z"); }, u"aZd", {0, 0, 2}},
        {"shift left at 0",
         u"abc",
         0,
         0,
         [](CgdEditTest& t) { t.Press(VK_LEFT, CqvToolEvent::kShift); },
         u"abc",
         {0, 0, 0}},
        {"shift left",
         u"abc",
         2,
         2,
         [](CgdEditTest& t) { t.Press(VK_LEFT, CqvToolEvent::kShift); },
         u"abc",
         {2, 1, 1}},
        {"left at 0 clears", u"abc", 2, 0, [](CgdEditTest& t) { t.Press(VK_LEFT); }, u"abc", {0, 0, 0}},
        {"shift end",
         u"abc",
         1,
         1,
         [](CgdEditTest& t) { t.Press(VK_END, CqvToolEvent::kShift); },
         u"abc",
         {1, 3, 3}},
        {"home", u"abc", 1, 2, [](CgdEditTest& t) { t.Press(VK_HOME); }, u"abc", {0, 0, 0}},
        {"ctrl a",
         u"abc",
         1,
         1,
         [](CgdEditTest& t) { t.Press('A', CqvToolEvent::kCtrl); },
         u"abc",
         {0, 3, 3}},
        {"ctrl x",
         u"abcd",
         1,
         3,
         [](CgdEditTest& t) { t.Press('X', CqvToolEvent::kCtrl); },
         u"ad",
         {0, 0, 1}},
        {"ctrl c",
         u"abcd",
         3,
         1,
         [](CgdEditTest& t) { t.Press('C', CqvToolEvent::kCtrl); },
         u"abcd",
         {3, 1, 1}},
        {"ctrl v",
         u"abc",
         1,
         1,
         [](CgdEditTest& t) { t.Press('V', CqvToolEvent::kCtrl); },
         u"aXYbc",
         {0, 0, 3}},
        {"shift insert",
         u"abc",
         0,
         3,
         [](CgdEditTest& t) { t.Press(VK_INSERT, CqvToolEvent::kShift); },
         u"XY",
         {0, 0, 2}},
        {"backspace pair",
         u"a" + pair + u"b",
         3,
         3,
         [](CgdEditTest& t) { t.Press(VK_BACK); },
         u"ab",
         {0, 0, 1}},
        {"delete pair",
         u"a" + pair + u"b",
         1,
         1,
         [](CgdEditTest& t) { t.Press(VK_DELETE); },
         u"ab",
         {0, 0, 1}},
        {"left over pair",
         u"a" + pair,
         3,
         3,
         [](CgdEditTest& t) { t.Press(VK_LEFT); },
         u"a" + pair,
         {0, 0, 1}},
        {"shift right over pair",
         u"a" + pair,
         1,
         1,
         [](CgdEditTest& t) { t.Press(VK_RIGHT, CqvToolEvent::kShift); },
         u"a" + pair,
         {1, 3, 3}},
        {"typed pair", u"ab", 1, 1, [pair](CgdEditTest& t) { t.Type(pair); }, u"a" + pair + u"b", {0, 0, 3}},
        {"click left half",
         u"WWW",
         0,
         0,
         [](CgdEditTest& t) {
             // Text starts one pixel inside the frame. A quarter of the way into the second W is
             // nearer to its left edge, so the caret goes to 1. Widths are measured at run time,
             // which keeps the case independent of the font.
             const int x =
                 t.edit->GetFrameWidth() + 1 + t.PrefixWidth(1) + (t.PrefixWidth(2) - t.PrefixWidth(1)) / 4;
             t.edit->OnButtonDown(CqvToolEvent(t.edit, CqvToolEvent::kLeft, CqvPoint(x, 5)));
         },
         u"WWW",
         {0, 0, 1}},
        {"click right half",
         u"WWW",
         0,
         0,
         [](CgdEditTest& t) {
             // Three quarters of the way into the same W is nearer to its right edge, so the caret
             // goes to 2.
             const int x = t.edit->GetFrameWidth() + 1 + t.PrefixWidth(1) +
                           3 * (t.PrefixWidth(2) - t.PrefixWidth(1)) / 4;
             t.edit->OnButtonDown(CqvToolEvent(t.edit, CqvToolEvent::kLeft, CqvPoint(x, 5)));
         },
         u"WWW",
         {0, 0, 2}},
        {"click inside pair",
         pair + pair,
         0,
         0,
         [](CgdEditTest& t) {
             // Midway between the widths of two and four units lies the middle of the second pair.
             // Either end of that pair is a valid caret position, but 3 would split it.
             const int x = t.edit->GetFrameWidth() + 1 + (t.PrefixWidth(2) + t.PrefixWidth(4)) / 2 - 1;
             t.edit->OnButtonDown(CqvToolEvent(t.edit, CqvToolEvent::kLeft, CqvPoint(x, 5)));
             const int caret = t.edit->GetCaret();
             EXPECT_TRUE(caret == 2 || caret == 4) << caret;
             // The caret may stand at 2 or 4 here, so it is put back to a fixed place that the
             // table can state.
             t.edit->SetSelection(0, 0);
         },
         pair + pair,
         {0, 0, 0}},
        {"double click",
         u"abc",
         1,
         1,
         [](CgdEditTest& t) {
             t.edit->OnDoubleClick(CqvToolEvent(t.edit, CqvToolEvent::kLeft, CqvPoint(3, 3)));
         },
         u"abc",
         {0, 3, 3}},
    };
    for (const Case& c : cases) {
        // A new edit for each case keeps selection and caret from carrying over, and the clipboard
        // is refilled because the cut and copy cases overwrite it.
        Make<CgdEditString>(200);
        EXPECT_EQ(edit->GetSpinButton(), nullptr);
        CpfQtBackend::GetInstance().SetClipboardText(u"XY");
        edit->SetName(CqvString(c.start));
        edit->SetSelection(c.anchor, c.end);
        c.act(*this);
        EXPECT_EQ(Text(), c.text) << c.name;
        EXPECT_EQ(Selection(), c.selection) << c.name;
    }
    // Copy and cut leave the selected text on the clipboard.
    Make<CgdEditString>(200);
    edit->SetName(CqvString("hello"));
    // The end is exclusive: 1 to 4 covers units 1, 2 and 3, "ell".
    edit->SetSelection(1, 4);
    Press('X', CqvToolEvent::kCtrl);
    EXPECT_EQ(CpfQtBackend::GetInstance().GetClipboardText(), u"ell");
    EXPECT_EQ(Text(), u"ho");
    // The string edit's step keys change nothing.
    Press(VK_UP);
    Press(VK_PRIOR);
    EXPECT_EQ(Text(), u"ho");
    // Commands: enabled states and the menu.
    EXPECT_EQ(edit->GetContextMenu(Key(0)), CgdEdit::kEditMenu);
    // Each command builds on the one before: select all covers both letters of "ho", and delete
    // then empties the text.
    EXPECT_TRUE(edit->OnCommand(CgdEdit::kCommandSelectAll, -1));
    EXPECT_EQ(Selection(), (std::vector<int>{0, 2, 2}));
    EXPECT_TRUE(edit->OnCommand(CgdEdit::kCommandDelete, -1));
    EXPECT_EQ(Text(), u"");
}

TEST_F(CgdEditTest, BlinkTickRemovesTheCaretExactly) {
    Make<CgdEditString>(200);
    edit->SetName(CqvString("blink"));
    edit->SetFocus();
    ASSERT_TRUE(edit->HasFocus());
    edit->SetSelection(2, 2);
    edit->RedrawNow(nullptr);
    // The deep copy is needed because later drawing goes to the same window surface and would
    // change a shared picture.
    const QImage plain = CpfWindowSurface::ImageOf(edit->GetWnd())->copy();
    edit->RedrawWithCaret();
    const QImage withCaret = CpfWindowSurface::ImageOf(edit->GetWnd())->copy();
    EXPECT_NE(withCaret, plain);
    // Ticks alternate: this one takes the caret away and the next draws it again. Comparing whole
    // images catches a single stray pixel.
    edit->OnTimer(CgdEdit::kBlinkTimer);
    EXPECT_EQ(*CpfWindowSurface::ImageOf(edit->GetWnd()), plain);
    edit->OnTimer(CgdEdit::kBlinkTimer);
    EXPECT_EQ(*CpfWindowSurface::ImageOf(edit->GetWnd()), withCaret);
}

TEST_F(CgdEditTest, SpinButtonPressHalvesAndHeldRepeat) {
    WindowLayerScope scope;
    auto* d = Make<CgdEditDouble>();
    d->SetStep(1.0);
    auto* spin = dynamic_cast<CgdEditButton*>(edit->GetSpinButton());
    ASSERT_NE(spin, nullptr);
    spin->SetSize(13, 20, false);
    EXPECT_TRUE(spin->IsScrollBar());
    EXPECT_EQ(spin->GetButtonKind(), 7);
    EXPECT_EQ(spin->GetRepeatPeriod(), 80);
    EXPECT_EQ(spin->GetRepeatDelay(), 200);

    // With a height of 20, y = 10 still counts as the upper half and y = 11 is in the lower one.
    // The value returns to 0 before each press, so every row shows exactly one step up or down.
    struct Case {
        int y;
        double value;
    } halves[] = {{11, -1.0}, {10, 1.0}, {0, 1.0}, {19, -1.0}};
    for (const Case& c : halves) {
        d->SetValue(0.0);
        spin->OnButtonDown(CqvToolEvent(spin, CqvToolEvent::kLeft, CqvPoint(5, c.y)));
        spin->OnButtonUp(CqvToolEvent(spin, CqvToolEvent::kLeft, CqvPoint(5, c.y)));
        EXPECT_DOUBLE_EQ(d->GetValue(), c.value) << c.y;
    }

    // Held in the upper half: once at the press, then every 80 ms after 200 ms.
    d->SetValue(0.0);
    Press(VK_RETURN); // committed, so the focus moving to the button sends nothing
    part.sent.clear();
    // The cursor position, the enter notice and the press message all name the same point, 5, 5,
    // in the upper half.
    CpfInputState::GetInstance().SetCursorPos(ScreenOf(*spin, 5, 5));
    spin->NotifyMouseEnter(CqvPoint(5, 5));
    spin->GetWnd()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(5, 5));
    EXPECT_DOUBLE_EQ(d->GetValue(), 1.0);
    // Here y is a time to run in milliseconds, not a position. Counted from the press, the rows
    // end at 190, 270, 280, 350, 360 and 520 ms. The first repeat falls at 200 + 80 = 280, the
    // next ones at 360, 440 and 520, so the last row brings two steps, from 3 to 5.
    const Case held[] = {{190, 1}, {80, 1}, {10, 2}, {70, 2}, {10, 3}, {160, 5}};
    for (const Case& c : held) {
        scope.Run(c.y);
        EXPECT_DOUBLE_EQ(d->GetValue(), c.value) << c.y;
    }
    spin->GetWnd()->SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(5, 5));
    // 400 ms would be time for five more repeats, so an unchanged 5 shows that the release ended
    // them.
    scope.Run(400);
    EXPECT_DOUBLE_EQ(d->GetValue(), 5.0);
    // Each step is sent once, the one at the press included.
    EXPECT_EQ(SentDoubles(), (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST_F(CgdEditTest, SpinButtonDrag) {
    auto* d = Make<CgdEditDouble>();
    auto* spin = dynamic_cast<CgdEditButton*>(edit->GetSpinButton());
    ASSERT_NE(spin, nullptr);
    spin->SetSize(13, 20, false);
    // Drags upwards pixel by pixel from the press at y = 5; the values after each move.
    auto drag = [&](const std::vector<int>& ys) {
        std::vector<double> values;
        spin->OnButtonDown(CqvToolEvent(spin, CqvToolEvent::kLeft, CqvPoint(5, 5)));
        // A drag event carries the current, the press and the previous point; the press point
        // stays at 5, 5 while the previous one follows the pointer.
        int previous = 5;
        for (int y : ys) {
            spin->OnMouseDrag(CqvToolEvent(spin, CqvToolEvent::kLeft, CqvPoint(5, y), CqvPoint(5, 5),
                                           CqvPoint(5, previous)));
            previous = y;
            values.push_back(d->GetValue());
        }
        spin->OnButtonUp(CqvToolEvent(spin, CqvToolEvent::kLeft, CqvPoint(5, previous)));
        return values;
    };
    d->SetStep(1.0);
    d->SetDragFactor(0.5);
    // The press steps the edit from 0 to 1, which the first expected entry still shows. The second
    // entry falls back to 0, because dragging starts over from the value held before the press.
    d->SetValue(0.0);
    // One pixel away nothing moves; then the running value, which starts at
    // the value before the press step, moves the edit by a step every 2 pixels.
    EXPECT_EQ(drag({4, 3, 2, 1, 0, -1, -2, -3}), (std::vector<double>{1, 0, 1, 2, 2, 3, 3, 4}));
    EXPECT_FALSE(spin->IsDragging());

    // Beyond the maximum the running value stays there: reversing acts at once.
    d->SetDragFactor(1.0);
    d->SetRange(0.0, 5.0);
    // The press gives 5 while the running value starts at 4. It reaches 5 at y = 3 and is held
    // there up to y = 0, so one pixel back gives 4. Without the hold it would have grown to 8, and
    // the move back to 7 would still show 5.
    d->SetValue(4.0);
    EXPECT_EQ(drag({4, 3, 2, 1, 0, 1}), (std::vector<double>{5, 5, 5, 5, 5, 4}));
    EXPECT_EQ(spin->GetCursor(CqvToolEvent(spin, 0, CqvPoint(0, 0))), -1);
}

TEST_F(CgdEditTest, LayoutCursorTabAndSpinNotifications) {
    Make<CgdEditDouble>();
    // Make creates the edit 22 pixels high, from 10 to 32. The layout replaces that with its own
    // height, 20 or 18 for the small style, and leaves the width at 120.
    edit->UpdateLayout();
    EXPECT_EQ(edit->GetSize().height, 20);
    edit->ModifyStyle(0, CgdWidget::kSmall);
    edit->UpdateLayout();
    EXPECT_EQ(edit->GetSize().height, 18);
    EXPECT_EQ(edit->GetSize().width, 120);
    // The shift binds before the mask, so this tests the frame bits moved up by two places.
    EXPECT_NE(edit->GetDrawState() & CgdWidget::kFrameMask << 2, 0u); // framed once attached

    // The text cursor inside the text area, the default one over the spin button.
    EXPECT_EQ(edit->GetCursor(CqvToolEvent(edit, 0, CqvPoint(10, 8))), 1000002);
    // The edit is 120 wide, so x = 117 falls on the button at its right end.
    EXPECT_EQ(edit->GetCursor(CqvToolEvent(edit, 0, CqvPoint(117, 8))), -1);

    // The spin button's release and click reach the edit's parent under the edit's id.
    parent.events.clear();
    auto* spin = dynamic_cast<CgdEditButton*>(edit->GetSpinButton());
    ASSERT_NE(spin, nullptr);
    spin->NotifyMouseEnter(CqvPoint(3, 3));
    spin->OnButtonDown(CqvToolEvent(spin, CqvToolEvent::kLeft, CqvPoint(3, 3)));
    spin->OnButtonUp(CqvToolEvent(spin, CqvToolEvent::kLeft, CqvPoint(3, 3)));
    EXPECT_EQ(parent.events, (std::vector<std::string>{"5:1", "5:8", "5:9"}));

    // Tab to a sibling edit selects its whole text.
    CgdEditString next;
    ASSERT_TRUE(next.Create(&parent, CqvRect(10, 40, 130, 60), 6));
    next.SetName(CqvString("four"));
    edit->SetFocus();
    // Nothing sets a selection on next, so the range 0 to 4 read below comes from the Tab itself.
    edit->OnRawKeyDown(Key(VK_TAB));
    EXPECT_TRUE(next.HasFocus());
    int a = 0, e = 0;
    next.GetSelection(a, e);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(e, 4);
}
