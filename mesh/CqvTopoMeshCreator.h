// Builds whole pieces of geometry into a mesh: parametric primitives rebuilt
// by the scene's primitive objects, and merged or mirrored copies of meshes.
// Element order is part of every result. A creator only adds; it never
// clears the mesh or touches selection flags.
#pragma once

#include "mesh/CqvTopoMeshAPI.h"

class CqvFace;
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

    // Builders from profiles. Each answers false and builds nothing on
    // unusable input (SweepProfile keeps the strips built before a failing
    // loft).
    // A closed prism over the face's outline, offset by d; the face stays.
    bool ExtrudeFaceToPrism(CqvFace* face, const CqvVect3<double>& d);
    // A strip of quads between two rows of free vertices, which the mesh
    // takes on success.
    bool StitchVertexRows(const CqvCollection<CqvVertex*>& a, const CqvCollection<CqvVertex*>& b);
    // A strip between count + 1 samples at equal fractions of each chain.
    bool LoftChains(const CqvCollection<CqvEdge*>& a, const CqvCollection<CqvEdge*>& b, int count);
    // One strip per path segment, the profile moved along the path.
    bool SweepProfile(const CqvCollection<CqvVect3<double>>& profile, const CqvCollection<CqvVect3<double>>& path);
    // Copies of the profile turned about the axis, joined by quad bands;
    // angle 0 is a full turn.
    bool Revolve(const CqvCollection<CqvVect3<double>>& profile, const CqvVect3<double>& axis,
                 const CqvVect3<double>& origin, int steps, double angle);
    // count x count quads of the given step centred on the origin, in plane
    // 0 (yz, facing +x), 1 (xz, facing +y) or 2 (xy, facing +z).
    bool CreateGrid(float step, int count, int plane);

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
