/*
 * Writes four floats per triangle corner, the face's index ahead of the position. The base class
 * calls SetFaceAttributes before it tesselates a face, so all vertices emitted for that face carry
 * its index.
 */
#include "scene/drawing/CglFlatDrawer.h"

#include "mesh/CqvFace.h"

#include <cstring>

void CglFlatDrawer::SetFaceAttributes(CqvFace* face) {
    m_colour = static_cast<std::uint32_t>(face->index);
}

void CglFlatDrawer::EmitVertex(int index, float*& array, std::int64_t& used, std::int64_t& capacity) {
    if (array == nullptr)
        return;
    const CqvTesselatorVertex& v = m_vertices[static_cast<std::size_t>(index)];
    // The float slot holds the four colour bytes as they are.
    std::memcpy(array + used, &m_colour, sizeof(float));
    ++used;
    array[used++] = static_cast<float>(v.x);
    array[used++] = static_cast<float>(v.y);
    array[used++] = static_cast<float>(v.z);
    MakeRoom(array, used, capacity, 4);
}
