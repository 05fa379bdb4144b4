// The polygon-mesh object of the scene: a group that owns one half-edge mesh
// (in object space) and the vertex-array drawers that show it. Every change
// of the geometry ends with SetGeometryChanged, which invalidates the cached
// arrays; selection changes touch only the highlight. Primitives and other
// mesh objects derive from it.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/text/CqvString.h"
#include "foundation/geometry/CqvVect3.h"
#include "mesh/CqvTopoMesh.h"
#include "scene/drawing/CglDefaultSubDrawer.h"
#include "scene/drawing/CglFaceDrawer.h"
#include "scene/drawing/CglLineDrawer.h"
#include "scene/drawing/CglMaterialSubDrawer.h"
#include "scene/drawing/CglSelectBuffer.h"
#include "scene/drawing/CglSmoothDrawer.h"
#include "scene/graph/CsgGroup.h"
#include "scene/objects/CsgMeshExportOptions.h"
#include "scene/objects/CsgNormalNumbers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class CqvDatabase;
class CqvmlMesh;
class CqvmlMaterialGroup;
class CsgObjTriangleReader;

class CsgMesh : public CsgGroup {
public:
    // Message of the default name.
    static constexpr std::int32_t kNameMessage = 15000003;

    CsgMesh();
    // Copies as CopyFrom does; the name is the other's.
    CsgMesh(const CsgMesh& other);
    CsgMesh& operator=(const CsgMesh&) = delete;
    ~CsgMesh() override;

    void OnPropertyChanged(std::int32_t dataId) override;
    CqvEntity* Clone() const override;
    bool IsPickableGeometry() const override { return true; }
    // The vertices' box in object space (cleared for a mesh without
    // vertices), with the children's union when asked.
    CsgBoundingBox GetBoundingBox(CsgBoundingBox& box, bool includeChildren) override;

    // Placement, mesh and flags; not the drawers or the material ids.
    void CopyFrom(const CsgMesh& other);
    CqvTopoMesh& GetTopoMesh() { return m_mesh; }
    const CqvTopoMesh& GetTopoMesh() const { return m_mesh; }
    // Deletes every element; the mesh counts as unedited again.
    void Clear();
    void SetUnedited(bool unedited) { m_unedited = unedited; }
    bool IsUnedited() const { return m_unedited; }

    // Elements; null or -1 for what is not there.
    CqvVertex* GetVertex(int index) { return m_mesh.GetVertex(static_cast<std::uint32_t>(index)); }
    CqvEdge* GetEdge(int index) { return m_mesh.GetEdge(static_cast<std::uint32_t>(index)); }
    CqvFace* GetFace(int index) { return m_mesh.GetFace(static_cast<std::uint32_t>(index)); }
    int IndexOfVertex(const CqvVertex* v) { return m_mesh.IndexOfVertex(v); }
    int IndexOfEdge(const CqvEdge* e) { return m_mesh.IndexOfEdge(e); }
    int IndexOfFace(const CqvFace* f) { return m_mesh.IndexOfFace(f); }
    CqvEntityList<CqvVertex>& GetVertices() { return m_mesh.Vertices(); }
    CqvEntityList<CqvEdge>& GetEdges() { return m_mesh.Edges(); }
    CqvEntityList<CqvFace>& GetFaces() { return m_mesh.Faces(); }
    int GetVertexCount() const { return m_mesh.GetVertexCount(); }
    int GetEdgeCount() const { return m_mesh.GetEdgeCount(); }
    int GetFaceCount() const { return m_mesh.GetFaceCount(); }

    // Selection of vertices and edges: no drawer changes.
    void SetVertexSelected(int index, bool flag);
    void SetEdgeSelected(int index, bool flag);
    void SetVertexSecondarySelected(int index, bool flag);
    void SetEdgeSecondarySelected(int index, bool flag);
    bool ToggleVertexSelected(int index);
    bool ToggleEdgeSelected(int index);
    bool ToggleFaceSelected(int index);
    // Faces: the highlight follows.
    void SetFaceSelected(int index, bool flag);
    void SetFaceSecondarySelected(int index, bool flag);
    void ClearSelection();

    void GetSelectedVertices(CqvCollection<CqvVertex*>& out) { m_mesh.GetSelectedVertices(out); }
    void GetSelectedEdges(CqvCollection<CqvEdge*>& out) { m_mesh.GetSelectedEdges(out); }
    void GetSelectedFaces(CqvCollection<CqvFace*>& out) { m_mesh.GetSelectedFaces(out); }
    void GetSelectedVertexIndices(CqvCollection<int>& out) { m_mesh.GetSelectedVertexIndices(out); }
    void GetVerticesOfFaces(const CqvCollection<CqvFace*>& faces, CqvCollection<CqvVertex*>& out) {
        m_mesh.GetVerticesOfFaces(faces, out);
    }
    void GetVerticesOfEdges(const CqvCollection<CqvEdge*>& edges, CqvCollection<CqvVertex*>& out) {
        m_mesh.GetVerticesOfEdges(edges, out);
    }
    void GetEdgesOfFaces(const CqvCollection<CqvFace*>& faces, CqvCollection<CqvEdge*>& out) {
        m_mesh.GetEdgesOfFaces(faces, out);
    }
    void GetVerticesOfSelectedFaces(CqvCollection<CqvVertex*>& out) {
        m_mesh.GetVerticesOfSelectedFaces(out);
    }
    void GetVerticesOfSelectedEdges(CqvCollection<CqvVertex*>& out) {
        m_mesh.GetVerticesOfSelectedEdges(out);
    }
    void GetVertexIndicesOfSelectedFaces(CqvCollection<int>& out) {
        m_mesh.GetVertexIndicesOfSelectedFaces(out);
    }
    void GetVertexIndicesOfSelectedEdges(CqvCollection<int>& out) {
        m_mesh.GetVertexIndicesOfSelectedEdges(out);
    }
    // Object space, not corrected for scaling.
    void GetSelectedEdgesNormal(CqvVect3<double>& out) { m_mesh.GetSelectedEdgesNormal(out); }
    void GetSelectedVerticesNormal(CqvVect3<double>& out) { m_mesh.GetSelectedVerticesNormal(out); }
    bool HasSelectedFaces();
    bool HasSelectedEdges();
    bool HasSelectedVertices();
    void SelectSimilarFaces(CqvFace* seed, double tolerance, CqvCollection<CqvFace*>& out) {
        m_mesh.SelectSimilarFaces(seed, tolerance, out);
    }
    void SelectFacesInDisc(CqvFace* seed, int percentage, double angleLimit, CqvCollection<CqvFace*>& out) {
        m_mesh.SelectFacesInDisc(seed, percentage, angleLimit, out);
    }
    // The size of out afterwards.
    int GetFacesOfGroup(int materialId, CqvCollection<CqvFace*>& out);
    void ResetStamps() { m_mesh.ResetStamps(); }

    // Changing the geometry.
    void DeleteVertexAt(int index);
    void DeleteEdgeAt(int index);
    void DeleteFaceAt(int index);
    void DeleteVertex(CqvVertex* v);
    void DeleteEdge(CqvEdge* e);
    void DeleteFace(CqvFace* f);
    // A face on the closed chain, edges found or created; null when refused.
    CqvFace* AddFace(const CqvCollection<CqvVertex*>& vertices);
    // Replaces the face by triangles carrying its material ids, its
    // selection and the texture coordinates of the corners that had any;
    // a face that cannot be cut stays.
    void TriangulateFace(CqvFace* face);
    // The same for each face in turn, the caches brought up to date once at
    // the end: time in the number of faces, not in that times the mesh.
    void TriangulateFaces(const CqvCollection<CqvFace*>& faces);
    // Appends the triangles of an OBJ file; false, mesh unchanged, when the
    // file cannot be read.
    bool BuildFromObjFile(const CqvString& path);
    // The same from what a reader holds.
    void BuildFromObjTriangles(const CsgObjTriangleReader& reader);
    // Sharp where faces meet at the threshold (degrees) or more.
    void UpdateEdgeSharpness(double thresholdDegrees);
    void UpdateSharpEdges(double thresholdDegrees) { UpdateEdgeSharpness(thresholdDegrees); }

    // Editing and combining (CsgMeshEdit.cpp). Each edit runs one editor
    // operation and then declares the geometry changed; the answer is the
    // editor's (0 or true when done), so an undoable action can refuse an
    // edit that did not happen. A null element answers 16 and edits nothing.
    // A root mesh at the identity holding the sources' geometry in world
    // space; the sources are not written. Unnamed.
    explicit CsgMesh(const CqvCollection<CsgMesh*>& sources);
    int SplitEdge(CqvEdge* edge, float t);
    int ConnectVertices(CqvVertex* p, CqvVertex* q);
    int ConnectVerticesAlongPath(CqvVertex* p, CqvVertex* q, const CqvCollection<CqvVect3<double>>& points);
    bool SplitFaceAtVertices(CqvFace* face, CqvVertex* p, CqvVertex* q);
    bool SplitFaceAlongPoints(CqvFace* face, CqvVertex* p, CqvVertex* q,
                              const CqvCollection<CqvVect3<double>>& points);
    int Subdivide(bool selectedOnly);
    int SliceAlongAxis(int axis, bool selectedOnly);
    // t the fraction of the room beside each edge, n the segments.
    int BevelEdges(const CqvCollection<CqvEdge*>& edges, double t, int n);
    // Together along the region's normal when the faces are edge-connected,
    // otherwise each along its own normal (the first failing code).
    int ExtrudeFaces(const CqvCollection<CqvFace*>& faces, double distance);
    int ExtrudeFace(CqvFace* face, double distance);
    int ExtrudeAlongPath(const CqvCollection<CqvFace*>& faces, const CqvCollection<CqvVect3<double>>& points);
    int MergeEdgeChain(const CqvCollection<CqvEdge*>& edges);
    // False when refused; an early refusal keeps the drawers.
    bool MergeFaces(const CqvCollection<CqvFace*>& faces);
    int GlueVertices(CqvVertex* a, CqvVertex* b);
    int InvertNormals();
    int ChamferVertices(const CqvCollection<CqvVertex*>& vertices, double t);
    // The points are the cut outline; the caller's copy is not changed.
    int CutFaces(const CqvCollection<CqvFace*>& faces, const CqvCollection<CqvVect3<double>>& points);
    // Appends copies of the sources' meshes, carried into this object's space.
    void MergeMeshes(const CqvCollection<CsgMesh*>& sources);
    // Fills an empty mesh with the source mirrored in the plane, with the
    // source's transform and parent and the pivots mirrored; false for no
    // source.
    bool BuildMirroredCopy(CsgMesh* source, const CqvVect3<double>& planePoint,
                           const CqvVect3<double>& planeNormal);
    // Appends to the target a box standing for this mesh and its children.
    virtual void CopyGeometryTo(CsgMesh& target) const;
    // The names the scene actions use.
    bool SplitFace(CqvFace* face, CqvVertex* p, CqvVertex* q) { return SplitFaceAtVertices(face, p, q); }
    bool SplitFaceAlongPath(CqvFace* face, CqvVertex* p, CqvVertex* q,
                            const CqvCollection<CqvVect3<double>>& path) {
        return SplitFaceAlongPoints(face, p, q, path);
    }
    int SplitFaceBetween(CqvVertex* p, CqvVertex* q) { return ConnectVertices(p, q); }
    int SplitFaceBetweenAlongPath(CqvVertex* p, CqvVertex* q, const CqvCollection<CqvVect3<double>>& path) {
        return path.GetCount() > 0 ? ConnectVerticesAlongPath(p, q, path) : ConnectVertices(p, q);
    }
    int MergeEdges(const CqvCollection<CqvEdge*>& edges) { return MergeEdgeChain(edges); }
    void MergeFrom(const CqvCollection<CsgMesh*>& sources) { MergeMeshes(sources); }
    bool BuildMirrorOf(CsgMesh* source, const CqvVect3<double>& planePoint,
                       const CqvVect3<double>& planeNormal) {
        return BuildMirroredCopy(source, planePoint, planeNormal);
    }

    // Queries.
    // The unit normal corrected for the object's scaling; false for null.
    bool GetFaceNormal(const CqvFace* face, CqvVect3<double>& out) const;
    void GetSelectedFacesNormal(CqvVect3<double>& out);
    double GetSurfaceArea();
    CqvVect3<double> GetWorldCentroid();
    void GetBorderFacesOfSet(const CqvCollection<CqvFace*>& set, CqvCollection<CqvFace*>& out);
    void GetFacesAroundSet(const CqvCollection<CqvFace*>& set, CqvCollection<CqvFace*>& out);
    double GetWorldSurfaceArea();
    double GetWorldAreaOfFaces(const CqvCollection<CqvFace*>& faces) const;
    double GetWorldAreaOfFace(const CqvFace* face) const;

    // Cache state.
    // Sets both changed flags, resets the drawers and leaves the highlight to
    // be rebuilt when next read.
    void SetGeometryChanged();
    void RebuildSelectedFacesDrawer();
    void ResetDrawers();
    bool IsGeometryChanged() const { return m_geometryChanged; }
    void ClearGeometryChanged() { m_geometryChanged = false; }
    // The changed-since-taken flag, cleared.
    bool TakeChangedFlag();
    // Keeps the cached arrays whatever the view's setting (manipulators).
    void SetAlwaysCached(bool flag);
    bool IsAlwaysCached() const { return m_alwaysCached; }
    bool TakeGeometryChanged() { return TakeChangedFlag(); }
    void SetKeepDrawers(bool flag) { SetAlwaysCached(flag); }

    // The distinct material ids of the faces in face order, 0 once for
    // faces without any.
    void UpdateMaterialIds();
    bool HasMaterialId(int id) const;
    const CqvCollection<int>& GetMaterialIds() const { return m_materialIds; }
    void CollectFaceGroups() { UpdateMaterialIds(); }
    const CqvCollection<int>& GetFaceGroups() const { return m_materialIds; }

    // Drawing and picking (CsgMeshDraw.cpp).
    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    bool PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode, int& component) override;
    bool SelectInRect(const CqvRect& rect, CsgDrawContext& context, int& pickMode,
                      CqvCollection<int>& indices) override;
    virtual bool HitTest(const CqvPoint& point, CsgDrawContext& context);
    bool CanUseCachedDrawers(const CsgDrawContext& context) const;
    void DrawFaces(CsgDrawContext& context, CsgMaterial* material, bool ownDrawer, bool retried);
    void DrawEdgeArray(CsgDrawContext& context);
    void DrawEdges(CsgDrawContext& context, bool visibleOnly, CsgMaterial* material, bool smartEdges);
    void DrawEdgesWithFlag(bool selected, bool visibleOnly, bool smartEdges);
    void DrawEdgesWithSecondFlag(CsgDrawContext& context, bool value, bool visibleOnly, bool smartEdges);
    void DrawVerticesWithFlag(bool selected, bool visibleOnly);
    void DrawVerticesWithSecondFlag(bool value, bool visibleOnly);
    void DrawVertices(bool visibleOnly);
    void DrawSelectedFaces();
    void DrawSecondFlagFaces();
    void DrawBorderEdges();
    void DrawFaceNormals(CsgDrawContext& context);
    void DrawFaceCentroid(CsgDrawContext& context, int faceIndex);
    void DrawEdgeMidpoint(CsgDrawContext& context, int edgeIndex);
    void DrawCentroidsAndMidpoints(CsgDrawContext& context);
    // Every face in its index colour (the index field numbered by position).
    void DrawFlat(CsgDrawContext& context);
    // Visible components carry the stamp -3 between the two calls.
    void TagVisibleComponents(CsgDrawContext& context);
    static bool IsFaceFacing(const CqvFace* face, const Vect& eye);
    void UntagVisibleComponents();
    void RenderFaceNames(CsgDrawContext& context, bool cull);
    void RenderEdgeNames(CsgDrawContext& context, bool visibleOnly);
    void RenderVertexNames(CsgDrawContext& context, bool visibleOnly);

    CglSmoothDrawer& GetAllFacesDrawer() { return m_allFaces; }
    CglSmoothDrawer& GetDefaultFacesDrawer() { return m_defaultFaces; }
    // Brought up to date with the selection first when an edit left it stale.
    CglFaceDrawer& GetSelectedFacesDrawer();
    CglFaceDrawer& GetSecondaryFacesDrawer() { return m_secondaryFaces; }
    CglLineDrawer& GetEdgeDrawer() { return m_edges; }
    CglSelectBuffer& GetSelectBuffer() { return m_selectBuffer; }
    CglMaterialSubDrawer& GetMaterialFilter() { return m_materialFilter; }
    CglDefaultSubDrawer& GetDefaultFilter() { return m_defaultFilter; }

    // The project file's mesh element. Export: false for no element or a
    // child that cannot be made. Import appends to the mesh; false only for
    // no element.
    bool ExportToQvml(const CsgMeshExportOptions& options);
    bool ImportFromQvml(CqvmlMesh* element, CqvDatabase* database, int idOffset);

private:
    void CopyMesh(const CsgMesh& other);
    // TriangulateFace without touching the caches.
    void TriangulateOne(CqvFace* face);
    // One selection pass of the components the mode names; the hit count,
    // -1 when nothing could be rendered.
    int RenderPick(CsgDrawContext& context, const CqvPoint* point, const CqvRect* rect, int pickMode, bool tag);
    void DrawEdgeList(bool (*keep)(const CqvEdge*, bool), bool value, bool visibleOnly, bool smartEdges);
    static std::uint64_t NextDrawSerial();

    CqvTopoMesh m_mesh;
    bool m_alwaysCached = false;
    bool m_geometryChanged = true;
    bool m_changedSinceTaken = true;
    bool m_unedited = true;
    CqvCollection<int> m_materialIds;
    CglSmoothDrawer m_allFaces;
    // The default material draws untextured: no texture coordinates.
    CglSmoothDrawer m_defaultFaces{CglSmoothDrawer::Corners::kUntextured};
    CglFaceDrawer m_selectedFaces;
    // The geometry changed since the highlight was built.
    bool m_selectedFacesStale = true;
    CglFaceDrawer m_secondaryFaces;
    CglLineDrawer m_edges;
    CglSelectBuffer m_selectBuffer;
    CglMaterialSubDrawer m_materialFilter;
    CglDefaultSubDrawer m_defaultFilter;
    // Tells this mesh from others that fill the same material drawer.
    std::uint64_t m_drawSerial = NextDrawSerial();
};

// The export's normals: each distinct rounded normal once, numbered from 1.
using CsgQvmlNormalMap = CsgNormalNumbers;

// The number of the normal after rounding to three decimals, added when new.
int GetQvmlNormalNumber(CsgQvmlNormalMap& map, const CqvVect3<double>& normal);
