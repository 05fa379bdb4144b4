/*
 * Builds a grid mesh from an edge length and two subdivision counts, and builds it again when one
 * of those three properties changes.
 */
#include "scene/objects/CsgPlane.h"

#include "foundation/text/CqvMessageServer.h"
#include "mesh/CqvTopoMeshCreator.h"

CsgPlane::CsgPlane(float size, int x, int y, int z) : Csg3DPrimitive(x, y, z) {
    // Set before Build runs, because Build reads the size back through GetPlaneSize.
    m_size.m_value = size;
    Build();
    CqvString name = "Plane";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
    RegisterProperty(kPlaneSizeId, &m_size);
}

void CsgPlane::OnPropertyChanged(std::int32_t dataId) {
    if (dataId == kXSubdivisionsId || dataId == kYSubdivisionsId || dataId == kPlaneSizeId)
        Rebuild(dataId);
}

void CsgPlane::Build() {
    CqvTopoMeshCreator creator(&GetTopoMesh());
    creator.CreatePlane(static_cast<float>(GetPlaneSize()), GetXSubdivisions(), GetYSubdivisions());
}
