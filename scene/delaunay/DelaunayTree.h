// Three-dimensional Delaunay tetrahedralization of a growing point set, built by
// Bowyer-Watson insertion. Destroyed tetrahedra stay in a history graph (the
// Delaunay tree) that locates each new point; four symbolic points at infinity
// stand in for an enclosing box. Not thread-safe: queries write visit marks.
#pragma once

#include "scene/delaunay/ColorPoint3d.h"
#include "scene/delaunay/Tetrahedron.h"
#include "scene/delaunay/TetrahedronList.h"

#include <cstdint>
#include <memory>
#include <vector>

class DelaunayTree {
public:
    DelaunayTree();
    ~DelaunayTree();
    DelaunayTree(const DelaunayTree&) = delete;
    DelaunayTree& operator=(const DelaunayTree&) = delete;

    // True when p was inserted (the tree owns it from then on); false when it
    // was refused (no tetrahedron found, or it coincides with a finite corner of
    // the tetrahedron that contains it) and the caller still owns it.
    bool Insert(ColorPoint3d* p);

    // The tetrahedron whose face is nearest to q among the solid tetrahedra in
    // conflict with q, with the face in GetFoundFace(); for q on the boundary
    // between a solid and a free tetrahedron, the solid one and its face toward
    // the free one. Null when nothing is found or q is a finite corner.
    Tetrahedron* LocateFace(const ColorPoint3d* q);
    // Face index that goes with the last location (4 while none is chosen).
    int GetFoundFace() const { return m_foundFace; }

    // The current finite tetrahedra that IsSolid calls solid; the list stays the
    // tree's and is valid until the next call.
    TetrahedronList* CollectSolid();
    // Stores the answer in t's solid flag.
    bool IsSolid(Tetrahedron* t) const;
    // A corner at infinity or a corner that carries the outer label.
    bool IsOuter(const Tetrahedron* t) const;

    // True when (q - p) . ((s - r) x (t - s)) is negative or not a number.
    static bool Orientation(const ColorPoint3d* p, const ColorPoint3d* q, const ColorPoint3d* r,
                            const ColorPoint3d* s, const ColorPoint3d* t);
    // Distance from q to the plane of the triangle a, b, c; 100000 for a
    // degenerate triangle.
    static double DistanceToPlane(const ColorPoint3d* q, const ColorPoint3d* a, const ColorPoint3d* b,
                                  const ColorPoint3d* c);

    std::int32_t GetOuterLabel() const { return m_outerLabel; }
    void SetOuterLabel(std::int32_t label) { m_outerLabel = label; }

    // The first tetrahedron, whose corners are the four points at infinity.
    Tetrahedron* GetRoot() const { return m_root.get(); }
    Tetrahedron* GetGuard(int i) const { return m_guards[i]; }
    const ColorPoint3d* GetInfinitePoint(int i) const { return m_infinite[i].get(); }
    // The origin point that the tree makes, then every inserted point in order.
    const std::vector<ColorPoint3d*>& GetPoints() const { return m_points; }

private:
    bool Locate(Tetrahedron* start);
    bool GrowCavity();
    void BuildStar(Tetrahedron* t, int k);
    Tetrahedron* MakeStarTetrahedron(Tetrahedron* t, int k);
    void MakeTestVolume(Tetrahedron* c, const ColorPoint3d* replaced, bool replacedAtInfinity);
    void NextVisit();

    std::int32_t m_visitCounter = 0;
    const ColorPoint3d* m_currentPoint = nullptr;
    // The point being inserted, which becomes the killer of the hole.
    ColorPoint3d* m_insertedPoint = nullptr;
    Tetrahedron* m_foundTetrahedron = nullptr;
    std::uint8_t m_foundFace = 4;
    double m_bestDistance = 0;
    std::unique_ptr<ColorPoint3d> m_infinite[4];
    std::unique_ptr<Tetrahedron> m_root;
    Tetrahedron* m_guards[4] = {};
    std::vector<ColorPoint3d*> m_points;
    std::int32_t m_outerLabel = -1;
    std::unique_ptr<TetrahedronList> m_list;
    // Working stacks of the traversals: the history graph is too deep to recurse.
    std::vector<Tetrahedron*> m_stack;
    std::vector<Tetrahedron*> m_killed;
    struct Frame {
        Tetrahedron* tetrahedron;
        Tetrahedron* parent;
        int face;
        int next;
    };
    std::vector<Frame> m_frames;
};
