/*
 * Builds the preference pages from tables: each page is a list of rows, and OnCreated turns a row
 * into a label or a control, placed by its position code and bound to its data id. Values then
 * travel between the controls and the data server through those bindings, so a page holds no
 * settings itself. Rows with bounds get an edit that checks the typed value before it is stored.
 * FindWidget leads from a data id back to its control. CtfPrefsPages hands out a new set of pages
 * and keeps the shared hook.
 */
#include "app/dialogs/CtfPrefsPages.h"

#include "app/dialogs/CqvPrefsModalWidget.h"
#include "app/dialogs/tfListCombo.h"
#include "app/messages/tfMessages.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "toolkit/widgets/Cbn2DDraw.h"
#include "toolkit/dialogs/CgdBrowserButton.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/inputs/CgdColorButton.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "toolkit/inputs/CgdEditDouble.h"
#include "toolkit/inputs/CgdEditInteger.h"
#include "toolkit/inputs/CgdEditString.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/controls/CqvMessagePrompter.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace {

using Row = CtfPrefsPage::Row;

// A label of a fixed text: data refreshes leave it alone.
class FixedLabel : public CgdStaticString {
public:
    void UpdateValue() override {}
    void BeginRefresh() override {}
};

// An edit that refuses a typed value outside its bounds with a message
// naming the value, and shows the kept value again.
template <class Edit>
class CheckedEdit : public Edit {
public:
    explicit CheckedEdit(const Row& row) : m_row(row) {}
    bool StoreValue() override {
        // A read-only field or an unchanged text has nothing to store, so no check and no message
        // follow.
        if (this->IsReadOnly() || this->GetName() == this->GetCommittedText())
            return false;
        const double value = this->GetName().ToDouble();
        const Row& r = m_row;
        // The comparisons are negated so that a value that is not a number counts as too low;
        // written as value < minimum, the test would let it through.
        const bool low = r.exclusive ? !(value > r.minimum) : !(value >= r.minimum);
        // A maximum not above the minimum means no upper bound. Bounds 32 and 1024 refuse 20 and
        // 2000 and take 1024, while 1 and 0 refuse 0 and take anything from 1 up.
        const bool high = r.maximum > r.minimum && value > r.maximum;
        if (!low && !high)
            return Edit::StoreValue();
        const CqvString name = tfFormatMessage(r.textId);
        // The three messages match the three kinds of bound: above a limit, within a range, and at
        // least a minimum. The last two show their bounds as whole numbers, so a fractional bound
        // would appear cut off.
        CqvString text;
        if (r.exclusive)
            text = tfFormatMessage(1000001, {name, r.minimum});
        else if (r.maximum > r.minimum)
            text = tfFormatMessage(1000004, {name, static_cast<std::int64_t>(r.minimum),
                                             static_cast<std::int64_t>(r.maximum)});
        else
            text = tfFormatMessage(1000000, {name, static_cast<std::int64_t>(r.minimum)});
        CqvMessagePrompter::GetInstance()->Prompt(text, CqvMessagePrompter::kIconWarning,
                                                  CqvMessagePrompter::kButtonsOk, -1, -1, 0, -1);
        // Putting the committed text back also makes the next StoreValue see an unchanged field,
        // so the message does not come twice for one entry.
        this->SetName(this->GetCommittedText());
        this->Redraw();
        return false;
    }

private:
    // A copy, so the edit does not depend on the life of the table it was built from.
    Row m_row;
};

// Negative left values are position codes that OnCreated turns into pixels using the page width;
// any other left value is taken as pixels.
constexpr int kThird = -2;
constexpr int kHalf = -3;
constexpr int kMargin = -1;
constexpr int kAxisX = -10; // -10, -11, -12: the X, Y and Z buttons

std::vector<Row> GeneralRows() {
    // The columns are kind, child id, top, left, width, text id, data id and list id, then
    // minimum, maximum, exclusive and browse kind. A browse row has to follow its text row
    // directly, because OnCreated looks one row ahead to leave room for the button. It carries the
    // same data id as the text field, and its text id serves as the title of the file dialog.
    return {
        {Row::kLabel, 3, 10, kMargin, 0, 8005002, 0, 0},
        {Row::kText, 4, 10, kThird, 140, 0, 2000069, 0},
        {Row::kBrowse, 5, 10, kThird, 0, 8005002, 2000069, 0, 0, 0, false, 0},
        {Row::kLabel, 6, 40, kMargin, 0, 8005004, 0, 0},
        {Row::kText, 7, 40, kThird, 140, 0, 2000070, 0},
        {Row::kBrowse, 8, 40, kThird, 0, 8005004, 2000070, 0, 0, 0, false, 3},
        {Row::kLabel, 9, 70, kMargin, 0, 8005005, 0, 0},
        {Row::kChoice, 10, 70, kThird, 100, 0, 2000071, 2000072},
        {Row::kLabel, 11, 100, kMargin, 0, 8005008, 0, 0},
        {Row::kInteger, 12, 100, kThird, 80, 8005008, 2000095, 0},
        {Row::kLabel, 13, 130, kMargin, 0, 8005007, 0, 0},
        {Row::kInteger, 14, 130, kThird, 80, 8005007, 2000094, 0},
        {Row::kLabel, 15, 160, kMargin, 0, 8005006, 0, 0},
        {Row::kInteger, 16, 160, kThird, 80, 8005006, 2000093, 0},
        {Row::kCheck, 17, 190, kThird, 0, 8005009, 2000022, 0},
        {Row::kPush, 1, 220, kThird, 0, 214000, 0, 0},
    };
}

std::vector<Row> DisplayRows() {
    // Sizes of 0 would be refused by OpenGL.
    const double tiny = 0.0;
    // On the two real rows the text id is not drawn by the edit; it names the value in the refusal
    // message. The check rows have text id 0 because the label beside them does the naming.
    return {
        {Row::kLabel, 0, 35, kMargin, 0, 8005102, 0, 0},
        {Row::kChoice, 1, 35, kHalf, 100, 0, 2000076, 2000077},
        {Row::kLabel, 2, 65, kMargin, 0, 8005103, 0, 0},
        {Row::kChoice, 3, 65, kHalf, 100, 0, 2000078, 2000079},
        {Row::kLabel, 4, 95, kMargin, 0, 8005114, 0, 0},
        {Row::kReal, 5, 95, kHalf, 80, 8005114, 2000082, 0, tiny, 0, true},
        {Row::kLabel, 6, 125, kMargin, 0, 8005113, 0, 0},
        {Row::kReal, 7, 125, kHalf, 80, 8005113, 2000083, 0, tiny, 0, true},
        {Row::kLabel, 8, 155, kMargin, 0, 8005111, 0, 0},
        {Row::kCheck, 9, 155, kHalf, 0, 0, 2000080, 0},
        {Row::kLabel, 10, 185, kMargin, 0, 8005112, 0, 0},
        {Row::kCheck, 11, 185, kHalf, 0, 0, 2000081, 0},
    };
}

std::vector<Row> ColorRows() {
    // OnCreated tests for these two codes as the literals -4 and -5, so a change here has to be
    // made there as well.
    constexpr int kRight = -4;      // half the width
    constexpr int kRightButton = -5; // two thirds of the width
    std::vector<Row> rows = {
        {Row::kLabel, 0, 35, kMargin, 0, 8005202, 0, 0},   {Row::kColor, 1, 35, kThird, 20, 0, 2000014, 0},
        {Row::kLabel, 2, 65, kMargin, 0, 8005215, 0, 0},   {Row::kColor, 3, 65, kThird, 20, 0, 2000015, 0},
        {Row::kLabel, 4, 65, kRight, 0, 8005209, 0, 0},    {Row::kColor, 5, 65, kRightButton, 20, 0, 2000016, 0},
        {Row::kLabel, 6, 95, kMargin, 0, 8005211, 0, 0},   {Row::kColor, 7, 95, kThird, 20, 0, 2000029, 0},
        {Row::kColor, 8, 95, kAxisX, 20, 0, 2000058, 0},
        {Row::kColor, 9, 95, kAxisX - 1, 20, 0, 2000059, 0},
        {Row::kColor, 10, 95, kAxisX - 2, 20, 0, 2000060, 0},
        {Row::kLabel, 11, 125, kMargin, 0, 8005204, 0, 0}, {Row::kColor, 12, 125, kThird, 20, 0, 2000053, 0},
        {Row::kLabel, 13, 125, kRight, 0, 8005218, 0, 0},  {Row::kColor, 14, 125, kRightButton, 20, 0, 2000063, 0},
        {Row::kLabel, 15, 155, kMargin, 0, 8005205, 0, 0}, {Row::kColor, 16, 155, kThird, 20, 0, 2000054, 0},
        {Row::kLabel, 17, 155, kRight, 0, 8005206, 0, 0},  {Row::kColor, 18, 155, kRightButton, 20, 0, 2000055, 0},
        {Row::kLabel, 19, 185, kMargin, 0, 8005207, 0, 0}, {Row::kColor, 20, 185, kThird, 20, 0, 2000056, 0},
        {Row::kLabel, 21, 215, kMargin, 0, 8005208, 0, 0}, {Row::kColor, 22, 215, kThird, 20, 0, 2000061, 0},
    };
    return rows;
}

std::vector<Row> MagnifierRows() {
    // The size row takes 32 to 1024, both included. The zoom row has minimum 1 and maximum 0,
    // which CheckedEdit reads as no upper limit.
    return {
        {Row::kLabel, 0, 40, kMargin, 0, 8005152, 0, 0},
        {Row::kCheck, 1, 40, kHalf, 0, 0, 2000064, 0},
        {Row::kLabel, 2, 70, kMargin, 0, 8005154, 0, 0},
        {Row::kInteger, 3, 70, kHalf, 80, 8005154, 2000067, 0, 32, 1024},
        {Row::kLabel, 4, 100, kMargin, 0, 8005155, 0, 0},
        // The marker tools divide the magnifier drag by the zoom.
        {Row::kInteger, 5, 100, kHalf, 80, 8005155, 2000068, 0, 1, 0},
    };
}

std::vector<Row> CalibrationRows() {
    // The real rows give no bounds and are not exclusive, so they get the plain edit and no range
    // message.
    return {
        {Row::kLabel, 0, 35, kMargin, 0, 8005302, 0, 0},
        {Row::kCheck, 1, 35, kHalf, 0, 0, 2000073, 0},
        {Row::kLabel, 2, 65, kMargin, 0, 8005304, 0, 0},
        {Row::kReal, 3, 65, kHalf, 80, 8005304, 2000066, 0},
        {Row::kLabel, 4, 95, kMargin, 0, 8005303, 0, 0},
        {Row::kReal, 5, 95, kHalf, 80, 8005303, 2000065, 0},
    };
}

std::vector<Row> MeasureRows() {
    // Each choice row pairs the data id that holds the value with the list id that supplies its
    // entries.
    return {
        {Row::kLabel, 0, 35, kMargin, 0, 8005402, 0, 0}, {Row::kChoice, 1, 35, kHalf, 100, 0, 2000084, 2000085},
        {Row::kLabel, 2, 65, kMargin, 0, 8005403, 0, 0}, {Row::kChoice, 3, 65, kHalf, 100, 0, 2000086, 2000087},
        {Row::kLabel, 4, 95, kMargin, 0, 8005404, 0, 0}, {Row::kChoice, 5, 95, kHalf, 100, 0, 2000088, 2000089},
    };
}

std::vector<Row> TextureRows() {
    return {
        {Row::kLabel, 0, 35, kMargin, 0, 8005503, 0, 0},
        {Row::kInteger, 1, 35, kHalf, 80, 8005503, 2000092, 0},
        {Row::kLabel, 2, 65, kMargin, 0, 8005502, 0, 0},
        {Row::kCheck, 3, 65, kHalf, 0, 0, 2000091, 0},
    };
}

// Built on first use, so SetShownHook works however early it is called.
CtfPrefsPages::ShownHook& Hook() {
    static CtfPrefsPages::ShownHook hook;
    return hook;
}

} // namespace

CtfPrefsPage::CtfPrefsPage(const char* className, std::vector<Row> rows)
    : m_className(className), m_rows(std::move(rows)) {}

CtfPrefsPage::~CtfPrefsPage() = default;

void CtfPrefsPage::OnCreated() {
    CgdWidget::OnCreated();
    // Positions are worked out from the size the page has now; this method does not place the
    // controls again after a resize.
    const int width = GetSize().width;
    const int gap = ClfLookAndFeelHandler::GetMetric(49, 7);
    const int rowHeight = ClfLookAndFeelHandler::GetMetric(22, 20);
    const int buttonHeight = ClfLookAndFeelHandler::GetMetric(35, 23);
    const int buttonWidth = ClfLookAndFeelHandler::GetMetric(36, 75);
    // The column layout follows from the class name. A page whose rows use kThird has to be named
    // here, or its labels would end at half the width, under their controls.
    const bool thirds = m_className == std::string_view("CtfPrefsGeneralPage") ||
                        m_className == std::string_view("CtfPrefsColorPage");
    // The texts as the labels and buttons draw them: the label column widens
    // to its longest label, a push button to its caption.
    int longestLabel = 0;
    std::map<int, int> captionWidths;
    // Without a window nothing can be measured: the longest label stays 0 and push buttons keep
    // their standard width.
    if (Cbn2DDraw* draw = GetWnd() != nullptr ? BeginDirectDraw() : nullptr) {
        ApplyFont(draw);
        for (const Row& row : m_rows)
            if (row.kind == Row::kLabel && row.left == kMargin)
                longestLabel = std::max(longestLabel, draw->GetTextSize(tfFormatMessage(row.textId)).width);
            else if (row.kind == Row::kPush)
                captionWidths[row.childId] = draw->GetTextSize(tfFormatMessage(row.textId)).width + 16;
        EndDirectDraw();
    }
    // Moves the controls right only as far as the longest label needs. On a page 300 wide in
    // thirds, with gap 7 and a longest label of 150, the label ends at 161 with its spacing
    // against a column at 100, so the shift is 61; a label of 80 needs none.
    const int shift = std::max(0, gap + longestLabel + 4 - (thirds ? width / 3 : width / 2));
    auto place = [&](int left) {
        switch (left) {
        case kMargin:
            return gap;
        // The shift applies to the main control column and the axis buttons; codes -4 and -5, the
        // right-hand column, stay where they are.
        case kThird:
            return width / 3 + shift;
        case kHalf:
            return width / 2 + shift;
        case -4:
            return width / 2;
        case -5:
            return 2 * width / 3;
        default:
            // The axis buttons 40, 60 and 80 pixels right of the origin's.
            return left <= kAxisX ? width / 3 + shift + 40 + (kAxisX - left) * 20 : left;
        }
    };
    // The label column ends where the controls beside it start.
    auto columnEnd = [&](int left) {
        return left == -4 ? 2 * width / 3 : (thirds ? width / 3 : width / 2) + shift;
    };
    int lastEditRight = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        const int x = place(row.left);
        // A field moved right by a wider label column still ends inside the
        // page, its browse button beside it.
        const bool browsed = i + 1 < m_rows.size() && m_rows[i + 1].kind == Row::kBrowse;
        const int end = width - gap - (browsed ? 3 + buttonHeight : 0);
        // A given width is cut at the right limit but leaves at least 20 pixels, and width 0 runs
        // to the margin. On a page 300 wide with gap 7 and a button height of 23, a 140-wide
        // browsed field at 161 ends at 267 instead of 301; its button then takes 270 to 293,
        // exactly the margin.
        const int right = row.width > 0 ? std::min(x + row.width, std::max(x + 20, end)) : width - gap;
        const CqvRect rect(x, row.top, right, row.top + rowHeight);
        CgdWidget* control = nullptr;
        switch (row.kind) {
        case Row::kLabel: {
            // Control stays null for labels, so the binding step after the switch passes them by.
            auto* label = new FixedLabel;
            label->SetAlignment(2);
            label->Create(this, tfFormatMessage(row.textId),
                          CqvRect(x, row.top, columnEnd(row.left),
                                  row.top + rowHeight),
                          row.childId);
            break;
        }
        case Row::kText: {
            auto* edit = new CgdEditString;
            edit->Create(this, rect, row.childId);
            // Kept for the browse row that follows, whose button is placed 3 pixels to the right
            // of this edge.
            lastEditRight = rect.right;
            control = edit;
            break;
        }
        case Row::kBrowse: {
            auto* browse = new CgdBrowserButton;
            browse->SetBrowseKind(row.browseKind);
            browse->SetDialogTitle(tfFormatMessage(row.textId));
            // Kind 0 picks a program and gets the two file filters; other kinds get none from
            // here.
            if (row.browseKind == 0) {
                browse->AddFilter(CqvString("Exe"), CqvString("*.exe"));
                browse->AddFilter(CqvString("All"), CqvString("*.*"));
            }
            browse->Create(this, CqvString("..."),
                           CqvRect(lastEditRight + 3, row.top, lastEditRight + 3 + buttonHeight,
                                   row.top + buttonHeight),
                           row.childId);
            control = browse;
            break;
        }
        case Row::kChoice: {
            // The combo gets its entries through the list id, while its value is bound by data id
            // after the switch.
            auto* combo = new tfListCombo(row.listId, false);
            combo->Create(this, rect, row.childId);
            control = combo;
            break;
        }
        case Row::kInteger: {
            // Both bounds at 0 mean an unchecked integer, so a row that has to refuse negative
            // numbers needs a nonzero bound.
            CgdEdit* edit = row.minimum != 0 || row.maximum != 0
                                ? static_cast<CgdEdit*>(new CheckedEdit<CgdEditInteger>(row))
                                : new CgdEditInteger;
            edit->Create(this, rect, row.childId);
            control = edit;
            break;
        }
        case Row::kReal: {
            // Here only the exclusive flag brings in the check; a minimum or maximum alone has no
            // effect on a real row.
            CgdEdit* edit = row.exclusive ? static_cast<CgdEdit*>(new CheckedEdit<CgdEditDouble>(row))
                                          : new CgdEditDouble;
            edit->Create(this, rect, row.childId);
            control = edit;
            break;
        }
        case Row::kCheck: {
            auto* box = new CgdCheckBox;
            box->Create(this, row.textId != 0 ? tfFormatMessage(row.textId) : CqvString(), rect, row.childId);
            control = box;
            break;
        }
        case Row::kColor: {
            auto* button = new CgdColorButton;
            button->Create(this, CqvRect(x, row.top, x + 20, row.top + 20), row.childId);
            control = button;
            break;
        }
        case Row::kPush: {
            auto* button = new CgdButton;
            // The map gives 0 for a caption that was not measured, and the standard width then
            // wins. A longer caption, with 16 pixels of padding, widens the button.
            const int w = std::max(buttonWidth, captionWidths[row.childId]);
            button->Create(this, tfFormatMessage(row.textId), CqvRect(x, row.top, x + w, row.top + buttonHeight),
                           row.childId);
            break;
        }
        }
        // Binding comes after Create and is the same for every bound control, the browse button
        // included, so a text field and its button work on one value.
        if (control != nullptr && row.dataId != 0)
            control->BindData(row.dataId, -1);
    }
}

void CtfPrefsPage::Notify(CqvNotifier& notifier) {
    // A hidden page leaves the refusal to the page the user sees.
    if (IsVisible())
        CqvDataValidater::Notify(notifier);
}

CqvWidget* CtfPrefsPage::FindWidget(std::int32_t dataId) {
    // Browse rows are passed over because they share their data id with the text field, and the
    // text field is the one to return. A row whose child cannot be found is skipped, and the
    // result is null when no row fits.
    for (const Row& row : m_rows)
        if (row.dataId == dataId && row.kind != Row::kBrowse)
            if (CgdWidget* child = FindChild(row.childId))
                return child;
    return nullptr;
}

CtfPrefsGeneralPage::CtfPrefsGeneralPage() : CtfPrefsPage("CtfPrefsGeneralPage", GeneralRows()) {}

void CtfPrefsGeneralPage::OnChildEvent(int childId, int code, int x, int y, void* data) {
    // Child 1 is the push button at the end of GeneralRows, so the id there and here must stay
    // equal. Everything else goes to the base page.
    if (childId != 1 || code != 9) {
        CtfPrefsPage::OnChildEvent(childId, code, x, y, data);
        return;
    }
    CqvMessagePrompter* prompter = CqvMessagePrompter::GetInstance();
    const int answer = prompter->Prompt(tfFormatMessage(214001), CqvMessagePrompter::kIconQuestion,
                                        CqvMessagePrompter::kButtonsYesNo, -1, -1, 0, -1);
    // Anything but Yes leaves the remembered answers as they are.
    if (answer != CqvMessagePrompter::kAnswerYes)
        return;
    prompter->ResetRememberedAnswers();
    // The state is asked again after the reset, so the button is disabled when no remembered
    // answer is left.
    if (CgdWidget* button = FindChild(1))
        button->Enable(prompter->HasRememberedAnswers());
}

CtfPrefsDisplayPage::CtfPrefsDisplayPage() : CtfPrefsPage("CtfPrefsDisplayPage", DisplayRows()) {}
CtfPrefsColorPage::CtfPrefsColorPage() : CtfPrefsPage("CtfPrefsColorPage", ColorRows()) {}
CtfPrefsMagnifierPage::CtfPrefsMagnifierPage() : CtfPrefsPage("CtfPrefsMagnifierPage", MagnifierRows()) {}
CtfPrefsCalibrationPage::CtfPrefsCalibrationPage()
    : CtfPrefsPage("CtfPrefsCalibrationPage", CalibrationRows()) {}
CtfPrefsMeasurePage::CtfPrefsMeasurePage() : CtfPrefsPage("CtfPrefsMeasurePage", MeasureRows()) {}
CtfPrefsTexturePage::CtfPrefsTexturePage() : CtfPrefsPage("CtfPrefsTexturePage", TextureRows()) {}

// Every call allocates new pages and hands them out as raw pointers without keeping them, so
// calling it just to look at the ids would leave pages behind. Each entry pairs a page with its
// two text ids.
std::vector<CtfPrefsPages::Entry> CtfPrefsPages::Make() {
    return {
        {new CtfPrefsGeneralPage, 8005000, 8005001},     {new CtfPrefsDisplayPage, 8005100, 8005101},
        {new CtfPrefsColorPage, 8005200, 8005201},       {new CtfPrefsMagnifierPage, 8005150, 8005151},
        {new CtfPrefsCalibrationPage, 8005300, 8005301}, {new CtfPrefsMeasurePage, 8005400, 8005401},
        {new CtfPrefsTexturePage, 8005500, 8005501},
    };
}

// Replaces the one shared hook; an empty function clears it.
void CtfPrefsPages::SetShownHook(ShownHook hook) {
    Hook() = std::move(hook);
}

// Returns a reference to the shared hook itself, so a caller that holds on to it sees later
// changes; copy it to keep the present one.
const CtfPrefsPages::ShownHook& CtfPrefsPages::GetShownHook() {
    return Hook();
}
