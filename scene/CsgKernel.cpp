#include "scene/CsgKernel.h"

#include "database/CqvDatabase.h"
#include "database/CqvEntity.h"
#include "database/CqvShot.h"
#include "database/ElementIds.h"
#include "foundation/CqvCollection.h"
#include "kernel/CqvDataControl.h"
#include "scene/CsgAddEntityNotifier.h"
#include "scene/CsgAddObjectAction.h"
#include "scene/CsgBeforeRemoveEntityNotifier.h"
#include "scene/CsgDeleteObjectAction.h"
#include "scene/CsgGroup.h"
#include "scene/CsgRemoveEntityNotifier.h"
#include "scene/CsgEditEdgesSelectionAction.h"
#include "scene/CsgEditFacesSelectionAction.h"
#include "scene/CsgEditTransformedSelectionAction.h"
#include "scene/CsgEditVerticesSelectionAction.h"
#include "scene/CsgLocator.h"
#include "scene/CsgMesh.h"
#include "scene/CsgNewEdgesSelectionAction.h"
#include "scene/CsgNewFacesSelectionAction.h"
#include "scene/CsgNewTransformedSelectionAction.h"
#include "scene/CsgNewVerticesSelectionAction.h"
#include "scene/CsgResetEdgesSelectionAction.h"
#include "scene/CsgResetFacesSelectionAction.h"
#include "scene/CsgResetTransformedSelectionAction.h"
#include "scene/CsgResetVerticesSelectionAction.h"
#include "scene/CsgScene.h"

#include <algorithm>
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

void CsgKernel::GetActionValue(CqvDataControl& request) {
    request.SetUnserved(false);
    request.SetEnabled(true);
}

namespace {

void CopyExtractionOptions(const CsgTextureExtractionOptions& from, CsgTextureExtractionOptions& to) {
    to.m_useUnfold = from.m_useUnfold;
    to.m_useHiddenObjectsForVisibility = from.m_useHiddenObjectsForVisibility;
    to.m_keepFormerSettingsForAllMaterials = from.m_keepFormerSettingsForAllMaterials;
    to.m_shotSelection = from.m_shotSelection;
    to.m_textureSizeMode = from.m_textureSizeMode;
    to.m_customSquareSide = from.m_customSquareSide;
}

} // namespace

void CsgKernel::ApplyCommand(std::int32_t id) {
    if (id == kExtractionOptionsCommandId)
        CopyExtractionOptions(m_workingOptions, m_committedOptions);
}

void CsgKernel::ResetCommand(std::int32_t id) {
    if (id == kExtractionOptionsCommandId)
        CopyExtractionOptions(m_committedOptions, m_workingOptions);
}

// The property pages, the kernel's values and the view options are served by
// their own handlers once those exist; until then these ids answer nothing.
void CsgKernel::SetPropertyValue(CqvDataControl&) {}
void CsgKernel::GetPropertyValue(CqvDataControl&) {}
void CsgKernel::SetKernelValue(CqvDataControl&) {}
void CsgKernel::GetKernelValue(CqvDataControl&) {}
void CsgKernel::SetViewOptionValue(CqvDataControl&) {}
void CsgKernel::GetViewOptionValue(CqvDataControl&) {}

CqvEntity* CsgKernel::FindEntity(std::int32_t id) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || id == -1)
        return nullptr;
    return database->GetEntity(id);
}

std::int32_t CsgKernel::InsertEntity(CqvEntity* entity, bool select, bool recursive, std::int32_t id) {
    if (entity == nullptr || GetDatabase() == nullptr)
        return -1;
    CsgAddEntityNotifier added;
    const std::int32_t result = AssignEntityIds(entity, recursive, id, added);
    if (!added.GetIds().empty())
        CqvPublisher::Publish(added);
    if (select && m_scene != nullptr) {
        CqvCollection<CqvEntity*> selected;
        m_scene->GetSelectedEntities(selected);
        m_scene->DeselectEntities(selected, false);
        m_scene->SelectEntity(entity, true);
    }
    return result;
}

std::int32_t CsgKernel::AssignEntityIds(CqvEntity* entity, bool recursive, std::int32_t id,
                                        CsgAddEntityNotifier& notifier) {
    CqvDatabase* database = GetDatabase();
    if (entity == nullptr || database == nullptr)
        return -1;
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
        if (FindEntity(result) == entity)
            notifier.GetIds().insert(result);
    }
    if (recursive) {
        if (auto* group = dynamic_cast<CsgGroup*>(entity)) {
            for (int i = 0; i < group->GetChildCount(); ++i)
                if (CsgTransformed* child = group->GetChild(i))
                    AssignEntityIds(child, true, child->GetId(), notifier);
        }
    }
    return result;
}

CqvEntity* CsgKernel::RemoveEntity(std::int32_t id, bool recursive) {
    CqvDatabase* database = GetDatabase();
    CqvEntity* entity = FindEntity(id);
    if (entity == nullptr)
        return nullptr;
    CsgBeforeRemoveEntityNotifier before;
    before.GetIds().insert(id);
    CqvPublisher::Publish(before);
    database->RemoveEntity(id, true);
    CsgRemoveEntityNotifier removed;
    removed.GetIds().insert(id);
    CqvPublisher::Publish(removed);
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

void CsgKernel::DeleteObject(std::int32_t entityId) {
    PerformAction(new CsgDeleteObjectAction(entityId), false);
}

void CsgKernel::InvalidateCalibration() {
    m_needsRecalibration = true;
    NotifyDataChanged(kSceneChangedId, kAllAspects);
}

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
        largest = std::max(largest, std::int64_t{shot->GetImageWidth()} * shot->GetImageHeight());
    }
    const std::int64_t bytes = std::min<std::int64_t>(4 * largest, std::numeric_limits<std::int32_t>::max());
    m_largestShotSize = static_cast<std::int32_t>(bytes);
}

// --- Selection operations.

CqvCollection<CsgMesh*> CsgKernel::GetDocumentMeshes(bool selectedOnly) {
    CqvCollection<CsgMesh*> meshes;
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return meshes;
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent()))
            if (!selectedOnly || mesh->IsSelected())
                meshes.Add(mesh);
    return meshes;
}

void CsgKernel::EditFacesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices, bool select) {
    PerformAction(new CsgEditFacesSelectionAction(std::move(meshes), std::move(indices), select), false);
}

void CsgKernel::EditFacesSelection(CsgMesh* mesh, int index, bool select) {
    PerformAction(new CsgEditFacesSelectionAction(mesh, index, select), false);
}

void CsgKernel::ResetFacesSelection() {
    PerformAction(new CsgResetFacesSelectionAction(GetDocumentMeshes(false)), false);
}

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

void CsgKernel::NewVerticesSelection(CqvCollection<CsgMesh*> meshes, CqvCollection<int> indices) {
    PerformAction(
        new CsgNewVerticesSelectionAction(GetDocumentMeshes(true), std::move(meshes), std::move(indices)), false);
}

void CsgKernel::NewVerticesSelection(CsgMesh* mesh, int index) {
    PerformAction(new CsgNewVerticesSelectionAction(GetDocumentMeshes(true), mesh, index), false);
}

void CsgKernel::EditTransformedSelection(const CqvCollection<CqvEntity*>& entities, bool select) {
    PerformAction(new CsgEditTransformedSelectionAction(entities, select), false);
}

void CsgKernel::EditTransformedSelection(CqvEntity* entity, bool select) {
    PerformAction(new CsgEditTransformedSelectionAction(entity, select), false);
}

void CsgKernel::ResetTransformedSelection() {
    CqvCollection<CqvEntity*> selected;
    if (m_scene != nullptr)
        m_scene->GetSelectedEntities(selected);
    PerformAction(new CsgResetTransformedSelectionAction(selected), false);
}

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
    if (all.GetCount() != 0)
        NewTransformedSelection(all);
    EndActionGroup();
}

// --- End of selection operations.
