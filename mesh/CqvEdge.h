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
    // Position in the owning mesh's edge list, kept by the mesh; -1 when not
    // listed. It shares one word with the flags, so a mesh lists at most
    // kMeshSlotLargest + 1 edges (CqvMeshSlotBound).
    static constexpr int kMeshSlotBits = 28;
    static constexpr std::int32_t kMeshSlotLargest = (std::int32_t(1) << (kMeshSlotBits - 1)) - 1;
    std::int32_t meshSlot : kMeshSlotBits = -1;
    bool selected : 1;
    bool secondarySelected : 1;
    bool reservedFlag : 1;
    bool sharp : 1;

private:
    CqvEdge* SplitLinks(CqvVertex* m, CqvHalfEdge*& p, CqvHalfEdge*& s);
};

// Inline, so that the flags go in one store with meshSlot, whose word they
// share.
inline void CqvEdge::Init() {
    halfEdge = nullptr;
    stamp = -1;
    selected = false;
    secondarySelected = false;
    reservedFlag = false;
    sharp = false;
}

// Tests lower it to reach the bound without a mesh of 2^27 edges.
template <> struct CqvMeshSlotBound<CqvEdge> {
    static inline std::int32_t largest = CqvEdge::kMeshSlotLargest;
};
