// Selection flags, selection queries and face-region growth of CqvTopoMesh.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"
#include "mesh/FaceRegions.h"

#include <cmath>
#include <vector>

namespace {

// One selection flag of an element, read and written like a bool& (the
// flags of edges and faces are bit-fields, which no reference binds).
template <class Which, class T> struct FlagRef {
    T* element;
    operator bool() const { return Which::Get(element); }
    // Assign a bool here, not another FlagRef of the same type: that would pick the implicit copy
    // assignment, which copies the element pointer and leaves the flag unwritten.
    const FlagRef& operator=(bool value) const {
        Which::Set(element, value);
        return *this;
    }
};
// Tells SetFaceFlag and SetEdgeFlag which flag to work on. Called with an element it gives that
// element's FlagRef, so one body serves faces, edges and vertices; SecondaryFlag does the same for
// the other flag.
struct PrimaryFlag {
    template <class T> static bool Get(const T* element) { return element->selected; }
    template <class T> static void Set(T* element, bool value) { element->selected = value; }
    template <class T> FlagRef<PrimaryFlag, T> operator()(T* element) const { return {element}; }
};
struct SecondaryFlag {
    template <class T> static bool Get(const T* element) { return element->secondarySelected; }
    template <class T> static void Set(T* element, bool value) { element->secondarySelected = value; }
    template <class T> FlagRef<SecondaryFlag, T> operator()(T* element) const { return {element}; }
};

// Scales a sum of normals to length 1: (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). An empty
// selection, or normals that cancel out exactly, gives the zero vector instead of a division by
// zero.
CqvVect3<double> Normalized(const CqvVect3<double>& sum) {
    const double len = std::sqrt(sum.Dot(sum));
    if (len == 0.0)
        return CqvVect3<double>(0.0);
    return CqvVect3<double>(sum.x / len, sum.y / len, sum.z / len);
}

// Counts a face's neighbour entries (m) and those carrying the stamp (k).
void CountStamped(const CqvFace* f, std::int32_t stamp, int& m, int& k) {
    CqvCollection<CqvFace*> neighbours;
    f->GetNeighbourFaces(neighbours);
    m = neighbours.GetCount();
    k = 0;
    for (int i = 0; i < m; ++i)
        if (neighbours[i]->stamp == stamp)
            ++k;
}

// Whether any edge of the fan GetEdgesAround lists passes the test, without
// building the list: once around an interior vertex, else from one border to
// the other.
template <class Test> bool AnyEdgeAround(const CqvVertex* v, Test test) {
    // Stepping by previous and twin turns around the vertex. A null previous marks the border and
    // ends a walk, but each half-edge reached must have a twin, which is followed unchecked.
    CqvHalfEdge* const start = v->halfEdge;
    if (!start)
        return false;
    bool any = false;
    CqvHalfEdge* h = start;
    for (;;) {
        any = any || test(h->edge);
        if (!h->previous)
            break;
        h = h->previous->twin;
        // Back at the start the fan is closed, so the edges seen so far are all of it and the
        // answer is final.
        if (h == start)
            return any;
    }
    // The first walk ran into a border, so edges on the other side of start are still unseen. Turn
    // the other way until a half-edge lacks a face on one of its sides. The guard ends the search
    // if no such place turns up, and the first walk's answer then stands.
    CqvHalfEdge* b = start;
    int guard = v->halfEdges.GetCount() + 1;
    do {
        b = b->twin->next;
        if (!b || --guard < 0)
            return any;
    } while (b->face && b->twin->face);
    // Start over from the border just found; this walk crosses the fan from there until previous
    // runs out.
    any = false;
    for (;;) {
        any = any || test(b->edge);
        if (!b->previous)
            break;
        b = b->previous->twin;
    }
    return any;
}

// Depth-first flood with an explicit stack, visiting in the order the
// recursive form would: enter(face) handles a face on arrival and answers
// whether to expand it; want(face) tells whether a neighbour is called.
template <class Enter, class Want> void Flood(CqvFace* start, Enter enter, Want want) {
    struct Frame {
        CqvCollection<CqvFace*> neighbours;
        int next = 0;
    };
    std::vector<Frame> stack;
    auto arrive = [&](CqvFace* f) {
        // A refused face gets no frame, so the flood does not go on through it.
        if (!enter(f))
            return;
        stack.emplace_back();
        f->GetNeighbourFaces(stack.back().neighbours);
    };
    arrive(start);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.neighbours.GetCount()) {
            stack.pop_back();
            continue;
        }
        CqvFace* n = top.neighbours[top.next++];
        if (want(n))
            arrive(n); // may grow the stack: top is not used after this
    }
}

} // namespace

// Setting a face's flag also sets it on the face's edges and vertices. Clearing keeps an edge
// flagged only if the face across it is flagged, and a vertex only if an edge around it still is.
// A flag given to such an edge or vertex on its own is therefore lost when the face is cleared.
template <class Flag> void CqvTopoMesh::SetFaceFlag(CqvFace* f, bool value, Flag flag) {
    if (!f)
        return;
    flag(f) = value;
    CqvHalfEdge* const start = f->halfEdge;
    if (!start)
        return;
    CqvHalfEdge* h = start;
    do {
        CqvEdge* e = h->edge;
        if (value) {
            flag(e) = true;
        } else if (flag(e)) {
            // Only a set flag can change: the neighbour is read for those.
            CqvFace* other = e->GetOtherFace(f);
            if (!(other && flag(other)))
                flag(e) = false;
        }
        h = h->previous;
    } while (h && h != start);
    // Needs its own loop after the edges: AnyEdgeAround reads edge flags, and a corner touches two
    // edges of this face, so both must be final first.
    h = start;
    do {
        CqvVertex* v = h->origin;
        if (value)
            flag(v) = value;
        else
            flag(v) = AnyEdgeAround(v, [&flag](CqvEdge* x) { return x && flag(x); });
        h = h->previous;
    } while (h && h != start);
}

// Works on the edge and its two end vertices and leaves the faces alone. When clearing, an end
// vertex stays flagged if another edge around it is flagged.
template <class Flag> void CqvTopoMesh::SetEdgeFlag(CqvEdge* e, bool value, Flag flag) {
    if (!e)
        return;
    flag(e) = value;
    CqvVertex *a = nullptr, *b = nullptr;
    e->GetVertices(a, b);
    for (CqvVertex* v : {a, b}) {
        if (value)
            flag(v) = value;
        else
            flag(v) = AnyEdgeAround(v, [e, &flag](CqvEdge* x) { return x && x != e && flag(x); });
    }
}

void CqvTopoMesh::SetFaceSelected(std::uint32_t index, bool value) {
    SetFaceFlag(GetFace(index), value, PrimaryFlag());
}

void CqvTopoMesh::SetEdgeSelected(std::uint32_t index, bool value) {
    SetEdgeFlag(GetEdge(index), value, PrimaryFlag());
}

void CqvTopoMesh::SetSelected(CqvFace* f, bool value) {
    // A pointer that IsListed turns down becomes null, which SetFaceFlag ignores, so no flag is
    // written through it.
    SetFaceFlag(IsListed(f) ? f : nullptr, value, PrimaryFlag());
}

void CqvTopoMesh::SetSelected(CqvEdge* e, bool value) {
    SetEdgeFlag(IsListed(e) ? e : nullptr, value, PrimaryFlag());
}

// Changes the vertex alone. The flag does not outlast a later clearing of an adjoining face or
// edge that leaves no flagged edge around the vertex.
void CqvTopoMesh::SetVertexSelected(std::uint32_t index, bool value) {
    if (CqvVertex* v = GetVertex(index))
        v->selected = value;
}

void CqvTopoMesh::SetFaceSecondarySelected(std::uint32_t index, bool value) {
    SetFaceFlag(GetFace(index), value, SecondaryFlag());
}

void CqvTopoMesh::SetEdgeSecondarySelected(std::uint32_t index, bool value) {
    SetEdgeFlag(GetEdge(index), value, SecondaryFlag());
}

void CqvTopoMesh::SetVertexSecondarySelected(std::uint32_t index, bool value) {
    if (CqvVertex* v = GetVertex(index))
        v->secondarySelected = value;
}

bool CqvTopoMesh::ToggleVertexSelected(std::uint32_t index) {
    CqvVertex* v = GetVertex(index);
    if (!v)
        return false;
    v->selected = !v->selected;
    return v->selected;
}

bool CqvTopoMesh::ToggleFaceSelected(std::uint32_t index) {
    CqvFace* f = GetFace(index);
    if (!f)
        return false;
    // Flips the face's own flag only; unlike SetFaceSelected, it does not carry the change to
    // edges and vertices.
    f->selected = !f->selected;
    return f->selected;
}

bool CqvTopoMesh::ToggleEdgeSelected(std::uint32_t index) {
    CqvEdge* e = GetEdge(index);
    if (!e)
        return false;
    e->selected = !e->selected;
    return e->selected;
}

// Writes the flags directly, since nothing has to be worked out from neighbours when all end up
// false. The secondary flags keep their values.
void CqvTopoMesh::ClearSelection() {
    CqvEntityList<CqvFace>& faces = Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        faces[i]->selected = false;
    CqvEntityList<CqvEdge>& edges = Edges();
    for (int i = 0; i < edges.GetCount(); ++i)
        edges[i]->selected = false;
    CqvEntityList<CqvVertex>& vertices = Vertices();
    for (int i = 0; i < vertices.GetCount(); ++i)
        vertices[i]->selected = false;
}

// Appends to out without emptying it first. The return value is the length of the mesh's face
// list, not the number of faces added.
int CqvTopoMesh::GetSelectedFaces(CqvCollection<CqvFace*>& out) {
    CqvEntityList<CqvFace>& faces = Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i]->selected)
            out.Add(faces[i]);
    return faces.GetCount();
}

void CqvTopoMesh::GetSelectedEdges(CqvCollection<CqvEdge*>& out) {
    CqvEntityList<CqvEdge>& edges = Edges();
    for (int i = 0; i < edges.GetCount(); ++i)
        if (edges[i]->selected)
            out.Add(edges[i]);
}

void CqvTopoMesh::GetSelectedVertices(CqvCollection<CqvVertex*>& out) {
    CqvEntityList<CqvVertex>& vertices = Vertices();
    for (int i = 0; i < vertices.GetCount(); ++i)
        if (vertices[i]->selected)
            out.Add(vertices[i]);
}

int CqvTopoMesh::GetSelectedVertexIndices(CqvCollection<int>& out) {
    CqvEntityList<CqvVertex>& vertices = Vertices();
    for (int i = 0; i < vertices.GetCount(); ++i)
        if (vertices[i]->selected)
            out.Add(i);
    return vertices.GetCount();
}

// Going through the edges rather than the faces adds an edge once even when both of its faces are
// selected.
void CqvTopoMesh::GetEdgesOfSelectedFaces(CqvCollection<CqvEdge*>& out) {
    CqvEntityList<CqvEdge>& edges = Edges();
    for (int i = 0; i < edges.GetCount(); ++i) {
        CqvFace *a = nullptr, *b = nullptr;
        edges[i]->GetFaces(a, b);
        if ((a && a->selected) || (b && b->selected))
            out.Add(edges[i]);
    }
}

void CqvTopoMesh::GetSelectionBorderEdges(CqvCollection<CqvEdge*>& out) {
    CqvEntityList<CqvEdge>& edges = Edges();
    for (int i = 0; i < edges.GetCount(); ++i)
        if (IsSelectionBorderEdge(edges[i]))
            out.Add(edges[i]);
}

// The return value is the vertex count of the whole mesh, which GetVertexIndicesOfSelectedFaces
// passes on; the size of out tells how many were found.
int CqvTopoMesh::GetVerticesOfSelectedFaces(CqvCollection<CqvVertex*>& out) {
    CqvCollection<CqvFace*> selected;
    GetSelectedFaces(selected);
    GetVerticesOfFaces(selected, out);
    return GetVertexCount();
}

int CqvTopoMesh::GetVerticesOfSelectedEdges(CqvCollection<CqvVertex*>& out) {
    CqvCollection<CqvEdge*> selected;
    GetSelectedEdges(selected);
    return GetVerticesOfEdges(selected, out);
}

int CqvTopoMesh::GetVertexIndicesOfSelectedFaces(CqvCollection<int>& out) {
    CqvCollection<CqvVertex*> vertices;
    const int count = GetVerticesOfSelectedFaces(vertices);
    for (int i = 0; i < vertices.GetCount(); ++i)
        out.Add(IndexOfVertex(vertices[i]));
    return count;
}

void CqvTopoMesh::GetVertexIndicesOfSelectedEdges(CqvCollection<int>& out) {
    CqvCollection<CqvVertex*> vertices;
    GetVerticesOfSelectedEdges(vertices);
    for (int i = 0; i < vertices.GetCount(); ++i)
        out.Add(IndexOfVertex(vertices[i]));
}

// A face is border when at least one neighbour is unselected. The open rim of a mesh does not
// count, so a fully selected mesh has no border faces.
void CqvTopoMesh::GetSelectionBorderFaces(CqvCollection<CqvFace*>& out) {
    CqvEntityList<CqvFace>& faces = Faces();
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvFace* f = faces[i];
        if (!f->selected)
            continue;
        CqvCollection<CqvFace*> neighbours;
        f->GetNeighbourFaces(neighbours);
        for (int k = 0; k < neighbours.GetCount(); ++k) {
            if (!neighbours[k]->selected) {
                out.Add(f);
                // One unselected neighbour is enough; going on could add the same face again.
                break;
            }
        }
    }
}

void CqvTopoMesh::GetSelectedFacesNormal(CqvVect3<double>& out) {
    CqvVect3<double> sum(0.0);
    CqvEntityList<CqvFace>& faces = Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i]->selected)
            sum = sum + faces[i]->GetNormal();
    out = Normalized(sum);
}

// A face adds its normal once for each selected edge it borders: a triangle with all three edges
// selected weighs three times as much as one with a single edge selected.
void CqvTopoMesh::GetSelectedEdgesNormal(CqvVect3<double>& out) {
    CqvVect3<double> sum(0.0);
    CqvEntityList<CqvEdge>& edges = Edges();
    for (int i = 0; i < edges.GetCount(); ++i) {
        if (!edges[i]->selected)
            continue;
        CqvFace *a = nullptr, *b = nullptr;
        edges[i]->GetFaces(a, b);
        if (a)
            sum = sum + a->GetNormal();
        if (b)
            sum = sum + b->GetNormal();
    }
    out = Normalized(sum);
}

void CqvTopoMesh::GetSelectedVerticesNormal(CqvVect3<double>& out) {
    CqvVect3<double> sum(0.0);
    CqvEntityList<CqvVertex>& vertices = Vertices();
    for (int i = 0; i < vertices.GetCount(); ++i) {
        if (!vertices[i]->selected)
            continue;
        // As with edges, a face counts once per selected vertex it touches.
        CqvCollection<CqvFace*> around;
        vertices[i]->GetFacesAround(around);
        for (int k = 0; k < around.GetCount(); ++k)
            sum = sum + around[k]->GetNormal();
    }
    out = Normalized(sum);
}

void CqvTopoMesh::SelectSimilarFaces(CqvFace* seed, double tolerance, CqvCollection<CqvFace*>& out) {
    if (!seed)
        return;
    const CqvVect3<double> r = seed->GetNormal();
    ++stamp;
    CqvCollection<CqvFace*> work;
    FloodSimilarFaces(seed, r, tolerance, work);
    // The flood also stamps faces it tested and refused. A new number given only to the accepted
    // ones lets the stamp mean membership of the region from here on.
    ++stamp;
    for (int i = 0; i < work.GetCount(); ++i)
        work[i]->stamp = stamp;

    // Erosion: faces with too few region neighbours leave.
    for (int pass = 0; pass < 100; ++pass) {
        bool changed = false;
        for (int i = 0; i < work.GetCount(); ++i) {
            int m = 0, k = 0;
            CountStamped(work[i], stamp, m, k);
            // With 4 neighbours, 1 in the region is too few (3 < 4) and 2 are enough; with 3
            // neighbours, 1 is enough. A face without neighbours stays. A removal counts at once
            // for the faces tested after it, and the seed can be removed too.
            if (3 * k < m) {
                work[i]->stamp = stamp - 1;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    // Dilation: faces mostly surrounded by the region join it.
    CqvEntityList<CqvFace>& faces = Faces();
    // Looks at the whole mesh and not at normals, so a face the flood refused, such as one in a
    // small hole, can join. The pass limit bounds the growth.
    for (int pass = 0; pass < 100; ++pass) {
        bool added = false;
        for (int i = 0; i < faces.GetCount(); ++i) {
            CqvFace* f = faces[i];
            if (f->stamp == stamp)
                continue;
            int m = 0, k = 0;
            CountStamped(f, stamp, m, k);
            // Takes more than half: 2 of 3 neighbours is enough (4 > 3), 2 of 4 is not.
            if (2 * k > m) {
                f->stamp = stamp;
                added = true;
            }
        }
        if (!added)
            break;
    }
    // The final region, each face once, in mesh order.
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i]->stamp == stamp)
            out.Add(faces[i]);
}

// The caller must raise stamp first, as faces already carrying the current number count as
// visited.
void CqvTopoMesh::FloodSimilarFaces(CqvFace* face, const CqvVect3<double>& reference, double tolerance,
                                    CqvCollection<CqvFace*>& list) {
    if (!face)
        return;
    const std::int32_t s = stamp;
    Flood(
        face,
        [&](CqvFace* f) {
            if (f->stamp == s)
                return false;
            // Stamped before the test, so a refused face is not measured again from another
            // neighbour.
            f->stamp = s;
            const CqvVect3<double> g = f->GetNormal();
            const double len = std::sqrt(g.Dot(g));
            const CqvVect3<double> n(g.x / len, g.y / len, g.z / len);
            // The face normal is scaled to length 1, the reference is used as given. With a unit
            // reference, a tolerance of 0.01 admits angles up to about 8 degrees. A zero normal
            // yields NaN, which fails every comparison, so the negated form refuses that face.
            if (!(n.Dot(reference) > 1 - tolerance))
                return false;
            list.Add(f);
            return true;
        },
        [](CqvFace*) { return true; });
}

// Unlike SelectSimilarFaces this ignores connection and compares normals as GetNormal returns
// them. The comparison is strict, so with unit normals a tolerance of 0 does not match even an
// equal one.
void CqvTopoMesh::GetFacesWithSimilarNormal(const CqvFace* reference, double tolerance,
                                            CqvCollection<CqvFace*>& out) {
    if (!reference)
        return;
    const CqvVect3<double> r = reference->GetNormal();
    CqvEntityList<CqvFace>& faces = Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i]->GetNormal().Dot(r) > 1 - tolerance)
            out.Add(faces[i]);
}

void CqvTopoMesh::SelectFacesInDisc(CqvFace* seed, int percentage, double angleLimit,
                                    CqvCollection<CqvFace*>& result) {
    if (!seed)
        return;
    const double area = GetTotalArea();
    result.Clear();
    result.First();
    result.Add(seed);
    ++stamp;
    // Radius of a flat disc with the given percentage of the mesh area: for an area of 100 and 50
    // percent, sqrt(50 / pi) is about 3.99.
    const double radius = std::sqrt(percentage * 0.01 * (1 / 3.141592653589793) * area);
    CqvCollection<CqvFace*> work(result);
    const CqvVect3<double> centre = seed->GetCentroid();
    if (seed->stamp != stamp)
        FloodFacesInDisc(seed, centre, radius, work);
    // result holds just the seed until here and stays so if FacesWithinAngle answers false. A
    // limit of 0 skips that test.
    if (angleLimit == 0 || FacesWithinAngle(seed, work, angleLimit))
        result = work;
}

void CqvTopoMesh::FloodFacesInDisc(CqvFace* face, const CqvVect3<double>& centre, double radius,
                                   CqvCollection<CqvFace*>& list) {
    if (!face)
        return;
    const std::int32_t s = stamp;
    Flood(
        face,
        [&](CqvFace* f) {
            f->stamp = s;
            CqvCollection<CqvVertex*> corners;
            f->GetVertices(corners);
            for (int i = 0; i < corners.GetCount(); ++i) {
                const CqvVertex* v = corners[i];
                const CqvVect3<double> d(v->x - centre.x, v->y - centre.y, v->z - centre.z);
                // Distance is straight through space, not along the surface. One corner beyond the
                // radius refuses the whole face; a corner exactly on it is allowed.
                if (std::sqrt(d.Dot(d)) > radius)
                    return false;
            }
            list.Add(f);
            return true;
        },
        [s](CqvFace* n) { return n->stamp != s; });
}

// Adds one ring of faces per call: the border is collected before any flag changes, so newly
// selected faces do not spread further. Edge and vertex flags are not updated.
void CqvTopoMesh::GrowFaceSelection() {
    CqvCollection<CqvFace*> border;
    GetSelectionBorderFaces(border);
    for (int i = 0; i < border.GetCount(); ++i) {
        CqvCollection<CqvFace*> neighbours;
        border[i]->GetNeighbourFaces(neighbours);
        for (int k = 0; k < neighbours.GetCount(); ++k)
            neighbours[k]->selected = true;
    }
}

void CqvTopoMesh::ShrinkFaceSelection() {
    // Collected first for the same reason: clearing faces during the search would turn their inner
    // neighbours into border and eat deeper than one ring.
    CqvCollection<CqvFace*> border;
    GetSelectionBorderFaces(border);
    for (int i = 0; i < border.GetCount(); ++i)
        border[i]->selected = false;
}
