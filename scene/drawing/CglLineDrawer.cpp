/*
 * Turns mesh edges into an array of line end points, six floats per edge, and draws it through the
 * face drawer's shared routine. Build and Add both append through AddEdge, which relies on room
 * for one edge being there already, so Reset starts with 32 floats and each append restores the
 * margin.
 */
#include "scene/drawing/CglLineDrawer.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"
#include "scene/drawing/CglFaceDrawer.h"
#include "scene/drawing/CglSubDrawer.h"

#include <GL/gl.h>

#include <cstdlib>
#include <new>

CglLineDrawer::CglLineDrawer() {
    CglLineDrawer::Reset();
}

CglLineDrawer::~CglLineDrawer() {
    std::free(m_array);
}

void CglLineDrawer::Reset() {
    CglDrawer::Reset();
    // Only the fill count goes back; an existing array keeps its capacity for the next build.
    m_used = 0;
    if (m_array == nullptr) {
        // The array comes from malloc because AddEdge resizes it with realloc and the destructor
        // frees it.
        m_array = static_cast<float*>(std::malloc(32 * sizeof(float)));
        if (m_array == nullptr)
            throw std::bad_alloc();
        m_capacity = 32;
    }
}

bool CglLineDrawer::Build(CqvTopoMesh& mesh, CglSubDrawer* filter) {
    // A copy, so the walk leaves the mesh's own list and its cursor alone.
    const CqvEntityList<CqvEdge> edges = mesh.Edges();
    bool result = true;
    if (filter != nullptr) {
        filter->Begin(mesh);
        // With a filter the result is true only if an edge was accepted; without one it is true
        // even for an empty mesh.
        result = false;
        for (int i = 0; i < edges.GetCount(); ++i) {
            if (filter->Accept(edges[i])) {
                AddEdge(edges[i]);
                result = true;
            }
        }
        filter->End(mesh);
    } else {
        for (int i = 0; i < edges.GetCount(); ++i)
            AddEdge(edges[i]);
    }
    SetValid();
    return result;
}

bool CglLineDrawer::Draw() {
    if (m_used == 0)
        return false;
    // The count is in vertices, not lines: one edge has 6 floats, which makes 2 vertices.
    CglFaceDrawer::DrawInterleaved(CglFaceDrawer::kFormatV3F, 3, GL_LINES, 2, m_array, m_used / 3);
    return true;
}

bool CglLineDrawer::Add(CqvEdge* edge) {
    AddEdge(edge);
    return true;
}

void CglLineDrawer::AddEdge(CqvEdge* edge) {
    // An edge with no half-edge or no twin is skipped silently, and Add still returns true for it.
    if (m_array == nullptr || edge == nullptr || edge->halfEdge == nullptr || edge->halfEdge->twin == nullptr)
        return;
    CqvVertex* a = nullptr;
    CqvVertex* b = nullptr;
    edge->GetVertices(a, b);
    if (a == nullptr || b == nullptr)
        return;
    m_array[m_used++] = static_cast<float>(a->x);
    m_array[m_used++] = static_cast<float>(a->y);
    m_array[m_used++] = static_cast<float>(a->z);
    m_array[m_used++] = static_cast<float>(b->x);
    m_array[m_used++] = static_cast<float>(b->y);
    m_array[m_used++] = static_cast<float>(b->z);
    // Room for the next edge is made now: after five edges 30 + 6 exceeds 32, so the capacity
    // becomes 64.
    if (m_used + 6 > m_capacity) {
        const std::int64_t wanted = m_capacity * 2;
        // The result is held apart so that a failed realloc leaves m_array valid and still owned.
        void* grown = std::realloc(m_array, static_cast<std::size_t>(wanted) * sizeof(float));
        if (grown == nullptr)
            throw std::bad_alloc();
        m_array = static_cast<float*>(grown);
        m_capacity = wanted;
    }
}
