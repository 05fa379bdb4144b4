// Ear-clipping triangulation of a polygon in 3-D space, possibly concave and
// not exactly planar, in its best-fit (Newell) plane. Derive from it and
// receive the triangles through AddTriangle.
#pragma once

#include "foundation/CqvTesselatorVertex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CqvTesselator {
public:
    // Vertex marks. A convex vertex carries its priority key (lower keys
    // are clipped first; sharp corners have low keys).
    static constexpr std::uint32_t kLargeEarBit = 0x8000000;    // convex, cuts off much of the area
    static constexpr std::uint32_t kEligibleLimit = 0x10000000; // keys below this can be chosen
    static constexpr std::uint32_t kBlocked = 0x20000000;       // another vertex lies in its triangle
    static constexpr std::uint32_t kDegenerate = 0x40000000;    // an adjacent edge has no length
    static constexpr std::uint32_t kReflex = 0x80000000;

    CqvTesselator() = default;
    CqvTesselator(const CqvTesselator&) = default;
    CqvTesselator& operator=(const CqvTesselator&) = default;
    virtual ~CqvTesselator() = default;

    // Empties the vertex list, keeping its capacity.
    virtual void Clear();
    virtual void Reserve(std::size_t n);
    // One output triangle, as indices into the vertex list.
    virtual void AddTriangle(int i, int j, int k) = 0;
    // Offered the remaining polygon whenever it has no reflex and no
    // degenerate vertex left; true takes over the rest of the work.
    virtual bool TesselateRest(const int* indices, int count);

    // Cuts the polygon of the vertex list, in its order, into triangles.
    // False for fewer than three vertices, zero area, positions that are
    // not finite, or no ear found (a self-intersecting face); triangles
    // already reported stay reported, so a caller can tell a face that was
    // cut only in part (fewer than n - 2 triangles) from one not cut at all.
    // A corner the polygon visits twice does not block the ears it belongs
    // to.
    bool Tesselate();
    // Classifies count entries of the working list from position start
    // (wrapping); answers how many came out reflex or degenerate.
    int ClassifyVertices(int start, int count, double area);

    // Filled by the caller by appending records.
    std::vector<CqvTesselatorVertex> m_vertices;

protected:
    // Indices of the vertices still to cut, in polygon order.
    std::vector<int> m_indices;
};
