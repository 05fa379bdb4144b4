// Editing operations on a half-edge mesh: extrusion, splitting, subdivision,
// bevel, merging, extrusion along a path, normal inversion, welding and
// gluing, cutting, bridging, ungluing and opening an edge. A short-lived
// builder: make one on a mesh, run one operation, destroy it.
//
// Integer results share one table (0 done, 1 no target mesh, 2 perpendicular
// direction, 3 faces not facing, 4 cannot merge, 5 same vertex, 6 share a
// face, 7 already joined or adjacent, 8 outline passes a vertex twice,
// 9 corner counts differ, 10 not a border edge, 11 one-sided edge, 12 no
// common face, 13 not edge-connected, 14 edges do not meet, 15 materials
// incompatible, 16 out of range or a refused inner step). Codes before any
// change leave the mesh as it was; a refused inner step ends the operation
// with a consistent mesh.
//
// An element is tagged when its stamp is the mesh's stamp plus one; the
// operations clear their tags before returning. Append order is part of
// every result.
#pragma once

#include "mesh/CqvEntityList.h"
#include "mesh/CqvTopoMeshAPI.h"

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

class CqvHalfEdge;

class CqvTopoMeshEditor : public CqvTopoMeshAPI {
public:
    // Marks edges and vertices already split by one subdivision. The scene's
    // visibility pass uses the same value; both clear it before returning.
    static constexpr std::int32_t kSplitStamp = -3;
    // Largest bevel segment count.
    static constexpr int kMaxBevelSegments = 64;

    explicit CqvTopoMeshEditor(CqvTopoMesh* target) : CqvTopoMeshAPI(target) {}
    ~CqvTopoMeshEditor() override = default;

    // Tags.
    void ClearVertexTags(const CqvCollection<CqvVertex*>& vertices);
    void ClearFaceTags(const CqvCollection<CqvFace*>& faces);
    void ClearFaceTags(const CqvCollection<CqvEdge*>& edges);
    bool IsEdgeConnected(CqvCollection<CqvFace*>& faces);
    void ClearReachableTags(CqvFace* face);

    // Extrusion.
    int ExtrudeFace(CqvFace* face, const CqvVect3<double>& offset);
    int ExtrudeFaces(CqvCollection<CqvFace*>& faces, const CqvVect3<double>& direction, double distance);

    // Splitting.
    int SplitEdge(CqvEdge* edge, float t);
    CqvVertex* SplitEdgeInto(CqvEdge* edge, float t, CqvCollection<CqvEdge*>& edges,
                             CqvCollection<CqvVertex*>& vertices);
    bool SplitEdgeAtVertices(CqvEdge* edge, const CqvCollection<CqvVertex*>& at,
                             CqvCollection<CqvEdge*>& edges, CqvCollection<CqvVertex*>& vertices);
    int ConnectVertices(CqvVertex* p, CqvVertex* q);
    int ConnectVerticesAlongPath(CqvVertex* p, CqvVertex* q, const CqvCollection<CqvVect3<double>>& points);
    bool SplitFaceAtVertices(CqvFace* face, CqvVertex* p, CqvVertex* q, CqvCollection<CqvFace*>& faces,
                             CqvCollection<CqvEdge*>& edges);
    bool SplitFaceAlongPoints(CqvFace* face, CqvVertex* p, CqvVertex* q,
                              CqvCollection<CqvVect3<double>> points, CqvCollection<CqvFace*>& faces,
                              CqvCollection<CqvEdge*>& edges, CqvCollection<CqvVertex*>& vertices);
    // The same listing what they make in the mesh's own lists; a list of
    // another mesh refuses the edit.
    bool SplitEdgeAtVertices(CqvEdge* edge, const CqvCollection<CqvVertex*>& at,
                             CqvEntityList<CqvEdge>& edges, CqvEntityList<CqvVertex>& vertices);
    bool SplitFaceAtVertices(CqvFace* face, CqvVertex* p, CqvVertex* q, CqvEntityList<CqvFace>& faces,
                             CqvEntityList<CqvEdge>& edges);
    bool SplitFaceAlongPoints(CqvFace* face, CqvVertex* p, CqvVertex* q,
                              CqvCollection<CqvVect3<double>> points, CqvEntityList<CqvFace>& faces,
                              CqvEntityList<CqvEdge>& edges, CqvEntityList<CqvVertex>& vertices);

    // Subdivision.
    int Subdivide(bool selectedOnly);
    bool SubdivideFace(CqvFace* face);
    // Off, Subdivide builds every quad through AddFace and sets every flag
    // through the mesh; on (the default), faces whose neighbourhood allows it
    // are rebuilt directly with the same result. Kept to check one by the other.
    bool directSubdivision = true;
    int SliceAlongAxis(int axis, bool selectedOnly);

    // Bevel.
    int BevelEdges(const CqvCollection<CqvEdge*>& edges, double t, int n);
    int BevelStep(const CqvCollection<CqvEdge*>& edges, int r, int n, double t);
    int BevelFaces(const CqvCollection<CqvFace*>& faces, double t);

    // Merging.
    int MergeFaces(CqvCollection<CqvFace*>& faces);
    int MergeFacePair(CqvFace* f, CqvFace* g);
    int MergeEdgeChain(CqvCollection<CqvEdge*>& edges);
    int MergeEdgePair(CqvEdge* e1, CqvEdge* e2);
    bool HasOutsideNeighbour(CqvCollection<CqvFace*>& faces);

    // Sweeps and orientation.
    int ExtrudeAlongPath(CqvCollection<CqvFace*>& faces, const CqvCollection<CqvVect3<double>>& points);
    int InvertNormals();

    // Fans, chamfer and appending.
    bool TriangulateFan(CqvFace* face, CqvCollection<CqvFace*>& faces, CqvCollection<CqvEdge*>& edges);
    bool FanToVertex(CqvFace* face, CqvVertex* p, CqvCollection<CqvFace*>& faces,
                     CqvCollection<CqvEdge*>& edges);
    // The same into the mesh's own lists; a list of another mesh refuses.
    bool TriangulateFan(CqvFace* face, CqvEntityList<CqvFace>& faces, CqvEntityList<CqvEdge>& edges);
    bool FanToVertex(CqvFace* face, CqvVertex* p, CqvEntityList<CqvFace>& faces,
                     CqvEntityList<CqvEdge>& edges);
    int ChamferVertices(const CqvCollection<CqvVertex*>& vertices, double t);
    int AppendMesh(CqvTopoMesh* source);

    // Welding and gluing.
    int WeldBorderVertices(CqvVertex* a, CqvVertex* b, const CqvVect3<double>& p);
    int StitchBorderEdges(CqvEdge* e1, CqvEdge* e2);
    int WeldFaces(CqvFace* f, CqvFace* g);
    int GlueVertexLoops(const CqvCollection<CqvVertex*>& l1, const CqvCollection<CqvVertex*>& l2, int mode);
    int GlueToFirst(const CqvCollection<CqvVertex*>& l1, const CqvCollection<CqvVertex*>& l2);
    int GlueToSecond(const CqvCollection<CqvVertex*>& l1, const CqvCollection<CqvVertex*>& l2);
    int GlueAtMidpoints(const CqvCollection<CqvVertex*>& l1, const CqvCollection<CqvVertex*>& l2);

    // Cutting a closed line over faces into the mesh. CutLoopInFace, and
    // CutFaces when every point lies on one face, replace the points with
    // the loop as cut.
    int CutFaces(CqvCollection<CqvVect3<double>>& points, const CqvCollection<CqvFace*>& faces);
    int CutLoopInFace(CqvCollection<CqvVect3<double>>& points, CqvFace* face);
    // The same cuts, then the part the loop encloses is pushed out by distance.
    int CutFacesAndExtrude(CqvCollection<CqvVect3<double>>& points, const CqvCollection<CqvFace*>& faces,
                           double distance);
    int CutLoopInFaceAndExtrude(CqvCollection<CqvVect3<double>>& points, CqvFace* face, double distance);

    // Bridging two faces, or the loops of vertices they bound, by a tube of
    // side faces. BridgeFaces is the shell command's name for BridgeFacePair.
    int BridgeFacePair(CqvFace* first, CqvFace* second);
    int BridgeFaces(CqvFace* first, CqvFace* second);
    int BridgeVertexLoops(const CqvCollection<CqvVertex*>& a, const CqvCollection<CqvVertex*>& b);

    // Ungluing along a simple path or loop of edges (or around a region of
    // faces), leaving a gap of fraction times the shortest edge beside it.
    int UnglueEdges(CqvCollection<CqvEdge*>& edges, double fraction);
    int UnglueFaces(CqvCollection<CqvFace*>& faces, double unused);

    // Removes an edge between two vertices of four faces each and opens the
    // surface around it, with new rails a tenth of an edge from its ends.
    int OpenEdge(CqvEdge* edge);

private:
    bool IsTagged(std::int32_t stamp) const;
    std::int32_t Tag() const;
    std::int32_t Untag() const;
    // Faces rebuilt by the pairwise merges (old, new), for callers that keep
    // face lists across them.
    std::vector<std::pair<CqvFace*, CqvFace*>> m_replacedFaces;
    int MergeFacePairInto(CqvFace* f, CqvFace* g, CqvFace*& merged);
    int MergeEdgePairInto(CqvEdge* e1, CqvEdge* e2, CqvEdge*& joined);
    // The split operations on given lists; null stands for the mesh's own
    // list, appended to through the mesh without reading its positions.
    CqvVertex* SplitEdgeIn(CqvEdge* edge, float t, CqvCollection<CqvEdge*>* edges,
                           CqvCollection<CqvVertex*>* vertices);
    // While a subdivision splits its edges, the faces of its region carry
    // kRegionStamp plus their position and are only marked here as split:
    // they go once the splitting is done, so their texture caches are
    // refreshed once at most instead of after every split.
    static constexpr std::int32_t kRegionStamp = INT32_MIN;
    std::vector<char>* m_regionSplit = nullptr;
    // Set while a subdivision runs on a mesh with no selected edge and no
    // selected face in its region: every deselection then settles the
    // vertices it touches to unselected, without walking their fans.
    bool m_quietSelection = false;
    // The subdivision of one face without the general face building; false
    // (nothing changed) when the face's neighbourhood needs the general path.
    bool SubdivideFaceDirect(CqvFace* face);
    void RefreshAfterSplit(CqvFace* f);
    bool SplitFaceAtVerticesIn(CqvFace* face, CqvVertex* p, CqvVertex* q, CqvCollection<CqvFace*>* faces,
                               CqvCollection<CqvEdge*>* edges);
    bool SplitFaceAlongPointsIn(CqvFace* face, CqvVertex* p, CqvVertex* q,
                                const CqvCollection<CqvVect3<double>>& points, CqvCollection<CqvFace*>* faces,
                                CqvCollection<CqvEdge*>* edges, CqvCollection<CqvVertex*>* vertices);
    // Whether each list given (not null) is one of the mesh's own.
    bool OwnLists(const CqvEntityList<CqvFace>* faces, const CqvEntityList<CqvEdge>* edges,
                  const CqvEntityList<CqvVertex>* vertices) const;
    bool SplitEdgeAtVerticesIn(CqvEdge* edge, const CqvCollection<CqvVertex*>& at,
                               CqvCollection<CqvEdge*>* edges, CqvCollection<CqvVertex*>* vertices);
    bool TriangulateFanIn(CqvFace* face, CqvCollection<CqvFace*>* faceList,
                          CqvCollection<CqvEdge*>* edgeList);
    bool FanToVertexIn(CqvFace* face, CqvVertex* p, CqvCollection<CqvFace*>* faceList,
                       CqvCollection<CqvEdge*>* edgeList);
    void AppendVertexTo(CqvCollection<CqvVertex*>* list, CqvVertex* v);
    void AppendEdgeTo(CqvCollection<CqvEdge*>* list, CqvEdge* e);
    void AppendFaceTo(CqvCollection<CqvFace*>* list, CqvFace* f);
    // One bevel step on its own edges; new bevel edges go to next.
    int BevelOnce(const CqvCollection<CqvEdge*>& edges, int r, int n, double t,
                  CqvCollection<CqvEdge*>& next);
    // Closes a seam of two faceless half-edges running opposite ways.
    void JoinBorderHalfEdges(CqvHalfEdge* keep, CqvHalfEdge* drop);
    // The face a loop of vertices bounds, or null.
    CqvFace* FindLoopFace(const CqvCollection<CqvVertex*>& loop, bool twoSidedBefore);
    // Splits e with the new vertex the fraction of its length away from an end.
    CqvVertex* SplitEdgeFrom(CqvEdge* e, CqvVertex* from, double fraction);
    int MergeFacesKeepingCorners(const std::vector<CqvFace*>& faces);
    struct LoopCut;
    int CutLoopInFaceIn(CqvCollection<CqvVect3<double>>& points, CqvFace* face, LoopCut* cut);
    // The cut over several faces; with extrude, one face's loop is cut and
    // extruded by that distance. The loop's vertices in order go to
    // loopVertices when given.
    int CutFacesIn(CqvCollection<CqvVect3<double>>& points, const CqvCollection<CqvFace*>& faces,
                   const double* extrude, std::vector<CqvVertex*>* loopVertices);
};
