// The owner-drawn combo box: the pop-up's height from the rows, the wheel's
// steps through the selection, the drop button and the focus after closing,
// and the rows and value that travel through the data server.
#include "toolkit/drawing/CqvBitmapInfo.h"

#include "RowTestSupport.h"
#include "ToolkitTestSupport.h"

#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/lists/CgdComboBoxButton.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/widgets/CgdPopup.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfClassRegistry.h"
#include "platform/win/pfWinTypes.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kChoice = 905;

// Keeps only the event codes, in order of arrival, because the tests check what is reported and
// how often.
class RecordingParent : public CgdWidget {
public:
    void OnChildEvent(int, int code, int, int, void*) override { codes.push_back(code); }
    std::vector<int> codes;
};

// Serves rows and the selected row id of kChoice; logs the ids it is sent.
class ChoicePart : public CqvDataServerPart {
public:
    void RegisterIds() override { RegisterValueId(kChoice); }
    // Clears the rows first, so a repeated answer replaces the list instead of adding to it. The
    // selected id travels in the pointer slot, widened through intptr_t so that -1 survives the
    // round trip.
    void GetValue(CqvDataControl& r) override {
        r.ClearItems();
        for (const auto& [rowId, text] : rows)
            r.SetItemText(rowId, text.c_str());
        r.SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(selected)));
    }
    // Reverses the cast in GetValue, so the log holds plain row ids in the order they were sent.
    void SetValue(CqvDataControl& r) override {
        sent.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(r.GetPointer())));
    }
    std::vector<std::pair<int, std::string>> rows;
    int selected = -1;
    std::vector<int> sent;
};

class CgdComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 200), 1));
        combo = new CgdComboBox;
        // The field is 100 x 20 pixels; the width and layout checks further down start from this
        // size.
        ASSERT_TRUE(combo->Create(&parent, CqvRect(10, 10, 110, 30), 7));
    }
    // Tests leave the focus on widgets that are destroyed right after this, so the static focus
    // and server pointers are cleared while those objects still exist.
    void TearDown() override {
        CpfWnd::ClearFocus();
        CgdWidgetGroup::SetServer(nullptr);
    }
    // Ids count from 0 and match the texts, so id 1 reads "row 1".
    void AddRows(int n) {
        for (int i = 0; i < n; ++i)
            combo->GetList()->AddItem(new CgdListItem(i, ("row " + std::to_string(i)).c_str()));
    }
    // The id of the selected row, -1 without one.
    int SelectedId() const {
        // The cast gives null without a selection and also for a row of another type. Both become
        // -1, the value ChoicePart uses for no selection.
        const auto* row = dynamic_cast<const CgdListItem*>(combo->GetSelectedItem());
        return row ? row->GetId() : -1;
    }
    // Takes effect only after BindData has tied the combo to kChoice; the notification then makes
    // it fetch rows and selection again.
    void Serve(int selected) {
        part.selected = selected;
        combo->NotifyChange(0xffff, false, false);
    }
    // A press and release on the drop button through its window.
    void PressDropButton() {
        CpfWnd* button = combo->GetButton()->GetWnd();
        button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(3, 3));
        button->SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(3, 3));
    }

    // Declared first and so destroyed last, after every widget and window the fixture holds.
    WindowLayerScope scope;
    ClfLookAndFeelHandler looks;
    ChoicePart part;
    CqvDataServer dataServer;
    CqvWidgetServer server;
    RecordingParent parent;
    CgdComboBox* combo = nullptr;
};

TEST_F(CgdComboBoxTest, PopupShowsUpToFiveRowsWithOnePixelGaps) {
    EXPECT_EQ(combo->GetRowHeight(), 14);
    // The height is 14 per row plus one pixel between rows: two rows give 14 + 1 + 14 = 29 and
    // five give 70 + 4 = 74. Eight rows stop at the five-row height.
    const struct { int rows, height; } cases[] = {{1, 14}, {2, 29}, {5, 74}, {8, 74}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // Rows would otherwise pile up from case to case and the counts would no longer match the
        // table.
        combo->RemoveAll();
        AddRows(c.rows);
        combo->OnButtonDown(CqvToolEvent(combo, CqvToolEvent::kLeft, CqvPoint(5, 5)));
        ASSERT_TRUE(combo->GetList()->HasPopup());
        EXPECT_EQ(combo->GetList()->GetSize().height, c.height);
        EXPECT_EQ(combo->GetList()->GetSize().width, combo->GetSize().width);
        // The open look must be set exactly while the list is up, so it is checked both after
        // opening and after closing.
        EXPECT_NE(combo->GetDrawState() & CgdComboBox::kOpenLook, 0u);
        combo->GetList()->ClosePopup();
        EXPECT_EQ(combo->GetDrawState() & CgdComboBox::kOpenLook, 0u);
    }
}

TEST_F(CgdComboBoxTest, EmptyListOpensNothing) {
    combo->ShowPopup(combo);
    EXPECT_FALSE(combo->GetList()->HasPopup());
    // The drop button must not stay pressed when no list appears, since there would be no closing
    // to release it.
    PressDropButton();
    EXPECT_FALSE(combo->GetList()->HasPopup());
    EXPECT_EQ(combo->GetButton()->GetOpenState(), 0);
    EXPECT_EQ(combo->GetButton()->GetDrawState() & 0x1000, 0u);
}

TEST_F(CgdComboBoxTest, ClosingReleasesTheDropButtonAndReturnsTheFocus) {
    AddRows(3);
    // Checked beforehand, so closing the list has a state to undo.
    combo->GetButton()->SetChecked(1);
    PressDropButton();
    ASSERT_TRUE(combo->GetList()->HasPopup());
    EXPECT_NE(combo->GetButton()->GetDrawState() & 0x1000, 0u);
    // No window may still hold the mouse after the click, or later mouse input would keep going to
    // it instead of the open list.
    EXPECT_EQ(CpfWnd::GetCapture(), nullptr);
    // Moves the focus away first, so having it after Escape proves that closing brought it back.
    parent.SetFocus();
    ASSERT_FALSE(combo->HasFocus());
    combo->GetList()->OnKeyDown(CqvToolEvent(combo->GetList(), 0, VK_ESCAPE, CqvPoint(0, 0)));
    EXPECT_FALSE(combo->GetList()->HasPopup());
    EXPECT_EQ(combo->GetButton()->IsChecked(), 0);
    EXPECT_EQ(combo->GetButton()->GetOpenState(), 0);
    EXPECT_EQ(combo->GetButton()->GetDrawState() & 0x1000, 0u);
    EXPECT_TRUE(combo->HasFocus());
    // Destroyed with the pop-up open.
    combo->ShowPopup(combo);
    ASSERT_TRUE(combo->GetList()->HasPopup());
}

TEST_F(CgdComboBoxTest, WheelStepsTheSelection) {
    part.rows = {{1, "one"}, {2, "two"}, {3, "three"}};
    combo->BindData(kChoice, -1);
    // Negative steps go down the list and positive ones up. At either end the selection stays, yet
    // the same id is sent again: row 3 with one step down still sends 3. A disabled combo also
    // keeps its row and sends it. Only an open list holds back the send.
    const struct Case {
        const char* what;
        int selected;
        int steps;
        bool open;
        bool disabled;
        int after;
        std::vector<int> sent;
    } cases[] = {
        {"none, down: the first", -1, -1, false, false, 1, {1}},
        {"none, up: the last", -1, 1, false, false, 3, {3}},
        {"down: the next", 2, -1, false, false, 3, {3}},
        {"up: the previous", 2, 2, false, false, 1, {1}},
        {"down at the end stays", 3, -1, false, false, 3, {3}},
        {"up at the start stays", 1, 1, false, false, 1, {1}},
        {"open: nothing", -1, -1, true, false, -1, {}},
        {"open with a selection: nothing", 2, 1, true, false, 2, {}},
        {"disabled: no step", 2, -1, false, true, 2, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Serving also reloads the three rows, so each case starts from the same list whatever the
        // one before selected.
        Serve(c.selected);
        ASSERT_EQ(combo->GetCount(), 3);
        ASSERT_EQ(SelectedId(), c.selected);
        if (c.open)
            combo->ShowPopup(combo);
        ASSERT_EQ(combo->GetList()->HasPopup(), c.open);
        combo->Enable(!c.disabled);
        // Serving and opening may have left entries in the logs; clearing them here makes the
        // checks below count the wheel alone.
        parent.codes.clear();
        part.sent.clear();
        combo->OnMouseWheel(CqvToolEvent(combo, 0x08, CqvPoint(5, 5), static_cast<std::int16_t>(c.steps)));
        EXPECT_EQ(SelectedId(), c.after);
        // Code 11 reaches the parent in each case, even when the list is open or the selection did
        // not move.
        EXPECT_EQ(parent.codes, (std::vector<int>{11}));
        EXPECT_EQ(part.sent, c.sent);
        // Returns the combo to closed and enabled, so no case leaks into the next.
        combo->GetList()->ClosePopup();
        combo->Enable(true);
    }
}

TEST_F(CgdComboBoxTest, RowsAndValueTravelThroughTheList) {
    part.rows = {{4, "four"}, {5, "five"}, {6, "six"}};
    combo->BindData(kChoice, -1);
    Serve(5);
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(SelectedId(), 5);
    // Recomputed for the rows the answer brought.
    EXPECT_EQ(combo->GetList()->GetSize().height, 44);
    // Three rows of 14 with two gaps make the 44 above, and the list got that height without being
    // shown.
    EXPECT_FALSE(combo->GetList()->IsVisible());

    // A key steps through the list, which tells the parent and sends.
    parent.codes.clear();
    // Starts from id 5, the middle row, so one step down lands on 6.
    combo->OnKeyDown(CqvToolEvent(combo, 0, VK_DOWN, CqvPoint(0, 0)));
    EXPECT_EQ(SelectedId(), 6);
    EXPECT_EQ(part.sent, (std::vector<int>{6}));
    EXPECT_EQ(parent.codes, (std::vector<int>{11}));
    // Keys that do not step leave it.
    combo->OnKeyDown(CqvToolEvent(combo, 0, 'A', CqvPoint(0, 0)));
    EXPECT_EQ(SelectedId(), 6);

    combo->SelectItemByText(CqvString("four"));
    EXPECT_EQ(SelectedId(), 4);
    combo->SelectItem(combo->GetLast());
    EXPECT_EQ(SelectedId(), 6);
    // An index is a position from 0, not an id: the last row has id 6 but index 2.
    EXPECT_EQ(combo->IndexOf(combo->GetLast()), 2);
    combo->SendToServer();
    EXPECT_EQ(part.sent.back(), 6);

    // Tracking in the open list reaches the parent as the combo's own code.
    combo->ShowPopup(combo);
    // Cleared after opening, so only the tracking below is counted.
    parent.codes.clear();
    // The point lies in the first row, id 4, while 6 is selected. That is a change, and the list
    // reports a 10 for it.
    combo->GetList()->OnMouseMove(CqvToolEvent(combo->GetList(), 0, CqvPoint(5, 5)));
    EXPECT_EQ(parent.codes, (std::vector<int>{10}));
    combo->GetList()->ClosePopup();
}

TEST_F(CgdComboBoxTest, SharedStyleBitsReachTheListAndTheButton) {
    combo->ModifyStyle(0, CgdWidget::kSmall | CgdWidget::kVertScroll | 0x1);
    EXPECT_TRUE(combo->GetList()->HasStyle(CgdWidget::kSmall));
    EXPECT_TRUE(combo->GetButton()->HasStyle(CgdWidget::kSmall));
    EXPECT_TRUE(combo->GetButton()->HasStyle(CgdWidget::kVertScroll));
    // Clearing wins when both ask.
    combo->ModifyStyle(CgdWidget::kSmall, CgdWidget::kSmall);
    EXPECT_FALSE(combo->GetList()->HasStyle(CgdWidget::kSmall));
    EXPECT_FALSE(combo->GetButton()->HasStyle(CgdWidget::kSmall));
    // The combo settles the same conflict the other way: the bit stays set on itself while its
    // list and button lose it.
    EXPECT_TRUE(combo->HasStyle(CgdWidget::kSmall));

    // Made by class name and never given a window, so the checks below see the state the
    // constructor leaves. The unique_ptr owns the widget and fresh only looks at it.
    std::unique_ptr<CgdWidget> made(CpfClassRegistry<CgdWidget>::GetInstance().Create("CgdComboBox"));
    auto* fresh = dynamic_cast<CgdComboBox*>(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsTabStop());
    EXPECT_TRUE(fresh->HasStyle(0x10));
    EXPECT_EQ(fresh->GetMaxVisibleRows(), 5);
}

// Records the field's frame besides the rows' calls.
class FieldLook : public RecordingLook {
public:
    void DrawComboBoxBack(Cqv2DDraw* draw, const CqvRect& rect, int part, int state) override {
        // Slots 0 to 3 hold the rectangle, slot 4 the part and slot 5 the state. The base class is
        // called afterwards, so its own recording goes on as before.
        calls.push_back({"field", 0, 0, {rect.left, rect.top, rect.right, rect.bottom, part, state}, {}});
        RecordingLook::DrawComboBoxBack(draw, rect, part, state);
    }
};

ClfLookAndFeel* MakeFieldLook(int, const char*) {
    return new FieldLook;
}

class CgdComboBoxLookTest : public CgdComboBoxTest {
protected:
    // Set for the whole suite because the fixture's look handler is a member: it is built before
    // SetUp runs, which would be too late to install the maker.
    static void SetUpTestSuite() { ClfLookAndFeelHandler::SetLookMaker(MakeFieldLook); }
    static void TearDownTestSuite() { ClfLookAndFeelHandler::SetLookMaker(nullptr); }
    // Null if some other look is in place, hence the check before the first use.
    FieldLook* Look() const { return dynamic_cast<FieldLook*>(ClfLookAndFeelHandler::GetLookAndFeel()); }
};

TEST_F(CgdComboBoxLookTest, FieldShowsTheSelectedRowWithoutHighlightUnlessFocused) {
    ASSERT_NE(Look(), nullptr);
    AddRows(3);
    RowSurface surface;
    combo->PaintContent(&surface.draw);
    // Without a selection only the frame.
    ASSERT_EQ(Look()->Named("field").size(), 1u);
    // Slot 4 is the part passed to DrawComboBoxBack, so the field's frame is drawn as part 4.
    EXPECT_EQ(Look()->Named("field")[0].args[4], 4);
    EXPECT_TRUE(Look()->Named("text").empty());

    combo->SelectItem(combo->GetList()->GetItems()[1]);
    // The unfocused pass has to come first, because the focus is set in the second and not taken
    // away again.
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        if (focused)
            combo->SetFocus();
        // Drops the calls of the previous pass, so exactly one text call is expected each time.
        Look()->calls.clear();
        combo->PaintContent(&surface.draw);
        const std::vector<LookCall> text = Look()->Named("text");
        ASSERT_EQ(text.size(), 1u);
        EXPECT_EQ(text[0].text, u"row 1");
        // Padding 10: half less 2 to the right; one down, where the row
        // centres itself in the field's 18 pixels.
        EXPECT_EQ(text[0].ox, 3);
        EXPECT_EQ(text[0].oy, 2);
        EXPECT_EQ(text[0].args[1], 13);
        // Only the state handed to the drawing loses the highlight; the row itself must still be
        // selected after painting, as the next check shows.
        EXPECT_EQ((text[0].args[0] & CgdItem::kSelected) != 0, focused);
        EXPECT_TRUE(combo->GetSelectedItem()->IsSelected());
    }
}

TEST_F(CgdComboBoxLookTest, SizesItselfToTheWidestRow) {
    // This metric is the share of the drop button in the normal width; the small style uses a
    // fixed 13 instead.
    const int button = ClfLookAndFeelHandler::GetMetric(19);
    combo->UpdateLayout(); // no rows: unchanged
    EXPECT_EQ(combo->GetSize().width, 100);
    AddRows(2);
    combo->UpdateLayout();
    // The width is the padding of 10, the button and the widest text. A second layout must give
    // the same sum, not add the padding and button again.
    EXPECT_EQ(combo->GetSize().width, 10 + button + Look()->textWidth);
    EXPECT_EQ(combo->GetSize().height, 20);
    // Sizing again keeps the size.
    combo->UpdateLayout();
    EXPECT_EQ(combo->GetSize().width, 10 + button + Look()->textWidth);
    // The small style changes both directions: 13 replaces the button metric in the width, and the
    // height falls from 20 to 18.
    combo->ModifyStyle(0, CgdWidget::kSmall);
    combo->UpdateLayout();
    EXPECT_EQ(combo->GetSize().width, 10 + 13 + Look()->textWidth);
    EXPECT_EQ(combo->GetSize().height, 18);
}

// The same through real input on realised windows: a click on the drop
// button opens the list in a pop-up, Escape closes it, the wheel steps.
TEST_F(CgdComboBoxTest, RealInputOpensClosesAndSteps) {
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    // The backend is a shared instance, so the test stops it at the end only if it was not running
    // before.
    const bool wasStarted = backend.IsStarted();
    backend.Start();
    AddRows(3);
    QWidget* window = backend.Realise(parent.GetWnd());
    ASSERT_NE(window, nullptr);
    QWidget* drop = backend.WidgetOf(combo->GetButton()->GetWnd());
    ASSERT_NE(drop, nullptr);
    QTest::mouseClick(drop, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    ASSERT_TRUE(combo->GetList()->HasPopup());
    // The open list sits in a window of its own, and Escape below is delivered to that frame
    // rather than to the combo.
    CpfWnd* frame = combo->GetList()->GetPopup()->GetWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(backend.WidgetOf(frame)->windowFlags() & Qt::Popup);
    EXPECT_NE(combo->GetButton()->GetDrawState() & 0x1000, 0u);
    backend.Deliver(frame, WM_KEYDOWN, VK_ESCAPE, 0);
    QApplication::processEvents();
    EXPECT_FALSE(combo->GetList()->HasPopup());
    EXPECT_EQ(combo->GetButton()->GetDrawState() & 0x1000, 0u);
    EXPECT_TRUE(combo->HasFocus());

    QWidget* field = backend.WidgetOf(combo->GetWnd());
    ASSERT_NE(field, nullptr);
    // Drops what opening and closing reported, leaving the three wheel events to be counted.
    parent.codes.clear();
    // From no selection, the first turn down picks row 0, the second row 1, and the turn up goes
    // back to row 0. Each turn reports 11, which makes three.
    for (int delta : {-120, -120, 120}) {
        QWheelEvent e(QPointF(20, 5), field->mapToGlobal(QPointF(20, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(field, &e);
    }
    EXPECT_EQ(SelectedId(), 0);
    EXPECT_EQ(parent.codes, (std::vector<int>{11, 11, 11}));
    // The widget goes while the backend is still running; the last processEvents then handles
    // whatever its removal left queued.
    combo->DestroyWidget();
    if (!wasStarted)
        backend.Stop();
    QApplication::processEvents();
}

} // namespace

namespace {

// The field draws as it did closed while its list is open: the open look
// must not reach the row painted in the field (it drew black there).
TEST_F(CgdComboBoxTest, TheFieldKeepsItsLookWhileTheListIsOpen) {
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    const bool wasStarted = backend.IsStarted();
    backend.Start();
    AddRows(3);
    // A selected row is needed, as without one the field paints only its frame and there would be
    // no row to compare.
    combo->SelectItem(combo->GetList()->GetItems().front());
    QWidget* window = backend.Realise(parent.GetWnd());
    ASSERT_NE(window, nullptr);
    // Repaints at once, lets pending events run and takes a 60 x 16 piece from inside the frame.
    // The copy has its own pixels, so painting again later does not change the picture kept from
    // before. No surface gives a null image.
    const auto field = [&] {
        combo->RedrawNow(nullptr);
        QApplication::processEvents();
        const QImage* image = CpfWindowSurface::ImageOf(combo->GetWnd());
        return image ? image->copy(2, 2, 60, 16) : QImage();
    };
    const QImage closed = field();
    // Two null images would compare equal, so the first one has to be real for the comparison
    // below to mean anything.
    ASSERT_FALSE(closed.isNull());
    QWidget* drop = backend.WidgetOf(combo->GetButton()->GetWnd());
    ASSERT_NE(drop, nullptr);
    QTest::mouseClick(drop, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    ASSERT_TRUE(combo->GetList()->HasPopup());
    const QImage open = field();
    // Counts pixels with a grey value under 64. The piece has 960 pixels, so the field passes with
    // fewer than 240 dark ones.
    int dark = 0;
    for (int y = 0; y < open.height(); ++y)
        for (int x = 0; x < open.width(); ++x)
            dark += qGray(open.pixel(x, y)) < 64;
    EXPECT_LT(dark, open.width() * open.height() / 4) << "the field is dark while the list is open";
    // Stricter than the dark count: not one pixel may differ between the closed and the open
    // state.
    EXPECT_EQ(open, closed);
    // The list is closed through its own frame before the combo is destroyed, so this test does
    // not depend on destruction with an open pop-up.
    CpfWnd* frame = combo->GetList()->GetPopup()->GetWindow();
    backend.Deliver(frame, WM_KEYDOWN, VK_ESCAPE, 0);
    QApplication::processEvents();
    combo->DestroyWidget();
    if (!wasStarted)
        backend.Stop();
    QApplication::processEvents();
}

} // namespace
