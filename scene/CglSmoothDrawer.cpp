#include "scene/CglSmoothDrawer.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"

bool CglSmoothDrawer::Build(CqvTopoMesh& mesh, CglSubDrawer* filter) {
    // The normals hold for this build only: the mesh may change before the next.
    struct Scope {
        CglSmoothDrawer& drawer;
        ~Scope() {
            drawer.m_faces = nullptr;
            std::vector<CqvVect3<double>>().swap(drawer.m_faceNormals);
            std::vector<unsigned char>().swap(drawer.m_haveNormal);
        }
    } scope{*this};
    const std::size_t count = static_cast<std::size_t>(mesh.Faces().GetCount());
    m_faceNormals.resize(count);
    m_haveNormal.assign(count, 0);
    m_faces = &mesh.Faces();
    return CglFaceDrawer::Build(mesh, filter);
}

CqvVect3<double> CglSmoothDrawer::FaceNormal(void* drawer, const CqvFace* face) {
    CglSmoothDrawer& self = *static_cast<CglSmoothDrawer*>(drawer);
    const int slot = face->meshSlot;
    if (self.m_faces == nullptr || slot < 0 || slot >= self.m_faces->GetCount() || (*self.m_faces)[slot] != face)
        return face->GetNormal();
    const std::size_t i = static_cast<std::size_t>(slot);
    if (!self.m_haveNormal[i]) {
        self.m_faceNormals[i] = face->GetNormal();
        self.m_haveNormal[i] = 1;
    }
    return self.m_faceNormals[i];
}

void CglSmoothDrawer::AddVertex(CqvFace* face, CqvHalfEdge* halfEdge) {
    CglFaceDrawer::AddVertex(face, halfEdge);
    CqvTesselatorVertex& vertex = m_vertices.back();
    const CqvVect3<double> n = halfEdge->origin->GetSmoothNormal(face, &FaceNormal, this);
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
