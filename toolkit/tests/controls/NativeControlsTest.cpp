/*
 * Runs the native Qt controls against a recording data part. A control is bound to a data id at
 * the widget server; a refresh lets the part's answer function fill a request that the control
 * then shows, and a change by the user travels back and is kept in the part's list of sent
 * requests. Most tests follow this round trip and check both ends, above all that showing an
 * answer does not send it back. The last two tests look at label texts and at drawn pixels
 * instead.
 */
#include "RecordingDataPart.h"

#include "toolkit/controls/CbnButton.h"
#include "toolkit/controls/CbnCheckBox.h"
#include "toolkit/controls/CbnColorButton.h"
#include "toolkit/controls/CbnComboBox.h"
#include "toolkit/controls/CbnIntegerEdit.h"
#include "toolkit/controls/CbnListBox.h"
#include "toolkit/controls/CbnRadioButton.h"
#include "toolkit/controls/CbnSlider.h"
#include "toolkit/controls/CbnStaticInteger.h"
#include "toolkit/controls/CbnStaticString.h"
#include "toolkit/controls/CbnStringEdit.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/tkDialogItems.h"
#include "toolkit/core/tkQtText.h"

#include "kernel/data/CqvDataServer.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfResourceTable.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kAll = CqvDataControl::kAspectAll;

class NativeControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        // The data ids the tests bind their controls to. What an id answers is set per test in
        // part.answers.
        part.valueIds = {1, 2, 3, 4, 5, 6, 7};
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
    }
    // Registers the widget by its address; -1 fills the ids that a test does not use. The widgets
    // are locals of the test body and so are destroyed before the server.
    void Bind(CqvWidget& w, std::int32_t dataId, std::int32_t parameter = -1, std::int32_t secondId = -1) {
        server.RegisterWidget(&w, parameter, dataId, -1, secondId, -1);
    }

    // The order matters: members are destroyed in reverse, so the widget server goes before the
    // data server it points to, and that one before its part.
    RecordingDataPart part;
    CqvDataServer dataServer;
    CqvWidgetServer server;
};

} // namespace

TEST_F(NativeControlsTest, IntegerTextIsReadLikeTheCLibraryButSaturates) {
    // Leading blanks and a sign are read, reading stops at the first other character, and no
    // digits give 0. A number outside the 32-bit range ends at the nearer limit: 99999999999
    // becomes INT_MAX.
    struct Case {
        const char* text;
        std::int32_t value;
    } cases[] = {{"12abc", 12},          {"", 0},           {"abc", 0},
                 {"  -7", -7},           {"+3", 3},         {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(CbnIntegerEdit::ParseInteger(CqvString(c.text)), c.value) << c.text;

    // The same through the edit: what the user typed reaches the data part.
    CbnIntegerEdit edit;
    Bind(edit, 1);
    part.answers[1] = [](CqvDataControl& r) { r.SetInt(5); };
    server.RefreshWidget(&edit, kAll);
    EXPECT_EQ(edit.text(), QString("5"));
    // Each value differs from the 5 that was answered and from the value before it, so each counts
    // as a change and is sent.
    for (const Case& c : {Case{"12abc", 12}, Case{"", 0}, Case{"99999999999", INT_MAX}}) {
        part.sent.clear();
        edit.setText(QString(c.text));
        edit.SendToServer();
        ASSERT_EQ(part.sent.size(), 1u) << c.text;
        // The flag shows that an integer was really stored. For the empty text the value alone
        // would prove little, since 0 is expected.
        EXPECT_TRUE(part.sent[0].flags & CqvDataControl::kIntAnswered);
        EXPECT_EQ(part.sent[0].intValue, c.value) << c.text;
    }
}

TEST_F(NativeControlsTest, EditSendsOnlyChangesAndKeepsTheSelectionOnAnUnchangedRefresh) {
    CbnStringEdit edit;
    Bind(edit, 2);
    part.answers[2] = [](CqvDataControl& r) { r.SetString(CqvString("hello world")); };
    server.RefreshWidget(&edit, kAll);
    // Five characters from position 2 of "hello world" are "llo w". QLineEdit drops its selection
    // when its text is set, so a refresh with the same text must leave the text alone.
    edit.setSelection(2, 5);
    server.RefreshWidget(&edit, kAll);
    EXPECT_EQ(edit.selectionStart(), 2);
    EXPECT_EQ(edit.selectedText(), QString("llo w"));

    edit.SendToServer(); // nothing changed: nothing sent
    EXPECT_TRUE(part.sent.empty());

    // Enter sends the typed text and selects all of it.
    edit.setText("bye");
    QTest::keyClick(&edit, Qt::Key_Return);
    ASSERT_EQ(part.sent.size(), 1u);
    EXPECT_EQ(part.sent[0].text, CqvString("bye"));
    EXPECT_EQ(edit.selectedText(), QString("bye"));

    // A read-only answer makes the edit read-only, and it stores nothing.
    part.answers[2] = [](CqvDataControl& r) {
        r.SetString(CqvString("fixed"));
        r.SetReadOnly(true);
    };
    server.RefreshWidget(&edit, kAll);
    EXPECT_TRUE(edit.isReadOnly());
    // Read-only stops the keyboard but not setText, so the text does differ now and it is
    // SendToServer that has to hold it back.
    edit.setText("changed");
    part.sent.clear();
    edit.SendToServer();
    EXPECT_TRUE(part.sent.empty());

    // Not served: empty and disabled.
    part.answers.erase(2);
    server.RefreshWidget(&edit, kAll);
    EXPECT_EQ(edit.text(), QString());
    EXPECT_FALSE(edit.isEnabled());
}

TEST_F(NativeControlsTest, ListAndComboFollowTheItemKeys) {
    // The keys 10, 20 and 30 cannot be mistaken for the positions 0 to 2, so a mix-up of the two
    // would show in the results.
    auto items = [](CqvDataControl& r, int selected) {
        r.ClearItems();
        r.SetItemText(10, "ten");
        r.SetItemText(20, "twenty");
        r.SetItemText(30, "thirty");
        r.SetChoice(selected);
    };
    CbnListBox list;
    Bind(list, 3);
    part.answers[3] = [&](CqvDataControl& r) { items(r, 20); };
    server.RefreshWidget(&list, kAll);
    ASSERT_EQ(list.count(), 3);
    // Key 20 belongs to the second item, which is row 1.
    EXPECT_EQ(list.currentRow(), 1);
    list.setCurrentRow(2); // the user picks "thirty": its key is sent
    ASSERT_FALSE(part.sent.empty());
    EXPECT_EQ(part.sent.back().intValue, 30);

    // An answer without items leaves an empty list and no selection.
    part.answers[3] = [](CqvDataControl& r) { r.ClearItems(); };
    server.RefreshWidget(&list, kAll);
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.selectedItems().isEmpty());

    // A combo with a second data id answers keys; an empty one is disabled.
    CbnComboBox combo;
    Bind(combo, 4, -1, 40);
    part.answers[4] = [&](CqvDataControl& r) { items(r, 30); };
    server.RefreshWidget(&combo, kAll);
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(combo.currentText(), QString("thirty"));
    part.answers[4] = [](CqvDataControl& r) { r.ClearItems(); };
    server.RefreshWidget(&combo, kAll);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_FALSE(combo.isEnabled());

    // Without a second id the answer is the position; re-choosing it sends nothing.
    CbnComboBox plain;
    Bind(plain, 4);
    // The same items as above, but here 1 is a position and picks "twenty", although no item has
    // the key 1.
    part.answers[4] = [&](CqvDataControl& r) { items(r, 1); };
    server.RefreshWidget(&plain, kAll);
    EXPECT_EQ(plain.currentText(), QString("twenty"));
    part.sent.clear();
    // Emitted by hand because QComboBox sends activated for a choice by the user and not for
    // setCurrentIndex. That is also why the position is set first below.
    emit plain.activated(1);
    EXPECT_TRUE(part.sent.empty());
    plain.setCurrentIndex(2);
    emit plain.activated(2);
    ASSERT_EQ(part.sent.size(), 1u);
    EXPECT_EQ(part.sent[0].intValue, 2);
}

TEST_F(NativeControlsTest, MixedCheckBoxIsIndeterminateAndStoresNothing) {
    CbnCheckBox box;
    Bind(box, 5);
    // The answer for a mixed state is a bool that is also read-only. For this control the flag
    // means undecided, and the box still takes a click.
    part.answers[5] = [](CqvDataControl& r) {
        r.SetBool(true);
        r.SetReadOnly(true);
    };
    server.RefreshWidget(&box, kAll);
    EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);
    box.SendToServer();
    EXPECT_TRUE(part.sent.empty());

    // The user's click decides it and is sent.
    box.click();
    // The test does not fix which state follows the mixed one, just that it is a decided one and
    // that the value sent agrees with the box.
    EXPECT_NE(box.checkState(), Qt::PartiallyChecked);
    ASSERT_EQ(part.sent.size(), 1u);
    EXPECT_EQ(part.sent[0].boolValue, box.isChecked());

    part.answers[5] = [](CqvDataControl& r) { r.SetBool(false); };
    server.RefreshWidget(&box, kAll);
    // A plain answer also ends the three-state mode, so that later clicks cannot bring the box
    // back to the mixed state.
    EXPECT_FALSE(box.isTristate());
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
}

TEST_F(NativeControlsTest, RadioButtonsStandForTheirParameter) {
    CbnRadioButton a, b;
    // Both buttons share data id 6 and differ in their parameter. Choice 1 therefore checks b and
    // unchecks a.
    Bind(a, 6, 0);
    Bind(b, 6, 1);
    part.answers[6] = [](CqvDataControl& r) { r.SetChoice(1); };
    // Refreshes by data id, which reaches both buttons; RefreshWidget would update a single one.
    server.RefreshValues(6, kAll);
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(b.isChecked());
    a.click();
    // One request for one click: a button that loses its mark must not send as well.
    ASSERT_EQ(part.sent.size(), 1u);
    EXPECT_EQ(part.sent[0].intValue, 0); // the parameter, as choice
}

TEST_F(NativeControlsTest, SliderTicksAndStaticInteger) {
    CbnSlider slider;
    Bind(slider, 7);
    part.answers[7] = [](CqvDataControl& r) {
        r.SetInt(42);
        r.SetIntRange(0, 99);
    };
    server.RefreshWidget(&slider, kAll);
    EXPECT_EQ(slider.minimum(), 0);
    EXPECT_EQ(slider.maximum(), 99);
    EXPECT_EQ(slider.tickInterval(), 10);
    EXPECT_EQ(slider.value(), 42);
    // QSlider emits valueChanged for a value set by the program too, so the control has to tell a
    // refresh from a move by the user.
    EXPECT_TRUE(part.sent.empty()); // showing the answer sends nothing
    // Stands for a page step by the user. The sent value is compared with the slider's own, so the
    // size of the step is left open.
    slider.triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_EQ(part.sent.size(), 1u);
    EXPECT_EQ(part.sent[0].intValue, slider.value());

    CbnStaticInteger label;
    Bind(label, 7);
    server.RefreshWidget(&label, kAll);
    EXPECT_EQ(label.text(), QString("42"));
}

namespace {
// Replaces the colour dialog with a prepared answer, so a click does not wait for input. An
// invalid next, which is how a default QColor starts, plays the part of Cancel.
class ChosenColorButton : public CbnColorButton {
public:
    QColor next;
    QColor offered;

protected:
    bool ChooseColor(QColor& color) override {
        // Kept before the colour is overwritten, so the test can see what the dialog would have
        // started with.
        offered = color;
        if (!next.isValid())
            return false;
        color = next;
        return true;
    }
};
} // namespace

TEST_F(NativeControlsTest, ButtonsSendTheirCommandAndColours) {
    CbnButton button;
    Bind(button, 1);
    button.click();
    // A push button has no value to compare, so the click itself is what gets sent, with the bound
    // data id.
    ASSERT_EQ(part.sent.size(), 1u);
    EXPECT_EQ(part.sent[0].id, 1);

    // Colours travel as blue, green, red.
    ChosenColorButton colour;
    Bind(colour, 2);
    // Blue 0x30, green 0x20 and red 0x10, which is QColor(0x10, 0x20, 0x30) in Qt's order of red,
    // green, blue.
    part.answers[2] = [](CqvDataControl& r) { r.SetColor(0x30, 0x20, 0x10); };
    server.RefreshWidget(&colour, kAll);
    EXPECT_EQ(colour.GetColor(), QColor(0x10, 0x20, 0x30));
    part.sent.clear();
    colour.click(); // cancelled: nothing sent
    EXPECT_EQ(colour.offered, QColor(0x10, 0x20, 0x30));
    EXPECT_TRUE(part.sent.empty());
    colour.next = QColor(0xAA, 0xBB, 0xCC);
    colour.click();
    ASSERT_EQ(part.sent.size(), 1u);
    // The stored bytes keep the same order: index 0 is blue, 0xCC, and index 2 is red, 0xAA.
    EXPECT_EQ(colour.GetBytes()[0], 0xCC);
    EXPECT_EQ(colour.GetBytes()[2], 0xAA);
}

// A label's ampersand marks a mnemonic and is not drawn; a doubled one draws
// one. The same from a template's static item and from a catalogue label.
TEST_F(NativeControlsTest, LabelsDrawNoMnemonicMarks) {
    // Read from the left: in "&&&Both" the first two give one ampersand and the third marks the B
    // and vanishes, leaving "&Both". A single one at the end marks nothing and is dropped.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"&Label:", "Label:"}, {"Save && Quit", "Save & Quit"}, {"&&&Both", "&Both"},
                 {"Plain", "Plain"},    {"Trailing&", "Trailing"},       {"", ""}};
    QWidget parent;
    for (const auto& c : cases) {
        CpfResourceControl item;
        item.kind = "static";
        item.id = 7;
        item.text = c.text;
        // The item has a parent and a unique_ptr at once. The pointer goes first, and a deleted
        // QWidget removes itself from its parent, so it is not deleted twice.
        std::unique_ptr<QWidget> made(tkMakeDialogItem(item, &parent));
        auto* label = qobject_cast<QLabel*>(made.get());
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->text().toStdString(), c.shown) << c.text;
        CbnStaticString unbound;
        unbound.SetLabelText(CqvString(c.text));
        EXPECT_EQ(unbound.text().toStdString(), c.shown) << c.text;
    }
}

// Qt's own list, drop-down and button controls as the program fills them:
// every row's text, the drop-down's chosen text and a button's caption are
// drawn (pixels unlike the background inside each), the mouse elsewhere.
TEST_F(NativeControlsTest, ListRowsComboTextAndButtonCaptionsAreDrawn) {
    const auto marked = [](const QImage& image, const QRect& area) {
        const QRect inside = area.intersected(image.rect());
        if (inside.isEmpty())
            return 0;
        // The background is sampled at the right end of the area itself, at half height. A
        // selected row is thus measured against its own highlight, but the text must not reach
        // that pixel.
        const QRgb background = image.pixel(inside.right(), inside.center().y());
        int differing = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                differing += image.pixel(x, y) != background;
        return differing;
    };
    // The rows a data part answers, and the chosen one's key.
    const auto rowsOf = [](std::vector<std::pair<int, const char*>> rows, int chosen) {
        // Captures by copy, because the function is stored in part.answers and runs after rowsOf
        // has returned.
        return [rows, chosen](CqvDataControl& r) {
            r.ClearItems();
            for (const auto& [key, text] : rows)
                r.SetItemText(key, text);
            r.SetChoice(chosen);
        };
    };
    QWidget window;
    window.resize(300, 240);
    // The window owns the list, the combo and the button and deletes them with itself.
    auto* list = new CbnListBox(&window);
    list->setGeometry(10, 10, 200, 120);
    Bind(*list, 3);
    part.answers[3] = rowsOf({{1, "General"}, {2, "Display"}, {3, "Colors"}, {4, "Magnifier"}}, 2);
    server.RefreshWidget(list, kAll);
    auto* combo = new CbnComboBox(&window);
    combo->setGeometry(10, 140, 200, 24);
    Bind(*combo, 4, -1, 40);
    part.answers[4] = rowsOf({{10, "Wavefront OBJ"}, {20, "VRML 2"}}, 20);
    server.RefreshWidget(combo, kAll);
    auto* button = new CbnButton(&window);
    button->setGeometry(10, 180, 90, 26);
    button->SetLabelText(CqvString("&Default"));
    window.show();
    QApplication::processEvents();

    // Must hold before the loop below, which would check nothing on an empty list.
    ASSERT_EQ(list->count(), 4);
    const QImage rows = list->viewport()->grab().toImage();
    for (int row = 0; row < list->count(); ++row) {
        SCOPED_TRACE(row);
        QRect cell = list->visualItemRect(list->item(row));
        // Limits the count to the left 80 pixels, where the text is, and moves the background
        // sample to the right end of that stretch.
        cell.setWidth(std::min(cell.width(), 80));
        EXPECT_GT(marked(rows, cell), 10) << "the row's text is drawn";
    }
    // A drop-down's and a button's faces shade from top to bottom: their
    // texts are the dark pixels on them.
    const auto dark = [](const QImage& image, const QRect& area) {
        // Unlike marked, this does not clip the area, so the rectangles passed in have to lie
        // inside the image: x up to 95 of 200 for the combo and up to 74 of 90 for the button.
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qGray(image.pixel(x, y)) < 110;
        return count;
    };
    EXPECT_EQ(combo->currentText(), QString("VRML 2"));
    EXPECT_GT(dark(combo->grab().toImage(), QRect(6, 5, 90, 14)), 10) << "the drop-down shows its chosen text";
    EXPECT_GT(dark(button->grab().toImage(), QRect(15, 6, 60, 14)), 10)
        << "the caption is drawn without the mouse over it";
    // Confirms the condition of the check above: a style may draw a button differently under the
    // mouse, which could hide a missing caption.
    EXPECT_FALSE(button->underMouse());
}
