/*
 * Serves the scene's values and commands, and is the place where entities enter and leave the
 * database. Requests are routed by id range; a property request is applied to the selected
 * entities or read from them. The Change methods and the selection operations wrap their work in
 * actions handed to PerformAction, while the Set...Property methods, InsertEntity and RemoveEntity
 * act at once and record no step themselves. CsgDeleteObjectAction comes back to FindEntity,
 * InsertEntity and RemoveEntity to do and undo its work.
 */
#include "scene/kernel/CsgKernel.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvEntity.h"
#include "database/shots/CqvShot.h"
#include "database/elements/ElementIds.h"
#include "foundation/core/CqvCollection.h"
#include "kernel/data/CqvDataControl.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/kernel/CsgAddObjectAction.h"
#include "scene/graph/CsgBeforeRemoveEntityNotifier.h"
#include "scene/kernel/CsgDeleteObjectAction.h"
#include "scene/graph/CsgGroup.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/kernel/CsgEditEdgesSelectionAction.h"
#include "scene/kernel/CsgEditFacesSelectionAction.h"
#include "scene/kernel/CsgEditTransformedSelectionAction.h"
#include "scene/kernel/CsgEditVerticesSelectionAction.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgNewEdgesSelectionAction.h"
#include "scene/kernel/CsgNewFacesSelectionAction.h"
#include "scene/kernel/CsgNewTransformedSelectionAction.h"
#include "scene/kernel/CsgNewVerticesSelectionAction.h"
#include "scene/kernel/CsgResetEdgesSelectionAction.h"
#include "scene/kernel/CsgResetFacesSelectionAction.h"
#include "scene/kernel/CsgResetTransformedSelectionAction.h"
#include "scene/kernel/CsgResetVerticesSelectionAction.h"
#include "database/elements/CqvBoolProperty.h"
#include "database/elements/CqvDoubleProperty.h"
#include "database/elements/CqvIntProperty.h"
#include "database/elements/CqvStringProperty.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "scene/kernel/CsgSetBoolPropertyAction.h"
#include "scene/kernel/CsgSetDoublePropertyAction.h"
#include "scene/kernel/CsgSetIntPropertyAction.h"
#include "scene/kernel/CsgSetStringPropertyAction.h"
#include "scene/kernel/CsgSetTransformPropertyAction.h"
#include "scene/graph/CsgTransformProperty.h"
#include "scene/graph/CsgWorldSpace.h"
#include "scene/objects/CsgScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

CsgKernel::CsgKernel() : m_snapshotFileName("snapshot.jpg") {}

CsgKernel::~CsgKernel() {
    // The database owns the coordinate-system object.
    m_worldSpace = nullptr;
}

void CsgKernel::RegisterIds() {
    // Exclusive bounds: command 15000001, values 15000000 to 15000596, no action.
    RegisterIdRanges(15000000, 15000002, 14999999, 15000597, 15000598, 15000599);
}

// The id alone picks the handler, with both ends of a range included. An id outside the three
// ranges leaves the request untouched. GetValue has to test the same ranges, or a value could be
// written but not read.
void CsgKernel::SetValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    if (id >= kFirstKernelValueId && id <= kLastKernelValueId)
        SetKernelValue(request);
    else if (id >= kFirstViewOptionId && id <= kLastViewOptionId)
        SetViewOptionValue(request);
    else if (id >= kFirstPropertyId && id <= kNamedPropertyId)
        SetPropertyValue(request);
}

void CsgKernel::GetValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    if (id >= kFirstKernelValueId && id <= kLastKernelValueId)
        GetKernelValue(request);
    else if (id >= kFirstViewOptionId && id <= kLastViewOptionId)
        GetViewOptionValue(request);
    else if (id >= kFirstPropertyId && id <= kNamedPropertyId)
        GetPropertyValue(request);
}

void CsgKernel::SetActionValue(CqvDataControl&) {}

// Answers alike for whatever id is asked: served and enabled. SetActionValue stores nothing, so
// there is no state to report.
void CsgKernel::GetActionValue(CqvDataControl& request) {
    request.SetUnserved(false);
    request.SetEnabled(true);
}

namespace {

// Copies field by field, and both ApplyCommand and ResetCommand go through it. An option that is
// not listed here is neither committed nor taken back.
void CopyExtractionOptions(const CsgTextureExtractionOptions& from, CsgTextureExtractionOptions& to) {
    to.m_useUnfold = from.m_useUnfold;
    to.m_useHiddenObjectsForVisibility = from.m_useHiddenObjectsForVisibility;
    to.m_keepFormerSettingsForAllMaterials = from.m_keepFormerSettingsForAllMaterials;
    to.m_shotSelection = from.m_shotSelection;
    to.m_textureSizeMode = from.m_textureSizeMode;
    to.m_customSquareSide = from.m_customSquareSide;
}

} // namespace

// The page edits m_workingOptions; only this command makes them the committed ones. ResetCommand
// copies the other way and so drops what was edited since the last apply.
void CsgKernel::ApplyCommand(std::int32_t id) {
    if (id == kExtractionOptionsCommandId)
        CopyExtractionOptions(m_workingOptions, m_committedOptions);
}

void CsgKernel::ResetCommand(std::int32_t id) {
    if (id == kExtractionOptionsCommandId)
        CopyExtractionOptions(m_committedOptions, m_workingOptions);
}


// -1 stands for "no entity" throughout this class, so it is answered here without asking the
// database. Callers may pass on an id they never obtained.
CqvEntity* CsgKernel::FindEntity(std::int32_t id) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || id == -1)
        return nullptr;
    return database->GetEntity(id);
}

// Returns the id the entity really has in the document, which may differ from the one asked for;
// callers that keep ids must take the result. -1 means that nothing was inserted.
std::int32_t CsgKernel::InsertEntity(CqvEntity* entity, bool select, bool recursive, std::int32_t id) {
    if (entity == nullptr || GetDatabase() == nullptr)
        return -1;
    // One notifier collects the ids of the whole subtree and is published after the last one is
    // in, so a receiver can look up each of them. An entity that was already in adds no id, and
    // without ids no notice is sent.
    CsgAddEntityNotifier added;
    const std::int32_t result = AssignEntityIds(entity, recursive, id, added);
    if (!added.GetIds().empty())
        CqvPublisher::Publish(added);
    // The entity replaces the current selection. The scene is changed directly, not through a
    // selection action, so this adds no undo step of its own.
    if (select && m_scene != nullptr) {
        CqvCollection<CqvEntity*> selected;
        m_scene->GetSelectedEntities(selected);
        m_scene->DeselectEntities(selected, false);
        m_scene->SelectEntity(entity, true);
    }
    return result;
}

// Puts the entity, and with recursive its descendants, into the database and notes the ids that
// were added. The wanted id is used when it is a non-zero entity id that nobody holds; otherwise
// the database gives a new one. If entity 7 was deleted and 7 is still free, undo brings it back
// as 7; if another entity took 7 meanwhile, it returns under another id.
std::int32_t CsgKernel::AssignEntityIds(CqvEntity* entity, bool recursive, std::int32_t id,
                                        CsgAddEntityNotifier& notifier) {
    CqvDatabase* database = GetDatabase();
    if (entity == nullptr || database == nullptr)
        return -1;
    // The id the entity carries proves nothing by itself: it may be stale or belong to another
    // entity by now. Only a lookup that leads back to this very pointer shows that it is in the
    // document.
    std::int32_t result = entity->GetId();
    if (FindEntity(result) != entity) {
        // A second key for an entity that is already in would make the
        // database delete it twice.
        const bool free = id != -1 && GetElementKind(id) == kEntityKind && GetElementCounter(id) != 0 &&
                          FindEntity(id) == nullptr;
        if (free && database->InsertEntity(entity, id, true))
            result = id;
        else
            // A taken id would leave the entity outside the document with
            // nobody owning it: it goes in under a new id instead.
            result = database->AddEntity(entity, true);
        // Looked up again, so that an id is announced only if the database really holds this
        // entity under it.
        if (FindEntity(result) == entity)
            notifier.GetIds().insert(result);
    }
    // Done even when the group itself was already in, so children attached to it later still reach
    // the database.
    if (recursive) {
        if (auto* group = dynamic_cast<CsgGroup*>(entity)) {
            // Each child asks for the id it carries now. That is how undoing the deletion of a
            // group gives the members their ids back, as far as these are still free.
            for (int i = 0; i < group->GetChildCount(); ++i)
                if (CsgTransformed* child = group->GetChild(i))
                    AssignEntityIds(child, true, child->GetId(), notifier);
        }
    }
    return result;
}

// Takes the entity out without deleting it: the pointer is still used below and is returned.
// CsgDeleteObjectAction becomes the owner when it gets its own entity back. Null means that there
// was no such entity and that nothing was published.
CqvEntity* CsgKernel::RemoveEntity(std::int32_t id, bool recursive) {
    CqvDatabase* database = GetDatabase();
    CqvEntity* entity = FindEntity(id);
    if (entity == nullptr)
        return nullptr;
    // Sent while the id can still be looked up, so receivers can let go of the entity. The second
    // notice follows the removal, when the id no longer leads to it.
    CsgBeforeRemoveEntityNotifier before;
    before.GetIds().insert(id);
    CqvPublisher::Publish(before);
    database->RemoveEntity(id, true);
    CsgRemoveEntityNotifier removed;
    removed.GetIds().insert(id);
    CqvPublisher::Publish(removed);
    // Children go after their group, each with its own pair of notices, whereas InsertEntity
    // announces a subtree in one. The loop leaves them attached to the group; InsertEntity needs
    // these links to find them again on undo.
    if (recursive) {
        if (auto* group = dynamic_cast<CsgGroup*>(entity)) {
            for (int i = 0; i < group->GetChildCount(); ++i)
                if (CsgTransformed* child = group->GetChild(i))
                    RemoveEntity(child->GetId(), true);
        }
    }
    return entity;
}

void CsgKernel::AddObject(CqvEntity* entity, bool select, bool withChildren) {
    PerformAction(entity != nullptr ? new CsgAddObjectAction(entity, select, withChildren) : nullptr, false);
}

// The id is not checked here. For an unknown one the action finds no entity and removes nothing.
void CsgKernel::DeleteObject(std::int32_t entityId) {
    PerformAction(new CsgDeleteObjectAction(entityId), false);
}

// Only raises the flag and announces a change of the scene; no calibration is run from here.
void CsgKernel::InvalidateCalibration() {
    m_needsRecalibration = true;
    NotifyDataChanged(kSceneChangedId, kAllAspects);
}

// Keeps the bytes of the largest photograph at four per pixel. A shot of 6000 by 4000 has
// 24,000,000 pixels and gives 96,000,000. Without a database the former value stays; with no
// usable shot it becomes 0.
void CsgKernel::UpdateLargestShotSize() {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    // 64 bits: four times the pixels of a large photograph passes 2^31. A
    // shot whose size is not known yet (negative) counts as empty.
    std::int64_t largest = 0;
    CqvMapIterator<CqvShot*> shots = database->GetShotIterator();
    for (shots.First(); !shots.IsDone(); shots.Next()) {
        const CqvShot* shot = shots.GetCurrent();
        if (shot == nullptr || shot->GetImageWidth() <= 0 || shot->GetImageHeight() <= 0)
            continue;
        // The width is widened before the multiplication. Widening the product instead would come
        // too late, after it had overflowed in 32 bits.
        largest = std::max(largest, std::int64_t{shot->GetImageWidth()} * shot->GetImageHeight());
    }
    // Capped, not wrapped, before it is narrowed: 30000 by 20000 pixels would need 2,400,000,000
    // bytes and is stored as 2,147,483,647.
    const std::int64_t bytes = std::min<std::int64_t>(4 * largest, std::numeric_limits<std::int32_t>::max());
    m_largestShotSize = static_cast<std::int32_t>(bytes);
}

// --- Selection operations.

CqvCollection<CsgMesh*> CsgKernel::GetDocumentMeshes(bool selectedOnly) {
    CqvCollection<CsgMesh*> meshes;
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return meshes;
    // Goes through the database and not the scene's selection list, so it also works while no
    // scene is set. Entities that are not meshes are passed over.
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent()))
            if (!selectedOnly || mesh->IsSelected())
                meshes.Add(mesh);
    return meshes;
}

// Changes the listed faces and leaves the rest of the face selection alone; NewFacesSelection is
// the one that is also given the meshes selected so far. The edge and vertex operations below
// follow the same pattern.
void CsgKernel::EditFacesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices, bool select) {
    PerformAction(new CsgEditFacesSelectionAction(std::move(meshes), std::move(indices), select), false);
}

void CsgKernel::EditFacesSelection(CsgMesh* mesh, int index, bool select) {
    PerformAction(new CsgEditFacesSelectionAction(mesh, index, select), false);
}

// Hands over all meshes of the document, selected or not, so that the reset does not depend on
// which meshes are selected as entities.
void CsgKernel::ResetFacesSelection() {
    PerformAction(new CsgResetFacesSelectionAction(GetDocumentMeshes(false)), false);
}

// The selected meshes are collected while the action is being built, before it runs, so they are
// those of the old selection. The listed meshes need not be among them.
void CsgKernel::NewFacesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices) {
    PerformAction(new CsgNewFacesSelectionAction(GetDocumentMeshes(true), std::move(meshes), std::move(indices)),
                  false);
}

void CsgKernel::NewFacesSelection(CsgMesh* mesh, int index) {
    PerformAction(new CsgNewFacesSelectionAction(GetDocumentMeshes(true), mesh, index), false);
}

void CsgKernel::EditEdgesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices, bool select) {
    PerformAction(new CsgEditEdgesSelectionAction(std::move(meshes), std::move(indices), select), false);
}

void CsgKernel::EditEdgesSelection(CsgMesh* mesh, int index, bool select) {
    PerformAction(new CsgEditEdgesSelectionAction(mesh, index, select), false);
}

// As with faces, all meshes of the document are handed over, not just the selected ones.
void CsgKernel::ResetEdgesSelection() {
    PerformAction(new CsgResetEdgesSelectionAction(GetDocumentMeshes(false)), false);
}

void CsgKernel::NewEdgesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices) {
    PerformAction(new CsgNewEdgesSelectionAction(GetDocumentMeshes(true), std::move(meshes), std::move(indices)),
                  false);
}

void CsgKernel::NewEdgesSelection(CsgMesh* mesh, int index) {
    PerformAction(new CsgNewEdgesSelectionAction(GetDocumentMeshes(true), mesh, index), false);
}

void CsgKernel::EditVerticesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices, bool select) {
    PerformAction(new CsgEditVerticesSelectionAction(std::move(meshes), std::move(indices), select), false);
}

void CsgKernel::EditVerticesSelection(CsgMesh* mesh, int index, bool select) {
    PerformAction(new CsgEditVerticesSelectionAction(mesh, index, select), false);
}

void CsgKernel::ResetVerticesSelection() {
    PerformAction(new CsgResetVerticesSelectionAction(GetDocumentMeshes(false)), false);
}

// The two lists belong together by position, so they must be passed in step: the i-th index is a
// vertex of the i-th mesh.
void CsgKernel::NewVerticesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices) {
    PerformAction(
        new CsgNewVerticesSelectionAction(GetDocumentMeshes(true), std::move(meshes), std::move(indices)), false);
}

void CsgKernel::NewVerticesSelection(CsgMesh* mesh, int index) {
    PerformAction(new CsgNewVerticesSelectionAction(GetDocumentMeshes(true), mesh, index), false);
}

// The action keeps just the entities whose state differs from select. A list that is already in
// that state still makes a step, but one that changes no entity.
void CsgKernel::EditTransformedSelection(const CqvCollection<CqvEntity*>& entities, bool select) {
    PerformAction(new CsgEditTransformedSelectionAction(entities, select), false);
}

void CsgKernel::EditTransformedSelection(CqvEntity* entity, bool select) {
    PerformAction(new CsgEditTransformedSelectionAction(entity, select), false);
}

// The selection is read here, before the action runs, because the action is given what was
// selected. Without a scene the list is empty and the action is performed all the same.
void CsgKernel::ResetTransformedSelection() {
    CqvCollection<CqvEntity*> selected;
    if (m_scene != nullptr)
        m_scene->GetSelectedEntities(selected);
    PerformAction(new CsgResetTransformedSelectionAction(selected), false);
}

// Takes the old selection first and the new one second. Swapping them would compile, since both
// are collections of the same type.
void CsgKernel::NewTransformedSelection(const CqvCollection<CqvEntity*>& entities) {
    CqvCollection<CqvEntity*> selected;
    if (m_scene != nullptr)
        m_scene->GetSelectedEntities(selected);
    PerformAction(new CsgNewTransformedSelectionAction(selected, entities), false);
}

void CsgKernel::NewTransformedSelection(CqvEntity* entity) {
    CqvCollection<CqvEntity*> selected;
    if (m_scene != nullptr)
        m_scene->GetSelectedEntities(selected);
    PerformAction(new CsgNewTransformedSelectionAction(selected, entity), false);
}

// Selects all meshes in object mode or all locators in locator mode. In other modes the list stays
// empty and the current selection is kept. The group is opened before any of this is known, so the
// function must run through to EndActionGroup on every path.
void CsgKernel::SelectAll() {
    BeginActionGroup("");
    CqvCollection<CqvEntity*> all;
    CqvDatabase* database = GetDatabase();
    const std::int32_t mode = m_scene != nullptr ? m_scene->GetSelectionMode() : 0;
    if (database != nullptr && (mode == CsgScene::kObjectMode || mode == CsgScene::kLocatorMode)) {
        CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next()) {
            CqvEntity* entity = it.GetCurrent();
            if (mode == CsgScene::kObjectMode ? dynamic_cast<CsgMesh*>(entity) != nullptr
                                              : dynamic_cast<CsgLocator*>(entity) != nullptr)
                all.Add(entity);
        }
    }
    // Skipped for an empty list: passing it on would replace the current selection with nothing.
    if (all.GetCount() != 0)
        NewTransformedSelection(all);
    EndActionGroup();
}

// --- End of selection operations.

// --- Entity properties.

namespace {

// A property of another type is treated like a missing one: the cast gives null. Callers therefore
// need a single test for a null entity, an unknown id and a wrong type.
template <class Property> Property* PropertyById(const CqvEntity* entity, std::int32_t id) {
    return entity != nullptr ? dynamic_cast<Property*>(entity->GetPropertyById(id)) : nullptr;
}

template <class Property> Property* PropertyByName(const CqvEntity* entity, const CqvString& name) {
    return entity != nullptr ? dynamic_cast<Property*>(entity->FindProperty(name)) : nullptr;
}

// Returns a reference, so callers can write into the vector as well as read it. An index other
// than 0 and 1 means z; callers must keep it within 0 to 2.
double& Component(CqvVect3<double>& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// One value of a property as the page shows it, for comparing selections.
struct ShownValue {
    enum Kind { kNone, kInt, kDouble, kBool, kString } kind = kNone;
    std::int32_t integer = 0;
    double real = 0.0;
    bool flag = false;
    CqvString text;
    // Not part of Agrees: a read-only value and a writable one that are equal still count as the
    // same.
    bool readOnly = false;

    // Two values of different kinds never agree, even if their numbers match. Reals may differ by
    // 1e-10, so 90 and 90.00000000005 are shown as one value; for angles this is measured after
    // the conversion to degrees.
    bool Agrees(const ShownValue& other) const {
        if (kind != other.kind)
            return false;
        switch (kind) {
        case kInt:
            return integer == other.integer;
        case kDouble:
            return std::fabs(real - other.real) <= 1e-10;
        case kBool:
            return flag == other.flag;
        case kString:
            return text == other.text;
        case kNone:
            break;
        }
        return true;
    }
};

constexpr double kPi = 3.14159265358979323846;
// An exclusive lower bound for real parameters and for scales: 0.001 itself is refused, 0.0011 is
// accepted.
constexpr double kSmallestDouble = 0.001;

} // namespace

// 0 is also the answer for a null entity, an unknown id or a property of another type, so a caller
// cannot tell these from a stored 0. The other getters follow the same rule with 0.0, false, an
// empty text or default parameters.
std::int32_t CsgKernel::GetIntProperty(const CqvEntity* entity, std::int32_t id) {
    const auto* property = PropertyById<CqvIntProperty>(entity, id);
    return property != nullptr ? property->m_value : 0;
}

double CsgKernel::GetDoubleProperty(const CqvEntity* entity, std::int32_t id) {
    const auto* property = PropertyById<CqvDoubleProperty>(entity, id);
    return property != nullptr ? property->m_value : 0.0;
}

bool CsgKernel::GetBoolProperty(const CqvEntity* entity, std::int32_t id) {
    const auto* property = PropertyById<CqvBoolProperty>(entity, id);
    return property != nullptr && property->m_value;
}

CqvString CsgKernel::GetStringProperty(const CqvEntity* entity, std::int32_t id) {
    const auto* property = PropertyById<CqvStringProperty>(entity, id);
    return property != nullptr ? property->m_value : CqvString();
}

CsgTransformParams CsgKernel::GetTransformProperty(const CqvEntity* entity, std::int32_t id) {
    const auto* property = PropertyById<CsgTransformProperty>(entity, id);
    return property != nullptr ? property->m_value : CsgTransformParams();
}

std::int32_t CsgKernel::GetIntPropertyByName(const CqvEntity* entity, const CqvString& name) {
    const auto* property = PropertyByName<CqvIntProperty>(entity, name);
    return property != nullptr ? property->m_value : 0;
}

double CsgKernel::GetDoublePropertyByName(const CqvEntity* entity, const CqvString& name) {
    const auto* property = PropertyByName<CqvDoubleProperty>(entity, name);
    return property != nullptr ? property->m_value : 0.0;
}

bool CsgKernel::GetBoolPropertyByName(const CqvEntity* entity, const CqvString& name) {
    const auto* property = PropertyByName<CqvBoolProperty>(entity, name);
    return property != nullptr && property->m_value;
}

CqvString CsgKernel::GetStringPropertyByName(const CqvEntity* entity, const CqvString& name) {
    const auto* property = PropertyByName<CqvStringProperty>(entity, name);
    return property != nullptr ? property->m_value : CqvString();
}

// The common end of the direct setters. They return before reaching it when the property is not
// found, so a failed write neither notifies nor marks the document as modified.
void CsgKernel::AfterPropertyWrite(std::int32_t id) {
    NotifyDataChanged(id, kAllAspects);
    if (CqvDatabase* database = GetDatabase())
        database->SetModified(true);
}

// Writes at once, without an undo step and without the range check of ChangeEntityProperty. The
// value is stored before OnPropertyChanged, so the entity finds the new one when it reacts.
void CsgKernel::SetIntPropertyValue(CqvEntity* entity, std::int32_t id, std::int32_t value) {
    auto* property = PropertyById<CqvIntProperty>(entity, id);
    if (property == nullptr)
        return;
    property->m_value = value;
    entity->OnPropertyChanged(id);
    AfterPropertyWrite(id);
}

void CsgKernel::SetDoublePropertyValue(CqvEntity* entity, std::int32_t id, double value) {
    auto* property = PropertyById<CqvDoubleProperty>(entity, id);
    if (property == nullptr)
        return;
    property->m_value = value;
    entity->OnPropertyChanged(id);
    AfterPropertyWrite(id);
}

void CsgKernel::SetBoolPropertyValue(CqvEntity* entity, std::int32_t id, bool value) {
    auto* property = PropertyById<CqvBoolProperty>(entity, id);
    if (property == nullptr)
        return;
    property->m_value = value;
    entity->OnPropertyChanged(id);
    AfterPropertyWrite(id);
}

void CsgKernel::SetStringPropertyValue(CqvEntity* entity, std::int32_t id, const CqvString& value) {
    auto* property = PropertyById<CqvStringProperty>(entity, id);
    if (property == nullptr)
        return;
    property->m_value = value;
    entity->OnPropertyChanged(id);
    AfterPropertyWrite(id);
}

void CsgKernel::SetTransformPropertyValue(CqvEntity* entity, std::int32_t id, const CsgTransformParams& value) {
    auto* property = PropertyById<CsgTransformProperty>(entity, id);
    if (property == nullptr)
        return;
    entity->OnPropertyChanged(id);
    property->m_value = value;
    AfterPropertyWrite(id);
}

// The entity and the listeners are told kNamedPropertyId, the id shared by all properties
// addressed by name, so the id alone does not tell them which one changed.
void CsgKernel::SetStringProperty(CqvEntity* entity, const CqvString& name, const CqvString& value) {
    auto* property = PropertyByName<CqvStringProperty>(entity, name);
    if (property == nullptr)
        return;
    property->m_value = value;
    entity->OnPropertyChanged(kNamedPropertyId);
    AfterPropertyWrite(kNamedPropertyId);
}

void CsgKernel::SetBoolProperty(CqvEntity* entity, const CqvString& name, bool value) {
    auto* property = PropertyByName<CqvBoolProperty>(entity, name);
    if (property == nullptr)
        return;
    property->m_value = value;
    entity->OnPropertyChanged(kNamedPropertyId);
    AfterPropertyWrite(kNamedPropertyId);
}

void CsgKernel::SetIntProperty(CqvEntity* entity, const CqvString& name, std::int32_t value) {
    auto* property = PropertyByName<CqvIntProperty>(entity, name);
    if (property == nullptr)
        return;
    property->m_value = value;
    entity->OnPropertyChanged(kNamedPropertyId);
    AfterPropertyWrite(kNamedPropertyId);
}

void CsgKernel::SetDoubleProperty(CqvEntity* entity, const CqvString& name, double value) {
    auto* property = PropertyByName<CqvDoubleProperty>(entity, name);
    if (property == nullptr)
        return;
    property->m_value = value;
    entity->OnPropertyChanged(kNamedPropertyId);
    AfterPropertyWrite(kNamedPropertyId);
}

namespace {

// A primitive's parameters rebuild its mesh: once the mesh is edited they
// would throw the edits away, and no undo brings them back.
bool IsEditedMesh(const CqvEntity* entity) {
    // A null entity and entities that are not meshes count as not edited, so their parameters stay
    // changeable.
    const auto* mesh = dynamic_cast<const CsgMesh*>(entity);
    return mesh != nullptr && !mesh->IsUnedited();
}

} // namespace

// On an edited mesh the request is dropped without a notice. GetPropertyValue disables the same
// values, so the page does not offer what would be ignored here.
void CsgKernel::ChangeIntProperty(CqvEntity* entity, std::int32_t id, std::int32_t value) {
    if (IsEditedMesh(entity))
        return;
    PerformAction(new CsgSetIntPropertyAction(entity, id, value), false);
}

void CsgKernel::ChangeDoubleProperty(CqvEntity* entity, std::int32_t id, double value) {
    if (IsEditedMesh(entity))
        return;
    PerformAction(new CsgSetDoublePropertyAction(entity, id, value), false);
}

// Has no check for an edited mesh: a placement does not rebuild the mesh, so it can be changed at
// any time.
void CsgKernel::ChangeTransformProperty(CqvEntity* entity, std::int32_t id, const CsgTransformParams& value) {
    PerformAction(new CsgSetTransformPropertyAction(entity, id, value), false);
}

// The present value is read while the action is built, before anything is written, and passed
// along as the old one. Reading it after the change would give the new value.
void CsgKernel::ChangeBoolProperty(CqvEntity* entity, std::int32_t id, bool value) {
    PerformAction(new CsgSetBoolPropertyAction(entity, id, value, GetBoolProperty(entity, id)), false);
}

void CsgKernel::ChangeStringProperty(CqvEntity* entity, std::int32_t id, const CqvString& value) {
    PerformAction(new CsgSetStringPropertyAction(entity, id, value, GetStringProperty(entity, id)), false);
}

// Unlike ChangeIntProperty this does not look at whether the mesh was edited. GetPropertyValue
// makes the same exception for properties addressed through kNamedPropertyId.
void CsgKernel::ChangeIntPropertyByName(CqvEntity* entity, const CqvString& name, std::int32_t value) {
    PerformAction(new CsgSetIntPropertyAction(entity, name, value), false);
}

void CsgKernel::ChangeDoublePropertyByName(CqvEntity* entity, const CqvString& name, double value) {
    PerformAction(new CsgSetDoublePropertyAction(entity, name, value), false);
}

void CsgKernel::ChangeBoolPropertyByName(CqvEntity* entity, const CqvString& name, bool value) {
    PerformAction(new CsgSetBoolPropertyAction(entity, name, value, GetBoolPropertyByName(entity, name)), false);
}

void CsgKernel::ChangeStringPropertyByName(CqvEntity* entity, const CqvString& name, const CqvString& value) {
    PerformAction(new CsgSetStringPropertyAction(entity, name, value, GetStringPropertyByName(entity, name)),
                  false);
}

// False means that the value was refused and a notice was published; SetPropertyValue then stops.
// True covers the rest, including an entity without this property, where nothing changes and the
// other entities still get their turn.
bool CsgKernel::ChangeEntityProperty(CqvEntity* entity, CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    if (id == kNamedPropertyId) {
        // A position with no property: nothing to change on this entity.
        CqvProperty* property = entity->GetProperty(request.GetParam());
        if (property == nullptr)
            return true;
        // The request gives a position in this entity's own list, while the actions address the
        // property by name. The type found decides which value is read from the request; no range
        // is checked on this path.
        const CqvString name = property->GetName();
        if (dynamic_cast<CqvIntProperty*>(property) != nullptr)
            ChangeIntPropertyByName(entity, name, request.GetInt());
        else if (dynamic_cast<CqvDoubleProperty*>(property) != nullptr)
            ChangeDoublePropertyByName(entity, name, request.GetDouble());
        else if (dynamic_cast<CqvBoolProperty*>(property) != nullptr)
            ChangeBoolPropertyByName(entity, name, request.GetBool());
        else if (dynamic_cast<CqvStringProperty*>(property) != nullptr)
            ChangeStringPropertyByName(entity, name, request.GetString());
        return true;
    }
    // May be null. All the casts below then fail and the function ends with true.
    CqvProperty* property = entity->GetPropertyById(id);
    // Publishes the refusal and always gives false, so a branch can leave with "return
    // refuse(...)" before any action has been made.
    auto refuse = [&](bool integer) {
        CqvDataRejectedNotifier rejected(request);
        if (integer)
            rejected.SetIntRangeMessage("This value", 1, 40);
        else
            rejected.SetGreaterThanMessage("This value", 0);
        CqvPublisher::Publish(rejected);
        return false;
    };
    if (dynamic_cast<CqvIntProperty*>(property) != nullptr) {
        const std::int32_t value = request.GetInt();
        if (value < 1 || value > 40)
            return refuse(true);
        ChangeIntProperty(entity, id, value);
    } else if (dynamic_cast<CqvDoubleProperty*>(property) != nullptr) {
        const double value = request.GetDouble();
        // Not a number fails every comparison: refused with the same message.
        if (!std::isfinite(value) || value <= kSmallestDouble)
            return refuse(false);
        ChangeDoubleProperty(entity, id, value);
    } else if (dynamic_cast<CqvBoolProperty*>(property) != nullptr) {
        ChangeBoolProperty(entity, id, request.GetBool());
    } else if (dynamic_cast<CqvStringProperty*>(property) != nullptr) {
        ChangeStringProperty(entity, id, request.GetString());
    } else if (auto* transform = dynamic_cast<CsgTransformProperty*>(property)) {
        // One number addresses twelve components: 0 to 2 translation, 3 to 5 rotation, 6 to 8
        // scaling, 9 to 11 pivot. 7 is thus the y scale, as 7 - 6 = 1. GetPropertyValue uses the
        // same layout and must stay in step with it.
        const int p = request.GetParam();
        if (p < 0 || p > 11)
            return true;
        const double value = request.GetDouble();
        if (!std::isfinite(value))
            return refuse(false);
        // The coordinate-system object takes a translation and a rotation only. Scaling and pivot
        // are passed over without a notice, and the remaining selected entities are still served.
        const bool worldSpace = dynamic_cast<CsgWorldSpace*>(entity) != nullptr;
        // Works on a copy. The entity keeps its old parameters until the action runs, and the
        // action receives the full set with one component replaced.
        CsgTransformParams changed = transform->m_value;
        if (p < 3) {
            CqvVect3<double> t = changed.GetTranslation();
            Component(t, p) = value;
            changed.SetTranslation(t);
        } else if (p < 6) {
            CqvVect3<double> r = changed.GetRotation();
            // Entered in degrees and stored in radians: 90 becomes about 1.5708. GetPropertyValue
            // converts back.
            Component(r, p - 3) = value * kPi / 180.0;
            changed.SetRotation(r);
        } else if (worldSpace) {
            return true;
        } else if (p < 9) {
            // A zero scale would make the placement singular.
            if (value <= kSmallestDouble)
                return refuse(false);
            CqvVect3<double> s = changed.GetScaling();
            Component(s, p - 6) = value;
            changed.SetScaling(s);
        } else {
            // Starts from the rotation pivot, the one that GetPropertyValue shows, so the two
            // components not entered keep the shown values.
            CqvVect3<double> pivot = changed.GetRotationPivot();
            Component(pivot, p - 9) = value;
            changed.SetPivotReferenceA(pivot);
            changed.SetPivotReferenceB(pivot);
            // Outside object mode only the two references are set. In object mode the rotation and
            // scaling pivots both take the same point, even if they differed before.
            if (m_scene != nullptr && m_scene->GetSelectionMode() == CsgScene::kObjectMode) {
                changed.SetRotationPivot(pivot);
                changed.SetScalingPivot(pivot);
            }
        }
        ChangeTransformProperty(entity, id, changed);
    }
    return true;
}

void CsgKernel::SetPropertyValue(CqvDataControl& request) {
    if (m_scene == nullptr)
        return;
    CqvCollection<CqvEntity*> selected;
    m_scene->GetSelectedEntities(selected);
    // Several entities are changed in one group, so one undo covers them all; for a single entity
    // its own action is enough. The loop is left with break and not return, because the group has
    // to be closed after a refusal too.
    const bool group = selected.GetCount() > 1;
    if (group)
        BeginActionGroup("");
    // A refused value ends the request; what was changed stays, in the group.
    for (int i = 0; i < selected.GetCount(); ++i)
        if (selected[i] != nullptr && !ChangeEntityProperty(selected[i], request))
            break;
    if (group)
        EndActionGroup();
}

// Gives the page one value for the whole selection. Entities without the property are passed over;
// the others must agree, or the field is disabled. Selected cubes with the values 2, 2 and 3
// therefore show nothing, while 2 and 2 show 2.
void CsgKernel::GetPropertyValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    CqvCollection<CqvEntity*> selected;
    if (m_scene != nullptr)
        m_scene->GetSelectedEntities(selected);
    bool any = false;
    bool agree = true;
    bool disabled = false;
    ShownValue common;
    for (int i = 0; i < selected.GetCount(); ++i) {
        CqvEntity* entity = selected[i];
        if (entity == nullptr)
            continue;
        const bool named = id == kNamedPropertyId;
        // For named properties the position is looked up in each entity separately, so the same
        // position may lead to different properties. Only their kinds and values are compared, not
        // their names.
        CqvProperty* property = named ? entity->GetProperty(request.GetParam()) : entity->GetPropertyById(id);
        if (property == nullptr)
            continue;
        ShownValue shown;
        if (auto* p = dynamic_cast<CqvIntProperty*>(property)) {
            shown.kind = ShownValue::kInt;
            shown.integer = p->m_value;
        } else if (auto* d = dynamic_cast<CqvDoubleProperty*>(property)) {
            shown.kind = ShownValue::kDouble;
            shown.real = d->m_value;
        } else if (auto* b = dynamic_cast<CqvBoolProperty*>(property)) {
            shown.kind = ShownValue::kBool;
            shown.flag = b->m_value;
        } else if (auto* s = dynamic_cast<CqvStringProperty*>(property)) {
            shown.kind = ShownValue::kString;
            shown.text = s->m_value;
        } else if (auto* t = dynamic_cast<CsgTransformProperty*>(property)) {
            // A component outside the twelve counts like a missing property. If that holds for all
            // selected entities, the field ends up disabled.
            const int p = request.GetParam();
            if (p < 0 || p > 11)
                continue;
            CqvVect3<double> v = p < 3   ? t->m_value.GetTranslation()
                                 : p < 6 ? t->m_value.GetRotation()
                                 : p < 9 ? t->m_value.GetScaling()
                                         : t->m_value.GetRotationPivot();
            shown.kind = ShownValue::kDouble;
            // p % 3 picks x, y or z within a group of three, and only the rotation is converted to
            // degrees. With p = 4 a stored y rotation of pi / 2 is shown as 90.
            shown.real = Component(v, p % 3) * (p >= 3 && p < 6 ? 180.0 / kPi : 1.0);
            const bool locator = dynamic_cast<CsgLocator*>(entity) != nullptr;
            const bool worldSpace = dynamic_cast<CsgWorldSpace*>(entity) != nullptr;
            // Locators can be moved but not turned, scaled or given a pivot; the coordinate-system
            // object can be moved and turned. Such values are shown but locked, in contrast to the
            // disabled ones below.
            shown.readOnly = (p >= 3 && p < 6 && locator) || (p >= 6 && (locator || worldSpace));
        } else {
            continue;
        }
        // A primitive's parameters hold only until its mesh is edited.
        if (!named && (shown.kind == ShownValue::kInt || shown.kind == ShownValue::kDouble) &&
            dynamic_cast<CsgTransformProperty*>(property) == nullptr)
            if (auto* mesh = dynamic_cast<CsgMesh*>(entity); mesh != nullptr && !mesh->IsUnedited())
                disabled = true;
        // The first value found is the reference, and later ones are compared with it alone, not
        // with each other.
        if (!any)
            common = shown;
        else if (!common.Agrees(shown))
            agree = false;
        // One locked value locks the field for the whole selection, whatever the order of the
        // entities. This must follow the assignment of common, which would overwrite the flag.
        common.readOnly = common.readOnly || shown.readOnly;
        any = true;
    }
    // Also reached with nothing selected or no scene. One edited mesh among the selected entities
    // is enough to disable a parameter, even when the values agree.
    if (!any || !agree || disabled) {
        request.SetEnabled(false);
        request.ClearItems();
        return;
    }
    request.SetEnabled(true);
    // Only ever switched on here; for a writable value the request's read-only state is left as it
    // came.
    if (common.readOnly)
        request.SetReadOnly(true);
    switch (common.kind) {
    case ShownValue::kInt:
        request.SetInt(common.integer);
        break;
    case ShownValue::kDouble:
        request.SetDouble(common.real);
        break;
    case ShownValue::kBool:
        request.SetBool(common.flag);
        break;
    case ShownValue::kString:
        request.SetString(common.text);
        break;
    // Not reached with a value found: each branch that sets any has given common a kind.
    case ShownValue::kNone:
        break;
    }
}

// --- End of entity properties.
