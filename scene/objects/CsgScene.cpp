/*
 * Keeps a document's selection, cached entity pointers and rebuild flags in step with its
 * database. Notices from the database and the scene arrive in one handler, which drops cached
 * pointers, asks for a rebuild or marks meshes as changed. Selecting and deselecting given
 * entities runs through one shared method that sets the entity's flag, mirrors it in the database
 * and, on request, publishes the selection before and after. Selecting or deselecting everything
 * bypasses that method and publishes no notice itself. Walks over the scene go through the
 * database's entities and pick out types by dynamic_cast.
 */
#include "scene/objects/CsgScene.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/ElementIds.h"
#include "kernel/notices/CqvDatabaseEmptiedNotifier.h"
#include "kernel/notices/CqvDatabaseLoadedNotifier.h"
#include "kernel/notices/CqvSelectionChangeNotifier.h"
#include "mesh/CqvFace.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"
#include "scene/graph/CsgSelectionModeChangedNotifier.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"

#include <set>
#include <vector>

namespace {

// The active selection kind and its ids, as the selection notifier carries them.
void TakeSelection(CqvDatabase& database, std::int32_t& kind, std::set<std::int32_t>& ids) {
    kind = database.GetActiveSelectionKind();
    CqvDequeIterator<std::int32_t> it = database.GetActiveSelection();
    // Ids are added to whatever the set holds, so the caller passes one that is still empty.
    for (it.First(); !it.IsDone(); it.Next())
        ids.insert(*it.GetCurrent());
}

// Only entities that the database keeps go into its selection.
bool IsDatabaseEntity(const CqvEntity& entity) {
    // An entity with another kind of id still gets its own selected flag in ChangeSelection, but
    // is not entered in the database selection.
    return GetElementKind(entity.GetId()) == kEntityKind;
}

} // namespace

CsgScene::CsgScene(CqvDatabase* database) : CsgMaterialMgr(database), m_database(database) {
    // Each pair subscribed to here has its own branch in OnNotify; a new subscription needs one
    // there too, or its notice is ignored.
    Subscribe(CqvDatabaseEmptiedNotifier::kClassId, CqvDatabaseEmptiedNotifier::kSubId);
    Subscribe(CqvDatabaseLoadedNotifier::kClassId, CqvDatabaseLoadedNotifier::kSubId);
    Subscribe(CsgNotifier::kClassId, CsgAddEntityNotifier::kSubId);
    Subscribe(CsgNotifier::kClassId, CsgRemoveEntityNotifier::kSubId);
    Subscribe(CsgNotifier::kClassId, CsgUpdateEntityNotifier::kSubId);
}

CsgScene::~CsgScene() = default;

// f runs while the database iterator is open, so work that changes the database selection has to
// wait until the walk is over, as SelectAll does. Without a database f is not called at all.
template <class F> void CsgScene::ForEachMesh(F f) {
    if (m_database == nullptr)
        return;
    CqvMapIterator<CqvEntity*> it = m_database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent()))
            f(mesh);
}

// Sets the cached pointers to null without following them, since the entity behind one may already
// be gone. It does not look for the one that left: all are dropped and have to be found again.
void CsgScene::ForgetEntityPointers() {
    m_hoveredObject = nullptr;
    m_activeObject = nullptr;
    m_defaultMaterial = nullptr;
    m_locatorMaterial = nullptr;
    m_cameraMaterial = nullptr;
    m_manipulatorMaterial = nullptr;
    if (m_database == nullptr)
        return;
    // A user list may name the entity that just left.
    CqvMapIterator<CqvEntity*> it = m_database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* material = dynamic_cast<CsgMaterial*>(it.GetCurrent()))
            material->ClearUsers();
}

void CsgScene::OnNotify(CqvNotifier& notifier) {
    const std::int32_t classId = notifier.GetClassId();
    const std::int32_t subId = notifier.GetSubId();
    // One class id is tested for both document notices, so this relies on the emptied and loaded
    // notifiers sharing it and differing in their sub id.
    const bool document =
        classId == CqvDatabaseEmptiedNotifier::kClassId &&
        (subId == CqvDatabaseEmptiedNotifier::kSubId || subId == CqvDatabaseLoadedNotifier::kSubId);
    if (document || (classId == CsgNotifier::kClassId && subId == CsgRemoveEntityNotifier::kSubId)) {
        m_rebuildRequested = true;
        ForgetEntityPointers();
        return;
    }
    if (classId != CsgNotifier::kClassId)
        return;
    // An addition leaves existing entities in place, so the cached materials and the active object
    // are kept and only the hovered object is dropped.
    if (subId == CsgAddEntityNotifier::kSubId) {
        m_rebuildRequested = true;
        m_hoveredObject = nullptr;
        if (m_defaultMaterial != nullptr)
            m_defaultMaterial->SetNeedsRebuild(true);
        return;
    }
    if (subId == CsgUpdateEntityNotifier::kSubId && m_database != nullptr) {
        auto* update = dynamic_cast<CsgUpdateEntityNotifier*>(&notifier);
        if (update == nullptr)
            return;
        // An id that is unknown or belongs to something other than a mesh is passed over, as
        // dynamic_cast gives null for both.
        for (int id : update->GetIds())
            if (auto* mesh = dynamic_cast<CsgMesh*>(m_database->GetEntity(id)))
                mesh->SetGeometryChanged();
    }
}

void CsgScene::GetEntities(CqvMapIterator<CqvEntity*>& iterator) {
    iterator = m_database != nullptr ? m_database->GetEntityIterator() : CqvMapIterator<CqvEntity*>();
}

void CsgScene::SetSelectionMode(std::int32_t mode) {
    const std::int32_t previous = m_selectionMode;
    m_selectionMode = mode;
    // Going from vertices to edges or faces, or from edges to faces, clears the component
    // selection, while the opposite way keeps it: vertex to edge clears, edge to vertex does not.
    // Object and pivot mode clear on entry from any other mode, but not when set again.
    const bool clear = (mode == kObjectMode && previous != kObjectMode) ||
                       (mode == kFaceMode && (previous == kVertexMode || previous == kEdgeMode)) ||
                       (mode == kEdgeMode && previous == kVertexMode) ||
                       (mode == kPivotMode && previous != kPivotMode);
    if (clear)
        ForEachMesh([](CsgMesh* mesh) {
            if (mesh->IsSelected())
                mesh->ClearSelection();
        });
    // Sent even when the mode is the one already set.
    CsgSelectionModeChangedNotifier changed;
    CqvPublisher::Publish(changed);
}

void CsgScene::GetSelectedEntities(CqvCollection<CqvEntity*>& out) {
    if (m_database == nullptr)
        return;
    CqvMapIterator<CqvEntity*> it = m_database->GetEntityIterator();
    // Matches are appended; out is not emptied first.
    for (it.First(); !it.IsDone(); it.Next())
        if (it.GetCurrent()->IsSelected())
            out.Add(it.GetCurrent());
}

// Shared body of selecting and deselecting. An empty list returns before anything is published; a
// list whose entries are all skipped still publishes when notify is set.
void CsgScene::ChangeSelection(const CqvCollection<CqvEntity*>& entities, bool select, bool notify) {
    if (entities.GetCount() == 0)
        return;
    CqvSelectionChangeNotifier change(select ? CqvSelectionChangeNotifier::kSelect
                                             : CqvSelectionChangeNotifier::kDeselect);
    // Must be taken before the loop below, which changes the database selection this reads.
    if (notify && m_database != nullptr) {
        std::int32_t kind = 0;
        TakeSelection(*m_database, kind, change.GetIdsBefore());
        change.SetKindBefore(kind);
    }
    for (int i = 0; i < entities.GetCount(); ++i) {
        CqvEntity* entity = entities[i];
        // Only selecting skips entities already in the wanted state. Deselecting goes on
        // regardless, so an id left in the database selection is removed even when the entity's
        // own flag is already off.
        if (entity == nullptr || (select && entity->IsSelected()))
            continue;
        entity->SetSelected(select);
        if (m_database == nullptr || !IsDatabaseEntity(*entity))
            continue;
        if (select)
            m_database->AddToSelection(entity->GetId());
        else
            m_database->RemoveFromSelection(entity->GetId());
    }
    if (!notify)
        return;
    if (m_database != nullptr) {
        std::int32_t kind = 0;
        TakeSelection(*m_database, kind, change.GetIdsAfter());
        change.SetKindAfter(kind);
    }
    // The detailed notice goes first, with the ids before and after; without a database both sets
    // stay empty. The general one follows, so its receivers run after the selection is complete.
    CqvPublisher::Publish(change);
    CsgSelectionChangedNotifier changed;
    CqvPublisher::Publish(changed);
}

void CsgScene::SelectEntities(const CqvCollection<CqvEntity*>& entities, bool notify) {
    ChangeSelection(entities, true, notify);
}

void CsgScene::DeselectEntities(const CqvCollection<CqvEntity*>& entities, bool notify) {
    ChangeSelection(entities, false, notify);
}

void CsgScene::SelectEntity(CqvEntity* entity, bool notify) {
    CqvCollection<CqvEntity*> one;
    // A null entity is passed on as it is, because ChangeSelection skips null entries.
    one.Add(entity);
    SelectEntities(one, notify);
}

void CsgScene::DeselectEntity(CqvEntity* entity, bool notify) {
    CqvCollection<CqvEntity*> one;
    one.Add(entity);
    DeselectEntities(one, notify);
}

void CsgScene::DeselectAll() {
    if (m_database == nullptr)
        return;
    // Collected first: the database selection changes under the walk.
    std::vector<CsgTransformed*> objects;
    CqvMapIterator<CqvEntity*> it = m_database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* object = dynamic_cast<CsgTransformed*>(it.GetCurrent()))
            objects.push_back(object);
    // Handles every transformed object, not just the selected ones, so flag and database selection
    // agree afterwards. Component selection is cleared only on meshes that were selected, and this
    // has to be tested before the flag is reset.
    for (CsgTransformed* object : objects) {
        if (object->IsSelected())
            if (auto* mesh = dynamic_cast<CsgMesh*>(object))
                mesh->ClearSelection();
        object->SetSelected(false);
        m_database->RemoveFromSelection(object->GetId());
    }
}

void CsgScene::SelectAll() {
    // Locator mode selects whole meshes just as object mode does. They are collected first because
    // AddToSelection changes the database selection, which must not happen during the walk.
    if (m_selectionMode == kObjectMode || m_selectionMode == kLocatorMode) {
        std::vector<CsgMesh*> meshes;
        ForEachMesh([&](CsgMesh* mesh) { meshes.push_back(mesh); });
        for (CsgMesh* mesh : meshes) {
            mesh->SetSelected(true);
            m_database->AddToSelection(mesh->GetId());
        }
        return;
    }
    // In the component modes only meshes that are already selected take part, so with no mesh
    // selected nothing happens. A mode other than face, edge or vertex selects no components and
    // just marks those meshes as changed.
    ForEachMesh([&](CsgMesh* mesh) {
        if (!mesh->IsSelected())
            return;
        // The lists are taken first: that closes any holes, so indices hold.
        CqvTopoMesh& topo = mesh->GetTopoMesh();
        if (m_selectionMode == kFaceMode) {
            const int count = topo.Faces().GetCount();
            for (int i = 0; i < count; ++i)
                topo.SetFaceSelected(static_cast<std::uint32_t>(i), true);
        } else if (m_selectionMode == kEdgeMode) {
            const int count = topo.Edges().GetCount();
            for (int i = 0; i < count; ++i)
                topo.SetEdgeSelected(static_cast<std::uint32_t>(i), true);
        } else if (m_selectionMode == kVertexMode) {
            const int count = topo.Vertices().GetCount();
            for (int i = 0; i < count; ++i)
                topo.SetVertexSelected(static_cast<std::uint32_t>(i), true);
        }
        mesh->SetGeometryChanged();
    });
}

void CsgScene::InvalidateAll() {
    if (m_database == nullptr)
        return;
    CqvMapIterator<CqvEntity*> it = m_database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        if (auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent())) {
            mesh->SetGeometryChanged();
        } else if (auto* material = dynamic_cast<CsgMaterial*>(it.GetCurrent())) {
            // A material needs both steps: the flag asks for a rebuild, and the reset discards
            // what its face drawer holds.
            material->SetNeedsRebuild(true);
            material->GetFaceDrawer().Reset();
        }
    }
}

// out is not emptied here and the result is its total count: with 2 faces already in it and 3
// found, the method returns 5.
int CsgScene::GetFacesOfGroup(int group, CqvCollection<CqvFace*>& out) {
    ForEachMesh([&](CsgMesh* mesh) { mesh->GetFacesOfGroup(group, out); });
    return out.GetCount();
}

int CsgScene::GetFacesOfMaterial(const CsgMaterial* material, CqvCollection<CqvFace*>& out) {
    CqvCollection<int> groups;
    GetFaceGroupsOfMaterial(material, groups);
    // A material may own several face groups, so the faces of each are gathered into the same
    // list.
    for (int i = 0; i < groups.GetCount(); ++i)
        GetFacesOfGroup(groups[i], out);
    return out.GetCount();
}

int CsgScene::GetMeshFacesOfMaterial(CsgMesh* mesh, const CsgMaterial* material,
                                     CqvCollection<CqvFace*>& out) {
    // A null mesh adds nothing, and the count of what out already held is returned.
    if (mesh == nullptr)
        return out.GetCount();
    CqvCollection<int> groups;
    GetFaceGroupsOfMaterial(material, groups);
    for (int i = 0; i < groups.GetCount(); ++i)
        mesh->GetFacesOfGroup(groups[i], out);
    return out.GetCount();
}

CqvCollection<CsgMesh*> CsgScene::GetMeshesOfMaterial(const CsgMaterial* material) {
    CqvCollection<CsgMesh*> meshes;
    CqvCollection<int> groups;
    GetFaceGroupsOfMaterial(material, groups);
    // No face can match without a group, so the walk over all faces is spared.
    if (groups.GetCount() == 0)
        return meshes;
    ForEachMesh([&](CsgMesh* mesh) {
        CqvEntityList<CqvFace>& faces = mesh->GetFaces();
        for (int f = 0; f < faces.GetCount(); ++f)
            for (int g = 0; g < groups.GetCount(); ++g)
                if (faces[f]->HasMaterialId(groups[g])) {
                    meshes.Add(mesh);
                    // Leaves only the lambda: the walk goes on with the next mesh, and this one is
                    // listed once however many of its faces match.
                    return;
                }
    });
    return meshes;
}
