/*
 * Takes a snapshot of each face's material ids and of the selected flags of faces, vertices and
 * edges, and later writes it back by index. Restoring does nothing unless the last recording
 * succeeded and all three element counts still match it.
 */
#include "scene/objects/CsgRebuiltMeshLooks.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/Csg3DPrimitive.h"

void CsgRebuiltMeshLooks::Record(CqvEntity* entity) {
    // Dropped first, so that recording something other than a primitive also disables an earlier
    // snapshot instead of leaving it to be restored.
    m_recorded = false;
    auto* mesh = dynamic_cast<Csg3DPrimitive*>(entity);
    if (mesh == nullptr)
        return;
    CqvTopoMesh& topo = mesh->GetTopoMesh();
    m_faceMaterials.assign(static_cast<std::size_t>(topo.GetFaceCount()), CqvCollection<int>());
    m_faces.assign(m_faceMaterials.size(), false);
    for (int i = 0; i < topo.GetFaceCount(); ++i) {
        m_faceMaterials[static_cast<std::size_t>(i)] = topo.Faces()[i]->materialIds;
        m_faces[static_cast<std::size_t>(i)] = topo.Faces()[i]->selected;
    }
    m_vertices.assign(static_cast<std::size_t>(topo.GetVertexCount()), false);
    for (int i = 0; i < topo.GetVertexCount(); ++i)
        m_vertices[static_cast<std::size_t>(i)] = topo.Vertices()[i]->selected;
    m_edges.assign(static_cast<std::size_t>(topo.GetEdgeCount()), false);
    for (int i = 0; i < topo.GetEdgeCount(); ++i)
        m_edges[static_cast<std::size_t>(i)] = topo.Edges()[i]->selected;
    m_recorded = true;
}

void CsgRebuiltMeshLooks::Restore(CqvEntity* entity) const {
    auto* mesh = dynamic_cast<Csg3DPrimitive*>(entity);
    // Only the counts are compared. Entries are matched by index, so the rebuild must produce its
    // elements in the recorded order.
    if (!m_recorded || mesh == nullptr || static_cast<std::size_t>(mesh->GetFaceCount()) != m_faces.size() ||
        static_cast<std::size_t>(mesh->GetEdgeCount()) != m_edges.size() ||
        static_cast<std::size_t>(mesh->GetVertexCount()) != m_vertices.size())
        return;
    CqvTopoMesh& topo = mesh->GetTopoMesh();
    for (int i = 0; i < mesh->GetFaceCount(); ++i) {
        topo.Faces()[i]->SetMaterialIds(m_faceMaterials[static_cast<std::size_t>(i)]);
        mesh->SetFaceSelected(i, m_faces[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < mesh->GetEdgeCount(); ++i)
        mesh->SetEdgeSelected(i, m_edges[static_cast<std::size_t>(i)]);
    for (int i = 0; i < mesh->GetVertexCount(); ++i)
        mesh->SetVertexSelected(i, m_vertices[static_cast<std::size_t>(i)]);
    // Comes after the loops, since the ids were written to the faces directly and not through the
    // mesh.
    mesh->UpdateMaterialIds();
    mesh->SetGeometryChanged();
}
