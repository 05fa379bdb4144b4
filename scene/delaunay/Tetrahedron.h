// A node of the Delaunay tree's history graph. Face i and neighbour i lie
// opposite corner i; finite corners come first, corners at infinity last.
#pragma once

#include "foundation/geometry/CqvVect3.h"

#include <cstdint>

class ColorPoint3d;
class RefCount;
// Client data of the sculpt mesh.
class CqvVertex;
class CqvRefFace;

class Tetrahedron {
public:
    // Values of m_state, set by the client.
    static constexpr std::int32_t kAutomatic = 0;
    static constexpr std::int32_t kForcedFree = 1;
    static constexpr std::int32_t kForcedSolid = 2;

    // Values of m_testKind.
    static constexpr std::int32_t kPlaneTest = 0;
    static constexpr std::int32_t kSphereTest = 1;

    // One link of the stepson list.
    struct Link {
        Tetrahedron* tetrahedron;
        Link* next;
    };

    Tetrahedron();
    // Releases the test volume and deletes the stepson links.
    ~Tetrahedron();
    Tetrahedron(const Tetrahedron&) = delete;
    Tetrahedron& operator=(const Tetrahedron&) = delete;

    // Conflict test with p, kept in m_lastAnswer: 1 or 2 (on the boundary) in
    // conflict, 0 not.
    int InConflict(const ColorPoint3d* p);

    // Centre of the circumsphere; a far point for a tetrahedron without one.
    CqvVect3<double> Circumcentre() const;

    // Index 0 to 3 by identity, 4 when it is none of the four.
    int IndexOfCorner(const ColorPoint3d* p) const;
    int IndexOfNeighbour(const Tetrahedron* t) const;

    bool IsCurrent() const { return m_killer == nullptr; }
    // Takes one reference to the volume (which may be null).
    void SetTestVolume(RefCount* volume, std::int32_t kind);

    ColorPoint3d* m_corners[4];
    // Corners at infinity, 0 to 3; 4 for the root, 5 for the guards.
    std::int8_t m_infiniteCount;
    std::uint8_t m_lastAnswer;
    std::int32_t m_visitMark;
    // The point whose insertion destroyed this tetrahedron; null while current.
    ColorPoint3d* m_killer;
    // Child i was built on face i when this tetrahedron was destroyed.
    Tetrahedron* m_children[4];
    // Tetrahedra built against a face of this one while it was current, newest first.
    Link* m_stepsons;
    std::int32_t m_testKind;
    // A plane or a sphere; null for the root, the guards and a finite
    // tetrahedron whose corners are coplanar.
    RefCount* m_testVolume;
    Tetrahedron* m_neighbours[4];
    // Client data, null at creation.
    CqvVertex* m_cornerLinks[4];
    CqvRefFace* m_faceRecords[4];
    std::int32_t m_state;
    // Last answer of DelaunayTree::IsSolid, 0 or 1.
    std::int32_t m_solid;
};
