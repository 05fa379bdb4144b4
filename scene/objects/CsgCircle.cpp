/*
 * Feeds radius, angle and the x and y segment counts to a mesh creator that fills the disc's mesh.
 * The constructor builds once, and later property changes come back through OnPropertyChanged to
 * rebuild.
 */
#include "scene/objects/CsgCircle.h"

#include "foundation/text/CqvMessageServer.h"
#include "mesh/CqvTopoMeshCreator.h"

CsgCircle::CsgCircle(float radius, float angle, int x, int y, int z) : Csg3DPrimitive(x, y, z) {
    m_radius.m_value = radius;
    m_angle.m_value = angle;
    Build();
    CqvString name = "Circle";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
    RegisterProperty(kRadiusId, &m_radius);
    RegisterProperty(kAngleId, &m_angle);
}

void CsgCircle::OnPropertyChanged(std::int32_t dataId) {
    // The z count is absent because Build never passes it on.
    if (dataId == kXSubdivisionsId || dataId == kYSubdivisionsId || dataId == kRadiusId || dataId == kAngleId)
        Rebuild(dataId);
}

void CsgCircle::Build() {
    CqvTopoMeshCreator creator(&GetTopoMesh());
    creator.CreateDisc(static_cast<float>(GetRadius()), static_cast<float>(GetAngle() * kDegreesToRadians),
                       GetXSubdivisions(), GetYSubdivisions());
}
