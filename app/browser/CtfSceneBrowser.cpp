// The scene browser's tree: its categories and rows, their icons and the
// remembered expanded state of the categories.
#include "app/browser/CtfSceneBrowser.h"

#include "app/browser/CtfSBItem.h"
#include "app/kernels/CtfkKernel.h"
#include "database/shots/CqvCamera.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvGeometricConstraint.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvMarkerDatabase.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "foundation/text/CqvMessageServer.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/objects/CsgAngleRuler.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgCircle.h"
#include "scene/objects/CsgCube.h"
#include "scene/objects/CsgCylinder.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgPlane.h"
#include "scene/objects/CsgRuler.h"
#include "scene/objects/CsgScene.h"
#include "scene/objects/CsgSphere.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/lists/CgdTreeCtrl.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <string>

namespace {

const bool g_registered =
    CpfClassRegistry<CgdWidget>::GetInstance().Register<CtfSceneBrowser>("CtfSceneBrowser");

const CqvColor kMaskColor(128, 128, 0);
constexpr int kFolderBitmap = 806;
constexpr int kCameraDeviceBitmap = 248;

// Null when no tool host is installed or it has no kernel, so callers test the result. The
// qualified call picks CqvKernel's own GetDatabase, whatever CtfkKernel declares under that name.
CqvDatabase* Database() {
    CtfToolHost_Itf* host = CtfGetToolHost();
    CtfkKernel* kernel = host != nullptr ? host->GetKernel() : nullptr;
    return kernel != nullptr ? kernel->CqvKernel::GetDatabase() : nullptr;
}

// The shot a camera follows; null for a camera without one (id -1 would
// name the database's first shot).
CqvShot* ShotOf(const CsgCamera* camera, CqvDatabase* db) {
    if (camera == nullptr || db == nullptr || camera->GetShotId() == -1)
        return nullptr;
    return db->GetShot(camera->GetShotId());
}

const CqvPreferences& Preferences() {
    return CqvPreferencesKernel::GetInstance().GetPreferences();
}

// low and high residual bands: 0 at or below low, 2 at or above high, 1 between.
int ResidualBand(double r) {
    // Both limits belong to the outer bands: with limits 0.5 and 1.0, a residual of 0.5 gives 0,
    // 0.7 gives 1 and 1.0 gives 2. The result indexes icon tables of three entries, so it must
    // stay within 0 to 2.
    if (r <= Preferences().GetLowResidual())
        return 0;
    if (r >= Preferences().GetHighResidual())
        return 2;
    return 1;
}

template <class Item> Item* As(CgdItem* item) {
    return dynamic_cast<Item*>(item);
}

} // namespace

// Appends the categories and their rows from the database. It does not empty the tree, so Rebuild
// calls ClearItems first.
void CtfSceneBrowser::BuildTree() {
    // Clearing the pointers ahead of the early return leaves null, which the icon and state
    // methods skip, instead of pointers to replaced rows.
    m_nodes.fill(nullptr);
    CqvDatabase* db = Database();
    if (db == nullptr || GetTree() == nullptr)
        return;
    const auto text = [](std::int32_t id) { return CqvMessageServer::GetInstance().GetMessage(id); };
    // Each filled category is collapsed unless it was open before.
    const auto close = [this](Category category) {
        // Runs once the category's rows are in place. The flag was stored by SaveCategoryState
        // before the rebuild, or is false after ClearCategoryState.
        if (!m_expanded[category])
            m_nodes[category]->Collapse();
    };

    CtfSBItem* cameras = m_nodes[kCameras] = AddCategory(text(8006001), nullptr);
    cameras->SetSheetKind(kShotsKind);
    for (auto it = db->GetEntityIterator(); !it.IsDone(); it.Next()) {
        auto* camera = dynamic_cast<CsgCamera*>(it.GetCurrent());
        if (camera == nullptr)
            continue;
        auto* item = new CtfSBEntityItem;
        item->SetEntity(camera);
        item->SetText(camera->GetName());
        // A camera that follows an existing shot gets kind 8 from GetSheetKindOf; one with id -1,
        // or with an id the database has no shot for, gets 11.
        item->SetSheetKind(ShotOf(camera, db) != nullptr ? GetSheetKindOf(camera) : kFreeCameraKind);
        item->SetContextMenu(kCameraMenu);
        AddItem(item, cameras);
    }
    close(kCameras);

    m_nodes[kLocators] = AddCategory(text(8006002), nullptr);
    m_nodes[kCalibration] = AddCategory(text(8006003), m_nodes[kLocators]);
    m_nodes[kModeling] = AddCategory(text(8006004), m_nodes[kLocators]);
    for (auto it = db->GetEntityIterator(); !it.IsDone(); it.Next()) {
        auto* locator = dynamic_cast<CsgLocator*>(it.GetCurrent());
        if (locator == nullptr)
            continue;
        // IsComputed is read here alone, so a locator changes branch at the next rebuild, not at
        // an icon update.
        CtfSBEntityItem* item =
            AddEntityItem(locator, locator->IsComputed() ? m_nodes[kCalibration] : m_nodes[kModeling]);
        item->SetText(locator->GetName());
        item->SetContextMenu(kLocatorMenu);
    }
    close(kCalibration);
    close(kModeling);
    close(kLocators);

    m_nodes[kConstraints] = AddCategory(text(8006005), nullptr);
    for (auto it = db->GetGeometricConstraintIterator(); !it.IsDone(); it.Next()) {
        CqvGeometricConstraint* constraint = it.GetCurrent();
        if (constraint == nullptr)
            continue;
        auto* item = new CtfSBGeometricConstraintItem;
        item->SetConstraint(constraint);
        item->SetText(constraint->GetName());
        item->SetSheetKind(16);
        item->SetContextMenu(kConstraintMenu);
        AddItem(item, m_nodes[kConstraints]);
    }
    close(kConstraints);

    m_nodes[kCameraDevices] = AddCategory(text(8006006), nullptr);
    for (auto it = db->GetCameraDeviceIterator(); !it.IsDone(); it.Next()) {
        CqvCameraDevice* device = it.GetCurrent();
        if (device == nullptr)
            continue;
        auto* item = new CtfSBCameraDeviceItem;
        item->SetCameraDevice(device);
        item->SetText(device->GetName());
        item->SetSheetKind(15);
        item->SetContextMenu(kCameraDeviceMenu);
        item->SetIcon(kCameraDeviceBitmap, kMaskColor);
        AddItem(item, m_nodes[kCameraDevices]);
    }
    close(kCameraDevices);

    m_nodes[kObjects] = AddCategory(text(8006007), nullptr);
    for (auto it = db->GetEntityIterator(); !it.IsDone(); it.Next()) {
        auto* group = dynamic_cast<CsgGroup*>(it.GetCurrent());
        // Rulers are left to the Measures category. Just roots start a branch, because
        // AddObjectItems descends to the children itself and a child taken here too would appear
        // twice.
        if (group != nullptr && dynamic_cast<CsgRuler*>(group) == nullptr && group->IsRoot())
            AddObjectItems(group, m_nodes[kObjects]);
    }
    close(kObjects);

    m_nodes[kMaterials] = AddCategory(text(8006008), nullptr);
    CtfToolHost_Itf* host = CtfGetToolHost();
    CsgScene* scene = host != nullptr ? host->GetScene() : nullptr;
    for (auto it = db->GetEntityIterator(); !it.IsDone(); it.Next()) {
        auto* material = dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent());
        if (material == nullptr)
            continue;
        CtfSBEntityItem* item = AddEntityItem(material, m_nodes[kMaterials]);
        item->SetContextMenu(kMaterialMenu);
        if (scene == nullptr)
            continue;
        CqvCollection<int> groups;
        scene->GetFaceGroupsOfMaterial(material, groups);
        // Mapping rows need a textured material on at least two face groups. Groups 4 and 7 give
        // "Mapping Group 4" and "Mapping Group 7"; a single group gives no extra row.
        if (groups.GetCount() < 2 || !material->GetTexturableColor().IsTextured())
            continue;
        for (int i = 0; i < groups.GetCount(); ++i) {
            // No sheet kind is stored, so GetSheetKind answers -1 and selecting the row shows no
            // sheet.
            auto* mapping = new CtfSBMaterialMappingItem;
            // The id goes in as a number; no text from data is a format.
            mapping->SetText(CqvString(("Mapping Group " + std::to_string(groups[i])).c_str()));
            mapping->SetContextMenu(kMappingGroupMenu);
            mapping->SetMappingGroup(groups[i]);
            mapping->SetMaterial(material);
            // Goes under the material's row, not the category, so UpdateMaterialIcons, which
            // visits the category's direct rows, leaves it alone.
            AddItem(mapping, item);
        }
    }
    close(kMaterials);

    m_nodes[kMeasures] = AddCategory(text(8006009), nullptr);
    for (auto it = db->GetEntityIterator(); !it.IsDone(); it.Next())
        if (auto* ruler = dynamic_cast<CsgRuler*>(it.GetCurrent()))
            AddEntityItem(ruler, m_nodes[kMeasures])->SetContextMenu(kMeasureMenu);
    close(kMeasures);

    // Has to follow the creation of the Measures node, which DisableMeasures looks up. A rebuild
    // makes a fresh node, so the disabled state must be applied again each time.
    if (host == nullptr || host->GetWorkflowStep() != 3)
        DisableMeasures();
    UpdateIcons();
}

// The main categories pass a null parent; Calibration and Modeling pass the Locators node. No
// sheet kind is set, so a category answers -1 unless the caller stores one, as BuildTree does for
// Cameras.
CtfSBItem* CtfSceneBrowser::AddCategory(const CqvString& text, CtfSBItem* parent) {
    auto* node = new CtfSBItem;
    node->SetText(text);
    node->SetIcon(kFolderBitmap, 1, 2, 16, kMaskColor);
    AddItem(node, parent);
    return node;
}

// Accepts a null entity: the row then gets no text, and SetSheetKind ignores the -1 that
// GetSheetKindOf returns. Callers use the returned row to set its context menu.
CtfSBEntityItem* CtfSceneBrowser::AddEntityItem(CqvEntity* entity, CtfSBItem* parent) {
    auto* item = new CtfSBEntityItem;
    item->SetEntity(entity);
    if (entity != nullptr)
        item->SetText(entity->GetName());
    item->SetSheetKind(GetSheetKindOf(entity));
    AddItem(item, parent);
    return item;
}

// Adds the group and, recursively, its subgroups. A group without children becomes an entity row
// with its sheet kind; one with children becomes a folder row with no kind, so selecting it shows
// no sheet.
void CtfSceneBrowser::AddObjectItems(CsgGroup* group, CtfSBItem* parent) {
    if (group == nullptr)
        return;
    if (group->GetChildCount() == 0) {
        AddEntityItem(group, parent)->SetContextMenu(kObjectMenu);
        return;
    }
    auto* node = new CtfSBEntityItem;
    node->SetEntity(group);
    node->SetIcon(kFolderBitmap, 1, 2, 16, kMaskColor);
    node->SetText(group->GetName());
    node->SetContextMenu(kObjectMenu);
    node->SetContainerRow(true);
    AddItem(node, parent);
    // Children are added from last to first: with A, B and C, the row for C is added first.
    // Children that are not groups get no row.
    for (int i = group->GetChildCount() - 1; i >= 0; --i)
        if (auto* child = dynamic_cast<CsgGroup*>(group->GetChild(i)))
            AddObjectItems(child, node);
}

// The first matching type wins, so the order of the tests matters: the shapes come before CsgMesh,
// and an entity that is both a cube and a mesh gets 0, not 5. Null and unlisted types give -1,
// which means no sheet. Kinds 7, 11, 15 and 16 are assigned by BuildTree, not here.
int CtfSceneBrowser::GetSheetKindOf(CqvEntity* entity) {
    if (dynamic_cast<CsgCube*>(entity) != nullptr)
        return 0;
    if (dynamic_cast<CsgDistanceRuler*>(entity) != nullptr)
        return 12;
    if (dynamic_cast<CsgAngleRuler*>(entity) != nullptr)
        return 13;
    if (dynamic_cast<CsgSphere*>(entity) != nullptr)
        return 1;
    if (dynamic_cast<CsgCylinder*>(entity) != nullptr)
        return 2;
    if (dynamic_cast<CsgCircle*>(entity) != nullptr)
        return 3;
    if (dynamic_cast<CsgPlane*>(entity) != nullptr)
        return 4;
    if (dynamic_cast<CsgMesh*>(entity) != nullptr)
        return 5;
    if (dynamic_cast<CsgWorldSpace*>(entity) != nullptr)
        return 6;
    if (dynamic_cast<CsgCamera*>(entity) != nullptr)
        return 8;
    if (auto* locator = dynamic_cast<CsgLocator*>(entity))
        return locator->HasMarkers() ? 14 : 17;
    if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity))
        return material->GetTexturableColor().IsTextured() ? 9 : 10;
    return -1;
}

// Changes icons on existing rows without adding or removing any, so it can run without a rebuild.
// Passes whose category node is null do nothing, which lets it run before the first build.
void CtfSceneBrowser::UpdateIcons() {
    UpdateCameraIcons();
    UpdateLocatorIcons();
    UpdateMaterialIcons();
    UpdateObjectIcons(Node(kObjects));
    UpdateMeasureIcons();
    UpdateConstraintIcons();
}

void CtfSceneBrowser::UpdateCameraIcons() {
    CqvDatabase* db = Database();
    if (Node(kCameras) == nullptr || db == nullptr)
        return;
    for (CgdItem* child : Node(kCameras)->GetItems()) {
        auto* item = As<CtfSBEntityItem>(child);
        if (item == nullptr)
            continue;
        CqvShot* shot = ShotOf(dynamic_cast<CsgCamera*>(item->GetEntity()), db);
        if (shot == nullptr || !shot->GetCamera().IsCalibrated()) {
            item->SetIcon(178);
            continue;
        }
        const double r = db->GetMarkerDatabase().GetMeanResidualOfShot(
            CsgLocator::kMarkerLayer, CsgLocator::kMarkerFrame, shot->GetId());
        // Indexed by band, and the numbers are not in order: low is 170, middle 172, high 171.
        // With limits 0.5 and 1.0, a residual of 0.7 picks 172.
        static constexpr int kIcons[3] = {170, 172, 171};
        item->SetIcon(kIcons[ResidualBand(r)]);
    }
}

void CtfSceneBrowser::UpdateLocatorIcons() {
    for (Category category : {kCalibration, kModeling}) {
        if (Node(category) == nullptr)
            continue;
        for (CgdItem* child : Node(category)->GetItems())
            if (auto* item = As<CtfSBEntityItem>(child))
                UpdateLocatorIcon(item, category == kCalibration);
    }
}

// The order of the tests sets the priority: a hidden locator gets 232 whatever else holds, then
// come a missing stored locator and a missing position, and the residual decides among the rest. A
// row without a locator keeps its icon.
void CtfSceneBrowser::UpdateLocatorIcon(CtfSBEntityItem* item, bool calibration) {
    auto* locator = item != nullptr ? dynamic_cast<CsgLocator*>(item->GetEntity()) : nullptr;
    if (locator == nullptr)
        return;
    int icon = 179;
    CqvLocator* stored = locator->GetLocator();
    if (!locator->IsVisible()) {
        icon = 232;
    } else if (stored == nullptr) {
        icon = 179;
    } else if (!stored->m_hasPosition) {
        icon = calibration ? 185 : 179;
    } else {
        CqvDatabase* db = locator->GetDatabase();
        const double r =
            db != nullptr ? db->GetMarkerDatabase().GetMeanResidualOfLocator(
                                CsgLocator::kMarkerLayer, CsgLocator::kMarkerFrame, locator->GetLocatorId())
                          : 0.0;
        // Both tables run from the low to the high band. A middle residual gives 186 under
        // Calibration and 183 under Modeling.
        static constexpr int kCalibrationIcons[3] = {187, 186, 188};
        static constexpr int kModelingIcons[3] = {184, 183, 182};
        icon = (calibration ? kCalibrationIcons : kModelingIcons)[ResidualBand(r)];
    }
    item->SetIcon(icon, kMaskColor);
}

void CtfSceneBrowser::UpdateMaterialIcons() {
    if (Node(kMaterials) == nullptr)
        return;
    for (CgdItem* child : Node(kMaterials)->GetItems()) {
        auto* item = As<CtfSBEntityItem>(child);
        auto* material =
            item != nullptr ? dynamic_cast<CsgTexturableColorMaterial*>(item->GetEntity()) : nullptr;
        if (material == nullptr)
            continue;
        if (material->GetTexturableColor().IsTextured())
            item->SetIcon(190);
        else
            item->SetIcon(189, kMaskColor);
    }
}

// Recurses through rows that have children and leaves their own icon alone. Among the leaf rows,
// those whose entity is a mesh get an icon for shown or hidden; other leaves keep what they have.
void CtfSceneBrowser::UpdateObjectIcons(CtfSBItem* node) {
    if (node == nullptr)
        return;
    for (CgdItem* child : node->GetItems()) {
        auto* item = As<CtfSBEntityItem>(child);
        if (item == nullptr)
            continue;
        if (item->HasChildren()) {
            UpdateObjectIcons(item);
            continue;
        }
        if (auto* mesh = dynamic_cast<CsgMesh*>(item->GetEntity()))
            item->SetIcon(mesh->IsVisible() ? 191 : 231, kMaskColor);
    }
}

void CtfSceneBrowser::UpdateMeasureIcons() {
    if (Node(kMeasures) == nullptr)
        return;
    for (CgdItem* child : Node(kMeasures)->GetItems()) {
        auto* item = As<CtfSBEntityItem>(child);
        if (auto* ruler = item != nullptr ? dynamic_cast<CsgRuler*>(item->GetEntity()) : nullptr)
            item->SetIcon(ruler->IsVisible() ? 191 : 231, kMaskColor);
    }
}

void CtfSceneBrowser::UpdateConstraintIcons() {
    if (Node(kConstraints) == nullptr)
        return;
    for (CgdItem* child : Node(kConstraints)->GetItems()) {
        auto* item = As<CtfSBGeometricConstraintItem>(child);
        auto* constraint =
            item != nullptr ? dynamic_cast<CqvPointConstraint*>(item->GetConstraint()) : nullptr;
        if (constraint == nullptr)
            continue;
        int icon = -1;
        // Axes 1, 2 and 3 map to 244, 245 and 246. Another axis or an unlisted kind leaves -1, and
        // the row keeps its icon.
        if (constraint->GetKind() == CqvPointConstraint::kSharedCoordinate) {
            const int axis = constraint->GetAxis();
            if (axis >= 1 && axis <= 3)
                icon = 243 + axis;
        } else if (constraint->GetKind() == CqvPointConstraint::kRightAngle) {
            icon = 247;
        } else if (constraint->GetKind() == CqvPointConstraint::kSurveyPoint) {
            icon = 243;
        }
        if (icon >= 0)
            item->SetIcon(icon, kMaskColor);
    }
}

// Must run before a rebuild, while the old nodes still exist. Categories with a null node keep
// their earlier values. The count covers direct children, so mapping rows and nested objects are
// not in it.
void CtfSceneBrowser::SaveCategoryState() {
    for (int c = 0; c < kCategoryCount; ++c) {
        if (CtfSBItem* node = m_nodes[static_cast<std::size_t>(c)]) {
            m_expanded[static_cast<std::size_t>(c)] = node->IsExpanded();
            m_childCounts[static_cast<std::size_t>(c)] = static_cast<int>(node->GetItems().size());
        }
    }
}

// Compares the rebuilt tree with the counts from SaveCategoryState, so it belongs after Rebuild. A
// category that had 3 rows and now has 4 opens, and its flag is set; one with the same number or
// fewer keeps its state.
void CtfSceneBrowser::ExpandGrownCategories() {
    for (int c = 0; c < kCategoryCount; ++c) {
        CtfSBItem* node = m_nodes[static_cast<std::size_t>(c)];
        if (node != nullptr &&
            static_cast<int>(node->GetItems().size()) > m_childCounts[static_cast<std::size_t>(c)]) {
            node->Expand();
            m_expanded[static_cast<std::size_t>(c)] = true;
        }
    }
}

// Makes the next build collapse the categories. The child counts can stay, since Notify has
// SaveCategoryState write them again before ExpandGrownCategories reads them.
void CtfSceneBrowser::ClearCategoryState() {
    m_expanded.fill(false);
}
