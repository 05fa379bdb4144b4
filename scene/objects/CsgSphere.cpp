/*
 * Makes a sphere mesh from a radius, an angle and two segment counts on construction, and calls
 * Rebuild when one of those four changes.
 */
#include "scene/objects/CsgSphere.h"

#include "foundation/text/CqvMessageServer.h"
#include "mesh/CqvTopoMeshCreator.h"

CsgSphere::CsgSphere(float radius, float angle, int x, int y) : Csg3DPrimitive(x, y, 1) {
    // Build reads both values through the getters, so they are stored first.
    m_radius.m_value = radius;
    m_angle.m_value = angle;
    Build();
    CqvString name = "Sphere";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
    RegisterProperty(kRadiusId, &m_radius);
    RegisterProperty(kAngleId, &m_angle);
}

void CsgSphere::OnPropertyChanged(std::int32_t dataId) {
    if (dataId == kXSubdivisionsId || dataId == kYSubdivisionsId || dataId == kRadiusId || dataId == kAngleId)
        Rebuild(dataId);
}

void CsgSphere::Build() {
    CqvTopoMeshCreator creator(&GetTopoMesh());
    // An angle of 180 reaches the creator as about 3.1416.
    creator.CreateSphere(static_cast<float>(GetRadius()), static_cast<float>(GetAngle() * kDegreesToRadians),
                         GetXSubdivisions(), GetYSubdivisions());
}
