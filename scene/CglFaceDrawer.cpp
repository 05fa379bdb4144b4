#include "scene/CglFaceDrawer.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"
#include "scene/CglSubDrawer.h"

#include <cstdlib>
#include <new>

int CglFaceDrawer::FloatsPerVertex(unsigned format) {
    switch (format) {
    case kFormatV3F:
        return 3;
    case kFormatC4UB_V3F:
        return 4;
    case kFormatN3F_V3F:
        return 6;
    case kFormatT2F_N3F_V3F:
        return 8;
    default:
        return 0;
    }
}

CglFaceDrawer::CglFaceDrawer() {
    CglFaceDrawer::Reset();
}

CglFaceDrawer::~CglFaceDrawer() {
    std::free(m_array);
}

void CglFaceDrawer::Reset() {
    CglDrawer::Reset();
    m_used = 0;
    if (m_array == nullptr) {
        // Realloc-able, so the array can grow in place.
        m_array = static_cast<float*>(std::malloc(32 * sizeof(float)));
        if (m_array == nullptr)
            throw std::bad_alloc();
        m_capacity = 32;
    }
}

bool CglFaceDrawer::Build(CqvTopoMesh& mesh, CglSubDrawer* filter) {
    bool result = true;
    CqvCollection<CqvFace*>& faces = mesh.Faces();
    if (filter != nullptr) {
        filter->Begin(mesh);
        result = false;
        for (int i = 0; i < faces.GetCount(); ++i) {
            if (filter->Accept(faces[i])) {
                AddFace(faces[i]);
                result = true;
            }
        }
        filter->End(mesh);
    } else {
        for (int i = 0; i < faces.GetCount(); ++i)
            AddFace(faces[i]);
    }
    SetValid();
    return result;
}

bool CglFaceDrawer::Draw() {
    return DrawArrays(GetFormat());
}

bool CglFaceDrawer::AddFace(CqvFace* face) {
    Clear();
    if (face == nullptr || face->halfEdge == nullptr)
        return false;
    Reserve(static_cast<std::size_t>(face->sideCount > 0 ? face->sideCount : 0));
    CqvHalfEdge* const first = face->halfEdge;
    CqvHalfEdge* h = first;
    do {
        AddVertex(face, h);
        h = h->next;
    } while (h != nullptr && h != first);
    SetFaceAttributes(face);
    return Tesselate();
}

bool CglFaceDrawer::DrawArrays(unsigned format) {
    // The array is handed to OpenGL by the drawing layer; here it only
    // answers whether there is anything to hand over.
    return m_used != 0 && FloatsPerVertex(format) != 0;
}

void CglFaceDrawer::AddVertex(CqvFace*, CqvHalfEdge* halfEdge) {
    CqvTesselatorVertex vertex;
    const CqvVertex* origin = halfEdge->origin;
    vertex.x = origin->x;
    vertex.y = origin->y;
    vertex.z = origin->z;
    m_vertices.push_back(vertex);
}

void CglFaceDrawer::EmitVertex(int index, float*& array, std::int64_t& used, std::int64_t& capacity) {
    if (array == nullptr)
        return;
    const CqvTesselatorVertex& v = m_vertices[static_cast<std::size_t>(index)];
    array[used++] = static_cast<float>(v.x);
    array[used++] = static_cast<float>(v.y);
    array[used++] = static_cast<float>(v.z);
    MakeRoom(array, used, capacity, 3);
}

void CglFaceDrawer::AddTriangle(int a, int b, int c) {
    EmitVertex(a, m_array, m_used, m_capacity);
    EmitVertex(b, m_array, m_used, m_capacity);
    EmitVertex(c, m_array, m_used, m_capacity);
}

void CglFaceDrawer::MakeRoom(float*& array, std::int64_t used, std::int64_t& capacity, int count) {
    if (used + count <= capacity)
        return;
    const std::int64_t wanted = capacity * 2;
    void* grown = std::realloc(array, static_cast<std::size_t>(wanted) * sizeof(float));
    if (grown == nullptr)
        throw std::bad_alloc();
    array = static_cast<float*>(grown);
    capacity = wanted;
}
