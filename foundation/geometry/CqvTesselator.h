// Ear-clipping triangulation of a polygon in 3-D space, possibly concave and
// not exactly planar, in its best-fit (Newell) plane. Derive from it and
// receive the triangles through AddTriangle.
#pragma once

#include "foundation/geometry/CqvTesselatorVertex.h"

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
    // degenerate vertex left; true takes over the rest of the work. The
    // base declines; once an offer has reached it, a large polygon is
    // offered no more (each offer costs a pass over the polygon), so an
    // override that declines through the base declines the rest of it.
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
    // Indices of the vertices still to cut, in polygon order. Up to date
    // when the remainder is offered and when the tesselation returns.
    std::vector<int> m_indices;

private:
    struct TreeCorner {
        double u, v;
        int index; // -1 once cut
    };
    struct TreeNode {
        double u0, u1, v0, v1;
        int alive;
    };

    bool CutPlain(int count, double area);
    bool CutLinked(int count, double area);
    bool ClassifyLinked(int c, double area);
    void Unlink(int c);
    void CompactIndices(int head, int remaining);
    bool Blocks(int ear, int prev, int next, int remaining);
    bool Blocks(int ear, int prev, int next, double u, double v) const;
    void BuildTree(int start, int remaining);
    void BuildNode(int node, int lo, int hi);
    struct Query {
        int ear, prev, next;
        double u, v;           // the ear's corner, origin of the edge lines
        double edges[3][3];    // a, b, c: a (u - q.u) + b (v - q.v) + c is the distance inside an edge
        double u0, u1, v0, v1; // the triangle's box, widened by the margin
        double margin;
    };
    bool BlocksInNode(int node, int lo, int hi, const Query& q) const;

    // While cutting, the remaining polygon is a ring of links (its order is
    // the vertex order, so the smallest index comes first) and the
    // candidates wait in heaps ordered as the choice of ear wants them; the
    // blocking test visits only the corners near the ear, through a tree of
    // boxes over the corners in Morton order. Clipping a large face stays
    // near linear.
    std::vector<int> m_next;
    std::vector<int> m_prev;               // -1 once cut
    std::vector<std::uint64_t> m_ears;     // key << 32 | index, smallest first
    std::vector<int> m_degenerate;         // largest index first
    std::vector<TreeCorner> m_treeCorners; // node k covers a range, its children 2k+1 and 2k+2 the halves
    std::vector<TreeNode> m_tree;
    std::vector<int> m_slot; // a corner's place in m_treeCorners
    int m_treeSize = 0;      // corners when the tree was built; 0: none, -1: walk instead
    double m_extent = 0.0;
    bool m_baseRestReached = false;
};
