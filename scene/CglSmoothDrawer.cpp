#include "scene/CglSmoothDrawer.h"

#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"

void CglSmoothDrawer::AddVertex(CqvFace* face, CqvHalfEdge* halfEdge) {
    CglFaceDrawer::AddVertex(face, halfEdge);
    CqvTesselatorVertex& vertex = m_vertices.back();
    const CqvVect3<double> n = halfEdge->origin->GetSmoothNormal(face);
    vertex.data[kNormal] = n.x;
    vertex.data[kNormal + 1] = n.y;
    vertex.data[kNormal + 2] = n.z;
    CqvVect3<double> uv;
    if (halfEdge->GetCurrentUVCoords(uv)) {
        vertex.data[kTexture] = uv.x;
        vertex.data[kTexture + 1] = uv.y;
        vertex.data[kTexture + 2] = uv.z;
        vertex.data[kTexture + 3] = 1.0;
    }
}

void CglSmoothDrawer::EmitVertex(int index, float*& array, std::int64_t& used, std::int64_t& capacity) {
    if (array == nullptr)
        return;
    const CqvTesselatorVertex& v = m_vertices[static_cast<std::size_t>(index)];
    array[used++] = static_cast<float>(v.data[kTexture]);
    array[used++] = static_cast<float>(v.data[kTexture + 1]);
    array[used++] = static_cast<float>(v.data[kNormal]);
    array[used++] = static_cast<float>(v.data[kNormal + 1]);
    array[used++] = static_cast<float>(v.data[kNormal + 2]);
    array[used++] = static_cast<float>(v.x);
    array[used++] = static_cast<float>(v.y);
    array[used++] = static_cast<float>(v.z);
    MakeRoom(array, used, capacity, 8);
}
