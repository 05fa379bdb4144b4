/*
 * Makes a cube mesh from one edge length and three segment counts; constructor and property
 * changes both end in Build, which also marks the edges.
 */
#include "scene/objects/CsgCube.h"

#include "foundation/text/CqvMessageServer.h"
#include "mesh/CqvTopoMeshCreator.h"

CsgCube::CsgCube(float size, int x, int y, int z) : Csg3DPrimitive(x, y, z) {
    m_size.m_value = size;
    // A virtual call in a constructor runs this class's own Build, even for a derived object.
    Build();
    CqvString name = "Cube";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
    RegisterProperty(kSizeId, &m_size);
}

CsgCube::CsgCube(const CqvVect3<double>& position, float size, int x, int y, int z) : CsgCube(size, x, y, z) {
    // Only the transform moves; the mesh is already built.
    GetTransformParams().SetTranslation(position);
}

void CsgCube::OnPropertyChanged(std::int32_t dataId) {
    if (dataId >= kXSubdivisionsId && dataId <= kSizeId)
        Rebuild(dataId);
}

void CsgCube::Build() {
    CqvTopoMeshCreator creator(&GetTopoMesh());
    creator.CreateCube(static_cast<float>(GetSize()), GetXSubdivisions(), GetYSubdivisions(),
                       GetZSubdivisions());
    UpdateEdgeSharpness(30.0);
}
