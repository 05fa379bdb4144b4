/*
 * Deletes the selected vertices, edges or faces of several meshes and can put them back. For each
 * mesh Do opens a CsgMeshEditRecord on the items to go, lets DeleteSelected remove them through
 * DeleteInOrder and closes the record; a mesh with no faces left is taken out of the database and
 * marked in m_out. Undo walks the list from its end, gives marked meshes back to the document and
 * then restores their content from the record. m_meshes, m_records and m_out share one index.
 * Notices go out once, after the last mesh.
 */
#include "scene/actions/CsgDeleteMeshItemsAction.h"

#include "database/document/CqvDatabase.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgMeshEditNotices.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"

#include <set>

// The records and marks get one slot per mesh here, null meshes included, because the other
// methods index them without growing them.
CsgDeleteMeshSelectedItemsAction::CsgDeleteMeshSelectedItemsAction(const CqvCollection<CsgMesh*>& meshes,
                                                                   std::int32_t itemKind)
    : m_meshes(meshes), m_records(static_cast<std::size_t>(meshes.GetCount())),
      m_out(static_cast<std::size_t>(meshes.GetCount()), false), m_kind(itemKind) {}

CsgDeleteMeshSelectedItemsAction::~CsgDeleteMeshSelectedItemsAction() {
    // Only a mesh still marked as out is the action's to delete. One listed twice is marked once
    // at most, since Do removes it only while the database still holds it, so it is not deleted
    // twice.
    for (int i = 0; i < m_meshes.GetCount(); ++i)
        if (m_out[static_cast<std::size_t>(i)])
            delete m_meshes[i];
}

const CsgMeshEditRecord* CsgDeleteMeshSelectedItemsAction::GetRecord(int i) const {
    // Null also for an index out of range, for a mesh that Do has not reached, and after Undo,
    // which drops the record.
    return i >= 0 && i < m_meshes.GetCount() ? m_records[static_cast<std::size_t>(i)].get() : nullptr;
}

CqvString CsgDeleteMeshSelectedItemsAction::Label() const {
    return "Delete selected items";
}

namespace {

// The selected items in list order, deleted from the first on. A deletion can
// take other items of the kind with it; only then is the list asked again,
// so deleting k items costs one pass over the list, not k. Elements are
// reached by pointer: an index look-up would close the list's holes at every
// step.
template <class T, class Collect, class Count, class Unselect, class Erase>
bool DeleteInOrder(Collect collect, Count count, Unselect unselect, Erase erase) {
    CqvCollection<T*> items;
    collect(items);
    const bool any = items.GetCount() != 0;
    for (int i = 0; i < items.GetCount();) {
        T* item = items[i++];
        // Taken before the erase to tell what it took. With 10 items before, 9 after means only
        // this one went; 8 or fewer means others went too, so pointers left in the list may dangle
        // and must not be used.
        const int before = count();
        // Comes before the erase so that an item the erase leaves in place is not collected again
        // and again.
        unselect(item);
        erase(item);
        if (count() < before - 1) {
            items.Clear();
            collect(items);
            i = 0;
        }
    }
    return any;
}

} // namespace

void CsgDeleteMeshSelectedItemsAction::DeleteSelected(CsgMesh& mesh) {
    CqvTopoMesh& topo = mesh.GetTopoMesh();
    bool deleted = false;
    switch (m_kind) {
    case kVertices:
        deleted = DeleteInOrder<CqvVertex>(
            [&](CqvCollection<CqvVertex*>& out) { mesh.GetSelectedVertices(out); },
            [&] { return topo.GetVertexCount(); }, [](CqvVertex* v) { v->selected = false; },
            [&](CqvVertex* v) {
                ++topo.stamp;
                topo.DeleteVertex(v);
            });
        break;
    case kEdges:
        deleted = DeleteInOrder<CqvEdge>([&](CqvCollection<CqvEdge*>& out) { mesh.GetSelectedEdges(out); },
                                         [&] { return topo.GetEdgeCount(); },
                                         [&](CqvEdge* e) { topo.SetSelected(e, false); },
                                         [&](CqvEdge* e) {
                                             ++topo.stamp;
                                             topo.DeleteEdge(e);
                                         });
        break;
    case kFaces:
        deleted = DeleteInOrder<CqvFace>([&](CqvCollection<CqvFace*>& out) { mesh.GetSelectedFaces(out); },
                                         [&] { return topo.GetFaceCount(); },
                                         [&](CqvFace* f) { topo.SetSelected(f, false); },
                                         [&](CqvFace* f) {
                                             ++topo.stamp;
                                             topo.DeleteFace(f);
                                         });
        break;
    // An unknown kind deletes nothing, and the mesh is not told of a change.
    default:
        break;
    }
    // Once for all: drawers and the selection highlight.
    if (deleted)
        mesh.SetGeometryChanged();
}

void CsgDeleteMeshSelectedItemsAction::Do() {
    CsgKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    if (database == nullptr)
        return;
    std::set<std::int32_t> updated;
    CsgRemoveEntityNotifier removed;
    for (int i = 0; i < m_meshes.GetCount(); ++i) {
        CsgMesh* mesh = m_meshes[i];
        if (mesh == nullptr)
            continue;
        updated.insert(mesh->GetId());
        // The selected items of the kind are the area; a deletion takes only
        // what lies around them.
        CqvCollection<CqvVertex*> vertices;
        CqvCollection<CqvEdge*> edges;
        CqvCollection<CqvFace*> faces;
        if (m_kind == kVertices)
            mesh->GetSelectedVertices(vertices);
        else if (m_kind == kEdges)
            mesh->GetSelectedEdges(edges);
        else if (m_kind == kFaces)
            mesh->GetSelectedFaces(faces);
        auto& record = m_records[static_cast<std::size_t>(i)];
        // Built before the deletion, while the item pointers still point to live items. Just the
        // collection of m_kind is filled; the other two seeds stay empty.
        record = std::make_unique<CsgMeshEditRecord>(*mesh, CsgMeshEditRecord::Seeds{&faces, &edges, &vertices});
        mesh->SetUnedited(false);
        DeleteSelected(*mesh);
        record->End();
        // The database look-up keeps a mesh that is listed twice, or is not in the document, from
        // being removed and marked again.
        if (mesh->GetFaceCount() == 0 && database->GetEntity(mesh->GetId()) == mesh) {
            database->RemoveEntity(mesh->GetId(), true);
            removed.GetIds().insert(mesh->GetId());
            m_out[static_cast<std::size_t>(i)] = true;
        }
    }
    CqvPublisher::Publish(removed);
    CsgMeshEditNotices::SendUndo(kernel, updated);
}

void CsgDeleteMeshSelectedItemsAction::Undo() {
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    std::set<std::int32_t> updated;
    CsgAddEntityNotifier added;
    // Backwards: a mesh named twice is undone from its last deletion first.
    for (int i = m_meshes.GetCount() - 1; i >= 0; --i) {
        CsgMesh* mesh = m_meshes[i];
        if (mesh == nullptr)
            continue;
        if (m_out[static_cast<std::size_t>(i)]) {
            // A taken id gives a new one, which the add notifier carries.
            CsgAddEntityNotifier ignored;
            // The mesh goes back before its id is noted in updated, because the id may change
            // here.
            added.GetIds().insert(kernel->AssignEntityIds(mesh, false, mesh->GetId(), ignored));
            // The mark stays when the kernel does not find the mesh under its id, so the action
            // goes on owning it.
            m_out[static_cast<std::size_t>(i)] = kernel->FindEntity(mesh->GetId()) != mesh;
        }
        updated.insert(mesh->GetId());
        if (auto& record = m_records[static_cast<std::size_t>(i)]) {
            record->Restore(*mesh);
            record.reset();
        }
    }
    CqvPublisher::Publish(added);
    CsgMeshEditNotices::SendUndo(kernel, updated);
}
