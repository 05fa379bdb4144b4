/*
 * Builds the option dialogs of the export formats from tables of rows. Each derived constructor
 * passes a command, a title and its rows; DoModal sizes the window from them, and the inner Widget
 * turns each row into controls bound to a data id. The controls read and write through that
 * binding, so no values are copied in or out here. Make picks the dialog by format number, while
 * the JPEG options go through RunJPEGOptions.
 */
#include "app/dialogs/CqvFormatOptionsDlg.h"

#include "app/kernels/CqtPrefsKernel.h"
#include "app/shell/CqvApplication.h"
#include "app/dialogs/CqvJPEGOptionsWidget.h"
#include "app/dialogs/CtfDialogRun.h"
#include "app/dialogs/tfListCombo.h"
#include "app/messages/tfMessages.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/inputs/CgdEditDouble.h"
#include "toolkit/inputs/CgdEditInteger.h"
#include "toolkit/inputs/CgdRadioButton.h"
#include "toolkit/widgets/CgdSlider.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QTimer>

namespace {

using Row = CqvFormatOptionsDlg::Row;

constexpr int kMargin = 12;
constexpr int kLabelWidth = 150;
// Works out at 12 + 150 + 8 = 170, which makes the dialog 170 + 210 + 12 = 392 wide.
constexpr int kControlLeft = kMargin + kLabelWidth + 8;
constexpr int kControlWidth = 210;
constexpr int kRowHeight = 26;
constexpr int kDialogWidth = kControlLeft + kControlWidth + kMargin;
// Room for the OK and Cancel buttons under the rows.
constexpr int kButtonsHeight = 50;
constexpr int kFirstControlId = 100;

// Held in a function's static, so the hook exists from its first use on and is shared by every
// options dialog.
CqvFormatOptionsDlg::ShownHook& BoundHook() {
    static CqvFormatOptionsDlg::ShownHook hook;
    return hook;
}

CqvFormatOptionsDlg::JPEGOptionsRunner& JPEGRunner() {
    static CqvFormatOptionsDlg::JPEGOptionsRunner runner;
    return runner;
}

// A label of a fixed text: data refreshes leave it alone.
class FixedLabel : public CgdStaticString {
public:
    void UpdateValue() override {}
    void BeginRefresh() override {}
};

// Id 0 means no text and is not looked up.
CqvString Text(std::int32_t id) {
    return id != 0 ? tfFormatMessage(id) : CqvString();
}

// Must add up the same steps as Widget::OnCreated, or the buttons and the last rows collide. The
// PNG rows give 12 + 40 + 26 + 26 = 104, and the dialog adds 50 for the buttons.
int RowsHeight(const std::vector<Row>& rows) {
    int height = kMargin;
    for (const Row& row : rows)
        height += row.kind == Row::kSlider ? kRowHeight + 14 : kRowHeight;
    return height;
}

} // namespace

void CqvFormatOptionsDlg::Widget::OnCreated() {
    CgdModalWidget::OnCreated();
    // Ids are handed out in creation order, so they shift when a row is added or moved. In the PNG
    // dialog the slider's label is 100, the slider 101, its end labels 102 and 103, the check box
    // 104 and the button 105. Use FindControl to reach a control by its data id.
    int id = kFirstControlId;
    int y = kMargin;
    // Records the control under its data id and choice for FindControl; the fixed labels are not
    // recorded.
    auto remember = [this](std::int32_t dataId, int choice, CgdWidget* control) {
        m_controls.push_back({{dataId, choice}, control});
    };
    for (const Row& row : m_rows) {
        const int labelLeft = row.kind == Row::kHeading ? kMargin : kMargin + 10;
        // Check boxes and default buttons carry their label themselves, so they get no separate
        // one.
        if (row.labelId != 0 && row.kind != Row::kCheck && row.kind != Row::kDefaultButton) {
            auto* label = new FixedLabel;
            label->Create(this, Text(row.labelId), CqvRect(labelLeft, y + 4, kControlLeft - 4, y + 20), id++);
        }
        const CqvRect control(kControlLeft, y + 2, kControlLeft + kControlWidth, y + 22);
        switch (row.kind) {
        case Row::kHeading:
            break;
        case Row::kCheck: {
            auto* box = new CgdCheckBox;
            box->Create(this, Text(row.labelId),
                        CqvRect(kMargin + 10, y + 2, kControlLeft + kControlWidth, y + 22), id++);
            box->BindData(row.dataId, -1);
            remember(row.dataId, -1, box);
            break;
        }
        case Row::kSlider: {
            auto* slider = new CgdSlider;
            slider->SetOrientation(1, false);
            slider->Create(this, control, id++);
            // The range is set before the binding, so the bound value meets the right limits.
            slider->SetRange(row.minimum, row.maximum, false);
            slider->BindData(row.dataId, -1);
            remember(row.dataId, -1, slider);
            // The meaning of the two ends under the slider.
            auto* low = new FixedLabel;
            low->Create(this, Text(row.lowLabelId), CqvRect(kControlLeft, y + 22, kControlLeft + 100, y + 36),
                        id++);
            auto* high = new FixedLabel;
            high->SetAlignment(1);
            high->Create(
                this, Text(row.highLabelId),
                CqvRect(kControlLeft + kControlWidth - 100, y + 22, kControlLeft + kControlWidth, y + 36),
                id++);
            // The end labels need 14 more than a plain row; with the common step below, a slider
            // takes 40, as RowsHeight counts.
            y += 14;
            break;
        }
        case Row::kChoice: {
            const int count = static_cast<int>(row.choices.size());
            // Three choices get 210 / 3 = 70 each, at 170, 240 and 310. The test keeps an empty
            // list from dividing by zero.
            const int width = count > 0 ? kControlWidth / count : kControlWidth;
            for (int i = 0; i < count; ++i) {
                const auto& [value, textId] = row.choices[static_cast<std::size_t>(i)];
                auto* radio = new CgdRadioButton;
                radio->Create(
                    this, Text(textId),
                    CqvRect(kControlLeft + i * width, y + 2, kControlLeft + (i + 1) * width, y + 22), id++);
                // All radio buttons of the row share one data id, and each is bound to its own
                // value; the other kinds pass -1 here.
                radio->BindData(row.dataId, value);
                remember(row.dataId, value, radio);
            }
            break;
        }
        case Row::kInteger: {
            auto* edit = new CgdEditInteger;
            edit->Create(this, CqvRect(kControlLeft, y + 2, kControlLeft + 90, y + 22), id++);
            edit->BindData(row.dataId, -1);
            remember(row.dataId, -1, edit);
            break;
        }
        case Row::kReal: {
            auto* edit = new CgdEditDouble;
            edit->Create(this, CqvRect(kControlLeft, y + 2, kControlLeft + 90, y + 22), id++);
            edit->BindData(row.dataId, -1);
            remember(row.dataId, -1, edit);
            break;
        }
        case Row::kList: {
            // The row names two ids: listId for the entries offered and dataId for the chosen
            // value.
            auto* list = new tfListCombo(row.listId, true);
            list->Create(this, CqvString(), control, id++);
            list->BindData(row.dataId, -1);
            remember(row.dataId, -1, list);
            break;
        }
        case Row::kDefaultButton: {
            auto* button = new CgdButton;
            button->Create(this, Text(row.labelId), CqvRect(kMargin, y + 2, kMargin + 90, y + 24), id++);
            // The button is bound to an action id in place of a value, so the reset runs through
            // the same data binding and needs no click handler here.
            button->BindData(row.dataId, -1);
            remember(row.dataId, -1, button);
            break;
        }
        }
        y += kRowHeight;
    }
    AddDialogButton(kOkId);
    AddDialogButton(kCancelId);
}

void CqvFormatOptionsDlg::Widget::AfterCreate() {
    CgdModalWidget::AfterCreate();
    // Sent once all the controls exist and are bound.
    NotifyChange(0xffff, true, false);
    // Painted now: the dialog's loop shows the window before any idle pass.
    RedrawNow(nullptr);
    if (const auto* children = GetChildren())
        for (const auto& entry : *children)
            entry.second->RedrawNow(nullptr);
}

// A choice of -1 takes the first control made for the data id. In the TIFF dialog, 2000106 with
// choice 2 gives the third radio button, and with -1 the first. Null when nothing matches.
CgdWidget* CqvFormatOptionsDlg::Widget::FindControl(std::int32_t dataId, int choice) const {
    for (const auto& [key, control] : m_controls)
        if (key.first == dataId && (choice == -1 || key.second == choice))
            return control;
    return nullptr;
}

CqvFormatOptionsDlg::CqvFormatOptionsDlg(std::int32_t command, std::int32_t titleId, std::vector<Row> rows,
                                         CpfWnd* parent)
    : m_command(command), m_titleId(titleId), m_rows(std::move(rows)), m_parent(parent) {}

CqvFormatOptionsDlg::~CqvFormatOptionsDlg() = default;

void CqvFormatOptionsDlg::SetShownHook(ShownHook hook) {
    BoundHook() = std::move(hook);
}

int CqvFormatOptionsDlg::DoModal() {
    // Lives until DoModal returns, so it spans the whole run, the early return included.
    CtfDialogRun run(m_command);
    auto* widget = new Widget(m_rows);
    // The dialog owns the widget.
    CtkDialog dialog(m_command, widget, CqvRect(0, 0, kDialogWidth, RowsHeight(m_rows) + kButtonsHeight), 0,
                     m_parent);
    // This call opens the window; the wait for the user is RunModalLoop below. A failure gives -1,
    // apart from the 0 and 1 of a finished run.
    if (!dialog.DoModal(Text(m_titleId)))
        return -1;
    if (const ShownHook& hook = BoundHook())
        QTimer::singleShot(0, [widget, &dialog, hook] { hook(*widget, dialog); });
    // The result is turned round: 0 when the loop returns true, 1 when it returns false.
    return dialog.RunModalLoop() ? 0 : 1;
}

// A number without a dialog here, 2 among them, gives null, so callers must test the result.
std::unique_ptr<CqvFormatOptionsDlg> CqvFormatOptionsDlg::Make(int format, CpfWnd* parent) {
    switch (format) {
    case 0:
        return std::make_unique<CqvQTOptionsDlg>(parent);
    case 1:
        return std::make_unique<CqvQTVROptionsDlg>(parent);
    case 3:
        return std::make_unique<CqvPNGOptionsDlg>(parent);
    case 4:
        return std::make_unique<CqvTGAOptionsDlg>(parent);
    case 5:
        return std::make_unique<CqvTIFFOptionsDlg>(parent);
    case 6:
        return std::make_unique<CqvSW3DOptionsDlg>(parent);
    default:
        return nullptr;
    }
}

void CqvFormatOptionsDlg::SetJPEGOptionsRunner(JPEGOptionsRunner runner) {
    JPEGRunner() = std::move(runner);
}

// A runner that has been set takes the place of the JPEG widget; setting an empty one brings the
// widget back.
void CqvFormatOptionsDlg::RunJPEGOptions() {
    if (const JPEGOptionsRunner& runner = JPEGRunner())
        runner();
    else
        CqvJPEGOptionsWidget::Run(nullptr);
}

// List rows name their fields because listId is not next to dataId in the positional order. The
// slider's numbers are its range, 0 to 5, followed by the texts of its low and high ends.
CqvQTOptionsDlg::CqvQTOptionsDlg(CpfWnd* parent)
    : CqvFormatOptionsDlg(CqtPrefsKernel::kQTVRSettingsCommand, 205000,
                          {{.kind = Row::kList,
                            .labelId = 205001,
                            .dataId = CqtPrefsKernel::kCodecId,
                            .listId = CqtPrefsKernel::kCodecListId},
                           {Row::kSlider, 205009, CqtPrefsKernel::kQualityId, 0, 5, 205002, 205007}},
                          parent) {}

// Pan and tilt share the label ids 201011 to 201013 and are told apart by their headings and data
// ids. The fourteen rows come to 12 + 14 * 26 = 376, or 426 with the buttons.
CqvQTVROptionsDlg::CqvQTVROptionsDlg(CpfWnd* parent)
    : CqvFormatOptionsDlg(CqtPrefsKernel::kQTVRSettingsCommand, 201000,
                          {{Row::kHeading, 201010, 0},
                           {Row::kInteger, 201008, CqtPrefsKernel::kWindowWidthId},
                           {Row::kInteger, 201009, CqtPrefsKernel::kWindowHeightId},
                           {Row::kHeading, 201014, 0},
                           {Row::kReal, 201011, CqtPrefsKernel::kPanMinimumId},
                           {Row::kReal, 201012, CqtPrefsKernel::kPanDefaultId},
                           {Row::kReal, 201013, CqtPrefsKernel::kPanMaximumId},
                           {Row::kHeading, 201015, 0},
                           {Row::kReal, 201011, CqtPrefsKernel::kTiltMinimumId},
                           {Row::kReal, 201012, CqtPrefsKernel::kTiltDefaultId},
                           {Row::kReal, 201013, CqtPrefsKernel::kTiltMaximumId},
                           {Row::kHeading, 201023, 0},
                           {.kind = Row::kList,
                            .labelId = 201006,
                            .dataId = CqtPrefsKernel::kRenderQualityStaticId,
                            .listId = CqtPrefsKernel::kRenderQualityListId},
                           {.kind = Row::kList,
                            .labelId = 201005,
                            .dataId = CqtPrefsKernel::kRenderQualityMotionId,
                            .listId = CqtPrefsKernel::kRenderQualityListId}},
                          parent) {}

// The last row binds its button to the reset action of this format, as the TGA, TIFF and SW3D
// tables do.
CqvPNGOptionsDlg::CqvPNGOptionsDlg(CpfWnd* parent)
    : CqvFormatOptionsDlg(CqvPreferencesKernel::kPNGCommand, 203000,
                          {{Row::kSlider, 203004, 2000103, 0, 9, 203001, 203002},
                           {Row::kCheck, 203005, 2000104},
                           {Row::kDefaultButton, 203003, CqvPreferencesKernel::kResetPNGAction}},
                          parent) {}

CqvTGAOptionsDlg::CqvTGAOptionsDlg(CpfWnd* parent)
    : CqvFormatOptionsDlg(CqvPreferencesKernel::kTGACommand, 210000,
                          {{Row::kCheck, 210001, 2000105},
                           {Row::kDefaultButton, 210002, CqvPreferencesKernel::kResetTGAAction}},
                          parent) {}

// The four zeros fill the range and end label fields, which a choice row does not use, to reach
// the list of value and text pairs.
CqvTIFFOptionsDlg::CqvTIFFOptionsDlg(CpfWnd* parent)
    : CqvFormatOptionsDlg(
          CqvPreferencesKernel::kTIFFCommand, 211000,
          {{Row::kChoice, 211001, 2000106, 0, 0, 0, 0, {{0, 211002}, {1, 211003}, {2, 211004}}},
           {Row::kDefaultButton, 211005, CqvPreferencesKernel::kResetTIFFAction}},
          parent) {}

// Two sliders and a button come to 12 + 40 + 40 + 26 = 118, or 168 with the dialog buttons.
CqvSW3DOptionsDlg::CqvSW3DOptionsDlg(CpfWnd* parent)
    : CqvFormatOptionsDlg(CqvPreferencesKernel::kSW3DCommand, 208000,
                          {{Row::kSlider, 208006, 2000107, 0, 100, 208001, 208002},
                           {Row::kSlider, 208005, 2000108, 0, 100, 208003, 208004},
                           {Row::kDefaultButton, 208007, CqvPreferencesKernel::kResetSW3DAction}},
                          parent) {}
