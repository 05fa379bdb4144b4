/*
 * Builds the rows of controls that make up the tool pages. Once a page is created, OnCreated calls
 * BuildPage, which adds the head and a separator and then calls the page's own BuildContent; the
 * shared groups fill themselves from their own OnCreated. The helpers in the unnamed namespace
 * create a widget first and bind it to a data id afterwards, so a page reads largely as a table of
 * widget, message and data ids. Pages keep no pointers to their widgets, so later access goes
 * through child ids, as the distance page does when its unit changes.
 */
#include "app/dialogs/CtfToolPropPages.h"

#include "app/dialogs/tfAspectWidget.h"
#include "app/dialogs/tfListCombo.h"
#include "app/messages/tfMessages.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "toolkit/controls/CbnToolTip.h"
#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/inputs/CgdBitmapCheckBox.h"
#include "toolkit/inputs/CgdBitmapRadioButton.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdButtonGroup.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/inputs/CgdEditDouble.h"
#include "toolkit/inputs/CgdEditInteger.h"
#include "toolkit/inputs/CgdEditString.h"
#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/inputs/CgdRadioButton.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/toolbars/CgdToolBarCtrl.h"
#include "toolkit/drawing/CqvBitmapInfo.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

namespace {

// The image strips: tool heads, snapping buttons, scale modes, tool bars.
constexpr int kToolStrip = 3006, kToolStripMask = 3008;
constexpr int kSnapStrip = 3001, kSnapStripMask = 3003;
constexpr int kScaleStrip = 3000, kScaleStripMask = 3002;
constexpr int kBarStrip = 3004, kBarStripMask = 3005;

// The preferences notice that follows an apply, and its 2-D sub id.
constexpr std::int32_t kPreferencesChanged = 1000001;
constexpr std::int32_t kPreferences2DSubId = 3;
// BuildContent creates the unit label under this id and Notify looks it up again by the same id,
// so the two must stay in step.
constexpr int kUnitLabelId = 12;

// Returns a new layout on each call, because every page or group is handed an instance of its own.
CgdLayout* BoxLayout() {
    return new CgdLayout(2, 5, 2, true, false);
}

// Creates the widget with its corner at 0, 0 and only its size given, since the parent's box
// layout does the placing. The concrete type is returned so that callers can bind or configure the
// widget without a cast.
template <class W> W* Make(CgdWidget* parent, W* widget, int id, int width, int height,
                          const CqvString& name = CqvString()) {
    // The tool tip is made with the window; its text may follow.
    widget->EnableToolTips();
    widget->Create(parent, name, CqvRect(0, 0, width, height), id);
    return widget;
}

// Call this after Make: a widget that has no tip yet is passed over silently and the text is lost.
void ToolTip(CgdWidget* widget, std::int32_t messageId) {
    if (CbnToolTip* tip = widget->GetToolTip())
        tip->SetTextById(messageId);
}

// An edit that refuses a typed value outside its range with the range
// message and shows the kept value again; the sub-kernel would store it.
template <class Edit> class RangeEdit : public tfAspectWidget<Edit> {
public:
    // Range, step and first value are set on construction, before the window exists and before any
    // data id is bound.
    RangeEdit(double minimum, double maximum, double step, double initial) {
        this->SetRange(minimum, maximum);
        this->SetStep(step);
        this->SetValue(initial);
    }
    bool StoreValue() override {
        // The comparison is between texts, not numbers: 1.0 typed over a committed 1 counts as a
        // change and goes on to the range check. A false result means that nothing was stored.
        if (this->IsReadOnly() || this->GetName() == this->GetCommittedText())
            return false;
        const double value = this->GetName().ToDouble();
        // Both bounds are allowed. With the extrude scale's range of -0.99 to 10, a typed -0.99 is
        // stored, while -1 brings up the message and never reaches the base class.
        if (value >= this->GetMinimum() && value <= this->GetMaximum())
            return tfAspectWidget<Edit>::StoreValue();
        const CqvString text = tfFormatMessage(1000005, {CqvString("This value"), this->GetMinimum(), this->GetMaximum()});
        CqvMessagePrompter::GetInstance()->Prompt(text, CqvMessagePrompter::kIconWarning,
                                                  CqvMessagePrompter::kButtonsOk, -1, -1, 0, -1);
        // Putting the committed text back also makes the comparison at the top succeed, so a
        // further store without new typing returns early and does not prompt again.
        this->SetName(this->GetCommittedText());
        this->Redraw();
        return false;
    }
};

CgdEdit* DoubleEdit(CgdWidget* parent, int id, int width, int height, std::int32_t dataId, double minimum,
                    double maximum, double step, double initial, const CqvString& name = CqvString()) {
    auto* edit = Make(parent, new RangeEdit<CgdEditDouble>(minimum, maximum, step, initial), id, width, height, name);
    edit->BindData(dataId, -1);
    return edit;
}

// The step is fixed at 1 and the first value is the minimum, so an edit for 1 to 20 starts at 1
// and one for 0 to 100 starts at 0.
CgdEdit* IntegerEdit(CgdWidget* parent, int id, int width, int height, std::int32_t dataId, double minimum,
                     double maximum, const CqvString& name = CqvString()) {
    auto* edit = Make(parent, new RangeEdit<CgdEditInteger>(minimum, maximum, 1, minimum), id, width, height, name);
    edit->BindData(dataId, -1);
    return edit;
}

CgdCheckBox* CheckBox(CgdWidget* parent, int id, const CqvString& text, std::int32_t dataId, int width = 90,
                      int height = 22) {
    auto* box = Make(parent, new tfAspectWidget<CgdCheckBox>, id, width, height, text);
    box->BindData(dataId, -1);
    return box;
}

// Takes the caption as a message id, whereas CheckBox takes finished text. Both kinds of id are
// plain integers, so swapping textId and dataId would still compile.
CgdButton* PushButton(CgdWidget* parent, int id, std::int32_t textId, std::int32_t dataId, int width = 60,
                      int height = 22) {
    auto* button = Make(parent, new tfAspectWidget<CgdButton>, id, width, height, tfFormatMessage(textId));
    button->BindData(dataId, -1);
    return button;
}

CgdSeparator* Separator(CgdWidget* parent, int id) {
    return Make(parent, new CgdSeparator, id, 3, 3);
}

// Title and layout are set before Create; children are added by the caller afterwards, through In.
CgdToolBarGroup* Group(CgdWidget* parent, int id, const CqvString& title = CqvString()) {
    auto* group = new CgdToolBarGroup;
    group->SetTitle(title);
    group->SetLayout(BoxLayout());
    group->Create(parent, CqvString(), CqvRect(0, 0, 10, 10), id);
    return group;
}

// Children of a group belong to its content widget, not to the group itself. A search for one of
// them has to start there as well.
CgdWidget* In(CgdToolBarGroup* group) {
    return group->GetContent();
}

// The three scale-mode radio buttons (images 6, 7, 8) in a button group.
void ScaleModes(CgdWidget* parent, int groupId) {
    // Takes four consecutive ids: the button group gets groupId and the radio buttons the next
    // three. Called with 15 it uses 15 to 18, so the caller's next free id is 19.
    auto* buttons = Make(parent, new CgdButtonGroup, groupId, 66, 22);
    const std::int32_t tips[3] = {8000089, 8000090, 8000091};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new tfAspectWidget<CgdBitmapRadioButton>;
        radio->SetBitmaps(CqvBitmapInfo(kScaleStrip, 16, 6 + i, kScaleStripMask), CqvBitmapInfo(), CqvBitmapInfo());
        Make(buttons, radio, groupId + 1 + i, 20, 20);
        ToolTip(radio, tips[i]);
        // All three buttons share one data id and differ in the value they stand for, 0 to 2,
        // which is what makes them a single choice.
        radio->BindData(8000023, i);
    }
}

} // namespace

CtfToolWidget::CtfToolWidget() {
    SetLayout(BoxLayout());
}

// The page is built here and not in the constructor, because there the virtual calls to
// BuildContent and GetIconIndex would not reach the derived page.
void CtfToolWidget::OnCreated() {
    CgdWidget::OnCreated();
    BuildPage();
}

// Uses child ids 0 and 1 for the head and its separator; the pages number their own widgets from
// 10 to keep clear of them.
void CtfToolWidget::BuildPage() {
    auto* head = new CgdBitmapButton;
    head->SetImage(CqvBitmapInfo(kToolStrip, 24, GetIconIndex(), kToolStripMask));
    head->SetFlat(true);
    Make(this, head, 0, 27, 27);
    // The head is only a picture of the tool, so it is disabled and cannot be pressed.
    head->Enable(false);
    auto* separator = Separator(this, 1);
    (void)separator;
    // The content has to be complete before the child layouts are updated, or the new widgets
    // would be left out of that pass.
    BuildContent();
    UpdateChildLayouts();
}

// Meant for the end of BuildContent, when the children exist. Without a layout it does nothing.
void CtfToolWidget::FitToChildren() {
    if (CgdLayout* box = GetLayout())
        box->Fit(0);
}

CtfToolPropSnappingWidget::CtfToolPropSnappingWidget() {
    SetTitle(tfFormatMessage(8000165));
    SetLayout(BoxLayout());
}

void CtfToolPropSnappingWidget::OnCreated() {
    CgdToolBarGroup::OnCreated();
    struct Snap {
        int id, image;
        std::int32_t tip, dataId;
    };
    // The ids leave gaps at 14 and 16 for the separators made in the loop. Order in the table is
    // order on screen, since each box is appended as its row is reached.
    static const Snap snaps[] = {{10, 0, 8000149, 8000006}, {11, 1, 8000150, 8000007}, {12, 2, 8000151, 8000008},
                                 {13, 3, 8000152, 8000004}, {15, 5, 8000155, 8000009}, {17, 18, 8000157, 8000011}};
    CgdWidget* content = GetContent();
    for (const Snap& s : snaps) {
        // Box 15 is preceded by separator 14 and box 17 by separator 16, which splits the row into
        // 10 to 13, 15, and 17 with the edit.
        if (s.id == 15 || s.id == 17)
            Separator(content, s.id - 1);
        auto* box = new tfAspectWidget<CgdBitmapCheckBox>;
        box->SetBitmaps(CqvBitmapInfo(kSnapStrip, 16, s.image, kSnapStripMask), CqvBitmapInfo(), CqvBitmapInfo());
        Make(content, box, s.id, 22, 22);
        ToolTip(box, s.tip);
        box->BindData(s.dataId, -1);
    }
    // The lower bound is 0.001, so a typed zero or negative number is refused.
    DoubleEdit(content, 18, 60, 20, 8000012, 0.001, 1000, 0.1, 1);
}

CtfToolPropWorkingPlaneWidget::CtfToolPropWorkingPlaneWidget() {
    SetTitle(tfFormatMessage(8000167));
    SetLayout(BoxLayout());
}

void CtfToolPropWorkingPlaneWidget::OnCreated() {
    CgdToolBarGroup::OnCreated();
    CgdWidget* content = GetContent();
    // The choice travels as a pointer value, as the sub-kernel keeps it.
    auto* combo = Make(content, new tfAspectWidget<tfListCombo>(8000020, true), 10, 100, 20);
    ToolTip(combo, 8000148);
    // Entry 0 is put into the list before the combo is bound to its value.
    combo->GetList()->AddItem(new CgdListItem(0, tfFormatMessage(8000183)));
    combo->BindData(8000019, -1);
    auto* define = CheckBox(content, 11, tfFormatMessage(8000185), 8000018, 60);
    ToolTip(define, 8000147);
}

CtfToolSelectionModeWidget::CtfToolSelectionModeWidget() {
    SetTitle(CqvString("Selection Mode"));
    SetLayout(BoxLayout());
}

void CtfToolSelectionModeWidget::OnCreated() {
    CgdToolBarGroup::OnCreated();
    auto* buttons = Make(GetContent(), new CgdButtonGroup, 10, 110, 22);
    auto* bar = Make(buttons, new CgdToolBarCtrl, 11, 110, 22);
    bar->SetButtonSize(CqvSize(20, 20));
    struct Command {
        std::int32_t command;
        int image;
        std::int32_t tip;
    };
    // These buttons are given command ids and are not bound to data ids, unlike the snapping
    // boxes. The third column holds message ids for the tips, so 8000023 here is unrelated to the
    // data id 8000023 in ScaleModes.
    static const Command commands[] = {
        {10250, 14, 8000020}, {10251, 15, 8000021}, {10252, 16, 8000022}, {10253, 17, 8000023}, {32962, 20, 8000024}};
    for (const Command& c : commands)
        if (CgdButton* button = bar->AddButton(c.command, CqvBitmapInfo(kBarStrip, 16, c.image, kBarStripMask),
                                               CqvString(), c.tip))
            button->SetFlat(false);
}

void CtfToolPropCreateLineWidget::BuildContent() {
    Make(this, new CtfToolPropSnappingWidget, 10, 10, 10);
    Separator(this, 11);
    IntegerEdit(this, 12, 60, 20, 8000043, 1, 20, CqvString("X"));
    CgdToolBarGroup* group = Group(this, 13);
    ToolTip(CheckBox(In(group), 14, tfFormatMessage(8000181), 8000015), 8000190);
    ToolTip(CheckBox(In(group), 15, tfFormatMessage(8000182), 8000016), 8000191);
}

void CtfToolPropCreateFaceWidget::BuildContent() {
    Make(this, new CtfToolPropSnappingWidget, 10, 10, 10);
    Separator(this, 11);
    Make(this, new CtfToolPropWorkingPlaneWidget, 12, 10, 10);
}

void CtfToolPropPrimitivesObjectPlacementWidget::BuildContent() {
    Make(this, new CtfToolPropSnappingWidget, 10, 10, 10);
    Separator(this, 11);
    Make(this, new CtfToolPropWorkingPlaneWidget, 12, 10, 10);
    Separator(this, 13);
    CgdToolBarGroup* scaling = Group(this, 14, tfFormatMessage(8000163));
    ScaleModes(In(scaling), 15);
    Separator(this, 19);
    CgdToolBarGroup* primitives = Group(this, 20, CqvString("Primitives"));
    auto* bar = Make(In(primitives), new CgdToolBarCtrl, 21, 140, 22);
    bar->SetButtonSize(CqvSize(22, 22));
    // Command, image and tip advance together: i = 0 gives 10268, 9 and 8000045, and i = 4 gives
    // 10272, 13 and 8000049. Changing the order of one series means changing all three.
    for (int i = 0; i < 5; ++i)
        bar->AddButton(10268 + i, CqvBitmapInfo(kBarStrip, 16, 9 + i, kBarStripMask), CqvString(), 8000045 + i);
    auto* import = Make(bar, new CgdButton, 22, 50, 22, tfFormatMessage(8000168));
    // This button has a caption and its own width, so it is made by hand as a child of the bar and
    // then registered for its command.
    bar->RegisterCommand(10282, import, 8000050);
    // An empty widget, 5 wide and without height, adds room at the end of the row.
    Make(this, new CgdWidget, 23, 5, 0);
}

void CtfToolPropObjectPlacementWidget::BuildContent() {
    Make(this, new CtfToolSelectionModeWidget, 10, 10, 10);
    Separator(this, 11);
    CgdToolBarGroup* pivot = Group(this, 12, CqvString("Pivot"));
    ToolTip(CheckBox(In(pivot), 13, tfFormatMessage(8000187), 8000032, 60), 8000128);
    ToolTip(PushButton(In(pivot), 14, 8003024, 8000031), 8000130);
    Separator(this, 15);
    CgdToolBarGroup* position = Group(this, 16, CqvString("Position"));
    // Each pass makes a label and an edit with neighbouring ids: i = 0 gives 17 and 18 on data id
    // 8000033, i = 2 gives 21 and 22 on 8000035. The separator after the loop therefore continues
    // with 23.
    for (int i = 0; i < 3; ++i) {
        Make(In(position), new CgdStaticString, 17 + 2 * i, 12, 20, tfFormatMessage(8004003 + i));
        ToolTip(DoubleEdit(In(position), 18 + 2 * i, 60, 20, 8000033 + i, -100, 100, 0.001, 0), 8000131);
    }
    Separator(this, 23);
    CgdToolBarGroup* orientation = Group(this, 24, tfFormatMessage(8000176));
    const std::int32_t texts[3] = {8000164, 8000178, 8000179};
    for (int i = 0; i < 3; ++i) {
        auto* radio = Make(In(orientation), new tfAspectWidget<CgdRadioButton>, 25 + i, 70, 22, tfFormatMessage(texts[i]));
        ToolTip(radio, 8000132);
        // One data id serves the three radio buttons; the index is the value each one stands for,
        // so the order of the texts must match the stored values.
        radio->BindData(8000030, i);
    }
}

void CtfToolPropExtrudeWidget::BuildContent() {
    CgdToolBarGroup* size = Group(this, 10, tfFormatMessage(8000170));
    DoubleEdit(In(size), 11, 80, 20, 8000024, -10, 10, 0.01, 0, tfFormatMessage(8004011));
    CgdToolBarGroup* scale = Group(this, 12, tfFormatMessage(8000171));
    // The lower bound stays just above -1, so -1 itself cannot be entered.
    DoubleEdit(In(scale), 13, 80, 20, 8000025, -0.99, 10, 0.01, 0, tfFormatMessage(8004015));
}

void CtfToolPropSplitWidget::BuildContent() {
    Make(this, new CtfToolPropSnappingWidget, 10, 10, 10);
    Separator(this, 11);
    CgdToolBarGroup* group = Group(this, 12);
    CheckBox(In(group), 13, tfFormatMessage(8000174), 8000028);
    CheckBox(In(group), 14, tfFormatMessage(8000175), 8000029);
}

void CtfToolNeighboursFaceSelectionWidget::BuildContent() {
    Make(this, new CgdStaticString, 10, 60, 22, CqvString("Neighbour"));
    IntegerEdit(this, 11, 45, 22, 8000036, 0, 100);
}

void CtfToolPropPinWidget::BuildContent() {
    Make(this, new CtfToolPropSnappingWidget, 10, 10, 10);
    Separator(this, 11);
    CgdToolBarGroup* scaling = Group(this, 12, tfFormatMessage(8000163));
    ScaleModes(In(scaling), 13);
}

void CtfToolPropBevelWidget::BuildContent() {
    CgdToolBarGroup* size = Group(this, 10, tfFormatMessage(8000172));
    ToolTip(DoubleEdit(In(size), 11, 80, 20, 8000026, 0, 1, 0.005, 0, tfFormatMessage(8004011)), 8000158);
    CgdToolBarGroup* subdivision = Group(this, 12, tfFormatMessage(8000173));
    // The step of 1 does not restrict typing: 0.5 lies between 0 and 2 and passes the range check.
    ToolTip(DoubleEdit(In(subdivision), 13, 80, 20, 8000027, 0, 2, 1, 0, tfFormatMessage(8004017)), 8000159);
    FitToChildren();
}

void CtfToolSelectionWidget::BuildContent() {
    Make(this, new CtfToolSelectionModeWidget, 10, 10, 10);
}

void CtfToolRulerWidget::BuildContent() {
    Make(this, new CtfToolPropSnappingWidget, 10, 10, 10);
    Separator(this, 11);
    CgdToolBarGroup* group = Group(this, 12);
    auto* value = Make(In(group), new tfAspectWidget<CgdEditString>, 13, 80, 22, CqvString("Value"));
    // Made read-only before it is bound, as the ruler's result is shown here and not entered.
    value->SetReadOnly(true);
    value->BindData(8000040, -1);
    auto* type = Make(In(group), new tfAspectWidget<CgdStaticString>, 14, 80, 22, CqvString("Type"));
    type->BindData(15000549, -1);
}

void CtfToolModelingMarkerWidget::BuildContent() {
    CheckBox(this, 10, CqvString("Automatching"), 8000039);
    FitToChildren();
}

void CtfToolWorldSpaceWidget::BuildContent() {
    PushButton(this, 10, 8003023, 15000557);
    PushButton(this, 11, 8003024, 15000558);
}

CtfDistanceReferenceWidget::CtfDistanceReferenceWidget() {
    // The subscription starts before any widget exists, so Notify has to cope with a missing
    // label.
    Subscribe(kPreferencesChanged, kPreferences2DSubId);
}

CqvString CtfDistanceReferenceWidget::UnitAbbreviation() {
    static const char* const names[] = {"mm", "cm", "m", "km", "inches", "feet", "miles"};
    // The host and its kernel are checked before the preferences kernel is asked for; without them
    // the answer is the default unit.
    CtfToolHost_Itf* host = CtfGetToolHost();
    if (host == nullptr || host->GetKernel() == nullptr)
        return CqvString("m");
    const int unit = CqvPreferencesKernel::GetInstance().GetPreferences().GetDistanceUnits();
    // The unit number indexes the table directly, so the order of the names matters: 3 gives km,
    // while -1 or 7 falls back to m.
    return CqvString(unit >= 0 && unit <= 6 ? names[unit] : "m");
}

void CtfDistanceReferenceWidget::BuildContent() {
    CgdToolBarGroup* reference = Group(this, 10, tfFormatMessage(8000162));
    // A plain bound edit, not a RangeEdit, so this page applies no range check of its own to the
    // distance.
    auto* distance = Make(In(reference), new tfAspectWidget<CgdEditDouble>, 11, 80, 22, CqvString("0"));
    ToolTip(distance, 8000160);
    distance->BindData(15000555, -1);
    Make(In(reference), new CgdStaticString, kUnitLabelId, 80, 22, UnitAbbreviation());
    Separator(this, 13);
    CgdToolBarGroup* buttons = Group(this, 14);
    PushButton(In(buttons), 15, 8003023, 15000559);
    PushButton(In(buttons), 16, 8003024, 15000560);
    FitToChildren();
}

void CtfDistanceReferenceWidget::Notify(CqvNotifier&) {
    // The unit follows the preferences as they are applied.
    CgdWidget* reference = FindChild(10);
    // The cast yields null for a missing child too, so one test of the label further down covers a
    // page that is not built yet.
    auto* group = dynamic_cast<CgdToolBarGroup*>(reference);
    CgdWidget* label = group != nullptr ? group->GetContent()->FindChild(kUnitLabelId) : nullptr;
    if (label == nullptr)
        return;
    label->SetName(UnitAbbreviation());
    label->Invalidate();
}

void CtfToolSnapWidget::BuildContent() {
    Make(this, new CtfToolSelectionModeWidget, 10, 10, 10);
    Separator(this, 11);
    Make(this, new CtfToolPropSnappingWidget, 12, 10, 10);
}

void CtfToolPropIntegrationWidget::BuildContent() {
    CgdToolBarGroup* axis = Group(this, 10);
    Make(In(axis), new CgdStaticString, 11, 50, 22, tfFormatMessage(8005005));
    auto* combo = Make(In(axis), new tfAspectWidget<tfListCombo>(8000047, true), 12, 60, 20);
    ToolTip(combo, 8000192);
    combo->GetList()->AddItem(new CgdListItem(0, tfFormatMessage(8004003)));
    combo->BindData(8000046, -1);
    Separator(this, 13);
    CheckBox(this, 14, tfFormatMessage(8000189), 8000050);
    Separator(this, 15);
    CgdToolBarGroup* buttons = Group(this, 16);
    // The first button has the higher data id here, the reverse of the world-space and distance
    // pages, so the ids cannot be derived from the position.
    PushButton(In(buttons), 17, 8003023, 8000069);
    PushButton(In(buttons), 18, 8003024, 8000068);
}
