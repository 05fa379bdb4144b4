/*
 * Smooths a cage mesh by repeated subdivision in the manner of Catmull-Clark, with creases that
 * stay sharper. The object's own mesh is the cage; m_result is a separate mesh that Rebuild clones
 * from it, marks with the crease flags and hands to Smooth. Each SubdivideOnce works on a further
 * clone, reached by SplitEdgeInHalf and SplitFaceIntoQuads through m_working, and swaps it in when
 * finished. The crease lists hold pointers to cage elements and are filtered by LiveEntries before
 * use; changing them shows in the result only after the next Rebuild. Drawing shows the cage with
 * its creases first, then the result.
 */
#include "app/shell/CsgSubMesh.h"

#include <GL/gl.h>

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "scene/graph/CsgDrawContext.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

using Point = CqvVect3<double>;

Point PositionOf(const CqvVertex* v) {
    return Point(v->x, v->y, v->z);
}

// In this code reservedFlag marks a crease, on edges and on vertices alike.
bool IsCrease(const CqvEdge* e) {
    return e->reservedFlag;
}

// Where a vertex of the mesh goes in one step; a vertex without edges or
// faces has no smoothing rule and keeps its place.
Point VertexPoint(CqvVertex* v) {
    const Point p = PositionOf(v);
    CqvCollection<CqvEdge*> edges;
    v->GetEdges(edges);
    const int n = edges.GetCount();
    if (n == 0)
        return p;
    CqvCollection<CqvFace*> faces;
    v->GetFaces(faces);
    Point f(0.0);
    for (int i = 0; i < faces.GetCount(); ++i)
        f += faces[i]->GetCentroid();
    const bool hasFaces = faces.GetCount() > 0;
    if (hasFaces)
        f = f * (1.0 / faces.GetCount());

    // Border and crease vertices follow only the border or crease edges that meet there, so the
    // faces beside a sharp line do not pull it out of shape. A flagged vertex without such edges,
    // or with three or more, is a corner and stays where it is.
    if (IsBorderVertex(v) || v->reservedFlag) {
        int k = 0;
        Point m(0.0);
        for (int i = 0; i < n; ++i)
            if (edges[i]->IsBorder() || IsCrease(edges[i])) {
                m += edges[i]->GetMidpoint();
                ++k;
            }
        // With m the sum of two midpoints this gives 3/4 of the vertex and 1/8 of each neighbour
        // along the line. A vertex at height 8 between neighbours at 0 has midpoints at 4 and 4,
        // and goes to (16 + 8) / 4 = 6.
        if (k == 2)
            return (p * 2.0 + m * (2.0 / k)) * 0.25;
        // Where a single crease ends, its midpoint takes part beside the face mean. The weights n
        // - 2, 1 and 1 add up to n, so the division keeps the point in scale.
        if (k == 1 && hasFaces)
            return (p * (n - 2.0) + f + m) * (1.0 / n);
        return p;
    }
    if (!hasFaces)
        return p;
    Point e(0.0);
    for (int i = 0; i < n; ++i)
        e += edges[i]->GetMidpoint();
    e = e * (1.0 / n);
    // The interior rule, with f the mean of the face centroids and e the mean of the edge
    // midpoints. For the corner (1, 1, 1) of a cube from -1 to 1, n is 3, f is 1/3 and e is 2/3 in
    // each coordinate, so the corner moves to (1/3 + 4/3) / 3 = 5/9.
    return (p * (n - 3.0) + f + e * 2.0) * (1.0 / n);
}

// Where the vertex that splits the edge goes: an interior edge takes the
// mean of its midpoint and its two face centroids, any other its midpoint.
Point EdgePoint(const CqvEdge* e) {
    const Point mid = e->GetMidpoint();
    if (IsCrease(e))
        return mid;
    // A missing face on either side means there is no second centroid to average with. On the cube
    // from -1 to 1, the edge with midpoint (1, 1, 0) has centroids (1, 0, 0) and (0, 1, 0), and
    // its point is (2/3, 2/3, 0).
    CqvFace *f1 = nullptr, *f2 = nullptr;
    e->GetFaces(f1, f2);
    if (f1 == nullptr || f2 == nullptr)
        return mid;
    return (mid + f1->GetCentroid() + f2->GetCentroid()) * (1.0 / 3.0);
}

// The crease flags of one mesh onto a copy of it: vertices by position in the
// list (a copy keeps the order), edges by their ends.
void CopyCreaseFlags(CsgMesh& from, CsgMesh& to) {
    CqvEntityList<CqvVertex>& sv = from.GetVertices();
    CqvEntityList<CqvVertex>& tv = to.GetVertices();
    // Different counts mean the positions do not match, and nothing is copied at all.
    if (sv.GetCount() != tv.GetCount())
        return;
    for (int i = 0; i < sv.GetCount(); ++i)
        tv[i]->reservedFlag = sv[i]->reservedFlag;
    CqvEntityList<CqvEdge>& se = from.GetEdges();
    for (int i = 0; i < se.GetCount(); ++i) {
        // An edge without a half-edge is passed over, as its ends could not be used to find the
        // copy.
        if (!se[i]->reservedFlag || !se[i]->halfEdge)
            continue;
        CqvVertex *a = nullptr, *b = nullptr;
        se[i]->GetVertices(a, b);
        const int ia = from.IndexOfVertex(a), ib = from.IndexOfVertex(b);
        if (ia < 0 || ib < 0)
            continue;
        if (CqvEdge* copy = FindEdgeBetween(tv[ia], tv[ib]))
            copy->reservedFlag = true;
    }
}

// The bytes come as blue, green, red, and OpenGL takes red first.
void SetColour(const unsigned char bgr[3]) {
    glColor3ub(bgr[2], bgr[1], bgr[0]);
}

// Keeps the colour, enable, depth, polygon, line and point state of OpenGL
// for its lifetime. The current colour is put back by hand as well: after
// drawing from colour arrays some drivers leave it out of the attribute pop.
class SavedGLState {
public:
    SavedGLState() {
        glGetFloatv(GL_CURRENT_COLOR, m_colour);
        glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_LINE_BIT |
                     GL_POINT_BIT);
    }
    ~SavedGLState() {
        // The pop must come first, or it would overwrite the colour set by hand.
        glPopAttrib();
        glColor4fv(m_colour);
    }
    SavedGLState(const SavedGLState&) = delete;
    SavedGLState& operator=(const SavedGLState&) = delete;

private:
    GLfloat m_colour[4] = {};
};

} // namespace

CsgSubMesh::CsgSubMesh() = default;

// The result starts as an unsmoothed clone of the source; the levels are applied only by Smooth or
// Rebuild. An object made by the default constructor has no result, and Rebuild does not give it
// one.
CsgSubMesh::CsgSubMesh(CsgMesh& source) {
    // The placement only: the new object joins the scene on its own, so
    // neither the source's id nor its group comes with it.
    GetTransformParams() = source.GetTransformParams();
    GetTopoMesh().Copy(source.GetTopoMesh());
    SetGeometryChanged();
    m_result = CloneOutsideScene(source);
}

CsgSubMesh::~CsgSubMesh() = default;

// Returns a mesh owned by the caller, without parent and not selected.
std::unique_ptr<CsgMesh> CsgSubMesh::CloneOutsideScene(const CsgMesh& source) {
    std::unique_ptr<CqvEntity> entity(source.Clone());
    std::unique_ptr<CsgMesh> mesh(dynamic_cast<CsgMesh*>(entity.get()));
    // After a successful cast both pointers hold the same object, so entity must release it or it
    // would be deleted twice. If the clone is no CsgMesh, entity deletes it and a plain copy takes
    // its place.
    if (!mesh)
        mesh = std::make_unique<CsgMesh>(source);
    else
        entity.release();
    // A clone names the source's group without being its child; the result
    // must not reach that group, which may be gone before it.
    mesh->SetParent(nullptr);
    mesh->SetSelected(false);
    return mesh;
}

// Keeps the entries of a crease list that are still in the cage, in their order and with repeats.
// The entries are only compared as addresses and not followed, because an element may have been
// deleted since it was listed.
template <class T>
CqvCollection<T*> CsgSubMesh::LiveEntries(const CqvCollection<T*>& list, CqvEntityList<T>& cage) {
    std::unordered_set<const T*> present;
    present.reserve(static_cast<std::size_t>(cage.GetCount()));
    for (int i = 0; i < cage.GetCount(); ++i)
        present.insert(cage[i]);
    CqvCollection<T*> live;
    for (int i = 0; i < list.GetCount(); ++i)
        if (present.count(list[i]) != 0)
            live.Add(list[i]);
    return live;
}

// Adds m_levelCount steps to the present result, so a second call smooths further; Rebuild starts
// again from the cage. The first step that fails ends the loop, and the levels already reached
// stay. A cube's 6 faces become 24 after one level and 96 after two.
void CsgSubMesh::Smooth() {
    for (int i = 0; i < m_levelCount; ++i)
        if (!SubdivideOnce())
            return;
}

bool CsgSubMesh::SubdivideOnce() {
    if (!m_result)
        return false;
    // The step runs on a copy that replaces the result only when complete,
    // so a failure midway leaves the result as it was.
    std::unique_ptr<CsgMesh> work = CloneOutsideScene(*m_result);
    CopyCreaseFlags(*m_result, *work);
    CqvTopoMesh& mesh = work->GetTopoMesh();

    // All new positions are worked out from the old shape before anything is split. The lists are
    // copied because splitting adds to the mesh's own, and the later loops must run over the old
    // elements only.
    const CqvEntityList<CqvVertex> vertices = mesh.Vertices();
    std::vector<Point> vertexPoints;
    vertexPoints.reserve(static_cast<std::size_t>(vertices.GetCount()));
    for (int i = 0; i < vertices.GetCount(); ++i)
        vertexPoints.push_back(VertexPoint(vertices[i]));

    const CqvEntityList<CqvEdge> edges = mesh.Edges();
    std::vector<Point> edgePoints;
    edgePoints.reserve(static_cast<std::size_t>(edges.GetCount()));
    for (int i = 0; i < edges.GetCount(); ++i)
        edgePoints.push_back(EdgePoint(edges[i]));

    const CqvEntityList<CqvFace> faces = mesh.Faces();

    // Clears the step's state on every way out, including the early returns, so that later calls
    // from outside a step work on m_result and not on a mesh that is gone.
    struct StepScope {
        CsgSubMesh& owner;
        ~StepScope() {
            owner.m_working = nullptr;
            owner.m_stepVertices.clear();
        }
    } scope{*this};
    m_working = work.get();
    m_stepVertices.clear();

    std::vector<CqvVertex*> newVertices;
    newVertices.reserve(static_cast<std::size_t>(edges.GetCount()));
    for (int i = 0; i < edges.GetCount(); ++i) {
        CqvEdge* e = edges[i];
        CqvEdge* half = SplitEdgeInHalf(e);
        CqvVertex* middle = half ? CommonVertex(e, half) : nullptr;
        if (middle == nullptr)
            return false;
        // Both halves of a crease stay creases and the new vertex is flagged, so the next level
        // again finds two crease edges there and applies the crease rule.
        half->reservedFlag = e->reservedFlag;
        middle->reservedFlag = e->reservedFlag;
        // Entry i belongs to edge i, which is what lets edgePoints be assigned by index below.
        newVertices.push_back(middle);
        m_stepVertices.insert(middle);
    }

    for (int i = 0; i < faces.GetCount(); ++i)
        if (!SplitFaceIntoQuads(faces[i]))
            return false;

    // Positions are written only after the faces are split, because SplitFaceIntoQuads places each
    // centre at the face's centroid, which must still be that of the old shape.
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const Point& p = vertexPoints[static_cast<std::size_t>(i)];
        vertices[i]->x = p.x;
        vertices[i]->y = p.y;
        vertices[i]->z = p.z;
    }
    for (std::size_t i = 0; i < newVertices.size(); ++i) {
        newVertices[i]->x = edgePoints[i].x;
        newVertices[i]->y = edgePoints[i].y;
        newVertices[i]->z = edgePoints[i].z;
    }

    ++mesh.stamp;
    work->SetGeometryChanged();
    m_result = std::move(work);
    return true;
}

// The given edge keeps one half and the other is returned; null means nothing was split. Works on
// the step's copy during a step and on the result otherwise.
CqvEdge* CsgSubMesh::SplitEdgeInHalf(CqvEdge* edge) {
    CsgMesh* target = m_working ? m_working : m_result.get();
    if (edge == nullptr || target == nullptr || edge->halfEdge == nullptr)
        return nullptr;
    CqvTopoMesh& mesh = target->GetTopoMesh();
    // Only the result's own edges: another mesh's would leave its new
    // vertex listed here.
    if (!mesh.IsListed(edge))
        return nullptr;
    CqvEdge* half = edge->Split(0.5f, &mesh.UVRecords());
    if (half == nullptr)
        return nullptr;
    // The new vertex and edge are the mesh's at once, so no caller can lose
    // them.
    mesh.AppendVertex(CommonVertex(edge, half));
    mesh.AppendEdge(half);
    // Inside a step the change is reported once, at the end of SubdivideOnce.
    if (m_working == nullptr)
        target->SetGeometryChanged();
    return half;
}

// Expects a face whose edges have already been split, so that its loop has two vertices for each
// old corner. False means that the face was refused or that at least one quad could not be made.
bool CsgSubMesh::SplitFaceIntoQuads(CqvFace* face) {
    CsgMesh* target = m_working ? m_working : m_result.get();
    if (face == nullptr || target == nullptr)
        return false;
    CqvTopoMesh& mesh = target->GetTopoMesh();
    if (!mesh.IsListed(face))
        return false;

    CqvCollection<CqvVertex*> loop;
    face->GetVertices(loop);
    const int n = loop.GetCount();
    const Point c = face->GetCentroid();
    auto* centre = new CqvVertex(c.x, c.y, c.z);
    // Centroid, materials and selection are read before the face is removed, since the face is not
    // to be used after that.
    const CqvCollection<int> materialIds = face->GetMaterialIds();
    const bool selected = face->selected;

    mesh.RemoveFace(face);
    for (int i = 0; i < n; ++i)
        if (loop[i]->halfEdges.GetCount() == 0)
            mesh.DetachVertex(loop[i]);

    // After the edge splits a loop alternates old corners and new edge
    // vertices; each quad runs old corner, new, old, centre from a new one.
    const int s = n > 0 && m_stepVertices.count(loop[0]) == 0 ? 1 : 0;
    bool complete = true;
    CqvTopoMeshCreator creator(&mesh);
    for (int j = 0; j < n; ++j) {
        // A split square has n = 8. If loop[0] is an old corner, s is 1 and the quads start at 1,
        // 3, 5 and 7; the last takes 7, 0, 1 and the centre, and (7 + 2) % 8 = 1 ends the loop.
        // Each quad thus holds one old corner between two edge vertices, and a triangle gives
        // three quads.
        const int i = s + 2 * j;
        CqvCollection<CqvVertex*> chain;
        chain.Add(loop[i % n]);
        chain.Add(loop[(i + 1) % n]);
        chain.Add(loop[(i + 2) % n]);
        chain.Add(centre);
        if (CqvFace* quad = creator.AddFace(chain)) {
            for (int k = 0; k < materialIds.GetCount(); ++k)
                quad->AddMaterialId(materialIds[k]);
            mesh.SetSelected(quad, selected);
        } else {
            // The remaining quads are still tried. During a step the false result makes
            // SubdivideOnce drop the whole copy.
            complete = false;
        }
        if ((i + 2) % n == s)
            break;
    }
    // If no quad brought the centre into the mesh, nobody else owns it.
    if (!mesh.IsListed(centre))
        delete centre;
    if (m_working == nullptr)
        target->SetGeometryChanged();
    return complete;
}

// The cage gets a context of its own that takes over the view settings but has a fixed drawing
// mode, so the cage looks the same whatever mode the result is drawn in.
void CsgSubMesh::DrawLocal(CsgDrawContext& context, CsgMaterial* material) {
    if (IsCageShown()) {
        CsgDrawContext cage(context.GetCamera());
        cage.SetSize(context.GetWidth(), context.GetHeight());
        cage.SetPort(context.GetPort());
        cage.SetDrawingMode(0, true);
        cage.SetEditMode(context.GetEditMode());
        cage.SetSelectionPass(context.IsSelectionPass());
        cage.SetAntialiasing(context.GetAntialiasing());
        cage.SetBackFaceCulling(context.GetBackFaceCulling());
        cage.SetUseAlpha(context.GetUseAlpha());
        cage.SetAlphaLevel(context.GetAlphaLevel());
        // Ends with this block, so the wire colour, the depth function and the widths set by
        // DrawCreases do not reach the drawing of the result.
        const SavedGLState saved;
        unsigned char wire[3];
        CsgDrawContext::GetWireframeColor(wire);
        SetColour(wire);
        // The qualified call draws the object's own mesh and keeps this override from calling
        // itself.
        CsgMesh::DrawLocal(cage, material);
        // A crease lies on a cage edge drawn just before at the same depth.
        glDepthFunc(GL_LEQUAL);
        DrawCreases();
    }
    if (m_result) {
        const SavedGLState saved;
        unsigned char colour[3];
        CsgDrawContext::GetDefaultColor(colour);
        SetColour(colour);
        m_result->DrawLocal(context, material);
    }
}

// Changes colour, line width and point size without restoring them; the caller's SavedGLState does
// that.
void CsgSubMesh::DrawCreases() {
    glColor3ub(kCreaseColour[0], kCreaseColour[1], kCreaseColour[2]);
    glLineWidth(CsgDrawContext::GetLineWidth() * 2.0f);
    glPointSize(CsgDrawContext::GetPointSize() * 2.0f);
    auto line = [](const CqvEdge* e) {
        CqvVertex *a = nullptr, *b = nullptr;
        e->GetVertices(a, b);
        if (a == nullptr || b == nullptr)
            return;
        glBegin(GL_LINES);
        glVertex3d(a->x, a->y, a->z);
        glVertex3d(b->x, b->y, b->z);
        glEnd();
    };
    const CqvCollection<CqvEdge*> edges = LiveEntries(m_creaseEdges, GetEdges());
    for (int i = 0; i < edges.GetCount(); ++i)
        line(edges[i]);
    const CqvCollection<CqvVertex*> vertices = LiveEntries(m_creaseVertices, GetVertices());
    for (int i = 0; i < vertices.GetCount(); ++i) {
        glBegin(GL_POINTS);
        glVertex3d(vertices[i]->x, vertices[i]->y, vertices[i]->z);
        glEnd();
    }
    const CqvCollection<CqvFace*> faces = LiveEntries(m_creaseFaces, GetFaces());
    // A crease face is shown by its outline, so a side shared by two of them is drawn twice.
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvCollection<CqvEdge*> sides;
        faces[i]->GetEdges(sides);
        for (int k = 0; k < sides.GetCount(); ++k)
            line(sides[k]);
    }
}

// Starts over from the cage, so levels do not pile up from one call to the next. Cage and result
// are matched by index, which holds only before the first subdivision; the flags must therefore be
// set before Smooth.
void CsgSubMesh::Rebuild() {
    if (m_result) {
        m_result = CloneOutsideScene(*this);
        CsgMesh& result = *m_result;
        result.ResetStamps();
        ++result.GetTopoMesh().stamp;
        // The cage's flags follow the lists, so none stays from a crease
        // removed since the last rebuild.
        CqvEntityList<CqvVertex>& cageVertices = GetVertices();
        for (int i = 0; i < cageVertices.GetCount(); ++i)
            cageVertices[i]->reservedFlag = false;
        CqvEntityList<CqvEdge>& cageEdges = GetEdges();
        for (int i = 0; i < cageEdges.GetCount(); ++i)
            cageEdges[i]->reservedFlag = false;

        const CqvCollection<CqvVertex*> vertices = LiveEntries(m_creaseVertices, GetVertices());
        for (int i = 0; i < vertices.GetCount(); ++i) {
            vertices[i]->reservedFlag = true;
            if (CqvVertex* v = result.GetVertex(IndexOfVertex(vertices[i])))
                v->reservedFlag = true;
        }
        const CqvCollection<CqvEdge*> edges = LiveEntries(m_creaseEdges, GetEdges());
        for (int i = 0; i < edges.GetCount(); ++i) {
            edges[i]->reservedFlag = true;
            CqvEdge* e = result.GetEdge(IndexOfEdge(edges[i]));
            if (e == nullptr)
                continue;
            e->reservedFlag = true;
            // The ends need the flag as well: VertexPoint looks for crease edges only at border or
            // flagged vertices, and would otherwise smooth an end like any interior vertex.
            CqvVertex *a = nullptr, *b = nullptr;
            e->GetVertices(a, b);
            if (a)
                a->reservedFlag = true;
            if (b)
                b->reservedFlag = true;
        }
    }
    Smooth();
}

namespace {

// Repeats are kept, since flagging an element twice changes nothing. The two lists must be
// different ones, as the loop reads from's count while to grows.
template <class T> void AppendAll(CqvCollection<T*>& to, const CqvCollection<T*>& from) {
    for (int i = 0; i < from.GetCount(); ++i)
        to.Add(from[i]);
}

// Drops every copy of each entry in gone, so an element added several times goes in one call. The
// list gone must not be empty, because its first element is addressed; the callers check this.
template <class T> void RemoveEvery(CqvCollection<T*>& list, const CqvCollection<T*>& gone) {
    const std::unordered_set<const T*> drop(&gone[0], &gone[0] + gone.GetCount());
    CqvCollection<T*> kept;
    for (int i = 0; i < list.GetCount(); ++i)
        if (drop.count(list[i]) == 0)
            kept.Add(list[i]);
    list = kept;
}

} // namespace

void CsgSubMesh::AddSelectedCreaseEdges() {
    CqvCollection<CqvEdge*> selected;
    GetSelectedEdges(selected);
    AppendAll(m_creaseEdges, selected);
}

void CsgSubMesh::RemoveSelectedCreaseEdges() {
    CqvCollection<CqvEdge*> selected;
    GetSelectedEdges(selected);
    if (selected.GetCount() > 0)
        RemoveEvery(m_creaseEdges, selected);
}

void CsgSubMesh::AddAllCreaseEdges() {
    AppendAll(m_creaseEdges, GetEdges().ToCollection());
}

// Lists the sides as crease edges, not the faces. Two selected quads that share a side add 8
// entries for 7 edges.
void CsgSubMesh::AddSelectedFaceCreaseEdges() {
    CqvCollection<CqvFace*> selected;
    GetSelectedFaces(selected);
    for (int i = 0; i < selected.GetCount(); ++i) {
        CqvCollection<CqvEdge*> sides;
        selected[i]->GetEdges(sides);
        AppendAll(m_creaseEdges, sides);
    }
}

void CsgSubMesh::RemoveSelectedCreaseFaces() {
    CqvCollection<CqvFace*> selected;
    GetSelectedFaces(selected);
    if (selected.GetCount() > 0)
        RemoveEvery(m_creaseFaces, selected);
}

void CsgSubMesh::AddSelectedCreaseVertices() {
    CqvCollection<CqvVertex*> selected;
    GetSelectedVertices(selected);
    AppendAll(m_creaseVertices, selected);
}

void CsgSubMesh::RemoveSelectedCreaseVertices() {
    CqvCollection<CqvVertex*> selected;
    GetSelectedVertices(selected);
    if (selected.GetCount() > 0)
        RemoveEvery(m_creaseVertices, selected);
}

// Empties the lists only; the flags and the smoothed result stay until the next Rebuild.
void CsgSubMesh::ClearCreases() {
    m_creaseEdges.Clear();
    m_creaseVertices.Clear();
    m_creaseFaces.Clear();
}

// Takes over the smoothed mesh alone, not the cage or the crease lists. If the other has no
// result, this one loses its own.
void CsgSubMesh::CopySmoothResult(CsgSubMesh& other) {
    if (&other == this)
        return;
    m_result = other.m_result ? CloneOutsideScene(*other.m_result) : nullptr;
    // The flags go across separately, so that a further Smooth keeps the same creases.
    if (m_result && other.m_result)
        CopyCreaseFlags(*other.m_result, *m_result);
}
