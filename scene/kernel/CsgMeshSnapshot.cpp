/*
 * Copies a mesh's topology and settings on construction and writes them back on request.
 */
#include "scene/kernel/CsgMeshSnapshot.h"

#include "scene/objects/CsgMesh.h"

CsgMeshSnapshot::CsgMeshSnapshot(CsgMesh& mesh)
    : m_name(mesh.GetName()), m_transform(mesh.GetTransformParams()), m_unedited(mesh.IsUnedited()),
      m_alwaysCached(mesh.IsAlwaysCached()) {
    m_mesh.Copy(mesh.GetTopoMesh());
}

void CsgMeshSnapshot::RestoreInto(CsgMesh& mesh) {
    // Clearing comes first so that it cannot wipe restored values; the geometry notice comes last,
    // once everything is back.
    mesh.Clear();
    mesh.GetTopoMesh().Copy(m_mesh);
    mesh.SetName(m_name);
    mesh.GetTransformParams() = m_transform;
    mesh.SetUnedited(m_unedited);
    mesh.SetAlwaysCached(m_alwaysCached);
    mesh.SetGeometryChanged();
}
