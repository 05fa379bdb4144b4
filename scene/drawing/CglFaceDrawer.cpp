#include "scene/drawing/CglFaceDrawer.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"
#include "platform/memory/pfMemory.h"
#include "scene/drawing/CglSubDrawer.h"

#include <GL/gl.h>

#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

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
    CqvEntityList<CqvFace>& faces = mesh.Faces();
    // The faces to draw first, then room for all their triangles at once:
    // doubling a large array copies it and touches its memory twice over.
    std::vector<CqvFace*> chosen;
    chosen.reserve(static_cast<std::size_t>(faces.GetCount()));
    if (filter != nullptr) {
        filter->Begin(mesh);
        result = false;
        for (int i = 0; i < faces.GetCount(); ++i) {
            if (filter->Accept(faces[i])) {
                chosen.push_back(faces[i]);
                result = true;
            }
        }
    } else {
        for (int i = 0; i < faces.GetCount(); ++i)
            chosen.push_back(faces[i]);
    }
    std::int64_t corners = 0;
    for (const CqvFace* face : chosen)
        if (face != nullptr && face->sideCount > 2)
            corners += 3 * static_cast<std::int64_t>(face->sideCount - 2);
    m_chosenCorners = corners;
    const int floats = FloatsPerVertex(GetFormat());
    if (m_array != nullptr && floats > 0)
        Grow(m_array, m_capacity, m_used + (corners + 1) * floats);
    AddFaces(chosen);
    if (filter != nullptr)
        filter->End(mesh);
    SetValid();
    return result;
}

void CglFaceDrawer::AddFaces(const std::vector<CqvFace*>& chosen) {
    for (CqvFace* face : chosen)
        AddFace(face);
}

bool CglFaceDrawer::Draw() {
    return DrawArrays(GetFormat());
}

bool CglFaceDrawer::AddFace(CqvFace* face) {
    Clear();
    if (face == nullptr || face->halfEdge == nullptr)
        return false;
    Reserve(static_cast<std::size_t>(face->sideCount > 0 ? face->sideCount : 0));
    // The corners in the order the face's normal is right-handed about, so
    // that OpenGL's front faces are the faces turned to the viewer.
    CqvHalfEdge* const first = face->halfEdge;
    CqvHalfEdge* h = first;
    do {
        AddVertex(face, h);
        h = h->previous;
    } while (h != nullptr && h != first);
    SetFaceAttributes(face);
    return Tesselate();
}

bool CglFaceDrawer::DrawArrays(unsigned format) {
    const int floats = FloatsPerVertex(format);
    if (m_used == 0 || floats == 0)
        return false;
    DrawInterleaved(format, floats, GL_TRIANGLES, 3, m_array, m_used / floats);
    return true;
}

void CglFaceDrawer::DrawInterleaved(unsigned format, int floats, unsigned primitive, int perPrimitive,
                                    const float* array, std::int64_t vertices, const std::uint32_t* indices) {
    // Only this format's arrays are enabled, and the client state is given
    // back as it was: a later draw must not read our pointers.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    // glDrawArrays counts in GLsizei: larger arrays go in whole primitives.
    const std::int64_t chunk = (INT_MAX / perPrimitive) * perPrimitive;
    for (std::int64_t first = 0; first < vertices; first += chunk) {
        const std::int64_t count = vertices - first < chunk ? vertices - first : chunk;
        // Indices name entries of the whole array.
        const float* start = indices != nullptr ? array : array + first * floats;
        if (format == kFormatC4UB_V3F) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glVertexPointer(3, GL_FLOAT, 16, start + 1);
            glColorPointer(4, GL_UNSIGNED_BYTE, 16, start);
        } else {
            glInterleavedArrays(format, 0, start);
        }
        if (indices != nullptr)
            glDrawElements(primitive, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices + first);
        else
            glDrawArrays(primitive, 0, static_cast<GLsizei>(count));
    }
    glPopClientAttrib();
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

void CglFaceDrawer::Grow(float*& array, std::int64_t& capacity, std::int64_t wanted) {
    if (wanted <= capacity)
        return;
    void* grown = std::realloc(array, static_cast<std::size_t>(wanted) * sizeof(float));
    if (grown == nullptr)
        throw std::bad_alloc();
    // The part past the old capacity is not written yet: a large mesh's
    // array faults in large pages, not in hundreds of thousands of small.
    const std::int64_t kept = capacity;
    array = static_cast<float*>(grown);
    capacity = wanted;
    if ((wanted - kept) * static_cast<std::int64_t>(sizeof(float)) >= kLargeArrayBytes)
        pf::AdviseLargePages(array + kept, static_cast<std::size_t>(wanted - kept) * sizeof(float));
}

void CglFaceDrawer::MakeRoom(float*& array, std::int64_t used, std::int64_t& capacity, int count) {
    if (used + count <= capacity)
        return;
    Grow(array, capacity, capacity * 2);
}
