// The link from a surface triangle of a sculpt mesh back to the
// tetrahedralization: the triangle, the solid tetrahedron it bounds and the
// tetrahedron on its other side.
#pragma once

class CqvFace;
class Tetrahedron;

class CqvRefFace {
public:
    CqvRefFace(CqvFace* face0, Tetrahedron* tetrahedron0, Tetrahedron* neighbour0)
        : face(face0), tetrahedron(tetrahedron0), neighbour(neighbour0) {}

    CqvFace* face;
    Tetrahedron* tetrahedron;
    Tetrahedron* neighbour;
};
