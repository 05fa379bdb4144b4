/*
 * Moves listed vertices of one mesh between two stored sets of absolute positions. Do and Undo
 * both write through Put, then set the mesh's unedited flag and send the matching notice; Redo is
 * Do plus one more notice. Since positions are assigned, not added, running Do on vertices already
 * at their end positions leaves them there.
 */
#include "scene/actions/CsgVertexPositionsAction.h"

#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgMeshEditNotices.h"

#include <algorithm>

CsgVertexPositionsAction::CsgVertexPositionsAction(CsgMesh* mesh, const CqvCollection<int>& indices,
                                                   const CqvCollection<CqvVect3<double>>& before,
                                                   const CqvCollection<CqvVect3<double>>& after)
    : m_mesh(mesh), m_indices(indices), m_before(before), m_after(after) {}

CqvString CsgVertexPositionsAction::Label() const {
    return "Move vertices";
}

void CsgVertexPositionsAction::Put(const CqvCollection<CqvVect3<double>>& positions) {
    if (m_mesh == nullptr)
        return;
    // Lists of unequal length are cut to the shorter: 5 indices with 3 positions reach 3 vertices.
    const int count = std::min(m_indices.GetCount(), positions.GetCount());
    for (int i = 0; i < count; ++i) {
        CqvVertex* v = m_mesh->GetVertex(m_indices[i]);
        if (v == nullptr)
            continue;
        v->x = positions[i].x;
        v->y = positions[i].y;
        v->z = positions[i].z;
    }
    m_mesh->SetGeometryChanged();
}

void CsgVertexPositionsAction::Do() {
    Put(m_after);
    if (m_mesh != nullptr) {
        // Saved before it is cleared, so that Undo can return the mesh to unedited; a redo saves
        // it anew.
        m_savedUnedited = m_mesh->IsUnedited();
        m_mesh->SetUnedited(false);
    }
    CsgMeshEditNotices::SendEdit(GetKernel());
}

void CsgVertexPositionsAction::Undo() {
    Put(m_before);
    if (m_mesh != nullptr)
        m_mesh->SetUnedited(m_savedUnedited);
    CsgMeshEditNotices::SendUndo(GetKernel(), m_mesh);
}

void CsgVertexPositionsAction::Redo() {
    Do();
    CsgMeshEditNotices::SendRedo(m_mesh);
}
