// Questions about two or more mesh entities. None of them changes an entity;
// "not found" is a null or false answer.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"

#include <functional>
#include <utility>

class CqvEdge;
class CqvFace;
class CqvHalfEdge;
class CqvVertex;

CqvVertex* CommonVertex(const CqvEdge* e1, const CqvEdge* e2);
CqvHalfEdge* HalfEdgeOfEdgeFrom(const CqvEdge* e, const CqvVertex* v);
CqvHalfEdge* HalfEdgeOfEdgeOnFace(const CqvFace* f, const CqvEdge* e);
CqvHalfEdge* FindFaceHalfEdgeFrom(const CqvFace* f, const CqvVertex* v);
CqvEdge* FindEdgeBetween(const CqvVertex* v1, const CqvVertex* v2);
CqvEdge* FindEdgeBetween(const std::pair<CqvVertex*, CqvVertex*>& ends);
CqvEdge* CommonEdge(const CqvFace* f1, const CqvFace* f2);
CqvFace* CommonFace(const CqvVertex* v1, const CqvVertex* v2);
// The face that a chain of border edges runs along; null when the edges do
// not all border one face, and for fewer than two edges.
CqvFace* FindFaceOfBorderChain(CqvCollection<CqvEdge*>& edges);
// The same on n edges in a row.
CqvFace* FindFaceOfBorderChain(CqvEdge* const* edges, int n);
void GetEdgesAroundReverse(const CqvVertex* v, CqvCollection<CqvEdge*>& out);
CqvVect3<double> GetCornerUVCoords(const CqvFace* f, const CqvVertex* v);
// The face lying on the closed chain of vertices, or null.
CqvFace* FindFaceOnVertices(const CqvCollection<CqvVertex*>& chain);
// Lists a rebuilt vertex's half-edges in the order of the vertex it was
// built from, with the same lead (a save numbers texture records in that
// order); each half-edge's counterpart starts at the rebuilt vertex. False,
// and the vertex unchanged, when the two lists do not correspond.
bool CopyHalfEdgeOrder(const CqvVertex* original, CqvVertex* rebuilt,
                       const std::function<CqvHalfEdge*(const CqvHalfEdge*)>& counterpart);

bool IsBorderEdge(const CqvEdge* e);
bool IsBorderFace(const CqvFace* f);
bool IsBorderVertex(const CqvVertex* v);
bool EdgesShareVertex(const CqvEdge* e1, const CqvEdge* e2);
bool EdgesShareFace(const CqvEdge* e1, const CqvEdge* e2);
bool VerticesShareFace(const CqvVertex* v1, const CqvVertex* v2);
bool FacesShareEdge(const CqvFace* f1, const CqvFace* f2);
bool FacesShareMaterial(const CqvFace* f1, const CqvFace* f2);

// Crossing of P1-P2 and Q1-Q2 strictly inside both segments.
bool SegmentsCross(const CqvVect3<double>& p1, const CqvVect3<double>& p2, const CqvVect3<double>& q1,
                   const CqvVect3<double>& q2, CqvVect3<double>& out);
// The same with the segment ends included.
bool SegmentsTouch(const CqvVect3<double>& p1, const CqvVect3<double>& p2, const CqvVect3<double>& q1,
                   const CqvVect3<double>& q2, CqvVect3<double>& out);
// Where P0-P1 passes the plane through the edge A-B that holds the edge's
// mean normal; false when it does not, or passes beside the edge.
bool EdgeCrossing(const CqvVertex* a, const CqvVertex* b, const CqvVect3<double>& p0,
                  const CqvVect3<double>& p1, CqvVect3<double>& out);
// Strictly inside the face: corners and sides are outside.
bool PointInFace(const CqvVect3<double>& p, const CqvFace* f);
inline bool IsPointInFace(const CqvVect3<double>& p, const CqvFace* f) {
    return PointInFace(p, f);
}
