/*
 * Registers the three segment counts as properties and remakes the mesh on request: Rebuild runs
 * the base reaction, has the subclass build the new geometry, then signals the change.
 */
#include "scene/objects/Csg3DPrimitive.h"

Csg3DPrimitive::Csg3DPrimitive(int x, int y, int z) {
    m_xSubdivisions.m_value = x;
    m_ySubdivisions.m_value = y;
    m_zSubdivisions.m_value = z;
    RegisterProperty(kXSubdivisionsId, &m_xSubdivisions);
    RegisterProperty(kYSubdivisionsId, &m_ySubdivisions);
    RegisterProperty(kZSubdivisionsId, &m_zSubdivisions);
}

void Csg3DPrimitive::OnPropertyChanged(std::int32_t dataId) {
    CsgMesh::OnPropertyChanged(dataId);
    if (dataId != kTransformId) {
        GetTopoMesh().Clear();
        GetTopoMesh().Empty();
    }
}

void Csg3DPrimitive::Rebuild(std::int32_t dataId) {
    // The qualified call keeps an override that itself calls Rebuild from being entered again.
    Csg3DPrimitive::OnPropertyChanged(dataId);
    Build();
    // The highlight was rebuilt before the old faces went.
    SetGeometryChanged();
}
