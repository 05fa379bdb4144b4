// Mesh edge: a pair of twin half-edges between two vertices.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvEntityLink.h"
#include "mesh/CqvEntityList.h"

#include <cstddef>
#include <cstdint>

class CqvFace;
class CqvHalfEdge;
class CqvUV;
class CqvVertex;

class CqvEdge {
public:
    // Creates the reference half-edge at a and its twin at b.
    CqvEdge(CqvVertex* a, CqvVertex* b);
    ~CqvEdge();
    CqvEdge(const CqvEdge&) = delete;
    CqvEdge& operator=(const CqvEdge&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    void Init();
    void GetVertices(CqvVertex*& first, CqvVertex*& second) const;
    CqvVertex* GetOtherVertex(const CqvVertex* v) const;
    void GetFaces(CqvFace*& first, CqvFace*& second) const;
    CqvFace* GetOtherFace(const CqvFace* f) const;
    void GetEndsOnFace(const CqvFace* f, CqvVertex*& end, CqvVertex*& start) const;
    CqvHalfEdge* GetHalfEdgeFrom(const CqvVertex* v) const;
    CqvHalfEdge* GetHalfEdgeOnFace(const CqvFace* f) const;
    bool IsBorder() const;
    CqvVect3<double> GetMidpoint() const;
    CqvVect3<double> GetDirection() const;
    CqvVect3<double> GetNormal() const;
    void UpdateSharpness(double thresholdDegrees);
    // The same with the normal of one of its faces already worked out (a
    // caller going round that face's edges measures it once).
    void UpdateSharpness(double thresholdDegrees, const CqvFace* known, const CqvVect3<double>& knownNormal);

    // Inserts a new vertex at (1 - t) * second end + t * first end; this edge
    // keeps the first end, the returned edge joins the new vertex and the
    // second end. New texture records are appended to uvs.
    CqvEdge* Split(float t, CqvEntityList<CqvUV>* uvs);
    // The same at an existing vertex (null: the midpoint).
    CqvEdge* Split(CqvVertex* m, CqvEntityList<CqvUV>* uvs);

    // A free edge keeps its pool link in place of halfEdge.
    union {
        CqvLink<CqvHalfEdge> halfEdge;
        std::uint32_t poolLink;
    };
    std::int32_t stamp;
    // Position in the owning mesh's edge list, kept by the mesh.
    std::int32_t meshSlot = -1;
    bool selected;
    bool secondarySelected;
    bool reservedFlag;
    bool sharp;

private:
    CqvEdge* SplitLinks(CqvVertex* m, CqvHalfEdge*& p, CqvHalfEdge*& s);
};
