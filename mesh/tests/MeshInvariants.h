// Consistency checker and signature of a half-edge mesh, for every mesh test:
// run CheckMeshInvariants after each edit, compare signatures for exact order.
#pragma once

#include "foundation/core/CqvCollection.h"

#include <gtest/gtest.h>

#include <string>

class CqvTopoMesh;
class CqvVertex;
class CqvFace;

struct MeshCheckOptions {
    // Edges with no face on either side (left by RemoveFace, for instance).
    bool allowFacelessEdges = false;
    // Listed vertices without any edge (left by DeleteFaceKeepVertices, AddVertex).
    bool allowLoneVertices = true;
};

// Twins, next/previous cycles, one face per loop, loop order, each half-edge
// once at its origin, the vertices' halfEdge, every referenced element listed
// once, faceless edges only where allowed, texture records owned, no loop
// visiting a vertex twice, no two edges joining the same two vertices.
::testing::AssertionResult CheckMeshInvariants(CqvTopoMesh& mesh, const MeshCheckOptions& options = {});

// Counts, positions, edge ends and face corners by index, flags and material
// ids, one line each; equal signatures mean equal meshes in equal order.
std::string MeshSignature(CqvTopoMesh& mesh);

// Euler characteristic V - E + F.
int EulerCharacteristic(CqvTopoMesh& mesh);

// Fixtures built through the building interface.
// Grid of nx by ny unit quads in the z = 0 plane, normals +z; vertex (i, j)
// has index j * (nx + 1) + i.
void BuildGrid(CqvTopoMesh& mesh, int nx, int ny);
// Unit cube [0, 1]^3 of six quads with outward normals.
void BuildCube(CqvTopoMesh& mesh);

CqvCollection<CqvVertex*> Chain(std::initializer_list<CqvVertex*> vertices);
