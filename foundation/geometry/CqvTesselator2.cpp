#include "foundation/geometry/CqvTesselator2.h"

void CqvTesselator2::Clear() {
    CqvTesselator::Clear();
    m_triangles.clear();
}

void CqvTesselator2::Reserve(std::size_t n) {
    m_triangles.reserve(n);
}

void CqvTesselator2::AddTriangle(int i, int j, int k) {
    m_triangles.push_back({i, j, k});
}
