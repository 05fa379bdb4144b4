// Mesh face: a loop of half-edges. Corners are listed by following the
// previous links from halfEdge; the normal is right-handed about that order.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class CqvEdge;
class CqvHalfEdge;
class CqvVertex;

class CqvFace {
public:
    CqvFace();
    CqvFace(CqvEdge* e0, CqvEdge* e1, CqvEdge* e2);
    explicit CqvFace(const CqvCollection<CqvEdge*>& chain);
    // The same on n edges in a row.
    CqvFace(CqvEdge* const* edges, int n);
    ~CqvFace();
    CqvFace(const CqvFace&) = delete;
    CqvFace& operator=(const CqvFace&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);

    void Init();
    void SetTriangle(CqvEdge* e0, CqvEdge* e1, CqvEdge* e2);
    void SetEdgeChain(const CqvCollection<CqvEdge*>& chain);

    void GetVertices(CqvCollection<CqvVertex*>& out) const;
    void GetVerticesInto(std::vector<CqvVertex*>& out) const;
    void GetVerticesInto(std::set<CqvVertex*>& out) const;
    void GetEdges(CqvCollection<CqvEdge*>& out) const;
    void GetHalfEdges(CqvCollection<CqvHalfEdge*>& out) const;
    void GetNeighbourFaces(CqvCollection<CqvFace*>& out) const;
    void GetNeighbourFacesInto(std::set<CqvFace*>& out) const;
    void GetOppositeCorners(CqvCollection<CqvVertex*>& out) const;
    CqvVect3<double> GetNormal() const;
    CqvVect3<double> GetCentroid() const;
    double GetArea() const;
    void UpdateUVCache();

    void AddMaterialId(int id);
    void SetMaterialId(int id);
    void SetMaterialIds(const CqvCollection<int>& ids);
    bool RemoveMaterialId(int id);
    bool HasMaterialId(int id) const;
    bool HasNoMaterial() const { return materialIds.GetCount() == 0; }
    CqvCollection<int> GetMaterialIds() const { return materialIds; }

    // A free face keeps its pool link in place of halfEdge.
    union {
        CqvHalfEdge* halfEdge;
        void* poolLink;
    };
    std::int32_t stamp;
    std::int32_t sideCount;
    std::int32_t index;
    // Position in the owning mesh's face list, kept by the mesh.
    std::int32_t meshSlot = -1;
    bool selected;
    bool secondarySelected;
    bool reservedFlag;
    std::unique_ptr<unsigned char[]> auxBuffer;
    CqvCollection<int> materialIds;
    CqvCollection<CqvVect3<double>> uvCache;

private:
    void LinkChain(CqvEdge* const* edges, int n);
};

// Area of the triangle p0, p1, p2 (loop order p1, p2, p0) measured as a fan
// around its centroid, summed in the order a face built on the edges
// (p0, p1), (p1, p2), (p2, p0) measures itself.
double TriangleFanArea(const CqvVect3<double>& p0, const CqvVect3<double>& p1, const CqvVect3<double>& p2);
