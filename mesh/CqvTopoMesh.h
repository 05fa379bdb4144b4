// Container of one half-edge mesh: lists and owns its vertices, edges, faces
// and texture records, deletes elements with the cascades that keep the
// structure consistent, copies whole meshes and runs the selection and
// face-region operations.
//
// Every element knows its slot in its list, so look-ups and detaching never
// walk a list; a detached element leaves a hole that is closed (keeping the
// order) before the next positional read. Elements enter the lists only
// through the Append operations. A list reference held across a deletion
// may show null holes: take the list again after deleting.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvEntityList.h"

#include <climits>
#include <cstdint>
#include <unordered_set>

class CqvEdge;
class CqvFace;
class CqvHalfEdge;
class CqvUV;
class CqvVertex;

class CqvTopoMesh {
public:
    CqvTopoMesh();
    virtual ~CqvTopoMesh();
    CqvTopoMesh(const CqvTopoMesh&) = delete;
    CqvTopoMesh& operator=(const CqvTopoMesh&) = delete;

    // Whole mesh.
    void Clear();
    void Empty();
    CqvTopoMesh& Copy(CqvTopoMesh& source);
    void RebuildUVList();
    void ResetStamps();
    // Sets the stamp of every listed edge (vertex); the list's holes close in
    // the same pass.
    void StampEdges(std::int32_t value);
    void StampVertices(std::int32_t value);
    double GetTotalArea();
    bool HasBorder();

    // The lists, holes closed. Read and walk them; add through Append.
    CqvEntityList<CqvVertex>& Vertices();
    CqvEntityList<CqvEdge>& Edges();
    CqvEntityList<CqvFace>& Faces();
    // Texture records listed by the last RebuildUVList or Copy. Records
    // appended here are owned by the mesh.
    CqvEntityList<CqvUV>& UVRecords() { return m_uvRecords; }
    int GetVertexCount() const { return m_vertices.GetCount() - m_vertexHoles; }
    int GetEdgeCount() const { return m_edges.GetCount() - m_edgeHoles; }
    int GetFaceCount() const { return m_faces.GetCount() - m_faceHoles; }

    // Whether the element is listed afterwards: false for null and for one
    // made outside its kind's range (on the stack, inside another object),
    // which the lists cannot hold.
    bool AppendVertex(CqvVertex* v);
    bool AppendEdge(CqvEdge* e);
    bool AppendFace(CqvFace* f);
    bool AppendUVRecord(CqvUV* uv);
    // Takes ownership of a record a half-edge of this mesh holds without the
    // record being listed.
    void AdoptUV(CqvUV* uv);
    bool OwnsUV(const CqvUV* uv) const;
    // Deletes records no half-edge holds any more, listed or not; records
    // the mesh does not own are left alone.
    void DestroyUVs(const std::unordered_set<CqvUV*>& records);
    bool KeepsUnlistedUV(const CqvUV* uv) const { return m_ownedUVs.count(const_cast<CqvUV*>(uv)) != 0; }
    // Every record the mesh owns, listed or not.
    int GetOwnedUVCount() const;
    // Whether a collection is one of the mesh's own lists (no compaction).
    bool IsOwnList(const CqvEntityList<CqvVertex>& list) const { return &list == &m_vertices; }
    bool IsOwnList(const CqvEntityList<CqvEdge>& list) const { return &list == &m_edges; }
    bool IsOwnList(const CqvEntityList<CqvFace>& list) const { return &list == &m_faces; }
    bool IsListed(const CqvVertex* v) const;
    bool IsListed(const CqvEdge* e) const;
    bool IsListed(const CqvFace* f) const;

    // Index access; the index -1 (largest unsigned value) means none.
    CqvVertex* GetVertex(std::uint32_t index);
    CqvEdge* GetEdge(std::uint32_t index);
    CqvFace* GetFace(std::uint32_t index);
    std::int32_t IndexOfVertex(const CqvVertex* v);
    std::int32_t IndexOfEdge(const CqvEdge* e);
    std::int32_t IndexOfFace(const CqvFace* f);
    bool DetachVertex(CqvVertex* v);
    bool DetachEdge(CqvEdge* e);
    bool DetachFace(CqvFace* f);
    // Puts a face at position index of the face list (clamped), the faces
    // from there on moving up one place.
    void MoveFaceTo(CqvFace* f, int index);
    CqvHalfEdge* FindHalfEdgeOfFaceFrom(const CqvFace* f, const CqvVertex* v) const;

    // Deletions; callers advance stamp before each top-level call.
    bool DeleteVertex(CqvVertex* v);
    bool DeleteEdge(CqvEdge* e);
    bool DeleteFace(CqvFace* f);
    bool DeleteFaceKeepVertices(CqvFace* f);
    bool RemoveFace(CqvFace* f);
    bool DeleteVertexAt(std::uint32_t index);
    bool DeleteEdgeAt(std::uint32_t index);
    bool DeleteFaceAt(std::uint32_t index);

    // Set queries, appended in mesh order.
    void GetVerticesOfFaces(const CqvCollection<CqvFace*>& faces, CqvCollection<CqvVertex*>& out);
    void GetEdgesOfFaces(const CqvCollection<CqvFace*>& faces, CqvCollection<CqvEdge*>& out);
    int GetVerticesOfEdges(const CqvCollection<CqvEdge*>& edges, CqvCollection<CqvVertex*>& out);
    void GetFacesWithMaterialId(int id, CqvCollection<CqvFace*>& out);

    // Selection flags (by index; -1 or out of range changes nothing).
    void SetFaceSelected(std::uint32_t index, bool value);
    void SetEdgeSelected(std::uint32_t index, bool value);
    // The same for a listed element, without an index look-up (editors use
    // these while their lists have holes).
    void SetSelected(CqvFace* f, bool value);
    void SetSelected(CqvEdge* e, bool value);
    void SetVertexSelected(std::uint32_t index, bool value);
    void SetFaceSecondarySelected(std::uint32_t index, bool value);
    void SetEdgeSecondarySelected(std::uint32_t index, bool value);
    void SetVertexSecondarySelected(std::uint32_t index, bool value);
    bool ToggleVertexSelected(std::uint32_t index);
    bool ToggleFaceSelected(std::uint32_t index);
    bool ToggleEdgeSelected(std::uint32_t index);
    void ClearSelection();

    int GetSelectedFaces(CqvCollection<CqvFace*>& out);
    void GetSelectedEdges(CqvCollection<CqvEdge*>& out);
    void GetSelectedVertices(CqvCollection<CqvVertex*>& out);
    int GetSelectedVertexIndices(CqvCollection<int>& out);
    void GetEdgesOfSelectedFaces(CqvCollection<CqvEdge*>& out);
    void GetSelectionBorderEdges(CqvCollection<CqvEdge*>& out);
    int GetVerticesOfSelectedFaces(CqvCollection<CqvVertex*>& out);
    int GetVerticesOfSelectedEdges(CqvCollection<CqvVertex*>& out);
    int GetVertexIndicesOfSelectedFaces(CqvCollection<int>& out);
    void GetVertexIndicesOfSelectedEdges(CqvCollection<int>& out);
    void GetSelectionBorderFaces(CqvCollection<CqvFace*>& out);

    // Mean directions of the selection; the zero vector when the sum is zero.
    void GetSelectedFacesNormal(CqvVect3<double>& out);
    void GetSelectedEdgesNormal(CqvVect3<double>& out);
    void GetSelectedVerticesNormal(CqvVect3<double>& out);

    // Face regions.
    void SelectSimilarFaces(CqvFace* seed, double tolerance, CqvCollection<CqvFace*>& out);
    void FloodSimilarFaces(CqvFace* face, const CqvVect3<double>& reference, double tolerance,
                           CqvCollection<CqvFace*>& list);
    void GetFacesWithSimilarNormal(const CqvFace* reference, double tolerance, CqvCollection<CqvFace*>& out);
    void SelectFacesInDisc(CqvFace* seed, int percentage, double angleLimit, CqvCollection<CqvFace*>& result);
    void FloodFacesInDisc(CqvFace* face, const CqvVect3<double>& centre, double radius,
                          CqvCollection<CqvFace*>& list);
    void GrowFaceSelection();
    void ShrinkFaceSelection();

    bool allowParallelEdges = false;
    CqvHalfEdge* entryHalfEdge = nullptr;
    std::int32_t stamp = -1;
    // Column by column; no operation of the mesh reads it.
    double worldTransform[16];
    double totalArea = 0.0;

private:
    template <class T> void Compact(CqvEntityList<T>& list, int& holes, int& firstHole);
    template <class T>
    void CompactStamping(CqvEntityList<T>& list, int& holes, int& firstHole, std::int32_t value);
    void DestroyEdge(CqvEdge* e);
    void ReleaseUVsOf(CqvEdge* e);
    bool DeleteFaceCascade(CqvFace* f, bool deleteVertices, const CqvEdge* keep);
    void DeleteLonelyVertex(CqvVertex* v);
    template <class Flag> void SetFaceFlag(CqvFace* f, bool value, Flag flag);
    template <class Flag> void SetEdgeFlag(CqvEdge* e, bool value, Flag flag);

    CqvEntityList<CqvVertex> m_vertices;
    CqvEntityList<CqvEdge> m_edges;
    CqvEntityList<CqvFace> m_faces;
    CqvEntityList<CqvUV> m_uvRecords;
    int m_vertexHoles = 0;
    int m_edgeHoles = 0;
    int m_faceHoles = 0;
    // Slots below the first hole are exact positions already.
    int m_vertexFirstHole = INT_MAX;
    int m_edgeFirstHole = INT_MAX;
    int m_faceFirstHole = INT_MAX;
    // Every record the mesh owns besides the listed ones, released by Clear.
    std::unordered_set<CqvUV*> m_ownedUVs;
};
