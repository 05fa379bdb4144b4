/*
 * Makes one face and takes it back, in one of two ways. With a given mesh, Undo deletes the face
 * by its index and Redo runs Do again. With a mesh the action made, Undo takes the whole mesh out
 * of the document and Redo puts the same object back. Ownership follows: the chain's new vertices
 * are the action's until AddFace succeeds, and m_holdsMesh tells whether the destructor must
 * delete the mesh.
 */
#include "scene/actions/CsgCreateFaceAction.h"

#include "database/document/CqvDatabase.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgMeshEditNotices.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgUpdatePropertyNotifier.h"

CsgCreateFaceAction::CsgCreateFaceAction(CsgMesh* mesh, const CqvCollection<CqvVertex*>& vertices)
    : m_mesh(mesh), m_meshGiven(mesh != nullptr), m_vertices(vertices) {
    for (int i = 0; i < vertices.GetCount(); ++i) {
        CqvVertex* v = vertices[i];
        // A vertex the mesh lists is the mesh's, even without edges: the
        // action must never make or delete it.
        const bool inMesh = mesh != nullptr && v != nullptr && mesh->IndexOfVertex(v) >= 0;
        // The index finds the vertex again at redo, when the pointers are no longer kept; -1 means
        // a vertex made anew from its recorded position.
        m_indices.Add(inMesh ? mesh->IndexOfVertex(v) : -1);
        m_positions.Add(v != nullptr ? CqvVect3<double>(v->x, v->y, v->z) : CqvVect3<double>());
    }
}

CsgCreateFaceAction::~CsgCreateFaceAction() {
    DropLooseVertices();
    if (m_holdsMesh)
        delete m_mesh;
}

CqvString CsgCreateFaceAction::Label() const {
    return "Create face";
}

void CsgCreateFaceAction::DropLooseVertices() {
    // Both tests are needed: an index other than -1 marks a vertex of the mesh, and a half-edge
    // shows that a mesh has taken a new one.
    for (int i = 0; i < m_vertices.GetCount() && i < m_indices.GetCount(); ++i)
        if (m_indices[i] == -1 && m_vertices[i] != nullptr && m_vertices[i]->halfEdge == nullptr)
            delete m_vertices[i];
    m_vertices.Clear();
}

void CsgCreateFaceAction::TakeOutCreatedMesh() {
    CsgKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    // The entity under this id must be this very mesh; if not, nothing is removed and m_holdsMesh
    // stays as it was.
    if (database == nullptr || database->GetEntity(m_meshId) != m_mesh)
        return;
    // The scene would keep pointing at a mesh that left the document.
    if (CsgScene* scene = kernel->GetScene()) {
        CqvCollection<CqvEntity*> one;
        one.Add(m_mesh);
        scene->DeselectEntities(one, false);
    }
    database->RemoveEntity(m_meshId, true);
    m_holdsMesh = true;
    CsgRemoveEntityNotifier removed;
    removed.GetIds().insert(m_meshId);
    CqvPublisher::Publish(removed);
    CsgMeshEditNotices::PublishUpdate({});
}

void CsgCreateFaceAction::Do() {
    CsgKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    if (database == nullptr)
        return;
    bool created = false;
    if (m_mesh == nullptr) {
        m_mesh = new CsgMesh;
        m_meshId = database->AddEntity(m_mesh, true);
        created = true;
        if (CsgScene* scene = kernel->GetScene())
            scene->SelectEntity(m_mesh, true);
        CsgAddEntityNotifier added;
        added.GetIds().insert(m_meshId);
        CqvPublisher::Publish(added);
        CsgMeshEditNotices::PublishUpdate({});
        if (m_positions.GetCount() > 0) {
            m_mesh->GetTransformParams().SetRotationPivot(m_positions[0]);
            m_mesh->GetTransformParams().SetScalingPivot(m_positions[0]);
        }
    }
    // Once a face has been made the list is empty, so a redo rebuilds the chain here. With indices
    // 4, -1, 6 it takes vertices 4 and 6 from the mesh and makes the middle one from
    // m_positions[1].
    if (m_vertices.GetCount() == 0)
        for (int i = 0; i < m_indices.GetCount(); ++i)
            m_vertices.Add(m_indices[i] == -1 ? new CqvVertex(m_positions[i].x, m_positions[i].y, m_positions[i].z)
                                              : m_mesh->GetVertex(m_indices[i]));
    CqvFace* face = m_mesh->AddFace(m_vertices);
    if (face == nullptr) {
        DropLooseVertices();
        // Only a mesh made in this call is withdrawn, never a given one. Clearing the pointer and
        // m_holdsMesh keeps the destructor from deleting it a second time.
        if (created) {
            TakeOutCreatedMesh();
            delete m_mesh;
            m_mesh = nullptr;
            m_holdsMesh = false;
        }
        return;
    }
    // The chain's vertices now belong to the mesh.
    m_vertices.Clear();
    // Undo relies on this index, so edits that renumber the faces must be undone before this one.
    m_face = m_mesh->IndexOfFace(face);
    m_savedUnedited = m_meshGiven ? m_mesh->IsUnedited() : true;
    m_mesh->SetUnedited(false);
    CsgMeshEditNotices::SendEdit(kernel);
    m_made = true;
}

std::int32_t CsgCreateFaceAction::Validate(bool) {
    // m_made is set at the very end of Do, so an action that returned early, for want of a
    // database or a face, is discarded.
    return m_made ? kKeep : kDiscard;
}

void CsgCreateFaceAction::Undo() {
    if (m_mesh == nullptr)
        return;
    DropLooseVertices();
    if (m_meshGiven)
        m_mesh->DeleteFaceAt(m_face);
    else
        TakeOutCreatedMesh();
    m_mesh->SetUnedited(m_savedUnedited);
    CsgMeshEditNotices::SendUndo(GetKernel(), m_mesh);
}

void CsgCreateFaceAction::Redo() {
    if (m_meshGiven) {
        Do();
        return;
    }
    CsgKernel* kernel = GetKernel();
    if (kernel == nullptr || m_mesh == nullptr || !m_holdsMesh)
        return;
    // Under its former id, so that later actions that name it find it.
    m_meshId = kernel->InsertEntity(m_mesh, false, false, m_meshId);
    // The mesh is the document's again only if the lookup gives this very object; otherwise the
    // action goes on holding it and will delete it.
    m_holdsMesh = kernel->FindEntity(m_meshId) != m_mesh;
    m_mesh->SetUnedited(false);
    CsgMeshEditNotices::PublishUpdate({m_meshId});
    kernel->NotifyDataChanged(CsgKernel::kFaceCountId, CsgKernel::kAllAspects);
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}
