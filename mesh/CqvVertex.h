// Mesh vertex: a position and the half-edges that start at it.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvHalfEdgeList.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

class CqvHalfEdge;
class CqvEdge;
class CqvFace;

class CqvVertex {
public:
    CqvVertex();
    CqvVertex(double x0, double y0, double z0);
    ~CqvVertex();
    CqvVertex(const CqvVertex&) = delete;
    CqvVertex& operator=(const CqvVertex&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    void Init();
    void RemoveHalfEdge(CqvHalfEdge* h);

    void GetEdges(CqvCollection<CqvEdge*>& out) const;
    void GetFaces(CqvCollection<CqvFace*>& out) const;
    void GetFacesInto(CqvCollection<const CqvFace*>& out) const;
    void GetFacesInto(std::set<CqvFace*>& out) const;
    void GetFacesIntoVector(std::vector<CqvFace*>& out) const;
    void GetHalfEdgesAround(CqvCollection<CqvHalfEdge*>& out) const;
    void GetEdgesAround(CqvCollection<CqvEdge*>& out) const;
    void GetFacesAround(CqvCollection<CqvFace*>& out) const;
    CqvVect3<double> GetNormal() const;
    CqvVect3<double> GetSmoothNormal(const CqvFace* face) const;
    // The same with each face's normal given by faceNormal(context, face),
    // for a caller that keeps the normals of many faces at hand.
    using FaceNormalFn = CqvVect3<double> (*)(void* context, const CqvFace* face);
    CqvVect3<double> GetSmoothNormal(const CqvFace* face, FaceNormalFn faceNormal, void* context) const;

    double x;
    double y;
    double z;
    // A free vertex keeps its pool link in place of halfEdge.
    union {
        CqvLink<CqvHalfEdge> halfEdge;
        std::uint32_t poolLink;
    };
    std::int32_t stamp;
    // Position in the owning mesh's vertex list, kept by the mesh; -1 when
    // not listed.
    std::int32_t meshSlot = -1;
    // The flags take the room after the list's last byte.
    [[no_unique_address]] CqvHalfEdgeList halfEdges;
    bool selected;
    bool secondarySelected;
    bool reservedFlag;
};
