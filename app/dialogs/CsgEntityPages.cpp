/*
 * Binds the controls of dialog templates to data ids of the document's kernel, mostly from one
 * table per page. InitDialog leads to BindControls, which has MakeWrapper build a toolkit widget
 * for each table row, puts it over the template control and registers it with the widget server.
 * OnBound follows once, and there some pages swap a hidden placeholder for an owner-drawn view.
 * Bound wrappers and owner-drawn views are kept in separate lists, and the drawn ones are
 * refreshed and destroyed by the page itself. The measure pages also announce their ids as changed
 * when a transform or the 2D preferences change.
 */
#include "app/dialogs/CsgEntityPages.h"

#include "app/views/CsgSmallViews.h"
#include "app/views/Ctf2DTextureMaterialView.h"
#include "app/shell/CtfDoc.h"
#include "database/shots/CqvCamera.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtWndHost.h"
#include "toolkit/controls/CbnCheckBox.h"
#include "toolkit/controls/CbnColorButton.h"
#include "toolkit/controls/CbnComboBox.h"
#include "toolkit/controls/CbnDoubleEdit.h"
#include "toolkit/controls/CbnIntegerEdit.h"
#include "toolkit/controls/CbnListBox.h"
#include "toolkit/controls/CbnStaticString.h"
#include "toolkit/controls/CbnStringEdit.h"
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/core/CqvWidgetServer.h"

namespace {

using B = CtfEntityPage::Binding;

// The notices the measure pages follow.
constexpr std::int32_t kTransformChanged = 1000013;
constexpr std::int32_t kPreferencesChanged = 1000001;
constexpr std::int32_t kPreferences2DSubId = 3;
// The ruler readout of the tool property panel.
constexpr std::int32_t kPanelMeasureId = 8000040;

// An edit the template makes read-only stays so, whatever the kernel answers.
template <class Edit> class FixedEdit : public Edit {
public:
    explicit FixedEdit(bool readOnly) : m_readOnly(readOnly) { this->setReadOnly(readOnly); }
    // The base runs first because its update may set the read-only state from the kernel's answer;
    // the fixed state is then laid over it. When m_readOnly is false, the base's decision stands.
    void UpdateValue() override {
        Edit::UpdateValue();
        if (m_readOnly)
            this->setReadOnly(true);
    }

private:
    bool m_readOnly;
};

// A list control whose rows come from a list id of their own: the kernels
// answer the rows there, not with the value, so they are asked for and
// joined to the value's answer before the control reads it.
template <class Base> class ListFed : public Base {
public:
    // Both ways by which the base reads its control feed the rows first, so the base finds them in
    // place.
    void BeginRefresh() override {
        Feed();
        Base::BeginRefresh();
    }
    void UpdateValue() override {
        Feed();
        Base::UpdateValue();
    }

private:
    // The list id of the binding comes back here as the command id; -1 means the binding named no
    // list. Example: control 1078 of the shot page holds the value 4000050 and gets its rows from
    // 4000051.
    void Feed() {
        CqvDataControl* control = this->GetCurrentControl();
        CqvWidgetServer* server = this->GetWidgetServer();
        const std::int32_t listId = this->GetCommandId();
        // An answer that already carries rows is left as it is, and no second request goes out.
        if (control == nullptr || server == nullptr || listId == -1 ||
            (control->GetAnswerFlags() & CqvDataControl::kItemsAnswered) != 0)
            return;
        // The rows are asked for with the same parameter as the value. Each text is stored under
        // the key it has in the list's answer, and an empty answer adds nothing.
        const CqvDataControl list = server->AskValue(listId, this->GetParameter());
        for (auto it = list.ItemsBegin(); it != list.ItemsEnd(); ++it)
            control->SetItemText(it->first, list.GetItemString(it->first));
    }
};

// A locator's mean residual: until a calibration placed a shot there is
// none, which a 0.00 would hide.
constexpr std::int32_t kMeanResidualId = 21000004;
class ResidualEdit : public FixedEdit<CbnDoubleEdit> {
public:
    ResidualEdit() : FixedEdit<CbnDoubleEdit>(true) {}
    static constexpr const char* kNoneYet = "None yet (not calibrated)";

protected:
    // The base formats the number first, then the text replaces it; in the other order the number
    // would overwrite the text.
    void FormatValue() override {
        CbnDoubleEdit::FormatValue();
        if (!AnyShotCalibrated())
            m_text = CqvString(kNoneYet);
    }

private:
    // One calibrated shot anywhere in the database is enough for true. The test does not look at
    // which locator is shown.
    bool AnyShotCalibrated() {
        CqvWidgetServer* server = GetWidgetServer();
        // The cast gives null when the data server is not a CqvKernel, and the null runs through
        // to the database test below.
        auto* kernel = server != nullptr ? dynamic_cast<CqvKernel*>(server->GetDataServer()) : nullptr;
        // The qualified name calls CqvKernel's own GetDatabase, even where a derived kernel
        // overrides it.
        CqvDatabase* db = kernel != nullptr ? kernel->CqvKernel::GetDatabase() : nullptr;
        // Without a database nothing is known about the shots, so true leaves the formatted number
        // standing.
        if (db == nullptr)
            return true;
        for (auto it = db->GetShotIterator(); !it.IsDone(); it.Next())
            if (it.GetCurrent() != nullptr && it.GetCurrent()->GetCamera().IsCalibrated())
                return true;
        return false;
    }
};

// Makes an unparented widget for one table row; the caller must bind it or delete it. The
// residual's data id is tested before the kind, so the row {1304, kDouble, 21000004} gets a
// ResidualEdit and not a plain double edit. The row's readOnly reaches only the string, double and
// integer edits.
QWidget* MakeWrapper(const B& b) {
    if (b.dataId == kMeanResidualId)
        return new ResidualEdit;
    switch (b.kind) {
    case B::kString:
        return new FixedEdit<CbnStringEdit>(b.readOnly);
    case B::kDouble:
        return new FixedEdit<CbnDoubleEdit>(b.readOnly);
    case B::kInteger:
        return new FixedEdit<CbnIntegerEdit>(b.readOnly);
    case B::kCombo:
        return new ListFed<CbnComboBox>;
    case B::kList:
        return new ListFed<CbnListBox>;
    case B::kCheck:
        return new CbnCheckBox;
    case B::kColor:
        return new CbnColorButton;
    case B::kLabel:
        return new CbnStaticString;
    }
    // A kind outside the enum ends here; BindControls skips the row on null.
    return nullptr;
}

// Ids the template does not have are passed over. In Qt an explicit hide() outlasts the show() of
// the parent, so the items stay hidden when the page appears.
void HideItems(CbnPage& page, std::initializer_list<int> ids) {
    for (int id : ids)
        if (QWidget* item = page.GetItem(id)) {
            item->hide();
            item->setEnabled(false);
        }
}

// Transform components: translate 0-2, rotate 3-5, scale 6-8, pivot 9-11.
std::vector<B> TransformBindings() {
    // The position in this array is the component, so reordering it would send a field's value to
    // another component. All twelve rows share data id 15000000: index 4 gives control 1040 with
    // component 4, the second rotate value.
    const int controls[12] = {1024, 1026, 1029, 1035, 1040, 1043, 1046, 1051, 1054, 1307, 1310, 1312};
    std::vector<B> out;
    for (int i = 0; i < 12; ++i)
        out.push_back({controls[i], B::kDouble, 15000000, -1, i});
    return out;
}

// Controls and data ids run in step: i = 0 gives control 1141 with 15000532, and i = 6 gives 1147
// with 15000538. The first six are read-only doubles; the last is an editable string.
std::vector<B> CameraBindings() {
    std::vector<B> out;
    for (int i = 0; i < 7; ++i)
        out.push_back({1141 + i, i < 6 ? B::kDouble : B::kString, 15000532 + i, -1, -1, i < 6});
    return out;
}

} // namespace

CtfEntityPage::CtfEntityPage(int templateId, std::vector<Binding> bindings)
    : CbnPropertyPage(templateId), m_bindings(std::move(bindings)) {}

// The hosts are Qt children and outlive this body, so they let go of their windows before the
// widgets behind those windows are destroyed. The drawn widgets have no Qt parent and must be
// deleted here.
CtfEntityPage::~CtfEntityPage() {
    for (CpfQtWndHost* host : m_hosts)
        host->SetWnd(nullptr);
    for (CgdWidget* widget : m_drawn) {
        widget->DestroyWidget();
        delete widget;
    }
}

// Returns true even when no document was open and nothing was bound; BindControls can then be
// called again later.
bool CtfEntityPage::InitDialog() {
    CbnPropertyPage::InitDialog();
    BindControls();
    return true;
}

void CtfEntityPage::BindControls() {
    // A second pass would register a second set of wrappers and drawn widgets. The flag stays
    // false when the data server is missing, so only a completed pass closes the way.
    if (m_bound)
        return;
    CqvWidgetServer* server = GetWidgetServer();
    // Without an open document the page shows the template's empty controls.
    if (server == nullptr || !server->HasDataServer())
        return;
    for (const Binding& b : m_bindings) {
        QWidget* wrapper = MakeWrapper(b);
        // A cast across the class tree: the wrapper is made as a QWidget, while the server and
        // m_wrappers need its CqvWidget side. A null wrapper gives null.
        auto* widget = dynamic_cast<CqvWidget*>(wrapper);
        if (widget == nullptr || !BindControl(b.control, wrapper)) {
            // A row that cannot be bound costs only its own wrapper; the loop goes on with the
            // next row. Deleting null does nothing.
            delete wrapper;
            continue;
        }
        // The component travels as the request's parameter, the list id as the second id.
        server->RegisterWidget(widget, b.component, b.dataId, GetGroup(), b.listId, -1);
        m_wrappers.push_back(widget);
    }
    // Set before OnBound, so a call of BindControls from there returns at once. It is set even if
    // some rows were skipped.
    m_bound = true;
    ++m_bindCount;
    OnBound();
}

// Takes ownership of the widget from the call on: each early return deletes it, and after success
// the page's destructor does.
void CtfEntityPage::AddDrawnWidget(CgdWidget* widget, int controlId, std::int32_t dataId) {
    QWidget* item = GetItem(controlId);
    CqvWidgetServer* server = GetWidgetServer();
    if (item == nullptr || server == nullptr) {
        delete widget;
        return;
    }
    // Copied before the item is deleted, since the host takes over both its place and its control
    // id.
    const QRect place = item->geometry();
    auto* host = new CpfQtWndHost(this);
    host->setGeometry(place);
    delete item;
    tkSetControlId(host, controlId);
    // The widget fills its host, so its rectangle starts at 0, 0 and not at the item's position on
    // the page.
    if (!widget->CreateWidgetIn(CgdWidget::kChild | CgdWidget::kVisible, nullptr, CqvString(),
                                CqvRect(0, 0, place.width(), place.height()), controlId)) {
        delete host;
        delete widget;
        return;
    }
    // The widget's window is attached only when the Qt backend runs; otherwise the host stays
    // without one.
    if (CpfQtBackend::GetInstance().IsStarted())
        host->SetWnd(widget->GetWnd());
    host->show();
    // Both lists grow together, so equal indexes belong to one pair; RefreshChildren relies on
    // this.
    m_hosts.push_back(host);
    m_drawn.push_back(widget);
    // Registered without component or list id. The widget does not enter m_wrappers, so FindWidget
    // does not return it.
    server->RegisterWidget(widget, -1, dataId, GetGroup(), -1, -1);
}

// The base call comes first; the drawn widgets are no Qt children and are refreshed here. With a
// value other than 0 a hidden page leaves them alone, while 0 refreshes them even then.
void CtfEntityPage::RefreshChildren(std::uint32_t mask, std::int32_t value) {
    CbnPropertyPage::RefreshChildren(mask, value);
    if (value != 0 && !isVisible())
        return;
    CqvWidgetServer* server = GetWidgetServer();
    for (std::size_t i = 0; i < m_drawn.size(); ++i) {
        // The registration is tested for each widget, but the host's visibility is set in either
        // case.
        if (server != nullptr && server->IsRegistered(m_drawn[i]))
            server->RefreshWidget(m_drawn[i], mask);
        // The host follows the visibility its widget was answered.
        m_hosts[i]->setVisible(m_drawn[i]->IsVisible());
    }
}

// Searches in table order and compares the data id only. Where rows share an id, the first bound
// one is returned: 15000000 on the transform page gives the wrapper of control 1024.
CqvWidget* CtfEntityPage::FindWidget(std::int32_t dataId) {
    if (!isVisible())
        return nullptr;
    for (CqvWidget* widget : m_wrappers)
        if (widget->GetDataId() == dataId)
            return widget;
    return nullptr;
}

void CtfEntityPage::Notify(CqvNotifier& notifier) {
    // Only the shown sheet tells the user about a value its own widget sent.
    if (notifier.GetClassId() == CqvDataRejectedNotifier::kClassId && !isVisible())
        return;
    CqvDataValidater::Notify(notifier);
}

CtfMeasurePage::CtfMeasurePage(int templateId, std::vector<Binding> bindings,
                               std::vector<std::int32_t> refreshed)
    : CtfEntityPage(templateId, std::move(bindings)), m_refreshed(std::move(refreshed)) {
    Subscribe(kTransformChanged);
    Subscribe(kPreferencesChanged, kPreferences2DSubId);
}

// A followed notice ends here and is not passed to the base class; every other one is. The sub-id
// is compared again, so preference notices with another sub-id go to the base.
void CtfMeasurePage::Notify(CqvNotifier& notifier) {
    const std::int32_t classId = notifier.GetClassId();
    const bool follows = classId == kTransformChanged ||
                         (classId == kPreferencesChanged && notifier.GetSubId() == kPreferences2DSubId);
    if (!follows) {
        CtfEntityPage::Notify(notifier);
        return;
    }
    CqvWidgetServer* server = GetWidgetServer();
    // A hidden page drops the notice without noting it, and then does not announce the panel's
    // readout either.
    if (!isVisible() || server == nullptr)
        return;
    for (std::int32_t id : m_refreshed)
        server->OnDataChanged(id, 31);
    server->OnDataChanged(kPanelMeasureId, 31);
}

// The fields of a row are control, kind, data id, list id, component and read-only. Those left out
// become -1, -1 and false, so a read-only row has to write out both -1 values first.
CsgTransformedGeneralPage::CsgTransformedGeneralPage()
    : CtfEntityPage(157, {{1172, B::kString, 15000553}, {1305, B::kLabel, 15000554}}) {}

CsgTransformPage::CsgTransformPage() : CtfEntityPage(132, TransformBindings()) {}

// The five primitive pages share data ids but not controls: 15000001 to 15000003 are integers and
// 15000004 to 15000006 doubles wherever they occur.
CsgCubePage::CsgCubePage()
    : CtfEntityPage(131, {{1014, B::kDouble, 15000004},
                          {1027, B::kInteger, 15000001},
                          {1030, B::kInteger, 15000002},
                          {1033, B::kInteger, 15000003}}) {}

CsgSpherePage::CsgSpherePage()
    : CtfEntityPage(133, {{1008, B::kDouble, 15000004},
                          {1012, B::kDouble, 15000005},
                          {1015, B::kInteger, 15000001},
                          {1018, B::kInteger, 15000002}}) {}

CsgCylinderPage::CsgCylinderPage()
    : CtfEntityPage(136, {{1028, B::kDouble, 15000004},
                          {1031, B::kDouble, 15000005},
                          {1034, B::kDouble, 15000006},
                          {1003, B::kInteger, 15000001},
                          {1004, B::kInteger, 15000002},
                          {1005, B::kInteger, 15000003}}) {}

CsgCirclePage::CsgCirclePage()
    : CtfEntityPage(137, {{1037, B::kDouble, 15000004},
                          {1042, B::kDouble, 15000005},
                          {1048, B::kInteger, 15000001},
                          {1053, B::kInteger, 15000002}}) {}

CsgPlanePage::CsgPlanePage()
    : CtfEntityPage(138, {{1056, B::kDouble, 15000004},
                          {1058, B::kInteger, 15000001},
                          {1060, B::kInteger, 15000002}}) {}

CsgCameraPage::CsgCameraPage() : CtfEntityPage(154, CameraBindings()) {}

// Control 1081 only marks the place of the small view. It is hidden from the start, so the page
// shows no empty frame while it is unbound.
CsgShotGeneralPage::CsgShotGeneralPage()
    : CtfEntityPage(142, {{1325, B::kString, 15000538},
                          {1079, B::kInteger, 4000009, -1, -1, true},
                          {1070, B::kInteger, 4000010, -1, -1, true},
                          {1068, B::kString, 4000048, -1, -1, true},
                          {1078, B::kCombo, 4000050, 4000051},
                          {1087, B::kCheck, 4000049},
                          {1067, B::kDouble, 15000502},
                          {1326, B::kDouble, 4000053, -1, -1, true}}) {
    HideItems(*this, {1081});
}

void CsgShotGeneralPage::OnBound() {
    AddDrawnWidget(new CsgShotSmallView, 1081, 4000071);
}

// Only the combo 1073 can be edited: its value is 4000059 and its rows come from 4000060.
CsgShotCameraPage::CsgShotCameraPage()
    : CtfEntityPage(143, {{1082, B::kDouble, 4000054, -1, -1, true},
                          {1083, B::kDouble, 4000055, -1, -1, true},
                          {1071, B::kDouble, 4000056, -1, -1, true},
                          {1080, B::kDouble, 4000064, -1, -1, true},
                          {1072, B::kDouble, 4000065, -1, -1, true},
                          {1075, B::kDouble, 4000066, -1, -1, true},
                          {1300, B::kDouble, 4000058, -1, -1, true},
                          {1073, B::kCombo, 4000059, 4000060},
                          {1324, B::kDouble, 4000057, -1, -1, true},
                          {1077, B::kDouble, 4000061, -1, -1, true},
                          {1069, B::kDouble, 4000062, -1, -1, true},
                          {1074, B::kDouble, 4000063, -1, -1, true}}) {}

// No kernel applies a typed marker position, so the fields only show.
CsgShotMarkersPage::CsgShotMarkersPage()
    : CtfEntityPage(144, {{1092, B::kList, 4000070, 4000069},
                          {1328, B::kDouble, 4000067, -1, 0, true},
                          {1329, B::kDouble, 4000067, -1, 1, true},
                          {1327, B::kDouble, 4000068, -1, -1, true}}) {}

CsgMaterialGeneralPage::CsgMaterialGeneralPage()
    : CtfEntityPage(150, {{1113, B::kString, 15000504},
                          {1117, B::kDouble, 15000506},
                          {1124, B::kColor, 15000505},
                          {1313, B::kLabel, 15000509},
                          {1314, B::kLabel, 15000510}}) {
    HideItems(*this, {1118});
}

void CsgMaterialGeneralPage::OnBound() {
    AddDrawnWidget(new CsgTextureMaterialSmallView, 1118, 15000511);
}

// The table is empty, yet BindControls still runs through to OnBound, which makes the strip.
CsgMaterialShotsPage::CsgMaterialShotsPage() : CtfEntityPage(151, {}) {
    HideItems(*this, {1125});
}

// The strip is not in the base's list of drawn widgets, so it is taken down here, in the same
// order: first the host lets go, then the widget is destroyed.
CsgMaterialShotsPage::~CsgMaterialShotsPage() {
    if (m_stripHost != nullptr)
        m_stripHost->SetWnd(nullptr);
    if (m_strip != nullptr) {
        m_strip->DestroyWidget();
        delete m_strip;
    }
}

void CsgMaterialShotsPage::OnBound() {
    // The strip reads the shots of the program's document.
    if (m_strip != nullptr || GetDocument() == nullptr)
        return;
    m_strip = new Ctf2DTextureMaterialView;
    if (!m_strip->CreateWidgetIn(CgdWidget::kChild | CgdWidget::kVisible, nullptr, CqvString(),
                                 CqvRect(0, 0, width(), height()), 1125)) {
        // The pointer goes back to null because the destructor, resizeEvent and GetStrip take a
        // non-null one for a finished strip.
        delete m_strip;
        m_strip = nullptr;
        return;
    }
    m_strip->SetThumbnailSize(0);
    m_strip->SetDisplayMode(1);
    m_strip->SetSelectionMode(0);
    m_strip->SetMaterialMode(true);
    m_stripHost = new CpfQtWndHost(this);
    m_stripHost->setGeometry(rect());
    if (CpfQtBackend::GetInstance().IsStarted())
        m_stripHost->SetWnd(m_strip->GetWnd());
    m_stripHost->show();
    // The strip is filled before PickAll, which can pick only what is there, and arranged last,
    // when the picked set is settled.
    m_strip->ShowTextureShots();
    // The strip shows its picked shots only: those of the texture.
    m_strip->PickAll();
    m_strip->ArrangeThumbnails();
}

// Qt may send a resize before the page is bound, when there is no strip yet. The host needs no
// test of its own, as OnBound makes one whenever it keeps the strip.
void CsgMaterialShotsPage::resizeEvent(QResizeEvent* e) {
    CtfEntityPage::resizeEvent(e);
    if (m_strip == nullptr)
        return;
    m_stripHost->setGeometry(rect());
    m_strip->SetSize(width(), height(), false);
    m_strip->ArrangeThumbnails();
}

// The second list names each data id once: nine rows, but six ids, because four controls show
// 15000549. An id added to the table must be added there too if it is to follow a moved ruler.
CsgMeasuresDistancePage::CsgMeasuresDistancePage()
    : CtfMeasurePage(156,
                     {{1163, B::kString, 15000539},
                      {1170, B::kDouble, 15000548, -1, -1, true},
                      {1171, B::kDouble, 15000550, -1, -1, true},
                      {1173, B::kDouble, 15000551, -1, -1, true},
                      {1175, B::kDouble, 15000552, -1, -1, true},
                      {1361, B::kString, 15000549, -1, -1, true},
                      {1363, B::kString, 15000549, -1, -1, true},
                      {1365, B::kString, 15000549, -1, -1, true},
                      {1366, B::kString, 15000549, -1, -1, true}},
                     {15000539, 15000548, 15000549, 15000550, 15000551, 15000552}) {}

CsgMeasuresAnglePage::CsgMeasuresAnglePage()
    : CtfMeasurePage(237,
                     {{1163, B::kString, 15000539},
                      {1362, B::kDouble, 15000547, -1, -1, true},
                      {1364, B::kString, 15000546, -1, -1, true}},
                     {15000539, 15000547, 15000546}) {}

CsgLocatorGeneralPage::CsgLocatorGeneralPage()
    : CtfEntityPage(159, {{1323, B::kString, 15000553}, {1304, B::kDouble, 21000004, -1, -1, true}}) {}

// Two fields show one data id, told apart by component: 1085 takes component 0 of 21000003 and
// 1086 component 1.
CsgLocatorMarkersPage::CsgLocatorMarkersPage()
    : CtfEntityPage(158, {{1174, B::kList, 21000006, 21000007},
                          {1085, B::kDouble, 21000003, -1, 0, true},
                          {1086, B::kDouble, 21000003, -1, 1, true},
                          {1084, B::kDouble, 21000005, -1, -1, true}}) {}

// The value id comes before the list id in a row, even where the list has the lower number: 1192
// holds 4000021 and takes its rows from 4000020.
CqvCamDevGeneralPage::CqvCamDevGeneralPage()
    : CtfEntityPage(161, {{1065, B::kString, 1000007},
                          {1192, B::kCombo, 4000021, 4000020},
                          {1193, B::kDouble, 4000023, -1, -1, true},
                          {1196, B::kCombo, 4000025, 4000024},
                          {1076, B::kDouble, 4000026, -1, -1, true}}) {}

CqvCamDevFilmBackPage::CqvCamDevFilmBackPage()
    : CtfEntityPage(160, {{1194, B::kDouble, 4000017},
                          {1066, B::kDouble, 4000018},
                          {1197, B::kDouble, 4000019, -1, -1, true}}) {
    // The principal-point group of the template is not in use.
    HideItems(*this, {1199, 1200, 1201, 1195, 1198});
}

CqvCamDevScanPage::CqvCamDevScanPage()
    : CtfEntityPage(162, {{1321, B::kInteger, 4000030, -1, -1, true}, {1322, B::kInteger, 4000031, -1, -1, true}}) {}

CqvCalibConPage::CqvCalibConPage()
    : CtfEntityPage(163, {{1367, B::kString, 21000013},
                          {1373, B::kString, 21000014, -1, -1, true},
                          {1370, B::kDouble, 21000015},
                          {1371, B::kDouble, 21000016},
                          {1372, B::kDouble, 21000017},
                          {1368, B::kList, 21000018, 21000019}}) {}
