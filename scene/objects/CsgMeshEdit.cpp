// The mesh object's edits: one short-lived editor or creator per call on the
// object's own mesh, then the cached drawers are invalidated.
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"

#include <cmath>

namespace {

// The editor's "out of range or refused" answer, given before an editor is
// reached when an element is missing (an index that named nothing).
constexpr int kRefused = 16;
// The editor's answer when the faces do not form one edge-connected region.
constexpr int kNotConnected = 13;

// An empty list passes this test, so the edits below hand it on to the editor instead of refusing
// it.
template <class T> bool HasNull(const CqvCollection<T*>& list) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (list[i] == nullptr)
            return true;
    return false;
}

// Appends a copy of the source's mesh to the target and moves the copied
// vertices with place. The source itself is only read.
template <class Place> void AppendPlaced(CqvTopoMesh& target, CsgMesh& source, Place place) {
    // Taken before the merge so that only the appended vertices are moved: with 8 vertices in the
    // target and 8 in the source, the loop below runs over 8 to 15. It relies on Merge adding at
    // the end of the list.
    const int first = target.Vertices().GetCount();
    CqvCollection<CqvTopoMesh*> one;
    one.Add(&source.GetTopoMesh());
    CqvTopoMeshCreator(&target).Merge(one);
    CqvEntityList<CqvVertex>& vertices = target.Vertices();
    for (int i = first; i < vertices.GetCount(); ++i) {
        CqvVertex* v = vertices[i];
        // The whole position is computed before any coordinate is written back, so a rotation in
        // place never mixes old and new components.
        const CqvVect3<double> p = place(CqvVect3<double>(v->x, v->y, v->z));
        v->x = p.x;
        v->y = p.y;
        v->z = p.z;
    }
}

} // namespace

// Places every source by its world transform, so the new mesh's vertices hold world coordinates.
// Null entries are skipped and the rest still joined, unlike the edits below, which refuse the
// whole call.
CsgMesh::CsgMesh(const CqvCollection<CsgMesh*>& sources) {
    for (int i = 0; i < sources.GetCount(); ++i) {
        CsgMesh* source = sources[i];
        if (source == nullptr)
            continue;
        AppendPlaced(m_mesh, *source, [source](const Vect& p) { return source->LocalToWorld(p); });
    }
    m_unedited = true;
}

// Once the editor has been called the caches are dropped whatever it answers, so a refused split
// also costs a rebuild. The other editor calls do the same, except MergeFaces. A null argument
// returns earlier and leaves the caches alone.
int CsgMesh::SplitEdge(CqvEdge* edge, float t) {
    if (edge == nullptr)
        return kRefused;
    const int result = CqvTopoMeshEditor(&m_mesh).SplitEdge(edge, t);
    SetGeometryChanged();
    return result;
}

int CsgMesh::ConnectVertices(CqvVertex* p, CqvVertex* q) {
    if (p == nullptr || q == nullptr)
        return kRefused;
    const int result = CqvTopoMeshEditor(&m_mesh).ConnectVertices(p, q);
    SetGeometryChanged();
    return result;
}

int CsgMesh::ConnectVerticesAlongPath(CqvVertex* p, CqvVertex* q,
                                      const CqvCollection<CqvVect3<double>>& points) {
    if (p == nullptr || q == nullptr)
        return kRefused;
    const int result = CqvTopoMeshEditor(&m_mesh).ConnectVerticesAlongPath(p, q, points);
    SetGeometryChanged();
    return result;
}

bool CsgMesh::SplitFaceAtVertices(CqvFace* face, CqvVertex* p, CqvVertex* q) {
    if (face == nullptr || p == nullptr || q == nullptr)
        return false;
    // The editor is handed the mesh's own face and edge lists, so the cut works directly on them
    // and not on copies.
    const bool result =
        CqvTopoMeshEditor(&m_mesh).SplitFaceAtVertices(face, p, q, m_mesh.Faces(), m_mesh.Edges());
    SetGeometryChanged();
    return result;
}

bool CsgMesh::SplitFaceAlongPoints(CqvFace* face, CqvVertex* p, CqvVertex* q,
                                   const CqvCollection<CqvVect3<double>>& points) {
    if (face == nullptr || p == nullptr || q == nullptr)
        return false;
    const bool result = CqvTopoMeshEditor(&m_mesh).SplitFaceAlongPoints(face, p, q, points, m_mesh.Faces(),
                                                                        m_mesh.Edges(), m_mesh.Vertices());
    SetGeometryChanged();
    return result;
}

int CsgMesh::Subdivide(bool selectedOnly) {
    const int result = CqvTopoMeshEditor(&m_mesh).Subdivide(selectedOnly);
    SetGeometryChanged();
    return result;
}

int CsgMesh::SliceAlongAxis(int axis, bool selectedOnly) {
    const int result = CqvTopoMeshEditor(&m_mesh).SliceAlongAxis(axis, selectedOnly);
    SetGeometryChanged();
    return result;
}

// One null entry refuses the whole call before anything is changed, so no edge is bevelled on its
// own.
int CsgMesh::BevelEdges(const CqvCollection<CqvEdge*>& edges, double t, int n) {
    if (HasNull(edges))
        return kRefused;
    // The editor works from its own list, so changes to the caller's collection during the edit
    // cannot disturb it.
    const CqvCollection<CqvEdge*> copy = edges;
    const int result = CqvTopoMeshEditor(&m_mesh).BevelEdges(copy, t, n);
    SetGeometryChanged();
    return result;
}

// Tries the faces as one region first and falls back to extruding them one by one, each along its
// own normal, when they are not connected. The caller's list stays intact for that second pass, as
// the editor gets a copy it may change.
int CsgMesh::ExtrudeFaces(const CqvCollection<CqvFace*>& faces, double distance) {
    if (HasNull(faces))
        return kRefused;
    CqvCollection<CqvFace*> region = faces;
    int result = CqvTopoMeshEditor(&m_mesh).ExtrudeFaces(region, CqvVect3<double>(0.0, 0.0, 0.0), distance);
    // The count test keeps the editor's code for an empty list; without it the loop would do
    // nothing and the call would report 0.
    if (result == kNotConnected && faces.GetCount() > 0) {
        result = 0;
        for (int i = 0; i < faces.GetCount(); ++i) {
            // A failing face does not stop the later ones, and the first non-zero code is the one
            // returned: codes 0, 7, 3 give 7. A non-zero result can therefore come with some faces
            // extruded.
            const int code = ExtrudeFace(faces[i], distance);
            if (result == 0)
                result = code;
        }
    }
    SetGeometryChanged();
    return result;
}

int CsgMesh::ExtrudeFace(CqvFace* face, double distance) {
    if (face == nullptr)
        return kRefused;
    // The normal is brought to unit length so that distance is the real length of the move: a
    // normal of (0, 0, 4) and a distance of 3 give the offset (0, 0, 3). A face with a zero normal
    // skips the division and gets a zero offset.
    CqvVect3<double> n = face->GetNormal();
    const double length = std::sqrt(n.Dot(n));
    if (length > 0.0)
        n = n.Divide(length);
    const int result = CqvTopoMeshEditor(&m_mesh).ExtrudeFace(face, n * distance);
    SetGeometryChanged();
    return result;
}

int CsgMesh::ExtrudeAlongPath(const CqvCollection<CqvFace*>& faces,
                              const CqvCollection<CqvVect3<double>>& points) {
    if (HasNull(faces))
        return kRefused;
    CqvCollection<CqvFace*> copy = faces;
    const int result = CqvTopoMeshEditor(&m_mesh).ExtrudeAlongPath(copy, points);
    SetGeometryChanged();
    return result;
}

int CsgMesh::MergeEdgeChain(const CqvCollection<CqvEdge*>& edges) {
    if (HasNull(edges))
        return kRefused;
    CqvCollection<CqvEdge*> copy = edges;
    const int result = CqvTopoMeshEditor(&m_mesh).MergeEdgeChain(copy);
    SetGeometryChanged();
    return result;
}

bool CsgMesh::MergeFaces(const CqvCollection<CqvFace*>& faces) {
    if (HasNull(faces))
        return false;
    // The counts before the edit are the only sign of a partial merge. If 10 faces have become 9
    // when the editor refuses, the call returns false but the caches are still dropped, so false
    // does not mean that the mesh is untouched.
    const int vertices = m_mesh.GetVertexCount();
    const int edges = m_mesh.GetEdgeCount();
    const int count = m_mesh.GetFaceCount();
    CqvCollection<CqvFace*> copy = faces;
    const int result = CqvTopoMeshEditor(&m_mesh).MergeFaces(copy);
    // A refusal after some pairs were merged still changed the mesh: the
    // cached arrays would show faces that are gone.
    if (result == 0 || m_mesh.GetFaceCount() != count || m_mesh.GetEdgeCount() != edges ||
        m_mesh.GetVertexCount() != vertices)
        SetGeometryChanged();
    return result == 0;
}

int CsgMesh::GlueVertices(CqvVertex* a, CqvVertex* b) {
    if (a == nullptr || b == nullptr)
        return kRefused;
    // The editor glues two lists, so each vertex goes in as a list of one.
    CqvCollection<CqvVertex*> first, second;
    first.Add(a);
    second.Add(b);
    const int result = CqvTopoMeshEditor(&m_mesh).GlueAtMidpoints(first, second);
    SetGeometryChanged();
    return result;
}

int CsgMesh::InvertNormals() {
    const int result = CqvTopoMeshEditor(&m_mesh).InvertNormals();
    SetGeometryChanged();
    return result;
}

int CsgMesh::ChamferVertices(const CqvCollection<CqvVertex*>& vertices, double t) {
    if (HasNull(vertices))
        return kRefused;
    const CqvCollection<CqvVertex*> copy = vertices;
    const int result = CqvTopoMeshEditor(&m_mesh).ChamferVertices(copy, t);
    SetGeometryChanged();
    return result;
}

int CsgMesh::CutFaces(const CqvCollection<CqvFace*>& faces, const CqvCollection<CqvVect3<double>>& points) {
    if (HasNull(faces))
        return kRefused;
    // The editor may replace the points by the loop as cut; the caller's
    // outline (an action's record, replayed on redo) stays as given.
    CqvCollection<CqvVect3<double>> outline = points;
    const int result = CqvTopoMeshEditor(&m_mesh).CutFaces(outline, faces);
    SetGeometryChanged();
    return result;
}

void CsgMesh::MergeMeshes(const CqvCollection<CsgMesh*>& sources) {
    for (int i = 0; i < sources.GetCount(); ++i) {
        CsgMesh* source = sources[i];
        if (source == nullptr)
            continue;
        // Goes through world space so that each source stays where it is seen: with this object
        // moved by 2 in x and the source by 5, a source vertex at x = 1 is at 6 in the world and
        // is stored as 4.
        AppendPlaced(m_mesh, *source,
                     [this, source](const Vect& p) { return WorldToLocal(source->LocalToWorld(p)); });
    }
    SetGeometryChanged();
}

bool CsgMesh::BuildMirroredCopy(CsgMesh* source, const CqvVect3<double>& planePoint,
                                const CqvVect3<double>& planeNormal) {
    if (source == nullptr)
        return false;
    // The plane is passed on without any LocalToWorld or WorldToLocal step, so it must already be
    // in the space of the source's vertices.
    CqvTopoMeshCreator(&m_mesh).AppendMirroredMesh(&source->GetTopoMesh(), planePoint.x, planePoint.y,
                                                   planePoint.z, planeNormal.x, planeNormal.y, planeNormal.z);
    CsgTransformParams& transform = GetTransformParams();
    // Copies the whole transform, pivots included, so the new pivots have to be set after it.
    transform = source->GetTransformParams();
    // The normal is taken as given (not made unit length), which is where
    // the pivots of mirrored copies have always been put.
    const Vect pivot = transform.GetTranslation() + planeNormal * (2.0 * planePoint.Dot(planeNormal));
    // With a translation of (1, 0, 0), a plane point of (3, 0, 0) and a normal of (1, 0, 0), the
    // pivot is (7, 0, 0). Doubling the normal's length makes the offset four times as large, 24
    // instead of 6.
    transform.SetRotationPivot(pivot);
    transform.SetScalingPivot(pivot);
    SetParent(source->GetParent());
    SetGeometryChanged();
    return true;
}

// Gives the target a box with the extent of this mesh's bounding box, not its faces. A call with
// the object itself as target changes nothing.
void CsgMesh::CopyGeometryTo(CsgMesh& target) const {
    if (&target == this)
        return;
    // The box is only cached by the query.
    CsgBoundingBox box;
    const_cast<CsgMesh*>(this)->GetBoundingBox(box, true);
    const CqvVect3<double> size = box.GetSize();
    CqvTopoMesh& mesh = target.GetTopoMesh();
    // The extents go in as x, z, y: a size of (2, 3, 4) is passed as 2, 4, 3.
    CqvTopoMeshCreator(&mesh).CreateBox(static_cast<float>(size.x), static_cast<float>(size.z),
                                        static_cast<float>(size.y));
    const CqvVect3<double> centre = box.GetCenter();
    CqvEntityList<CqvVertex>& vertices = mesh.Vertices();
    // Relies on the box being built around the origin: for a width of 2 and a centre at x = 5,
    // corners at -1 and 1 move to 4 and 6.
    for (int i = 0; i < vertices.GetCount(); ++i) {
        vertices[i]->x += centre.x;
        vertices[i]->y += centre.y;
        vertices[i]->z += centre.z;
    }
    target.SetGeometryChanged();
}
