/*
 * Wraps an editable topological mesh as a scene object and adds selection, building, measuring and
 * cached drawing data. Edits change m_mesh and call SetGeometryChanged, which raises the change
 * flags, drops the drawers and marks the selected-face drawer stale until it is next read. Code
 * that builds faces from loose vertices lends them to the mesh for one call at a time and at the
 * end deletes those that no face took. World measurements carry the vertices through the object's
 * transform first. Face traversals share the mesh's stamp counter, so temporary marks have to be
 * taken back afterwards.
 */
#include "scene/objects/CsgMesh.h"

#include "foundation/text/CqvMessageServer.h"
#include "foundation/geometry/CqvTesselator2.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgKeptVertices.h"
#include "scene/objects/CsgObjTriangleReader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// A zero vector comes back unchanged instead of being divided by zero; (0, 3, 4) becomes (0, 0.6,
// 0.8).
CqvVect3<double> Normalised(const CqvVect3<double>& v) {
    const double length = std::sqrt(v.Dot(v));
    return length > 0.0 ? v.Divide(length) : v;
}

} // namespace

CsgMesh::CsgMesh() {
    CqvString name = "Mesh";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
}

CsgMesh::CsgMesh(const CsgMesh& other) : CsgGroup() {
    CopyFrom(other);
}

CsgMesh::~CsgMesh() = default;

// Each property change is treated like a geometry change, so cached drawing data never outlives
// the settings it was made with.
void CsgMesh::OnPropertyChanged(std::int32_t dataId) {
    CsgGroup::OnPropertyChanged(dataId);
    m_allFaces.Reset();
    m_edges.Reset();
    m_selectBuffer.Reset();
    SetGeometryChanged();
}

CqvEntity* CsgMesh::Clone() const {
    auto* copy = new CsgMesh();
    copy->CopyFrom(*this);
    return copy;
}

void CsgMesh::CopyFrom(const CsgMesh& other) {
    // Stops self-assignment before m_mesh would be source and target of the same copy.
    if (&other == this)
        return;
    CsgTransformed::CopyFrom(other);
    CopyMesh(other);
    m_alwaysCached = other.m_alwaysCached;
    m_unedited = other.m_unedited;
    m_geometryChanged = other.m_geometryChanged;
}

void CsgMesh::CopyMesh(const CsgMesh& other) {
    // Copying reads the source's lists only; it takes them non-const
    // because reading them may close holes left by deletions.
    m_mesh.Copy(const_cast<CqvTopoMesh&>(other.m_mesh));
}

CsgBoundingBox CsgMesh::GetBoundingBox(CsgBoundingBox& box, bool includeChildren) {
    // A mesh without vertices leaves the box cleared, and only the children can then extend it.
    box.Clear();
    CqvEntityList<CqvVertex>& vertices = m_mesh.Vertices();
    if (vertices.GetCount() > 0) {
        constexpr double kLargest = 3.4028234663852886e38;
        // The bounds start inverted so that the first vertex replaces both. For x values 1 and 5
        // they end as 1 and 5, which gives centre 3 and size 4.
        CqvVect3<double> lo(kLargest), hi(-kLargest);
        for (int i = 0; i < vertices.GetCount(); ++i) {
            const CqvVertex* v = vertices[i];
            lo = CqvVect3<double>(std::fmin(lo.x, v->x), std::fmin(lo.y, v->y), std::fmin(lo.z, v->z));
            hi = CqvVect3<double>(std::fmax(hi.x, v->x), std::fmax(hi.y, v->y), std::fmax(hi.z, v->z));
        }
        box.Set((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2, std::fabs(hi.x - lo.x),
                std::fabs(hi.y - lo.y), std::fabs(hi.z - lo.z));
    }
    if (includeChildren) {
        CsgBoundingBox children;
        CsgGroup::GetBoundingBox(children, true);
        box.Union(children);
    }
    // Keeps the result of the latest call, with or without the children as that call asked.
    m_boundingBox = box;
    return box;
}

void CsgMesh::Clear() {
    m_mesh.Clear();
    m_mesh.Empty();
    m_unedited = true;
    SetGeometryChanged();
}

void CsgMesh::SetVertexSelected(int index, bool flag) {
    // The cast turns a negative index into a very large one, -1 into 4294967295. The other index
    // setters and toggles that cast do the same.
    m_mesh.SetVertexSelected(static_cast<std::uint32_t>(index), flag);
}

void CsgMesh::SetEdgeSelected(int index, bool flag) {
    m_mesh.SetEdgeSelected(static_cast<std::uint32_t>(index), flag);
}

void CsgMesh::SetVertexSecondarySelected(int index, bool flag) {
    m_mesh.SetVertexSecondarySelected(static_cast<std::uint32_t>(index), flag);
}

void CsgMesh::SetEdgeSecondarySelected(int index, bool flag) {
    m_mesh.SetEdgeSecondarySelected(static_cast<std::uint32_t>(index), flag);
}

bool CsgMesh::ToggleVertexSelected(int index) {
    return m_mesh.ToggleVertexSelected(static_cast<std::uint32_t>(index));
}

bool CsgMesh::ToggleEdgeSelected(int index) {
    return m_mesh.ToggleEdgeSelected(static_cast<std::uint32_t>(index));
}

bool CsgMesh::ToggleFaceSelected(int index) {
    return m_mesh.ToggleFaceSelected(static_cast<std::uint32_t>(index));
}

void CsgMesh::SetFaceSelected(int index, bool flag) {
    // Leaving when the state already matches also keeps a selected face from being added to the
    // highlight twice.
    CqvFace* face = GetFace(index);
    if (face == nullptr || face->selected == flag)
        return;
    // The mesh's flag must change before the drawer is refilled, because the rebuild collects
    // faces by that flag.
    m_mesh.SetFaceSelected(static_cast<std::uint32_t>(index), flag);
    // Selecting keeps the highlight in step at once, a stale one included.
    if (flag && !m_selectedFacesStale)
        m_selectedFaces.AddFace(face);
    else
        RebuildSelectedFacesDrawer();
}

void CsgMesh::SetFaceSecondarySelected(int index, bool flag) {
    CqvFace* face = GetFace(index);
    if (face == nullptr)
        return;
    m_mesh.SetFaceSecondarySelected(static_cast<std::uint32_t>(index), flag);
    if (flag) {
        m_secondaryFaces.Add(face);
        return;
    }
    // Deselecting refills the drawer from the flags. The flag was cleared above, so this face is
    // no longer among them.
    m_secondaryFaces.Reset();
    CqvEntityList<CqvFace>& faces = m_mesh.Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i]->secondarySelected)
            m_secondaryFaces.AddFace(faces[i]);
}

void CsgMesh::ClearSelection() {
    // The flags go first, so the rebuild finds nothing selected and the highlight is emptied at
    // once.
    m_mesh.ClearSelection();
    RebuildSelectedFacesDrawer();
}

bool CsgMesh::HasSelectedFaces() {
    CqvCollection<CqvFace*> faces;
    // The whole list is gathered just to learn whether it is empty, so avoid calling this in a
    // tight loop. The edge and vertex versions work alike.
    m_mesh.GetSelectedFaces(faces);
    return faces.GetCount() != 0;
}

bool CsgMesh::HasSelectedEdges() {
    CqvCollection<CqvEdge*> edges;
    m_mesh.GetSelectedEdges(edges);
    return edges.GetCount() != 0;
}

bool CsgMesh::HasSelectedVertices() {
    CqvCollection<CqvVertex*> vertices;
    m_mesh.GetSelectedVertices(vertices);
    return vertices.GetCount() != 0;
}

int CsgMesh::GetFacesOfGroup(int materialId, CqvCollection<CqvFace*>& out) {
    m_mesh.GetFacesWithMaterialId(materialId, out);
    // Returns the size of the whole collection, so pass an empty one to get the number of matching
    // faces.
    return out.GetCount();
}

void CsgMesh::DeleteVertexAt(int index) {
    DeleteVertex(GetVertex(index));
}

void CsgMesh::DeleteEdgeAt(int index) {
    DeleteEdge(GetEdge(index));
}

void CsgMesh::DeleteFaceAt(int index) {
    DeleteFace(GetFace(index));
}

void CsgMesh::DeleteVertex(CqvVertex* v) {
    // Moves the stamp on before the topology changes, so marks equal to the old value no longer
    // look current. The other deletions and TriangulateOne do the same.
    ++m_mesh.stamp;
    m_mesh.DeleteVertex(v);
    SetGeometryChanged();
}

void CsgMesh::DeleteEdge(CqvEdge* e) {
    ++m_mesh.stamp;
    m_mesh.DeleteEdge(e);
    SetGeometryChanged();
}

void CsgMesh::DeleteFace(CqvFace* f) {
    ++m_mesh.stamp;
    m_mesh.DeleteFace(f);
    SetGeometryChanged();
}

CqvFace* CsgMesh::AddFace(const CqvCollection<CqvVertex*>& vertices) {
    // The change is announced before building, so it stands even when the creator refuses the face
    // and returns null.
    SetGeometryChanged();
    CqvTopoMeshCreator creator(&m_mesh);
    return creator.AddFace(vertices);
}

void CsgMesh::TriangulateFace(CqvFace* face) {
    TriangulateOne(face);
    SetGeometryChanged();
}

void CsgMesh::TriangulateFaces(const CqvCollection<CqvFace*>& faces) {
    // The change is announced once after the loop, not once per face.
    for (int i = 0; i < faces.GetCount(); ++i)
        TriangulateOne(faces[i]);
    SetGeometryChanged();
}

// Replaces one face by triangles over the same corners, carrying over UVs, material ids and
// selection. The corners are collected and tessellated first; only a complete result lets the old
// face be deleted. Its vertices survive that deletion and are lent to the creator triangle by
// triangle. The caller must announce the geometry change.
void CsgMesh::TriangulateOne(CqvFace* face) {
    if (face == nullptr || face->halfEdge == nullptr || !m_mesh.IsListed(face))
        return;
    ++m_mesh.stamp;
    // A copy, because the face is deleted before the triangles receive these ids.
    const CqvCollection<int> materialIds = face->materialIds;

    CqvTesselator2 tesselator;
    tesselator.m_vertices.reserve(100);
    std::vector<CqvVertex*> corners;
    std::vector<bool> hasUV;
    CqvHalfEdge* const first = face->halfEdge;
    CqvHalfEdge* h = first;
    do {
        CqvTesselatorVertex corner;
        corner.x = h->origin->x;
        corner.y = h->origin->y;
        corner.z = h->origin->z;
        CqvVect3<double> uv;
        const bool mapped = h->GetCurrentUVCoords(uv);
        // The UV travels in the corner's data. The tessellator's vertices, corners and hasUV are
        // filled in step, so one triangle index reads all three.
        corner.data[0] = uv.x;
        corner.data[1] = uv.y;
        corner.data[2] = uv.z;
        tesselator.m_vertices.push_back(corner);
        corners.push_back(h->origin);
        hasUV.push_back(mapped);
        h = h->previous;
    } while (h != nullptr && h != first);

    // A simple polygon with n corners splits into n - 2 triangles, so 5 corners must give 3.
    // Another count means an incomplete result, and leaving here keeps the original face.
    const std::size_t expected = corners.size() >= 3 ? corners.size() - 2 : 0;
    if (!tesselator.Tesselate() || tesselator.m_triangles.size() != expected)
        return;

    // Has to be read before the next line deletes the face.
    const bool selected = face->selected;
    m_mesh.DeleteFaceKeepVertices(face);
    // Corners that no other face or edge uses leave the mesh's list but stay alive. Being
    // unlisted, they can be lent below and handed back after a refusal; corners shared with
    // neighbours stay listed.
    for (CqvVertex* v : corners)
        if (v->halfEdges.GetCount() == 0)
            m_mesh.DetachVertex(v);

    CqvTopoMeshCreator creator(&m_mesh);
    CsgKeptVertices kept(m_mesh);
    const auto& triangles = tesselator.m_triangles;
    // The test compares t before lowering it, so an unsigned index can count down: 3 triangles are
    // visited as 2, 1, 0.
    for (std::size_t t = triangles.size(); t-- > 0;) {
        const int a = triangles[t][0], b = triangles[t][1], c = triangles[t][2];
        CqvFace* added = nullptr;
        // All three corners must be listed before the creator runs, so that a refusal cannot cost
        // a vertex that a later triangle needs.
        kept.Lend(corners[a]);
        kept.Lend(corners[b]);
        kept.Lend(corners[c]);
        // UVs are passed only if all three corners have them; a single unmapped corner makes the
        // whole triangle plain.
        if (hasUV[a] && hasUV[b] && hasUV[c]) {
            auto coords = [&](int i) {
                const CqvTesselatorVertex& v = tesselator.m_vertices[static_cast<std::size_t>(i)];
                return CqvVect3<double>(v.data[0], v.data[1], v.data[2]);
            };
            added = creator.AddTriangle(corners[a], coords(a), corners[b], coords(b), corners[c], coords(c));
        } else {
            added = creator.AddTriangle(corners[a], corners[b], corners[c]);
        }
        // Must run for refused triangles too, hence before the continue: it takes unused corners
        // back and empties the lent list for the next round.
        kept.Settle(added != nullptr);
        if (added == nullptr)
            continue;
        for (int i = 0; i < materialIds.GetCount(); ++i)
            added->AddMaterialId(materialIds[i]);
        // By the face, not its index: an index look-up closes the face
        // list's holes, a pass over the mesh for every face.
        if (selected)
            m_mesh.SetSelected(added, true);
    }
    // A corner that no triangle took back would be lost to the mesh.
    std::sort(corners.begin(), corners.end());
    // A boundary that passes through the same vertex twice lists it twice. Removing duplicates
    // keeps the loop below from deleting it a second time.
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    for (CqvVertex* v : corners)
        if (!m_mesh.IsListed(v) && v->halfEdges.GetCount() == 0)
            delete v;
}

// A failed read leaves the mesh untouched. Success means the file was read, not that each triangle
// became a face.
bool CsgMesh::BuildFromObjFile(const CqvString& path) {
    CsgObjTriangleReader reader;
    if (!reader.Read(path))
        return false;
    BuildFromObjTriangles(reader);
    return true;
}

// Adds the triangles to whatever the mesh already holds. The new vertices belong to this method
// until an accepted face keeps them in the mesh's list.
void CsgMesh::BuildFromObjTriangles(const CsgObjTriangleReader& reader) {
    std::vector<CqvVertex*> vertices;
    vertices.reserve(reader.m_vertices.size());
    for (const auto& p : reader.m_vertices)
        vertices.push_back(new CqvVertex(p[0], p[1], p[2]));
    CqvTopoMeshCreator creator(&m_mesh);
    CsgKeptVertices kept(m_mesh);
    CqvCollection<CqvVertex*> chain;
    for (const auto& t : reader.m_triangles) {
        chain.Clear();
        // One index out of range drops the whole triangle: with 4 vertices, 0 to 3 are valid and
        // -1 or 4 is not.
        bool usable = true;
        for (std::int32_t i : t)
            usable = usable && i >= 0 && static_cast<std::size_t>(i) < vertices.size();
        if (!usable)
            continue;
        for (int i = 0; i < 3; ++i) {
            chain.Add(vertices[static_cast<std::size_t>(t[i])]);
            // A vertex already listed through an earlier triangle is not lent again, so refusing
            // this one cannot take it from the mesh.
            kept.Lend(chain[i]);
        }
        kept.Settle(creator.AddFace(chain) != nullptr);
    }
    // Listed vertices now belong to the mesh; the rest were used by no accepted triangle and are
    // freed here.
    for (CqvVertex* v : vertices)
        if (!m_mesh.IsListed(v))
            delete v;
    SetGeometryChanged();
}

void CsgMesh::UpdateEdgeSharpness(double thresholdDegrees) {
    CqvEntityList<CqvEdge>& edges = m_mesh.Edges();
    for (int i = 0; i < edges.GetCount(); ++i)
        edges[i]->UpdateSharpness(thresholdDegrees);
    // Moves no vertex, but the edge drawer must be dropped because it was filled before the new
    // sharpness.
    SetGeometryChanged();
}

// Gives a unit normal in the object's own frame that becomes perpendicular to the scaled surface
// once the scaling is applied to it. That needs a division by the squared scale: for scale (2, 1,
// 1) and normal (1, 1, 0) it yields (0.25, 1, 0), which scaling turns into (0.5, 1, 0), the normal
// of the stretched face. A null face returns false and leaves out alone.
bool CsgMesh::GetFaceNormal(const CqvFace* face, CqvVect3<double>& out) const {
    if (face == nullptr)
        return false;
    const CqvVect3<double> s = GetTransformParams().GetScaling();
    CqvVect3<double> n = face->GetNormal();
    n = CqvVect3<double>(n.x / (s.x * s.x), n.y / (s.y * s.y), n.z / (s.z * s.z));
    // A mirroring transform turns the surface inside out.
    if (!(s.x * s.y * s.z >= 0.0))
        n = n * -1.0;
    out = Normalised(n);
    return true;
}

void CsgMesh::GetSelectedFacesNormal(CqvVect3<double>& out) {
    const CqvVect3<double> s = GetTransformParams().GetScaling();
    CqvVect3<double> n;
    m_mesh.GetSelectedFacesNormal(n);
    // Uses the same squared division as GetFaceNormal, applied to the mesh's combined normal of
    // the selected faces.
    out = Normalised(CqvVect3<double>(n.x / (s.x * s.x), n.y / (s.y * s.y), n.z / (s.z * s.z)));
}

// Adds areas in local units, so the object's scaling does not count; GetWorldSurfaceArea includes
// it.
double CsgMesh::GetSurfaceArea() {
    CqvEntityList<CqvFace>& faces = m_mesh.Faces();
    double sum = 0.0;
    for (int i = 0; i < faces.GetCount(); ++i)
        sum += faces[i]->GetArea();
    return sum;
}

// The plain mean of the vertices, not weighted by area, so densely divided regions pull it towards
// them. An empty mesh gives the zero vector instead of a division by zero.
CqvVect3<double> CsgMesh::GetWorldCentroid() {
    CqvEntityList<CqvVertex>& vertices = m_mesh.Vertices();
    if (vertices.GetCount() == 0)
        return CqvVect3<double>(0.0);
    CqvVect3<double> sum(0.0);
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const CqvVertex* v = vertices[i];
        sum += LocalToWorld(Vect(v->x, v->y, v->z));
    }
    return sum.Divide(vertices.GetCount());
}

// Reports the faces of the set that have at least one neighbour outside it. A face whose only free
// side is an open edge has no such neighbour and is not reported. Null entries are skipped, and a
// face listed twice can be reported twice.
void CsgMesh::GetBorderFacesOfSet(const CqvCollection<CqvFace*>& set, CqvCollection<CqvFace*>& out) {
    // One above the current stamp, so no face marked at the current value is mistaken for a member
    // of the set.
    const std::int32_t mark = m_mesh.stamp + 1;
    for (int i = 0; i < set.GetCount(); ++i)
        if (set[i] != nullptr)
            set[i]->stamp = mark;
    CqvCollection<CqvFace*> neighbours;
    for (int i = 0; i < set.GetCount(); ++i) {
        if (set[i] == nullptr)
            continue;
        neighbours.Clear();
        set[i]->GetNeighbourFaces(neighbours);
        for (int k = 0; k < neighbours.GetCount(); ++k) {
            if (neighbours[k]->stamp != mark) {
                out.Add(set[i]);
                break;
            }
        }
    }
    // The mesh's own stamp was not advanced, so the marks must go. With stamp 7 the mark is 8, and
    // the next operation to raise the stamp to 8 would otherwise take these faces as already
    // visited.
    for (int i = 0; i < set.GetCount(); ++i)
        if (set[i] != nullptr)
            set[i]->stamp = m_mesh.stamp;
}

// Appends the ring of faces that touch the set without belonging to it.
void CsgMesh::GetFacesAroundSet(const CqvCollection<CqvFace*>& set, CqvCollection<CqvFace*>& out) {
    const std::int32_t mark = m_mesh.stamp + 1;
    for (int i = 0; i < set.GetCount(); ++i)
        if (set[i] != nullptr)
            set[i]->stamp = mark;
    // Entries the caller already had in out lie before this index and keep their stamps.
    const int first = out.GetCount();
    CqvCollection<CqvFace*> neighbours;
    for (int i = 0; i < set.GetCount(); ++i) {
        if (set[i] == nullptr)
            continue;
        neighbours.Clear();
        set[i]->GetNeighbourFaces(neighbours);
        for (int k = 0; k < neighbours.GetCount(); ++k) {
            if (neighbours[k]->stamp != mark) {
                // Marking a neighbour on its first find keeps it from being added again through
                // another face of the set.
                neighbours[k]->stamp = mark;
                out.Add(neighbours[k]);
            }
        }
    }
    // No mark of the next traversal may stay behind.
    for (int i = 0; i < set.GetCount(); ++i)
        if (set[i] != nullptr)
            set[i]->stamp = m_mesh.stamp;
    // The found neighbours carry the mark too and need the same reset as the set.
    for (int i = first; i < out.GetCount(); ++i)
        out[i]->stamp = m_mesh.stamp;
}

double CsgMesh::GetWorldSurfaceArea() {
    return GetWorldAreaOfFaces(m_mesh.Faces().ToCollection());
}

double CsgMesh::GetWorldAreaOfFaces(const CqvCollection<CqvFace*>& faces) const {
    double sum = 0.0;
    for (int i = 0; i < faces.GetCount(); ++i)
        sum += GetWorldAreaOfFace(faces[i]);
    return sum;
}

// Rebuilds the face from world-space corners in a temporary mesh and measures it there. No single
// factor could convert the local area: with scale (2, 1, 1) a face in the xy plane doubles while
// one in the yz plane keeps its size. A null face, or one without a boundary, counts as 0.
double CsgMesh::GetWorldAreaOfFace(const CqvFace* face) const {
    if (face == nullptr || face->halfEdge == nullptr)
        return 0.0;
    CqvTopoMesh temporary;
    CqvTopoMeshAPI builder(&temporary);
    CqvCollection<CqvVertex*> corners;
    const CqvHalfEdge* const first = face->halfEdge;
    const CqvHalfEdge* h = first;
    do {
        const Vect p = LocalToWorld(Vect(h->origin->x, h->origin->y, h->origin->z));
        corners.Add(builder.AddVertex(p));
        h = h->previous;
    } while (h != nullptr && h != first);
    if (corners.GetCount() < 3)
        return 0.0;
    // The modulo closes the loop: with 4 corners the last edge joins corner 3 to corner 0.
    CqvCollection<CqvEdge*> chain;
    for (int i = 0; i < corners.GetCount(); ++i)
        chain.Add(builder.AddEdge(corners[i], corners[(i + 1) % corners.GetCount()]));
    const CqvFace* world = builder.AddFaceOnEdges(chain);
    return world != nullptr ? world->GetArea() : 0.0;
}

// Raises two separate flags: m_changedSinceTaken is cleared by TakeChangedFlag, which leaves
// m_geometryChanged as it is.
void CsgMesh::SetGeometryChanged() {
    m_geometryChanged = true;
    m_changedSinceTaken = true;
    ResetDrawers();
    // Rebuilt when next read: an edit, its notices and the next edit would
    // each walk every face of the mesh.
    m_selectedFacesStale = true;
}

// The selected-face drawer is left out on purpose of this list; its stale flag governs when it is
// refilled.
void CsgMesh::ResetDrawers() {
    m_defaultFaces.Reset();
    m_secondaryFaces.Reset();
    m_edges.Reset();
    m_allFaces.Reset();
    m_selectBuffer.Reset();
}

// Read the highlight through this method, since after an edit the drawer itself still has its old
// content until the rebuild.
CglFaceDrawer& CsgMesh::GetSelectedFacesDrawer() {
    if (m_selectedFacesStale)
        RebuildSelectedFacesDrawer();
    return m_selectedFaces;
}

void CsgMesh::RebuildSelectedFacesDrawer() {
    m_selectedFacesStale = false;
    m_selectedFaces.Reset();
    CqvCollection<CqvFace*> selected;
    m_mesh.GetSelectedFaces(selected);
    for (int i = 0; i < selected.GetCount(); ++i)
        m_selectedFaces.AddFace(selected[i]);
}

// Reading clears the flag, so one change is reported to a single caller only.
bool CsgMesh::TakeChangedFlag() {
    const bool changed = m_changedSinceTaken;
    m_changedSinceTaken = false;
    return changed;
}

void CsgMesh::SetAlwaysCached(bool flag) {
    m_alwaysCached = flag;
    // Drops the cached drawing data, so it is made again under the new setting.
    OnPropertyChanged(-1);
}

// Collects the distinct ids in order of first appearance. Faces with no id, then {3, 1}, then {3}
// give the list 0, 3, 1.
void CsgMesh::UpdateMaterialIds() {
    m_materialIds.Clear();
    CqvEntityList<CqvFace>& faces = m_mesh.Faces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        const auto& ids = faces[i]->materialIds;
        if (ids.GetCount() == 0) {
            // A face without ids counts as material 0, so that id is listed even if no face names
            // it.
            if (!HasMaterialId(0))
                m_materialIds.Add(0);
            continue;
        }
        for (int k = 0; k < ids.GetCount(); ++k)
            if (!HasMaterialId(ids[k]))
                m_materialIds.Add(ids[k]);
    }
}

// Searches the list from the last UpdateMaterialIds, so edits made after it do not show here.
bool CsgMesh::HasMaterialId(int id) const {
    for (int i = 0; i < m_materialIds.GetCount(); ++i)
        if (m_materialIds[i] == id)
            return true;
    return false;
}
