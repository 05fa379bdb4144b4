#include "scene/CsgDeleteMeshItemsAction.h"

#include "database/CqvDatabase.h"
#include "scene/CsgAddEntityNotifier.h"
#include "scene/CsgKernel.h"
#include "scene/CsgMesh.h"
#include "scene/CsgMeshEditNotices.h"
#include "scene/CsgRemoveEntityNotifier.h"

#include <set>

CsgDeleteMeshSelectedItemsAction::CsgDeleteMeshSelectedItemsAction(const CqvCollection<CsgMesh*>& meshes,
                                                                   std::int32_t itemKind)
    : m_meshes(meshes), m_out(static_cast<std::size_t>(meshes.GetCount()), false), m_kind(itemKind) {
    for (int i = 0; i < m_meshes.GetCount(); ++i)
        m_copies.push_back(m_meshes[i] != nullptr ? std::make_unique<CsgMeshSnapshot>(*m_meshes[i]) : nullptr);
}

CsgDeleteMeshSelectedItemsAction::~CsgDeleteMeshSelectedItemsAction() {
    for (int i = 0; i < m_meshes.GetCount(); ++i)
        if (m_out[static_cast<std::size_t>(i)])
            delete m_meshes[i];
}

CqvString CsgDeleteMeshSelectedItemsAction::Label() const {
    return "Delete selected items";
}

bool CsgDeleteMeshSelectedItemsAction::DeleteFirstSelected(CsgMesh& mesh) {
    switch (m_kind) {
    case kVertices: {
        CqvCollection<CqvVertex*> items;
        mesh.GetSelectedVertices(items);
        if (items.GetCount() == 0)
            return false;
        const int index = mesh.IndexOfVertex(items[0]);
        mesh.SetVertexSelected(index, false);
        mesh.DeleteVertexAt(index);
        return true;
    }
    case kEdges: {
        CqvCollection<CqvEdge*> items;
        mesh.GetSelectedEdges(items);
        if (items.GetCount() == 0)
            return false;
        const int index = mesh.IndexOfEdge(items[0]);
        mesh.SetEdgeSelected(index, false);
        mesh.DeleteEdgeAt(index);
        return true;
    }
    case kFaces: {
        CqvCollection<CqvFace*> items;
        mesh.GetSelectedFaces(items);
        if (items.GetCount() == 0)
            return false;
        const int index = mesh.IndexOfFace(items[0]);
        mesh.SetFaceSelected(index, false);
        mesh.DeleteFaceAt(index);
        return true;
    }
    default:
        return false;
    }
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
        mesh->SetUnedited(false);
        while (DeleteFirstSelected(*mesh)) {
        }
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
    for (int i = 0; i < m_meshes.GetCount(); ++i) {
        CsgMesh* mesh = m_meshes[i];
        if (mesh == nullptr)
            continue;
        if (m_out[static_cast<std::size_t>(i)]) {
            // A taken id gives a new one, which the add notifier carries.
            CsgAddEntityNotifier ignored;
            added.GetIds().insert(kernel->AssignEntityIds(mesh, false, mesh->GetId(), ignored));
            m_out[static_cast<std::size_t>(i)] = kernel->FindEntity(mesh->GetId()) != mesh;
        }
        updated.insert(mesh->GetId());
        m_copies[static_cast<std::size_t>(i)]->RestoreInto(*mesh);
    }
    CqvPublisher::Publish(added);
    CsgMeshEditNotices::SendUndo(kernel, updated);
}
