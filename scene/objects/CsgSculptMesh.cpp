/*
 * Keeps a triangle mesh wrapped around the solid cells of a Delaunay tetrahedralization and lets
 * single cells be switched between solid and free. InsertPoint feeds the tree, BuildSurface turns
 * the faces between solid and free tetrahedra into triangles that share vertices, and CarveAt and
 * FillAt later patch the faces of one tetrahedron. A CqvRefFace record ties a triangle to its
 * face; it sits both in m_records and in a slot of the solid tetrahedron, so the two places must
 * change together. Records, corner links and highlights hold raw pointers into the tree and have
 * to be dropped before the tree is replaced.
 */
#include "scene/objects/CsgSculptMesh.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "gl/CoglPort.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/delaunay/DelaunayTree.h"
#include "scene/graph/sgGLMatrix.h"

#include <GL/gl.h>

#include <cmath>
#include <unordered_set>

namespace {

// Far around any scene: the corners of a cube of half-width 20140.66, most of
// them moved by a few units so that the eight are not cospherical.
constexpr double kBoundingCorners[8][3] = {
    {20140.66, 20140.66, -20140.66},  {-20139.66, 20140.66, -20140.66}, {-20140.66, -20142.66, -20140.66},
    {20145.66, -20138.66, -20140.66}, {20139.66, 20142.66, 20140.66},   {-20140.66, 20138.66, 20140.66},
    {-20140.66, -20145.66, 20140.66}, {20140.66, -20147.66, 20140.66}};
constexpr std::int8_t kBoundingLabel = -1;
constexpr std::int8_t kDataLabel = 1;

// Reads the cached flag and takes a missing neighbour as not solid, so callers that must tell a
// free neighbour from none check for null themselves.
bool IsSolidFlag(const Tetrahedron* t) {
    return t != nullptr && t->m_solid != 0;
}

} // namespace

CsgSculptMesh::CsgSculptMesh() {
    Reset();
}

CsgSculptMesh::~CsgSculptMesh() {
    for (int i = 0; i < m_records.GetCount(); ++i)
        delete m_records[i];
    m_records.Clear();
    m_tree.reset();
}

void CsgSculptMesh::Reset() {
    // Must run while the old tree is alive: it writes null into tetrahedra reached through
    // m_linked and the records.
    DropSurfaceLinks();
    ClearHighlight();
    m_tree = std::make_unique<DelaunayTree>();
    m_tree->SetOuterLabel(kBoundingLabel);
    for (const auto& c : kBoundingCorners) {
        auto* p = new ColorPoint3d(c[0], c[1], c[2], kBoundingLabel);
        // The tree keeps the point only when Insert returns true; a refused one still belongs to
        // the caller.
        if (!m_tree->Insert(p))
            delete p;
    }
}

void CsgSculptMesh::InsertPoint(const Vect& point, const Vect& direction) {
    // Offsets of a few hundred-thousandths keep data points that share a
    // coordinate plane (a grid, a wall) out of exact degeneracy.
    auto jitter = [this](int steps) { return static_cast<double>(m_random() % steps) * 0.00001; };
    // The steps are whole numbers, so x grows by 0 to 0.00019, y shrinks by 0 to 0.00009 and z
    // stays. The draw for x comes before the one for y, so swapping these lines would change the
    // points a given seed produces.
    const double x = point.x + jitter(20);
    const double y = point.y - jitter(10);
    auto* p = new ColorPoint3d(x, y, point.z, kDataLabel);
    CqvVect3<double> d = direction;
    const double length = std::sqrt(d.Dot(d));
    // A zero direction is stored as it is, because scaling it would divide by zero.
    if (length != 0.0 && length != 1.0)
        d = d * (1.0 / length);
    p->direction = std::make_unique<CqvVect3<double>>(d);
    if (!m_tree->Insert(p))
        delete p;
}

int CsgSculptMesh::CountOppositeNeighbours(const Tetrahedron* t) const {
    if (t == nullptr)
        return 0;
    const bool solid = IsSolidFlag(t);
    int count = 0;
    for (const Tetrahedron* n : t->m_neighbours)
        if (n != nullptr && IsSolidFlag(n) != solid)
            ++count;
    return count;
}

// Each unlinked corner gets one new vertex, which a flood hands to the solid tetrahedra around it.
// Two solid groups that touch only at this point are not joined through solid faces, so each gets
// its own vertex at the same place. The vertices are not in the mesh yet: BuildSurface lists those
// it uses and deletes the rest.
void CsgSculptMesh::LinkCornerVertices(Tetrahedron* t) {
    if (t == nullptr)
        return;
    std::vector<Tetrahedron*> stack;
    for (int i = 0; i < 4; ++i) {
        if (t->m_cornerLinks[i] != nullptr)
            continue;
        const ColorPoint3d* corner = t->m_corners[i];
        auto* v = new CqvVertex(corner->x, corner->y, corner->z);
        t->m_cornerLinks[i] = v;
        m_linked.push_back(t);
        // Spread through the solid tetrahedra around the corner, across the
        // three faces that hold it.
        stack.assign(1, t);
        while (!stack.empty()) {
            Tetrahedron* at = stack.back();
            stack.pop_back();
            const int own = at->IndexOfCorner(corner);
            // Neighbour j lies across the face opposite corner j, so the one at the corner's own
            // index does not share the corner.
            for (int j = 0; j < 4; ++j) {
                if (j == own)
                    continue;
                Tetrahedron* n = at->m_neighbours[j];
                if (!IsSolidFlag(n))
                    continue;
                const int there = n->IndexOfCorner(corner);
                // An index above 3 means that the corner is not there. An existing link doubles as
                // the visited mark that ends the flood.
                if (there > 3 || n->m_cornerLinks[there] != nullptr)
                    continue;
                n->m_cornerLinks[there] = v;
                m_linked.push_back(n);
                stack.push_back(n);
            }
        }
    }
}

// Face i consists of the corners other than corner i, taken in cyclic order: 3, 0 and 1 for i = 2.
// The orientation test tells which way that order winds, and swapping b and c flips the normal
// where needed.
void CsgSculptMesh::FaceCorners(const Tetrahedron* t, int i, bool outward, const ColorPoint3d* out[3]) const {
    const ColorPoint3d* a = t->m_corners[(i + 1) % 4];
    const ColorPoint3d* b = t->m_corners[(i + 2) % 4];
    const ColorPoint3d* c = t->m_corners[(i + 3) % 4];
    // (a, b, c) turns its normal away from corner i when the test is negative.
    const bool away = DelaunayTree::Orientation(t->m_corners[i], a, a, c, b);
    out[0] = a;
    if (away == outward) {
        out[1] = b;
        out[2] = c;
    } else {
        out[1] = c;
        out[2] = b;
    }
}

// Triangles are only added here, so Clear has to come first or the old surface stays beside the
// new one. Each boundary face is met once, from its solid side; a face without a neighbour gets no
// triangle.
void CsgSculptMesh::BuildSurface() {
    DropSurfaceLinks();
    TetrahedronList* solid = m_tree->CollectSolid();
    if (solid != nullptr) {
        for (Tetrahedron* t : *solid)
            LinkCornerVertices(t);
        CqvTopoMesh& mesh = GetTopoMesh();
        CqvTopoMeshAPI api(&mesh);
        for (Tetrahedron* t : *solid) {
            for (int i = 0; i < 4; ++i) {
                Tetrahedron* n = t->m_neighbours[i];
                if (n == nullptr || IsSolidFlag(n))
                    continue;
                const ColorPoint3d* c[3];
                FaceCorners(t, i, true, c);
                CqvVertex* v[3];
                for (int k = 0; k < 3; ++k) {
                    v[k] = t->m_cornerLinks[t->IndexOfCorner(c[k])];
                    // Listed before the triangle is tried: a refused triangle
                    // takes back only the vertices it adopted itself.
                    mesh.AppendVertex(v[k]);
                }
                CqvFace* f = api.AddTriangle(v[0], v[1], v[2]);
                if (f != nullptr) {
                    auto* record = new CqvRefFace(f, t, n);
                    m_records.Add(record);
                    t->m_faceRecords[i] = record;
                } else {
                    // Solid tetrahedra that meet along an edge only would put
                    // a third face on it: this face stands on its own vertices.
                    AddSeparateTriangle(t, i, true, t, n);
                }
            }
        }
    }
    // The links serve the welding only. Corners inside the solid region, and
    // those whose faces all stand apart, got vertices that no triangle took.
    std::unordered_set<CqvVertex*> links;
    // The set holds each vertex once although several tetrahedra may link to it; deleting straight
    // from the links could free it twice. The same walk nulls the links, so none is left pointing
    // at a deleted vertex.
    for (Tetrahedron* t : m_linked)
        for (CqvVertex*& v : t->m_cornerLinks) {
            if (v != nullptr)
                links.insert(v);
            v = nullptr;
        }
    m_linked.clear();
    CqvTopoMesh& mesh = GetTopoMesh();
    // No half-edges means that no triangle uses the vertex. It is detached before it is deleted
    // because some of these were appended to the mesh above.
    for (CqvVertex* v : links)
        if (v->halfEdges.GetCount() == 0) {
            mesh.DetachVertex(v);
            delete v;
        }
    SetGeometryChanged();
}

// On a null return the three vertices still belong to the caller. Neither this method nor
// RemoveBoundaryTriangle reports the geometry as changed; BuildSurface, CarveAt and FillAt do so
// once at their end.
CqvRefFace* CsgSculptMesh::AddBoundaryTriangle(CqvVertex* a, CqvVertex* b, CqvVertex* c, Tetrahedron* tetrahedron,
                                               Tetrahedron* neighbour) {
    if (a == nullptr || b == nullptr || c == nullptr || tetrahedron == nullptr)
        return nullptr;
    const int slot = tetrahedron->IndexOfNeighbour(neighbour);
    if (slot > 3)
        return nullptr;
    // Tried before the old triangle is removed, so a refusal leaves that one and its record in
    // place.
    CqvFace* f = CqvTopoMeshAPI(&GetTopoMesh()).AddTriangle(a, b, c);
    if (f == nullptr)
        return nullptr;
    // A triangle that already stood for this face goes: one per face.
    RemoveBoundaryTriangle(tetrahedron->m_faceRecords[slot]);
    auto* record = new CqvRefFace(f, tetrahedron, neighbour);
    m_records.Add(record);
    tetrahedron->m_faceRecords[slot] = record;
    return record;
}

void CsgSculptMesh::RemoveBoundaryTriangle(CqvRefFace* record) {
    if (record == nullptr)
        return;
    CqvTopoMesh& mesh = GetTopoMesh();
    ++mesh.stamp;
    mesh.DeleteFace(record->face);
    if (Tetrahedron* t = record->tetrahedron)
        for (CqvRefFace*& slot : t->m_faceRecords)
            if (slot == record)
                slot = nullptr;
    for (int i = 0; i < m_records.GetCount(); ++i)
        if (m_records[i] == record) {
            // The last record fills the gap, so the order is not kept: taking B out of A, B, C, D
            // leaves A, D, C.
            m_records[i] = m_records[m_records.GetCount() - 1];
            m_records.Erase(m_records.GetCount() - 1, m_records.GetCount());
            break;
        }
    delete record;
}

// The face and the record may belong to different tetrahedra. CarveAt passes a face of the carved
// tetrahedron, wound inward, and records it for the solid neighbour, from which the same normal
// points outward.
CqvRefFace* CsgSculptMesh::AddSeparateTriangle(const Tetrahedron* of, int face, bool outward,
                                               Tetrahedron* tetrahedron, Tetrahedron* neighbour) {
    // Checked before the vertices are made: AddBoundaryTriangle returns null for a wrong
    // neighbour, and the three new vertices would then have no owner.
    if (tetrahedron->IndexOfNeighbour(neighbour) > 3)
        return nullptr;
    const ColorPoint3d* c[3];
    FaceCorners(of, face, outward, c);
    // Fresh vertices: a triangle on them is never refused.
    return AddBoundaryTriangle(new CqvVertex(c[0]->x, c[0]->y, c[0]->z), new CqvVertex(c[1]->x, c[1]->y, c[1]->z),
                               new CqvVertex(c[2]->x, c[2]->y, c[2]->z), tetrahedron, neighbour);
}

// BuildSurface empties m_linked at its end, so the first loop has work only when
// LinkCornerVertices was called on its own.
void CsgSculptMesh::DropSurfaceLinks() {
    for (Tetrahedron* t : m_linked)
        for (CqvVertex*& v : t->m_cornerLinks)
            v = nullptr;
    m_linked.clear();
    for (int i = 0; i < m_records.GetCount(); ++i) {
        CqvRefFace* record = m_records[i];
        if (Tetrahedron* t = record->tetrahedron)
            for (CqvRefFace*& slot : t->m_faceRecords)
                if (slot == record)
                    slot = nullptr;
        delete record;
    }
    m_records.Clear();
}

// The tree with its points and forced states is left alone, so BuildSurface can make the surface
// again from it.
void CsgSculptMesh::Clear() {
    DropSurfaceLinks();
    CsgMesh::Clear();
}

// A true return guarantees that k is 0 to 3 and that q and its neighbour across face k exist,
// which is why callers use m_neighbours[k] unchecked. Both outputs are written on failure too.
bool CsgSculptMesh::LocateAt(const Vect& point, Tetrahedron*& q, int& k) {
    const Vect local = WorldToLocal(point);
    const ColorPoint3d at(local.x, local.y, local.z);
    q = m_tree->LocateFace(&at);
    k = m_tree->GetFoundFace();
    return q != nullptr && k >= 0 && k < 4 && q->m_neighbours[k] != nullptr;
}

void CsgSculptMesh::CarveAt(const Vect& point) {
    Tetrahedron* q = nullptr;
    int k = 4;
    if (!LocateAt(point, q, k))
        return;
    Tetrahedron* r = q->m_neighbours[k];
    ClearHighlight();
    if (IsSolidFlag(q) == IsSolidFlag(r))
        return;
    Tetrahedron* s = IsSolidFlag(q) ? q : r;
    if (CountOppositeNeighbours(s) == 0)
        return;
    // Both sides are pinned, including the one that was already free. The cached flag is set with
    // the state because IsSolidFlag reads nothing else.
    for (Tetrahedron* t : {q, r}) {
        t->m_state = Tetrahedron::kForcedFree;
        t->m_solid = 0;
    }
    // A face toward a solid neighbour becomes surface and one toward a free neighbour stops being
    // surface. With one free and three solid neighbours, one triangle goes and three come. The new
    // records belong to n, the side that is still solid.
    for (int a = 0; a < 4; ++a) {
        Tetrahedron* n = s->m_neighbours[a];
        if (n == nullptr)
            continue;
        if (m_tree->IsSolid(n))
            AddSeparateTriangle(s, a, false, n, s);
        else
            RemoveBoundaryTriangle(s->m_faceRecords[a]);
    }
    SetGeometryChanged();
}

void CsgSculptMesh::FillAt(const Vect& point) {
    Tetrahedron* q = nullptr;
    int k = 4;
    if (!LocateAt(point, q, k))
        return;
    Tetrahedron* r = q->m_neighbours[k];
    ClearHighlight();
    if (IsSolidFlag(q) == IsSolidFlag(r))
        return;
    Tetrahedron* f = IsSolidFlag(q) ? r : q;
    // The tetrahedron across the located face already counts as one solid neighbour, so f must
    // touch the solid region with at least one more face.
    if (CountOppositeNeighbours(f) <= 1 || m_tree->IsOuter(f))
        return;
    for (Tetrahedron* t : {q, r}) {
        t->m_state = Tetrahedron::kForcedSolid;
        t->m_solid = 1;
    }
    // The reverse of the carve: with two solid and two free neighbours, two triangles go and two
    // come. The old ones are recorded on the solid neighbour's side, so the slot that faces f has
    // to be looked up there.
    for (int i = 0; i < 4; ++i) {
        Tetrahedron* n = f->m_neighbours[i];
        if (n == nullptr)
            continue;
        if (m_tree->IsSolid(n)) {
            const int back = n->IndexOfNeighbour(f);
            if (back < 4)
                RemoveBoundaryTriangle(n->m_faceRecords[back]);
        } else {
            AddSeparateTriangle(f, i, true, f, n);
        }
    }
    SetGeometryChanged();
}

// A miss returns before ClearHighlight, so the earlier outlines stay until a face is found. The
// two sides are judged separately, so one, both or neither may be marked.
void CsgSculptMesh::HighlightAt(const Vect& point) {
    Tetrahedron* q = nullptr;
    int k = 4;
    if (!LocateAt(point, q, k))
        return;
    Tetrahedron* r = q->m_neighbours[k];
    ClearHighlight();
    if (IsSolidFlag(q) == IsSolidFlag(r))
        return;
    Tetrahedron* s = IsSolidFlag(q) ? q : r;
    Tetrahedron* f = IsSolidFlag(q) ? r : q;
    if (!m_tree->IsOuter(s) && CountOppositeNeighbours(s) >= 2)
        m_solidHighlight = s;
    if (!m_tree->IsOuter(f) && CountOppositeNeighbours(f) >= 2)
        m_freeHighlight = f;
}

void CsgSculptMesh::ClearHighlight() {
    m_solidHighlight = nullptr;
    m_freeHighlight = nullptr;
}

// Drawing and picking -----------------------------------------------------------

namespace {

void DrawTetrahedronEdges(const Tetrahedron* t) {
    glBegin(GL_LINES);
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            glVertex3d(t->m_corners[i]->x, t->m_corners[i]->y, t->m_corners[i]->z);
            glVertex3d(t->m_corners[j]->x, t->m_corners[j]->y, t->m_corners[j]->z);
        }
    glEnd();
}

} // namespace

void CsgSculptMesh::DrawLocal(CsgDrawContext& context, CsgMaterial* material) {
    CsgMesh::DrawLocal(context, material);
    if (m_freeHighlight == nullptr && m_solidHighlight == nullptr)
        return;
    // Plain colours whatever the material pass left switched on.
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    // The pushed groups cover the colour, the line width and these two switches, so glPopAttrib
    // restores what is changed here.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(2.0f);
    if (m_freeHighlight != nullptr) {
        glColor3d(1.0, 0.0, 0.0);
        DrawTetrahedronEdges(m_freeHighlight);
    }
    if (m_solidHighlight != nullptr) {
        glColor3d(0.0, 0.0, 1.0);
        DrawTetrahedronEdges(m_solidHighlight);
    }
    glLineWidth(1.0f);
    glPopAttrib();
}

// Mode 2 draws the faces in OpenGL selection mode, each named by its index, and reads the nearest
// hit back. In that mode hit and component are written only on success.
bool CsgSculptMesh::PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                           int& component) {
    if (pickMode != 2)
        return CsgMesh::PickAt(point, context, hit, pickMode, component);
    const CsgCamera* camera = context.GetCamera();
    if (camera == nullptr)
        return false;
    if (CoglPort* port = context.GetPort())
        port->MakeCurrent();
    CqvEntityList<CqvFace>& faces = GetFaces();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    int hits = -1;
    // A pass that overflows the buffer answers -1: run it again with more room.
    for (;;) {
        camera->LoadMatrices();
        camera->LoadPickMatrices(context, point, context.GetPickSize());
        // The polygon group holds both the polygon mode and the culling switch changed below. With
        // culling off, faces seen from behind can be hit too.
        glPushAttrib(GL_POLYGON_BIT);
        glSelectBuffer(context.GetSelectionBufferCapacity(), context.GetSelectionBuffer());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_CULL_FACE);
        glPushMatrix();
        glMultMatrixd(sgToGLMatrix(GetWorldMatrix()).data());
        // glLoadName replaces the top name and is an error on an empty stack, so one is pushed
        // first.
        glPushName(0);
        for (int i = 0; i < faces.GetCount(); ++i) {
            const CqvFace* f = faces[i];
            if (f == nullptr || f->halfEdge == nullptr)
                continue;
            // The name is the position in the face list, and skipped entries do not shift the
            // later ones. It has to be loaded outside glBegin and glEnd.
            glLoadName(static_cast<GLuint>(i));
            // A fan, which for the surface's triangles is the triangle itself.
            const CqvHalfEdge* const first = f->halfEdge;
            // The walk ends when the successor of h is first again: a triangle gives one round, a
            // quad 0-1-2-3 gives 0, 1, 2 and 0, 2, 3.
            const CqvHalfEdge* h = first->next;
            glBegin(GL_TRIANGLES);
            while (h != nullptr && h != first && h->next != nullptr && h->next != first) {
                glVertex3d(first->origin->x, first->origin->y, first->origin->z);
                glVertex3d(h->origin->x, h->origin->y, h->origin->z);
                glVertex3d(h->next->origin->x, h->next->origin->y, h->next->origin->z);
                h = h->next;
            }
            glEnd();
        }
        glPopName();
        glPopMatrix();
        hits = glRenderMode(GL_RENDER);
        glPopAttrib();
        if (hits >= 0 || !context.GrowSelectionBuffer())
            break;
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Still -1 if the buffer could not grow, which counts as no hit.
    if (hits <= 0)
        return false;
    CsgDrawContext::NamePair names;
    if (!context.GetNearestHit(hits, names))
        return false;
    const int index = static_cast<int>(names.second);
    const CqvFace* f = GetFace(index);
    if (f == nullptr)
        return false;
    component = index;
    hit = LocalToWorld(f->GetCentroid());
    return true;
}
