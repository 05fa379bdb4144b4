/*
 * Orders, intersects and merges rectangles; Intersect and Union expect ordered edges, which
 * Normalize provides.
 */
#include "foundation/geometry/CqvRect.h"

#include <algorithm>
#include <utility>

void CqvRect::Normalize() {
    // Each axis is ordered separately: (5, 2, 1, 8) becomes (1, 2, 5, 8).
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

CqvRect CqvRect::Intersect(const CqvRect& other) const {
    const CqvRect r(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                    std::min(bottom, other.bottom));
    // Touching edges still overlap: they give a width or height of 0.
    if (r.right < r.left || r.bottom < r.top)
        return CqvRect();
    return r;
}

CqvRect CqvRect::Union(const CqvRect& other) const {
    // A single-point rectangle counts as empty wherever it lies, so it does not extend the union.
    if (IsEmpty())
        return other;
    if (other.IsEmpty())
        return *this;
    return CqvRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                   std::max(bottom, other.bottom));
}
