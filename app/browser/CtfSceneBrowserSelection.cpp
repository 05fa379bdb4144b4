// The scene browser's creation, its subscriptions, the selection kept in
// step with the document's both ways, and the property area below the tree.
#include "app/browser/CtfSceneBrowser.h"

#include "app/dialogs/CbnSheetContainer.h"
#include "app/dialogs/CsgEntitySheets.h"
#include "app/views/Ctf2DShotsView.h"

#include <algorithm>
#include "app/browser/CtfSBItem.h"
#include "app/browser/CtfTreeCtrl.h"
#include "app/kernels/CtfkKernel.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvGeometricConstraint.h"
#include "kernel/notices/Cqv2DPrefsChangeNotifier.h"
#include "kernel/notices/CqvAddCameraDeviceNotifier.h"
#include "kernel/notices/CqvDatabaseEmptiedNotifier.h"
#include "kernel/notices/CqvDatabaseLoadedNotifier.h"
#include "kernel/notices/CqvElementRenamedNotifier.h"
#include "kernel/notices/CqvReleaseCameraDeviceNotifier.h"
#include "kernel/notices/CqvSelectionChangeNotifier.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgCalibrationNotifier.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/objects/CsgRuler.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"
#include "scene/graph/CsgShowHideTransformedNotifier.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgUpdateLocatorNotifier.h"
#include "scene/graph/CsgUpdatePropertyNotifier.h"
#include "scene/graph/CsgWorldSpace.h"
#include "shots/CqvLocatorNotifiers.h"
#include "toolkit/lists/CgdTreeCtrl.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <vector>

namespace {

constexpr std::int32_t kScene = CsgNotifier::kClassId;
constexpr std::int32_t kSelection = CqvSelectionChangeNotifier::kClassId;
constexpr std::int32_t kDevices = CqvAddCameraDeviceNotifier::kClassId;
constexpr std::int32_t kDatabase = CqvDatabaseLoadedNotifier::kClassId;
constexpr std::int32_t kRenamed = CqvElementRenamedNotifier::kClassId;
constexpr std::int32_t kConstraints = CqvGeometricConstraintNotifier::kClassId;

// The sheet kinds in the order their sheets are made.
constexpr std::int32_t kSheetKinds[] = {11, 0, 2, 3, 4, 1, 5, 6, 15, 16, 14, 17, 8, 9, 10, 12, 13};

// Null without an installed host. A non-null kernel therefore means that the host exists too,
// which is why callers that test the kernel use the host unchecked.
CtfkKernel* Kernel() {
    CtfToolHost_Itf* host = CtfGetToolHost();
    return host != nullptr ? host->GetKernel() : nullptr;
}

// Every row of the container, depth first, whatever is expanded.
void Walk(const CgdItemContainer& container, std::vector<CgdItem*>& out) {
    for (CgdItem* item : container.GetItems()) {
        // A row enters the list before its children, so the list follows the tree from top to
        // bottom and SelectFromDocument meets the topmost selected row first.
        out.push_back(item);
        if (const auto* row = dynamic_cast<const CgdItemContainer*>(item))
            Walk(*row, out);
    }
}

} // namespace

CtfSceneBrowser::CtfSceneBrowser() {
    Init();
}

CtfSceneBrowser::~CtfSceneBrowser() {
    // No notification reaches a browser whose widgets are going.
    UnsubscribeAll();
}

void CtfSceneBrowser::Init() {
    Subscribe(kScene, CsgAddEntityNotifier::kSubId);
    Subscribe(kScene, CsgRemoveEntityNotifier::kSubId);
    Subscribe(kDevices, CqvAddCameraDeviceNotifier::kSubId);
    Subscribe(kDevices, CqvReleaseCameraDeviceNotifier::kSubId);
    Subscribe(kDatabase, CqvDatabaseEmptiedNotifier::kSubId);
    Subscribe(kDatabase, CqvDatabaseLoadedNotifier::kSubId);
    // No sub id is given, and Notify matches this class by its class id alone. The same goes for
    // kRenamed.
    Subscribe(kSelection);
    Subscribe(kScene, CsgSelectionChangedNotifier::kSubId);
    Subscribe(kRenamed);
    Subscribe(kConstraints, CqvAddPointConstraintNotifier::kSubId);
    Subscribe(kConstraints, CqvRemovePointConstraintNotifier::kSubId);
    Subscribe(kScene, CsgCalibrationNotifier::kSubId);
    Subscribe(Cqv2DPrefsChangeNotifier::kClassId, Cqv2DPrefsChangeNotifier::kSubId);
    Subscribe(kScene, CsgUpdatePropertyNotifier::kSubId);
    Subscribe(kScene, CsgShowHideTransformedNotifier::kSubId);
    Subscribe(kScene, CsgUpdateLocatorNotifier::kSubId);
    m_shotsViewShown = false;
    m_expanded.fill(false);
    m_childCounts.fill(0);
    m_dividerPlaced = false;
    m_placedDivider = -1;
}

CgdTreeCtrl* CtfSceneBrowser::CreateTree() {
    return new CtfTreeCtrl;
}

void CtfSceneBrowser::OnCreated() {
    CreateChildren();
}

// Builds the parts in the order they depend on each other: the base's widgets, the strip and
// sheets, then the rows, because Rebuild ends by showing a sheet.
void CtfSceneBrowser::CreateChildren() {
    CbnDataChooser::OnCreated();
    if (CgdTreeCtrl* tree = GetTree()) {
        tree->SetSingleSelection(false);
        // A multiple selection stays within one category or group.
        tree->SetSingleContainerSelection(true);
        tree->SetContextMenu(kDefaultMenu);
    }
    // The divider keeps its distance from the top as the panel is resized.
    AnchorRowSplitTop();
    Relayout();
    if (m_shotsView == nullptr && GetSheetContainer() != nullptr) {
        m_shotsView = new Ctf2DShotsView;
        // A hidden child of the sheet container, moved over it when shown.
        if (m_shotsView->CreateWidget(CgdWidget::kChild, GetSheetContainer(), CqvString(),
                                      CqvRect(0, 0, 200, 200), 1))
            m_shotsView->SetCameraDrag(true);
        // release() ends the smart pointer's ownership and hands the sheet to AddSheet. The list
        // covers the kinds that rows can carry except 7, which has the strip.
        for (std::int32_t kind : kSheetKinds)
            AddSheet(kind, CtfEntitySheets::Make(kind).release());
    }
    Rebuild();
}

// Replaces the rows, so row pointers held from before are void afterwards. Notify saves the open
// state beforehand and restores the selection through SelectFromDocument; neither happens here.
void CtfSceneBrowser::Rebuild() {
    ClearItems();
    BuildTree();
    ShowSheetForCurrentItem();
    RepaintTree();
}

void CtfSceneBrowser::RepaintTree() {
    if (GetTree() != nullptr)
        GetTree()->Invalidate();
}

// While the browser writes or reads the document's selection, the selection
// notices it causes are not its to answer. They are ignored rather than
// unsubscribed from: an unsubscription drops every delivery still pending to
// the browser, which would lose a notice it is in the middle of (a loaded
// document whose processing selects).
void CtfSceneBrowser::SubscribeToSelection() {
    m_selectionMuted = false;
}

void CtfSceneBrowser::UnsubscribeFromSelection() {
    m_selectionMuted = true;
}

// Sorts the notices by how much they make stale: some rebuild the tree, some move the selection,
// and the rest refresh icons or the sheet. One notice runs at most one branch.
void CtfSceneBrowser::Notify(CqvNotifier& notifier) {
    // The subscriptions start in the constructor, so a notice can arrive before the window exists.
    if (GetWnd() == nullptr)
        return;
    const std::int32_t classId = notifier.GetClassId(), subId = notifier.GetSubId();
    const auto is = [&](std::int32_t c, std::int32_t s) { return classId == c && subId == s; };

    if (is(kScene, CsgAddEntityNotifier::kSubId) || is(kConstraints, CqvAddPointConstraintNotifier::kSubId) ||
        is(kDevices, CqvAddCameraDeviceNotifier::kSubId)) {
        // Saving has to come first, because Rebuild replaces the nodes whose state is read. The
        // selection comes last, since it needs the new rows.
        SaveCategoryState();
        Rebuild();
        ExpandGrownCategories();
        SelectFromDocument();
    } else if (is(kScene, CsgRemoveEntityNotifier::kSubId) ||
               is(kConstraints, CqvRemovePointConstraintNotifier::kSubId) ||
               is(kDevices, CqvReleaseCameraDeviceNotifier::kSubId) || classId == kRenamed) {
        SaveCategoryState();
        Rebuild();
        SelectFromDocument();
    } else if (is(kDatabase, CqvDatabaseEmptiedNotifier::kSubId)) {
        ClearCategoryState();
        Rebuild();
    } else if (is(kDatabase, CqvDatabaseLoadedNotifier::kSubId)) {
        ClearCategoryState();
        Rebuild();
        if (CgdTreeCtrl* tree = GetTree()) {
            tree->ClearSelection();
            tree->Select(Node(kCameras));
            tree->SetCurrent(Node(kCameras));
        }
        if (m_shotsView != nullptr)
            m_shotsView->SetScrollPosition(CqvPoint(0, 0));
        // Rebuild chose its sheet before the Cameras row became current, so the choice is made
        // again.
        ShowSheetForCurrentItem();
        RepaintTree();
    } else if (is(kScene, CsgSelectionChangedNotifier::kSubId) || classId == kSelection) {
        // Answering a notice of the browser's own change would clear and refill the tree's
        // selection in the middle of that change.
        if (m_selectionMuted)
            return;
        // A selection of shots made elsewhere (the shot strip, a camera
        // dropped on a view) stays: only the shots of cameras follow the tree.
        const auto* change = dynamic_cast<const CqvSelectionChangeNotifier*>(&notifier);
        // Holds for this one call: SelectFromDocument reads the flag before clearing the selected
        // shots, and the reset lets later calls clear them. A notice of another class gives false.
        m_keepShots = change != nullptr && change->GetKindAfter() == 1;
        SelectFromDocument();
        m_keepShots = false;
    } else if (is(kScene, CsgCalibrationNotifier::kSubId)) {
        UpdateIcons();
        RepaintTree();
        RefreshSheet();
    } else if (is(Cqv2DPrefsChangeNotifier::kClassId, Cqv2DPrefsChangeNotifier::kSubId) ||
               is(kScene, CsgShowHideTransformedNotifier::kSubId)) {
        UpdateIcons();
        RepaintTree();
    } else if (is(kScene, CsgUpdatePropertyNotifier::kSubId)) {
        RefreshSheet();
    } else if (is(kScene, CsgUpdateLocatorNotifier::kSubId)) {
        UpdateLocatorIcons();
        RepaintTree();
        RefreshSheet();
    }
}

// Carries the tree's selection into the document: empties the kernel's selection, sorts the
// selected rows into entities and ids, selects those and shows the sheet. SelectFromDocument works
// in the opposite direction.
void CtfSceneBrowser::OnTreeSelectionChanged() {
    CgdTreeCtrl* tree = GetTree();
    CtfToolHost_Itf* host = CtfGetToolHost();
    CtfkKernel* kernel = Kernel();
    if (tree == nullptr || kernel == nullptr)
        return;
    CsgScene* scene = host->GetScene();
    // No return stands between here and SubscribeToSelection; one added there would leave the
    // browser deaf to selection changes.
    UnsubscribeFromSelection();
    kernel->BeginActionGroup(CqvString());
    kernel->ClearSelectionOfKind(1, false);
    kernel->ClearSelectionOfKind(3, false);
    kernel->ClearSelectionOfKind(8, false);
    // Starts from an empty entity selection, since the call after the loop is skipped when no
    // entity was collected.
    kernel->NewTransformedSelection(CqvCollection<CqvEntity*>());
    if (scene != nullptr)
        scene->SetHighlightedFaceGroup(-1);

    CqvCollection<CqvEntity*> entities;
    std::vector<std::int32_t> shots, devices, constraints;
    int kind = -1;
    for (CgdItem* selected : tree->GetSelection()) {
        auto* item = dynamic_cast<CtfSBItem*>(selected);
        if (item == nullptr)
            continue;
        if (auto* row = dynamic_cast<CtfSBEntityItem*>(item); row != nullptr && row->GetEntity() != nullptr) {
            CqvEntity* entity = row->GetEntity();
            if (auto* camera = dynamic_cast<CsgCamera*>(entity)) {
                entities.Add(camera);
                if (camera->IsLocked() && camera->GetShotId() != -1)
                    shots.push_back(camera->GetShotId());
            } else if (dynamic_cast<CsgRuler*>(entity) != nullptr) {
                kernel->AddToSelection(entity->GetId());
                CsgSelectionChangedNotifier changed;
                CqvPublisher::Publish(changed);
            } else {
                entities.Add(entity);
            }
        } else if (auto* device = dynamic_cast<CtfSBCameraDeviceItem*>(item)) {
            if (device->GetCameraDevice() != nullptr)
                devices.push_back(device->GetCameraDevice()->GetId());
        } else if (auto* constraint = dynamic_cast<CtfSBGeometricConstraintItem*>(item)) {
            if (constraint->GetConstraint() != nullptr)
                constraints.push_back(constraint->GetConstraint()->GetId());
        } else if (auto* mapping = dynamic_cast<CtfSBMaterialMappingItem*>(item)) {
            // A mapping row stands for no entity of its own, so its group is highlighted and its
            // material selected.
            if (scene != nullptr)
                scene->SetHighlightedFaceGroup(mapping->GetMappingGroup());
            if (mapping->GetMaterial() != nullptr)
                entities.Add(mapping->GetMaterial());
        }
        // Overwritten by each row, so the last one in the tree's selection decides the sheet. With
        // none selected it stays -1.
        kind = item->GetSheetKind();
    }
    if (entities.GetCount() > 0)
        kernel->NewTransformedSelection(entities);
    for (const auto* ids : {&shots, &devices, &constraints})
        for (std::int32_t id : *ids)
            kernel->AddToSelection(id);
    kernel->EndActionGroup();

    // ShowSheet reads this flag to show or hide the strip, so it is set first. Kind 7 gives true
    // and sheet -1; kind 8 gives false and sheet 8.
    m_shotsViewShown = kind == kShotsKind;
    ShowSheet(m_shotsViewShown ? -1 : kind);
    RefreshSheet();
    SubscribeToSelection();
    host->RedrawAllViews();
}

// Carries the document's selection into the tree. Rows are visited whether collapsed or not, and
// entity and camera device rows are selected when the document has their element selected.
void CtfSceneBrowser::SelectFromDocument() {
    CgdTreeCtrl* tree = GetTree();
    CtfToolHost_Itf* host = CtfGetToolHost();
    CtfkKernel* kernel = Kernel();
    CqvDatabase* db = kernel != nullptr ? kernel->CqvKernel::GetDatabase() : nullptr;
    if (tree == nullptr || db == nullptr)
        return;
    UnsubscribeFromSelection();
    // Drops the selected shots, which the loop adds again for the selected cameras. A shot
    // selection reported by the notice itself is kept.
    if (!m_keepShots)
        kernel->ClearSelectionOfKind(1, false);
    tree->ClearSelection();
    tree->SetCurrent(nullptr);
    CsgWorldSpace* worldSpace = host->GetWorldSpace();
    std::vector<CgdItem*> rows;
    Walk(*tree, rows);
    CgdItem* first = nullptr;
    for (CgdItem* row : rows) {
        bool select = false;
        if (auto* item = dynamic_cast<CtfSBEntityItem*>(row)) {
            CqvEntity* entity = item->GetEntity();
            if (entity == nullptr || !entity->IsSelected())
                continue;
            if (worldSpace != nullptr && entity != worldSpace)
                worldSpace->SetShown(false);
            if (auto* camera = dynamic_cast<CsgCamera*>(entity)) {
                item->SetText(camera->GetName());
                if (camera->GetShotId() != -1 && db->GetShot(camera->GetShotId()) != nullptr)
                    kernel->AddToSelection(camera->GetShotId());
            }
            select = true;
        } else if (auto* device = dynamic_cast<CtfSBCameraDeviceItem*>(row)) {
            select = device->GetCameraDevice() != nullptr && db->IsSelectionKind(3) &&
                     kernel->IsSelected(device->GetCameraDevice()->GetId());
        }
        // Select reports whether the row was taken. Only an accepted row can become current, and
        // the first in tree order wins.
        if (select && tree->Select(row) && first == nullptr)
            first = row;
    }
    if (first != nullptr)
        tree->SetCurrent(first);
    SubscribeToSelection();
    ShowSheetForCurrentItem();
    RepaintTree();
}

// Selects the row's entity and, for a camera, also looks through it in the active 3D view, if
// there is one. Selection notices are not muted here, so the tree can follow through
// SelectFromDocument.
void CtfSceneBrowser::OnItemActivated(CgdItem* item) {
    auto* row = dynamic_cast<CtfSBEntityItem*>(item);
    CtfToolHost_Itf* host = CtfGetToolHost();
    CtfkKernel* kernel = Kernel();
    if (row == nullptr || row->GetEntity() == nullptr || kernel == nullptr)
        return;
    auto* camera = dynamic_cast<CsgCamera*>(row->GetEntity());
    if (camera == nullptr) {
        kernel->NewTransformedSelection(row->GetEntity());
        return;
    }
    kernel->ClearSelectionOfKind(1, true);
    kernel->NewTransformedSelection(camera);
    if (camera->IsLocked() && camera->GetShotId() != -1)
        kernel->AddToSelection(camera->GetShotId());
    if (Ctf3DView_Itf* view = host->GetActive3DView()) {
        view->LookThrough(camera);
        view->LockView();
        view->Redraw();
    }
}

void CtfSceneBrowser::DisableMeasures() {
    CtfSBItem* measures = Node(kMeasures);
    CgdTreeCtrl* tree = GetTree();
    if (measures == nullptr)
        return;
    if (measures->HasChildren())
        measures->Collapse();
    measures->SetEnabled(false);
    CtfkKernel* kernel = Kernel();
    if (tree != nullptr && kernel != nullptr && tree->GetSelectedCount() > 0) {
        // Ids are gathered before the first removal: a removal can cause a selection notice that
        // changes the tree's selection, which must not happen while the loop runs over it.
        std::vector<std::int32_t> ids;
        for (CgdItem* selected : tree->GetSelection())
            if (auto* row = dynamic_cast<CtfSBEntityItem*>(selected);
                row != nullptr && row->GetOwner() == measures && row->GetEntity() != nullptr)
                ids.push_back(row->GetEntity()->GetId());
        for (std::int32_t id : ids)
            kernel->RemoveFromSelection(id);
    }
    RepaintTree();
}

// Does not select again the rulers that DisableMeasures took out. The effect lasts until a
// rebuild, which disables the new node unless the workflow step is 3.
void CtfSceneBrowser::EnableMeasures() {
    CtfSBItem* measures = Node(kMeasures);
    if (measures == nullptr)
        return;
    if (measures->HasChildren())
        measures->Expand();
    measures->SetEnabled(true);
    RepaintTree();
}

// Shows a sheet for a single row; with two or more selected the kind stays -1.
// OnTreeSelectionChanged differs, as it uses the last selected row.
void CtfSceneBrowser::ShowSheetForCurrentItem() {
    CgdTreeCtrl* tree = GetTree();
    int kind = -1;
    if (tree != nullptr && tree->GetSelectedCount() <= 1)
        if (auto* item = dynamic_cast<CtfPSChooserItem*>(tree->GetCurrent()))
            kind = item->GetSheetKind();
    if (kind == GetShownSheetKind())
        return;
    m_shotsViewShown = kind == kShotsKind;
    ShowSheet(m_shotsViewShown ? -1 : kind);
}

// Callers set m_shotsViewShown first and pass -1 when it is true, so that no sheet is asked for
// along with the strip.
void CtfSceneBrowser::ShowSheet(std::int32_t kind) {
    if (GetWnd() == nullptr)
        return;
    if (m_shotsView != nullptr && GetSheetContainer() != nullptr) {
        CqvRect area;
        GetSheetContainer()->GetClientRect(area);
        GetSheetContainer()->ClientToLogicalRect(area);
        if (m_shotsViewShown)
            m_shotsView->SetRect(area, false);
        m_shotsView->ShowWidget(m_shotsViewShown);
    }
    CbnDataChooser::ShowSheet(kind);
}

void CtfSceneBrowser::RefreshSheet() {
    RefreshCurrentSheet();
}

// Keeps a visible strip as large as the sheet container. A hidden one needs no work, because
// ShowSheet sizes it before showing it.
void CtfSceneBrowser::OnLayout() {
    if (!m_shotsViewShown || m_shotsView == nullptr || GetSheetContainer() == nullptr)
        return;
    CqvRect area;
    GetSheetContainer()->GetClientRect(area);
    GetSheetContainer()->ClientToLogicalRect(area);
    m_shotsView->SetRect(area, true);
}

// Places the divider on the first size that counts, adapts it to the height until the user moves
// it, and then fits the strip to the container's new area.
void CtfSceneBrowser::OnSized(int width, int height) {
    if (GetWnd() == nullptr)
        return;
    // Where the divider stood before this size clamped it.
    const int before = GetSplitPosition();
    CbnDataChooser::OnSized(width, height);
    // Sizes 0 x 0 and 32767 x 32767 still reach the base class, but they neither place the divider
    // nor count as a user's move.
    const bool counts = !(width == 0 && height == 0) && !(width == 32767 && height == 32767);
    // The divider starts at 450; a panel too short for that keeps a row of
    // photographs' room below it. Until the user moves it, a later size
    // places it the same way.
    const int wanted = height - kDividerPosition >= kLowerPaneMinimum
                           ? kDividerPosition
                           : std::max(height / 2, height - kLowerPaneMinimum);
    // A position other than the stored one means that the divider was moved since. The -1 then
    // blocks later placements, as m_dividerPlaced is already true.
    if (counts && m_dividerPlaced && m_placedDivider >= 0 && before != m_placedDivider)
        m_placedDivider = -1;
    // Height 700 leaves 250 below 450, so the divider goes to 450. Height 500 would leave 50, so
    // it goes to max(250, 340) = 340; height 200 gives max(100, 40) = 100.
    if (counts && (!m_dividerPlaced || (m_placedDivider >= 0 && m_placedDivider != wanted))) {
        SetSplitPosition(wanted, true);
        m_dividerPlaced = true;
        // Read back instead of copied from wanted: if the position was adjusted, the next size
        // would otherwise take the difference for a user's move.
        m_placedDivider = GetSplitPosition();
        Relayout();
    }
    if (m_shotsView != nullptr && GetSheetContainer() != nullptr) {
        CqvRect area;
        GetSheetContainer()->GetClientRect(area);
        GetSheetContainer()->ClientToLogicalRect(area);
        m_shotsView->SetRect(area, true);
        m_shotsView->ShowWidget(m_shotsViewShown);
    }
}
