// Builds whole pieces of geometry into a mesh: parametric primitives rebuilt
// by the scene's primitive objects, and merged or mirrored copies of meshes.
// Element order is part of every result. A creator only adds; it never
// clears the mesh or touches selection flags.
#pragma once

#include "mesh/CqvTopoMeshAPI.h"

class CqvTopoMesh;

class CqvTopoMeshCreator : public CqvTopoMeshAPI {
public:
    explicit CqvTopoMeshCreator(CqvTopoMesh* target) : CqvTopoMeshAPI(target) {}
    ~CqvTopoMeshCreator() override = default;

    // Fans and stitches over rings (closed) and chains (open) of edges laid
    // out ring by ring: edge i runs from vertex i + 1 back to vertex i.
    bool FanRing(CqvVertex* apex, CqvCollection<CqvEdge*>& ring);
    bool FanChain(CqvVertex* apex, CqvCollection<CqvEdge*>& chain);
    bool StitchRings(CqvCollection<CqvEdge*>& a, CqvCollection<CqvEdge*>& b);
    bool StitchChains(CqvCollection<CqvEdge*>& a, CqvCollection<CqvEdge*>& b);

    // Primitives. Counts below a primitive's domain build nothing and answer
    // false.
    bool CreatePlane(float size, int nx, int ny);
    bool CreateDisc(float radius, float angle, int sides, int rings);
    bool CreateSphere(float radius, float angle, int sides, int stacks);
    bool CreateCylinder(float radius, float length, float angle, int sides, int segments, int capRings);
    bool CreateCone(float radius, float height, int sides, int segments, int capRings);
    bool CreateCube(float size, int nx, int ny, int nz);
    bool CreateBox(float sx, float sz, float sy);
    bool CreateTable(float width, float height, float depth, int nTop, int nLeg, int nZ);

    // Copies of whole meshes appended to the target.
    bool Merge(CqvCollection<CqvTopoMesh*> meshes);
    bool AppendMirroredMesh(CqvTopoMesh* source, double px, double py, double pz, double nx, double ny,
                            double nz);

private:
    struct Slab;
    void BuildSlab(const Slab& slab);
    CqvEdge* AppendNewEdge(CqvVertex* a, CqvVertex* b);
    CqvVertex* AppendNewVertex(double x, double y, double z);
    CqvCollection<CqvEdge*> Ring(const CqvCollection<CqvVertex*>& vertices, bool closed);
    CqvEdge* FindOrCreateEdge(CqvVertex* a, CqvVertex* b, CqvCollection<CqvEdge*>& list);
    CqvFace* NewFace(CqvEdge* e0, CqvEdge* e1, CqvEdge* e2);
    CqvFace* NewFace(CqvEdge* e0, CqvEdge* e1, CqvEdge* e2, CqvEdge* e3);
    void BottomCap(CqvCollection<CqvEdge*>& lastRing, bool closed, float half, int capRings);
};
