/*
 * Turns radius, length and three segment counts into a cone mesh, first in the constructor and
 * again when one of those properties changes.
 */
#include "scene/objects/CsgCone.h"

#include "foundation/text/CqvMessageServer.h"
#include "mesh/CqvTopoMeshCreator.h"

CsgCone::CsgCone(float radius, float length, int x, int y, int z) : Csg3DPrimitive(x, y, z) {
    m_radius.m_value = radius;
    m_length.m_value = length;
    Build();
    UpdateEdgeSharpness(30.0);
    CqvString name = "Cone";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
    RegisterProperty(kRadiusId, &m_radius);
    RegisterProperty(kLengthId, &m_length);
}

void CsgCone::OnPropertyChanged(std::int32_t dataId) {
    // Radius (15000004) and length (15000005) close this range, so a property with a higher id
    // would not trigger a rebuild.
    if (dataId >= kXSubdivisionsId && dataId <= kLengthId)
        Rebuild(dataId);
}

void CsgCone::Build() {
    CqvTopoMeshCreator creator(&GetTopoMesh());
    creator.CreateCone(static_cast<float>(GetRadius()), static_cast<float>(GetLength()), GetXSubdivisions(),
                       GetYSubdivisions(), GetZSubdivisions());
}
