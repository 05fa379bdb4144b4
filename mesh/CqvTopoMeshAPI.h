// Adds geometry to a mesh: vertices, edges found or created between two
// vertices, and faces on chains of vertices or edges. A face built on the
// chain p0, p1, ..., p(n-1) takes in each edge the half-edge that starts at
// the later vertex, so its loop runs p1, p2, ..., p0.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"

#include <vector>

class CqvEdge;
class CqvFace;
class CqvTopoMesh;
class CqvUV;
class CqvVertex;

class CqvTopoMeshAPI {
public:
    explicit CqvTopoMeshAPI(CqvTopoMesh* target);
    virtual ~CqvTopoMeshAPI();
    CqvTopoMeshAPI(const CqvTopoMeshAPI&) = delete;
    CqvTopoMeshAPI& operator=(const CqvTopoMeshAPI&) = delete;

    CqvVertex* AddVertex(double x, double y, double z);
    CqvVertex* AddVertex(const CqvVect3<double>& p);
    // The edge a face through a then b can use, found or created; a vertex
    // the mesh does not list is adopted. Null when refused.
    CqvEdge* AddEdge(CqvVertex* a, CqvVertex* b);
    CqvFace* AddTriangle(CqvVertex* a, CqvVertex* b, CqvVertex* c);
    CqvFace* AddTriangle(CqvVertex* a, const CqvVect3<double>& ta, CqvVertex* b, const CqvVect3<double>& tb,
                         CqvVertex* c, const CqvVect3<double>& tc);
    CqvFace* AddFace(const CqvCollection<CqvVertex*>& chain);
    CqvFace* AddFaceWithUVs(const CqvCollection<CqvVertex*>& chain, const CqvCollection<CqvUV*>& uvs);
    CqvFace* AddTriangleOnEdges(CqvEdge* e1, CqvEdge* e2, CqvEdge* e3);
    CqvFace* AddFaceOnEdges(const CqvCollection<CqvEdge*>& edges);
    // A new free vertex at arc length t * length along the path; null for t
    // outside [0, 1]. The caller owns it.
    CqvVertex* PointAlongEdgePath(const CqvCollection<CqvEdge*>& path, double length, double t,
                                  double& local);

    CqvTopoMesh* mesh;
    CqvCollection<CqvVertex*> addedVertices;

private:
    // What one building call created, so that a refusal can take it back.
    struct Additions {
        std::vector<CqvEdge*> edges;
        std::vector<CqvVertex*> vertices;
    };
    CqvEdge* AddEdgeRecorded(CqvVertex* a, CqvVertex* b, Additions* added);
    CqvEdge* NewEdge(CqvVertex* a, CqvVertex* b, Additions* added);
    void Adopt(CqvVertex* v, Additions* added);
    void Undo(const Additions& added);
    CqvFace* BuildOnVertices(const CqvCollection<CqvVertex*>& chain, Additions& added);
    // Scratch of the building calls, kept for their storage.
    Additions m_additions;
    std::vector<CqvEdge*> m_chainEdges;
};

// True when the edges form a closed chain whose half-edges a face would
// take are distinct and free.
bool IsFreeEdgeChain(CqvEdge* const* edges, int n);
