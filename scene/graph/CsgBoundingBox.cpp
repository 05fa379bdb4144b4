/*
 * Grows and transforms boxes stored as centre and size. Each operation goes through the lowest and
 * highest coordinate per axis and converts back, so rounding can shift a side slightly.
 */
#include "scene/graph/CsgBoundingBox.h"

#include <algorithm>
#include <cmath>

void CsgBoundingBox::Clear() {
    std::fill(m_values, m_values + 6, 0.0);
}

void CsgBoundingBox::Set(double cx, double cy, double cz, double sx, double sy, double sz) {
    m_values[0] = cx;
    m_values[1] = cy;
    m_values[2] = cz;
    m_values[3] = sx;
    m_values[4] = sy;
    m_values[5] = sz;
}

// An empty box adds nothing, whatever its centre. Otherwise, on one axis, centre 0 size 2 and
// centre 3 size 2 span -1 to 4, giving centre 1.5 and size 5.
void CsgBoundingBox::Union(const CsgBoundingBox& other) {
    if (IsEmpty()) {
        *this = other;
        return;
    }
    if (other.IsEmpty())
        return;
    for (int i = 0; i < 3; ++i) {
        const double lo =
            std::min(m_values[i] - m_values[i + 3] / 2, other.m_values[i] - other.m_values[i + 3] / 2);
        const double hi =
            std::max(m_values[i] + m_values[i + 3] / 2, other.m_values[i] + other.m_values[i + 3] / 2);
        m_values[i] = (lo + hi) / 2;
        m_values[i + 3] = hi - lo;
    }
}

// There is no test for empty here: a box of zero size counts as the point at its centre.
void CsgBoundingBox::ExtendByPoint(const CqvVect3<double>& point) {
    const double p[3] = {point.x, point.y, point.z};
    for (int i = 0; i < 3; ++i) {
        const double lo = std::min(m_values[i] - m_values[i + 3] / 2, p[i]);
        const double hi = std::max(m_values[i] + m_values[i + 3] / 2, p[i]);
        m_values[i] = (lo + hi) / 2;
        m_values[i + 3] = hi - lo;
    }
}

// The result encloses the eight moved corners, so a rotated box usually grows. An empty box stays
// empty.
CsgBoundingBox CsgBoundingBox::Transformed(const CqvMatrix4& matrix) const {
    double lo[3], hi[3];
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number choose the sides: corner 5, binary 101, is high x,
        // low y, high z.
        const CqvVect3<double> c(m_values[0] + ((corner & 1) ? 0.5 : -0.5) * m_values[3],
                                 m_values[1] + ((corner & 2) ? 0.5 : -0.5) * m_values[4],
                                 m_values[2] + ((corner & 4) ? 0.5 : -0.5) * m_values[5]);
        const CqvVect3<double> t = matrix.TransformPoint(c);
        const double v[3] = {t.x, t.y, t.z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = corner == 0 ? v[i] : std::min(lo[i], v[i]);
            hi[i] = corner == 0 ? v[i] : std::max(hi[i], v[i]);
        }
    }
    CsgBoundingBox out;
    out.Set((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2, std::fabs(hi[0] - lo[0]),
            std::fabs(hi[1] - lo[1]), std::fabs(hi[2] - lo[2]));
    return out;
}
