/*
 * Generates a cylinder mesh, or part of a turn of one, from the registered properties. Values must
 * be stored before Build reads them, and a change of a listed property leads back to Build.
 */
#include "scene/objects/CsgCylinder.h"

#include "foundation/text/CqvMessageServer.h"
#include "mesh/CqvTopoMeshCreator.h"

CsgCylinder::CsgCylinder(float radius, float length, float angle, int x, int y, int z)
    : Csg3DPrimitive(x, y, z) {
    m_radius.m_value = radius;
    m_length.m_value = length;
    m_angle.m_value = angle;
    Build();
    CqvString name = "Cylinder";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
    RegisterProperty(kRadiusId, &m_radius);
    RegisterProperty(kLengthId, &m_length);
    RegisterProperty(kAngleId, &m_angle);
}

void CsgCylinder::OnPropertyChanged(std::int32_t dataId) {
    if (dataId >= kXSubdivisionsId && dataId <= kAngleId)
        Rebuild(dataId);
}

void CsgCylinder::Build() {
    CqvTopoMeshCreator creator(&GetTopoMesh());
    // The angle is held in degrees but passed on in radians, so 180 goes in as about 3.14159.
    creator.CreateCylinder(static_cast<float>(GetRadius()), static_cast<float>(GetLength()),
                           static_cast<float>(GetAngle() * kDegreesToRadians), GetXSubdivisions(),
                           GetYSubdivisions(), GetZSubdivisions());
}
