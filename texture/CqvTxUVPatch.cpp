/*
 * Copies a selection of mesh faces into points, edges and faces of its own, lays them out in
 * texture space and writes the result back into the mesh. Build links the copy and splits polygons
 * into triangles; the layout steps then change only the u and v of the points, until Apply or
 * RewriteUV carries them to the half-edges. Layout drives the whole sequence: projection along the
 * average normal, flattening or energy minimisation if asked for, a test for crossing edges, then
 * scaling to texels and division by the texture size. The areas, normals and crossing tests read
 * the same shared points, so Build has to succeed before they mean anything.
 */
#include "texture/CqvTxUVPatch.h"

#include "foundation/geometry/CqvTesselator2.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "texture/CqvTx3DUnfoldProjection.h"
#include "texture/CqvTxEdge2D.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxPatchBorder.h"
#include "texture/CqvTxPatchLayout.h"
#include "texture/CqvTxPoint2D.h"
#include "texture/CqvTxUnfolder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// Length of the Newell normal of a polygon.
double NewellLength(const std::vector<CqvVect3<double>>& p) {
    // Each side, including the closing one from last to first, adds its share, so a flat polygon
    // gives twice its area: the unit square (0,0), (1,0), (1,1), (0,1) gets n.z = 2 from its third
    // side and 0 from the others. No points give 0.
    CqvVect3<double> n(0.0);
    const std::size_t count = p.size();
    for (std::size_t i = 0; i < count; ++i) {
        const CqvVect3<double>& a = p[i];
        const CqvVect3<double>& b = p[(i + 1) % count];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return std::sqrt(n.Dot(n));
}

// Tesselates a polygon of more than three corners for the patch; false when
// it stays one face (the tesselation failed or named a corner it lacks).
bool TesselateCorners(CqvTesselator2& tess, const CqvVertex* const* corners, int n) {
    // The callers reuse one tesselator for many polygons, so what the previous one left has to go
    // first.
    tess.Clear();
    for (int k = 0; k < n; ++k) {
        CqvTesselatorVertex tv;
        tv.x = corners[k]->x;
        tv.y = corners[k]->y;
        tv.z = corners[k]->z;
        tv.data[0] = k;
        // Vertices go in by corner order, and the triangles are read back as positions in that
        // order, 0 to n - 1.
        tess.m_vertices.push_back(tv);
    }
    if (!tess.Tesselate())
        return false;
    // An empty result counts as failure, and one index out of range rejects the whole set, because
    // Triangulate looks up its corners with these indices unchecked.
    bool indicesOk = !tess.m_triangles.empty();
    for (const auto& t : tess.m_triangles)
        for (int idx : t)
            indicesOk = indicesOk && idx >= 0 && idx < n;
    return indicesOk;
}

// The gate that Build and CountFaces share, so that both refuse the same faces. A triangle passes
// even with no area; a larger polygon needs a Newell length of at least 1e-10, that is twice its
// area when it is flat.
bool FaceUsable(const CqvFace* face) {
    CqvCollection<CqvVertex*> corners;
    face->GetVertices(corners);
    if (corners.GetCount() < 3)
        return false;
    if (corners.GetCount() == 3)
        return true;
    std::vector<CqvVect3<double>> p;
    p.reserve(static_cast<std::size_t>(corners.GetCount()));
    for (int i = 0; i < corners.GetCount(); ++i)
        p.emplace_back(corners[i]->x, corners[i]->y, corners[i]->z);
    return NewellLength(p) >= 1e-10;
}

// Not normalised: the length is twice the area of the triangle of the first three points, which is
// what lets GetAverageNormal weight by area. The face must have three points; the caller checks
// that.
CqvVect3<double> FaceCross(const CqvTxFace2D* f) {
    const CqvVect3<double> p0 = f->points[0]->GetWorking();
    return (f->points[1]->GetWorking() - p0).Cross(f->points[2]->GetWorking() - p0);
}

// The distinct mesh faces of a point's patch faces, in first-seen order.
void DistinctMeshFaces(const CqvTxPoint2D* p, std::vector<CqvFace*>& out) {
    // Triangles split from one polygon share its mesh face, so a point on a diagonal would
    // otherwise report that face more than once. Clearing first lets the callers keep one buffer
    // for all points.
    out.clear();
    for (int i = 0; i < p->faces.GetCount(); ++i) {
        CqvFace* f = p->faces[i]->GetFace();
        if (f && std::find(out.begin(), out.end(), f) == out.end())
            out.push_back(f);
    }
}

bool EdgeCrosses(const CqvTxEdge2D* a, const CqvTxEdge2D* b) {
    return TxSegmentsCross(a->first->u, a->first->v, a->second->u, a->second->v, b->first->u, b->first->v,
                           b->second->u, b->second->v);
}

bool EdgeFinite(const CqvTxEdge2D* e) {
    return std::isfinite(e->first->u) && std::isfinite(e->first->v) && std::isfinite(e->second->u) &&
           std::isfinite(e->second->v);
}

} // namespace

bool TxSegmentsCross(double p1u, double p1v, double p2u, double p2v, double q1u, double q1v, double q2u,
                     double q2v) {
    // Orientation of c against the line a-b.
    const auto orient = [](double au, double av, double bu, double bv, double cu, double cv) {
        // Twice the signed area of the triangle a, b, c; zero when c is on the line. For p from
        // (0,0) to (2,2) and q from (0,2) to (2,0), the ends of p give -4 and 4 against q, and
        // those of q give 4 and -4 against p, so they cross.
        return (bu - au) * (cv - av) - (bv - av) * (cu - au);
    };
    // Compares signs rather than multiplying, since the product of two tiny values could underflow
    // to zero. Zero and NaN fail both halves and therefore count as no crossing.
    const auto opposite = [](double s, double t) { return (s < 0.0 && t > 0.0) || (s > 0.0 && t < 0.0); };
    return opposite(orient(q1u, q1v, q2u, q2v, p1u, p1v), orient(q1u, q1v, q2u, q2v, p2u, p2v)) &&
           opposite(orient(p1u, p1v, p2u, p2v, q1u, q1v), orient(p1u, p1v, p2u, p2v, q2u, q2v));
}

CqvTxUVPatch::CqvTxUVPatch(CqvTopoMesh* mesh) : m_mesh(mesh) {}

CqvTxUVPatch::~CqvTxUVPatch() {
    Clear();
    delete m_unfolder;
}

// Each point, edge and face is deleted through its one entry in these lists; the links the
// elements hold to each other do not own. The unfolder is left in place, so a rebuild keeps it.
void CqvTxUVPatch::Clear() {
    for (int i = 0; i < m_points.GetCount(); ++i)
        delete m_points[i];
    for (int i = 0; i < m_edges.GetCount(); ++i)
        delete m_edges[i];
    for (int i = 0; i < m_faces.GetCount(); ++i)
        delete m_faces[i];
    m_points.Clear();
    m_edges.Clear();
    m_faces.Clear();
}

void CqvTxUVPatch::SetUnfolder(CqvTxUnfolder* unfolder) {
    // Setting the current unfolder again must change nothing: going on would delete it and then
    // keep the dangling pointer. Null is accepted and drops the present one.
    if (unfolder == m_unfolder)
        return;
    delete m_unfolder;
    m_unfolder = unfolder;
}

bool CqvTxUVPatch::Build(const CqvCollection<CqvFace*>& faces, bool takeExistingCoordinates) {
    // Emptied before the first check, so every refusal below leaves an empty patch and no remnant
    // of an earlier build.
    Clear();
    // Without a mesh only an empty selection succeeds.
    if (!m_mesh)
        return faces.GetCount() == 0;
    // All faces are checked before the first element is allocated, so a bad face late in the list
    // leaves nothing half built.
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvFace* f = faces[i];
        // A face of another mesh (or none) would tie the patch to elements
        // it cannot vouch for.
        if (!f || !f->halfEdge || !m_mesh->IsListed(f) || !FaceUsable(f))
            return false;
    }

    // The patch's point and edge of a mesh vertex and edge, by the
    // element's place in the mesh's list (every one found here is listed).
    std::vector<CqvTxPoint2D*> pointOf(static_cast<std::size_t>(m_mesh->Vertices().GetCount()), nullptr);
    // Answers null for a vertex without a slot, one beyond the table or one that is not in the
    // patch, which the edge loop below uses to skip edges.
    const auto pointAt = [&pointOf](const CqvVertex* v) -> CqvTxPoint2D* {
        return v != nullptr && v->meshSlot >= 0 && static_cast<std::size_t>(v->meshSlot) < pointOf.size()
                   ? pointOf[static_cast<std::size_t>(v->meshSlot)]
                   : nullptr;
    };
    CqvCollection<CqvVertex*> vertices;
    m_mesh->GetVerticesOfFaces(faces, vertices);
    m_points.Reserve(vertices.GetCount());
    for (int i = 0; i < vertices.GetCount(); ++i) {
        CqvVertex* vx = vertices[i];
        CqvTxPoint2D* p = new CqvTxPoint2D(vx->halfEdge);
        // Room for the faces and edges around the vertex at once.
        p->faces.Reserve(vx->halfEdges.GetCount());
        // An open fan of faces has one edge more than it has faces: three faces around a border
        // vertex meet four edges.
        p->edges.Reserve(vx->halfEdges.GetCount() + 1);
        // The point's position in m_points. Triangulate orders the ends of an edge by it.
        p->index = m_points.GetCount();
        m_points.Add(p);
        pointOf[static_cast<std::size_t>(vx->meshSlot)] = p;
    }

    // The same lookup for edges. Points have to exist before this stage and edges before the
    // faces, as each stage finds its links in the tables of the earlier ones.
    std::vector<CqvTxEdge2D*> edgeOf(static_cast<std::size_t>(m_mesh->Edges().GetCount()), nullptr);
    const auto edgeAt = [&edgeOf](const CqvEdge* e) -> CqvTxEdge2D* {
        return e != nullptr && e->meshSlot >= 0 && static_cast<std::size_t>(e->meshSlot) < edgeOf.size()
                   ? edgeOf[static_cast<std::size_t>(e->meshSlot)]
                   : nullptr;
    };
    CqvCollection<CqvEdge*> meshEdges;
    m_mesh->GetEdgesOfFaces(faces, meshEdges);
    m_edges.Reserve(meshEdges.GetCount());
    for (int i = 0; i < meshEdges.GetCount(); ++i) {
        CqvEdge* e = meshEdges[i];
        CqvVertex *a = nullptr, *b = nullptr;
        e->GetVertices(a, b);
        CqvTxPoint2D* pa = pointAt(a);
        CqvTxPoint2D* pb = pointAt(b);
        if (pa == nullptr || pb == nullptr)
            continue;
        CqvTxEdge2D* edge = new CqvTxEdge2D(e->halfEdge, pa, pb);
        // Room for the usual two neighbours; only a reservation, not a limit on the number of
        // faces.
        edge->faces.Reserve(2);
        pa->edges.Add(edge);
        pb->edges.Add(edge);
        m_edges.Add(edge);
        edgeOf[static_cast<std::size_t>(e->meshSlot)] = edge;
    }

    m_faces.Reserve(faces.GetCount());
    CqvCollection<CqvVertex*> corners;
    CqvCollection<CqvEdge*> sides;
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvFace* f = faces[i];
        CqvTxFace2D* face = new CqvTxFace2D(f->halfEdge, this);
        corners.Clear();
        f->GetVertices(corners);
        face->points.Reserve(corners.GetCount());
        for (int k = 0; k < corners.GetCount(); ++k) {
            CqvTxPoint2D* p = pointAt(corners[k]);
            face->points.Add(p);
            p->faces.Add(face);
        }
        sides.Clear();
        f->GetEdges(sides);
        face->edges.Reserve(sides.GetCount());
        for (int k = 0; k < sides.GetCount(); ++k) {
            CqvTxEdge2D* edge = edgeAt(sides[k]);
            if (edge == nullptr)
                continue;
            face->edges.Add(edge);
            edge->faces.Add(face);
        }
        m_faces.Add(face);
    }

    // Triangles come before the measures: Triangulate resets the measures of a face it splits and
    // adds faces that have none yet.
    Triangulate();
    UpdateWorldPositions();
    for (int i = 0; i < m_faces.GetCount(); ++i)
        m_faces[i]->ComputeMeasures(m_mesh);
    m_mesh->ResetStamps();

    // A point has a single u and v while the mesh may hold different coordinates at each corner.
    // Where the faces around a vertex disagree, as at a seam, the last face visited decides.
    if (takeExistingCoordinates) {
        for (int i = 0; i < m_faces.GetCount(); ++i) {
            CqvTxFace2D* face = m_faces[i];
            const CqvFace* f = face->GetFace();
            for (int k = 0; k < face->points.GetCount(); ++k) {
                CqvTxPoint2D* p = face->points[k];
                CqvVect3<double> c(0.0);
                const CqvHalfEdge* h = f ? FindFaceHalfEdgeFrom(f, p->GetVertex()) : nullptr;
                // A failed read may have left something in c, so it is set back to zero; a corner
                // without coordinates yields (0, 0).
                if (!h || !h->GetCurrentUVCoords(c))
                    c = CqvVect3<double>(0.0);
                p->u = c.x;
                p->v = c.y;
            }
        }
    }
    return true;
}

int CqvTxUVPatch::CountFaces(const CqvTopoMesh* mesh, const CqvCollection<CqvFace*>& faces) {
    // Mirrors Build without a mesh: an empty selection is valid and counts 0, anything else is
    // refused.
    if (!mesh)
        return faces.GetCount() == 0 ? 0 : -1;
    CqvTesselator2 tess;
    std::vector<const CqvVertex*> vertices;
    int count = 0;
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvFace* f = faces[i];
        if (!f || !f->halfEdge || !mesh->IsListed(f) || !FaceUsable(f))
            return -1;
        CqvCollection<CqvVertex*> corners;
        f->GetVertices(corners);
        const int n = corners.GetCount();
        if (n <= 3) {
            ++count;
            continue;
        }
        vertices.assign(static_cast<std::size_t>(n), nullptr);
        for (int k = 0; k < n; ++k)
            vertices[static_cast<std::size_t>(k)] = corners[k];
        // Uses the same tesselation as Triangulate, so the numbers agree. A triangle, a quad split
        // in two and a pentagon whose tesselation fails give 1 + 2 + 1 = 4.
        count += TesselateCorners(tess, vertices.data(), n) ? static_cast<int>(tess.m_triangles.size()) : 1;
    }
    return count;
}

void CqvTxUVPatch::Triangulate() {
    // Taken before the loop because new triangles are appended to m_faces while it runs; they need
    // no visit of their own. Since faces of three points are skipped, a second call leaves
    // finished triangles alone.
    const int count = m_faces.GetCount();
    CqvTesselator2 tess;
    for (int i = 0; i < count; ++i) {
        CqvTxFace2D* face = m_faces[i];
        const int n = face->points.GetCount();
        if (n <= 3)
            continue;
        // The corners are copied because the face's own point list is emptied before its triangles
        // are made.
        std::vector<CqvTxPoint2D*> corner(face->points.GetCount());
        std::vector<const CqvVertex*> vertices(corner.size());
        for (int k = 0; k < n; ++k) {
            corner[static_cast<std::size_t>(k)] = face->points[k];
            vertices[static_cast<std::size_t>(k)] = face->points[k]->GetVertex();
        }
        // A polygon that cannot be split stays as it is, with its links untouched; nothing has
        // been detached yet.
        if (!TesselateCorners(tess, vertices.data(), n))
            continue;
        const auto& tris = tess.m_triangles;

        // The polygon is taken out of its points and edges first. If it stayed there, the search
        // by shared ends further down would meet it with its old neighbours as well as its new
        // ones.
        for (int k = 0; k < face->points.GetCount(); ++k)
            face->points[k]->RemoveFace(face);
        for (int k = 0; k < face->edges.GetCount(); ++k)
            face->edges[k]->RemoveFace(face);

        // Runs backwards so that the last triangle takes over the polygon's object and its place
        // in m_faces, and the others are appended. For a quad, triangle 1 reuses the face and
        // triangle 0 is new.
        for (std::size_t t = tris.size(); t-- > 0;) {
            CqvTxFace2D* tri = face;
            if (t == tris.size() - 1) {
                face->points.Clear();
                face->edges.Clear();
                face->ResetMeasures();
            } else {
                // The new triangle carries the polygon's mesh link, so writing back still leads to
                // the same mesh face.
                tri = new CqvTxFace2D(face->meshLink, this);
                m_faces.Add(tri);
            }
            for (int k = 0; k < 3; ++k) {
                CqvTxPoint2D* p = corner[static_cast<std::size_t>(tris[t][static_cast<std::size_t>(k)])];
                tri->points.Add(p);
                p->faces.Add(tri);
            }
            for (int k = 0; k < 3; ++k) {
                CqvTxPoint2D* a = tri->points[k];
                CqvTxPoint2D* b = tri->points[(k + 1) % 3];
                // Puts the end with the lower index first, so a new edge has the same direction
                // whichever triangle meets it first: ends 7 and 3 become 3 and 7.
                if (b->index < a->index)
                    std::swap(a, b);
                CqvTxEdge2D* edge = a->FindEdgeTo(b);
                if (!edge) {
                    // An edge not found between two corners is a diagonal inside the polygon. The
                    // mesh has no half-edge for it, hence the null link.
                    edge = new CqvTxEdge2D(nullptr, a, b);
                    a->edges.Add(edge);
                    b->edges.Add(edge);
                    m_edges.Add(edge);
                }
                // Links the edge with the faces at a that also hold b, in both directions. The
                // HasFace test keeps a pair from being linked twice when the neighbouring triangle
                // arrives at the same edge.
                for (int j = 0; j < a->faces.GetCount(); ++j) {
                    CqvTxFace2D* g = a->faces[j];
                    if (b->HasFace(g) && !edge->HasFace(g)) {
                        edge->faces.Add(g);
                        g->edges.Add(edge);
                    }
                }
            }
        }
    }
}

void CqvTxUVPatch::UpdateWorldPositions() {
    const double* t = m_mesh ? m_mesh->worldTransform : nullptr;
    for (int i = 0; i < m_points.GetCount(); ++i) {
        CqvTxPoint2D* p = m_points[i];
        const CqvVertex* vx = p->GetVertex();
        if (!vx)
            continue;
        if (!t) {
            p->wx = vx->x, p->wy = vx->y, p->wz = vx->z;
        } else {
            // The point is a row vector times a matrix whose translation sits in entries 12 to 14;
            // entries 3, 7, 11 and 15 are not read, so there is no perspective division. With
            // identity axes and t[12] = 5, the vertex (1, 2, 3) goes to (6, 2, 3).
            p->wx = vx->x * t[0] + vx->y * t[4] + vx->z * t[8] + t[12];
            p->wy = vx->x * t[1] + vx->y * t[5] + vx->z * t[9] + t[13];
            p->wz = vx->x * t[2] + vx->y * t[6] + vx->z * t[10] + t[14];
        }
        // The working position starts again from the world position, so a change made to it before
        // this call is lost.
        p->x = p->wx, p->y = p->wy, p->z = p->wz;
    }
}

double CqvTxUVPatch::GetAreaUV() const {
    double sum = 0.0;
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        const CqvTxFace2D* f = m_faces[i];
        if (f->points.GetCount() < 3)
            continue;
        const CqvTxPoint2D* a = f->points[0];
        const CqvTxPoint2D* b = f->points[1];
        const CqvTxPoint2D* c = f->points[2];
        // The absolute value is taken per face, so mirrored triangles add to the sum instead of
        // cancelling it, and overlapping ones count twice. The half is applied once at the end.
        sum += std::fabs((b->u - a->u) * (c->v - a->v) - (b->v - a->v) * (c->u - a->u));
    }
    return 0.5 * sum;
}

// Adds up the areas stored in the faces, which do not follow later changes of u and v.
double CqvTxUVPatch::GetTotalArea(bool local) const {
    double sum = 0.0;
    for (int i = 0; i < m_faces.GetCount(); ++i)
        sum += local ? m_faces[i]->localArea : m_faces[i]->area;
    return sum;
}

CqvVect3<double> CqvTxUVPatch::GetAverageNormal() const {
    CqvVect3<double> sum(0.0);
    CqvVect3<double> largest(0.0);
    double largestLength = 0.0;
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        if (m_faces[i]->points.GetCount() < 3)
            continue;
        // The unnormalised cross product weights each face by its area: a triangle three times as
        // large pulls the sum three times as hard.
        const CqvVect3<double> n = FaceCross(m_faces[i]);
        sum += n;
        const double len = std::sqrt(n.Dot(n));
        if (len > largestLength) {
            largestLength = len;
            largest = n;
        }
    }
    const double len = std::sqrt(sum.Dot(sum));
    if (len > 0.0 && std::isfinite(len))
        return sum.Divide(len);
    // Normals that cancel out (a closed or tube-like patch): the largest
    // face decides.
    if (largestLength > 0.0 && std::isfinite(largestLength))
        return largest.Divide(largestLength);
    // Reached when the patch is empty or no face has a usable area; callers still get a unit
    // vector.
    return CqvVect3<double>(0.0, 0.0, 1.0);
}

CqvVect3<double> CqvTxUVPatch::GetCentroid() const {
    CqvVect3<double> sum(0.0);
    double weight = 0.0;
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        const CqvTxFace2D* f = m_faces[i];
        if (f->points.GetCount() < 3)
            continue;
        const CqvVect3<double> p0 = f->points[0]->GetWorking();
        const CqvVect3<double> p1 = f->points[1]->GetWorking();
        const CqvVect3<double> p2 = f->points[2]->GetWorking();
        const CqvVect3<double> n = (p2 - p0).Cross(p1 - p0);
        // Twice the triangle's area. The factor cancels in the final division, whose 3 turns the
        // sum of three corners into their mean; the direction of the cross product plays no part.
        const double w = std::sqrt(n.Dot(n));
        sum += (p0 + p1 + p2) * w;
        weight += w;
    }
    if (weight > 0.0 && std::isfinite(weight))
        return sum.Divide(3.0 * weight);
    // Without usable area the plain mean of the points serves instead, and an empty patch gives
    // the origin.
    CqvVect3<double> mean(0.0);
    for (int i = 0; i < m_points.GetCount(); ++i)
        mean += m_points[i]->GetWorking();
    return m_points.GetCount() > 0 ? mean.Divide(m_points.GetCount()) : mean;
}

bool CqvTxUVPatch::HasCrossingEdges() const {
    // Pairs of edges near each other meet in a cell of a uniform grid over
    // the layout; only those are tested. Edges with infinite coordinates
    // take no cell and are tested against every edge.
    const int n = m_edges.GetCount();
    std::vector<int> finite;
    std::vector<int> wild;
    finite.reserve(static_cast<std::size_t>(n));
    double u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
    for (int i = 0; i < n; ++i) {
        const CqvTxEdge2D* e = m_edges[i];
        // An end that is not a number puts every orientation against the
        // edge out of reach of the sign tests: such an edge crosses nothing.
        if (std::isnan(e->first->u) || std::isnan(e->first->v) || std::isnan(e->second->u) ||
            std::isnan(e->second->v))
            continue;
        if (!EdgeFinite(e)) {
            wild.push_back(i);
            continue;
        }
        finite.push_back(i);
        u0 = std::min({u0, e->first->u, e->second->u});
        u1 = std::max({u1, e->first->u, e->second->u});
        v0 = std::min({v0, e->first->v, e->second->v});
        v1 = std::max({v1, e->first->v, e->second->v});
    }
    // The inner loop covers the finite edges too, so the grid below only has to deal with pairs in
    // which both edges are finite.
    for (int w : wild)
        for (int j = 0; j < n; ++j)
            if (j != w && EdgeCrosses(m_edges[w], m_edges[j]))
                return true;
    if (finite.size() < 2)
        return false;

    const double du = u1 - u0;
    const double dv = v1 - v0;
    // The cells covered by an edge's bounding box. Edges that cross have overlapping boxes, and
    // the cell functions never decrease, so such a pair shares at least one cell and cannot be
    // missed.
    struct Span {
        int cu0, cu1, cv0, cv1;
    };
    std::vector<Span> spans(finite.size());
    // Long edges take many cells; a coarser grid keeps the cell lists near
    // the number of edges.
    int side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(finite.size()))), 1, 2048);
    double su = 0.0, sv = 0.0;
    for (;;) {
        // A layout without extent in one direction, or so thin that the scale overflows, gets
        // scale 0, which puts its edges into row or column 0.
        su = du > 0.0 && std::isfinite(side / du) ? side / du : 0.0;
        sv = dv > 0.0 && std::isfinite(side / dv) ? side / dv : 0.0;
        // The upper end needs the clamp: with side 4 and u from 0 to 2 the scale is 2, so u = 2
        // gives 4, one past the last cell, and becomes 3.
        const auto cellU = [&](double u) { return std::clamp(static_cast<int>((u - u0) * su), 0, side - 1); };
        const auto cellV = [&](double v) { return std::clamp(static_cast<int>((v - v0) * sv), 0, side - 1); };
        std::int64_t entries = 0;
        for (std::size_t k = 0; k < finite.size(); ++k) {
            const CqvTxEdge2D* e = m_edges[finite[k]];
            Span& s = spans[k];
            s.cu0 = cellU(std::min(e->first->u, e->second->u));
            s.cu1 = cellU(std::max(e->first->u, e->second->u));
            s.cv0 = cellV(std::min(e->first->v, e->second->v));
            s.cv1 = cellV(std::max(e->first->v, e->second->v));
            // Counted in 64 bits, as one long diagonal edge alone can cover millions of cells.
            entries += static_cast<std::int64_t>(s.cu1 - s.cu0 + 1) * (s.cv1 - s.cv0 + 1);
        }
        // Accepts an average of at most 16 cells per edge, otherwise halves the grid and computes
        // the spans anew. The loop ends at side 1 at the latest, where every edge takes a single
        // cell.
        if (side == 1 || entries <= 16 * static_cast<std::int64_t>(finite.size()))
            break;
        side = std::max(1, side / 2);
    }
    // Counts are stored one place further on, so that the running sum turns them into the start of
    // each cell: counts 2, 0, 3 become 0, 2, 2, 5, and cell c occupies start[c] up to start[c +
    // 1].
    std::vector<int> start(static_cast<std::size_t>(side) * side + 1, 0);
    for (std::size_t k = 0; k < finite.size(); ++k) {
        const Span& s = spans[k];
        for (int cv = s.cv0; cv <= s.cv1; ++cv)
            for (int cu = s.cu0; cu <= s.cu1; ++cu)
                ++start[static_cast<std::size_t>(cv) * side + cu + 1];
    }
    for (std::size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    // A separate write position per cell; start itself must stay intact because it delimits the
    // cells in the search below.
    std::vector<int> fill(start.begin(), start.end() - 1);
    std::vector<int> bucket(static_cast<std::size_t>(start.back()));
    for (std::size_t k = 0; k < finite.size(); ++k) {
        const Span& s = spans[k];
        for (int cv = s.cv0; cv <= s.cv1; ++cv)
            for (int cu = s.cu0; cu <= s.cu1; ++cu)
                bucket[static_cast<std::size_t>(fill[static_cast<std::size_t>(cv) * side + cu]++)] =
                    finite[k];
    }
    // A pair that shares several cells is tested in each of them, which costs time but cannot
    // change the answer.
    for (std::size_t c = 0; c + 1 < start.size(); ++c)
        for (int a = start[c]; a < start[c + 1]; ++a)
            for (int b = a + 1; b < start[c + 1]; ++b)
                if (EdgeCrosses(m_edges[bucket[static_cast<std::size_t>(a)]],
                                m_edges[bucket[static_cast<std::size_t>(b)]]))
                    return true;
    return false;
}

int CqvTxUVPatch::Apply(int materialId, bool keepCoordinates) {
    std::vector<CqvFace*> meshFaces;
    if (!keepCoordinates && m_mesh) {
        for (int i = 0; i < m_points.GetCount(); ++i) {
            CqvTxPoint2D* p = m_points[i];
            // One record per point, set at the corner of each of its mesh faces, so the faces of
            // the patch share coordinates at a common vertex and are not joined to faces outside.
            CqvUV* record = new CqvUV(CqvVect3<double>(p->u, p->v, 1.0));
            m_mesh->AppendUVRecord(record);
            DistinctMeshFaces(p, meshFaces);
            for (CqvFace* f : meshFaces)
                if (CqvHalfEdge* h = FindFaceHalfEdgeFrom(f, p->GetVertex()))
                    h->SetUV(0, record);
        }
    }
    // Runs after all corners have their records, so each cache is refreshed from complete
    // coordinates. A mesh face split into triangles comes up once per triangle and simply gets the
    // same values again.
    for (int i = 0; i < m_faces.GetCount(); ++i) {
        CqvFace* f = m_faces[i]->GetFace();
        if (!f)
            continue;
        f->SetMaterialId(materialId);
        if (!keepCoordinates)
            f->UpdateUVCache();
    }
    return m_faces.GetCount();
}

// Changes existing records in place instead of appending new ones as Apply does, so whatever else
// refers to such a record sees the new coordinates too.
void CqvTxUVPatch::RewriteUV() {
    std::vector<CqvFace*> meshFaces;
    for (int i = 0; i < m_points.GetCount(); ++i) {
        const CqvTxPoint2D* p = m_points[i];
        DistinctMeshFaces(p, meshFaces);
        for (CqvFace* f : meshFaces) {
            const CqvHalfEdge* h = FindFaceHalfEdgeFrom(f, p->GetVertex());
            // A corner without a record keeps having none.
            if (CqvUV* record = h ? h->GetCurrentUV() : nullptr)
                record->Set(p->u, p->v, 1.0);
        }
    }
    for (int i = 0; i < m_faces.GetCount(); ++i)
        if (CqvFace* f = m_faces[i]->GetFace())
            f->UpdateUVCache();
}

void CqvTxUVPatch::SetMaterial(int materialId) {
    for (int i = 0; i < m_faces.GetCount(); ++i)
        if (CqvFace* f = m_faces[i]->GetFace())
            f->SetMaterialId(materialId);
}

void CqvTxUVPatch::ProjectAlongNormal(const CqvVect3<double>& normal) {
    CqvVect3<double> n = normal;
    // The cross product of n with the x axis, which vanishes as n nears that axis; below 0.1 the y
    // axis takes its place. For n = (1, 0, 0) the first choice is zero and the second (0, 0, 1).
    // The threshold and the scale of v both count on n having unit length.
    CqvVect3<double> t(0.0, n.z, -n.y);
    if (std::sqrt(t.Dot(t)) < 0.1)
        t = CqvVect3<double>(-n.z, 0.0, n.x);
    double len = std::sqrt(t.Dot(t));
    // Written as a negation so that a NaN length is caught as well.
    if (!(len > 0.0) || !std::isfinite(len)) {
        // No direction to project along: the plane of x and y.
        n = CqvVect3<double>(0.0, 0.0, 1.0);
        t = CqvVect3<double>(0.0, 1.0, 0.0);
        len = 1.0;
    }
    t = t.Divide(len);
    // Completes the pair of axes in the plane. For n = (0, 0, 1), t is (0, 1, 0) and s is (-1, 0,
    // 0), so u = y and v = -x.
    const CqvVect3<double> s = n.Cross(t);
    for (int i = 0; i < m_points.GetCount(); ++i) {
        CqvTxPoint2D* p = m_points[i];
        // Projects the world position and not the working one, so the result does not depend on
        // what was done to the working positions in between.
        const CqvVect3<double> w = p->GetWorld();
        p->u = w.Dot(t);
        p->v = w.Dot(s);
    }
}

void CqvTxUVPatch::InitialLayout() {
    // Kept for the fallback at the end: it is computed from working positions, and the second
    // projection must use the same direction as the first.
    const CqvVect3<double> n = GetAverageNormal();
    ProjectAlongNormal(n);
    if (!HasCrossingEdges())
        return;
    CqvTxPatchBorder border(this);
    // Without a closed loop of some length there is nothing to pull the
    // surface flat by; the projection stays.
    if (border.Trace() <= 0 || border.GetLongest() < 0)
        return;
    // The flattening holds a pointer to a loop that belongs to border, so border has to live until
    // Run is over.
    CqvTx3DUnfoldProjection flattening(this, &border.GetLoop(border.GetLongest()));
    flattening.Run();
    // If flattening did not remove the crossings, the plain projection is restored, crossings
    // included; Layout tests for them again later.
    if (HasCrossingEdges())
        ProjectAlongNormal(n);
}

void CqvTxUVPatch::Layout(int resolution, int& width, int& height, bool useEnergy, bool searchRotation,
                          double angle, int faceIndex, int& status) {
    // Largest side of a texture in texels.
    constexpr int kMaxSide = 8192;

    CqvTxPatchLayout layout(this);
    layout.SetSearchRotation(searchRotation);
    layout.SetAngle(angle);
    layout.SetFaceIndex(faceIndex);
    {
        CqvTxPatchBorder border(this);
        // A patch without a border returns before width and height are written, so the caller's
        // values stay, unlike the refusals below, which set both to 0.
        if (border.Trace() == 0) {
            status = 1;
            return;
        }
    }
    // Arguments that cannot give a texture are refused before anything moves.
    if (resolution < 1 || (!searchRotation && !std::isfinite(angle))) {
        status = 1;
        width = height = 0;
        return;
    }

    if (useEnergy) {
        InitialLayout();
        status = 0;
        if (m_unfolder) {
            m_unfolder->Unfold();
            status = m_unfolder->Minimize();
        }
    } else {
        ProjectAlongNormal(GetAverageNormal());
        status = 0;
    }
    // Tested after both branches; a crossing replaces the status that Minimize gave, and the
    // layout is still scaled and sized.
    if (HasCrossingEdges())
        status = 1;

    layout.OrientAndFit();
    const double area = GetAreaUV();
    // Chosen so that the layout covers resolution squared texels: resolution 512 and area 4 give k
    // = 256, and 4 * 256 * 256 = 512 * 512. With area 0 this is infinite, which the check below
    // catches before k is used.
    const double k = resolution / std::sqrt(area);
    double u0, u1, v0, v1;
    layout.GetBoundsExact(u0, u1, v0, v1);
    const double diameter = std::max(u1 - u0, v1 - v0);
    // An area that is only the rounding of collinear points counts as none:
    // scaled up it would ask for a texture of one row and thousands of
    // columns.
    const bool noArea = !(area > 1e-12 * diameter * diameter);
    if (noArea || !std::isfinite(area) || !(k > 0.0) || !std::isfinite(k)) {
        status = 1;
        width = height = 0;
        return;
    }
    layout.Scale(k);

    // Scaling has changed the bounds, so they are read again before the limit is applied.
    layout.GetBoundsExact(u0, u1, v0, v1);
    const double extent = std::max(u1 - u0, v1 - v0);
    // floor(extent + 2) + 1 texels must stay within the largest side.
    const double allowed = kMaxSide - 3.5;
    // Shrinks both directions alike and gives up some resolution instead. At the limit of 8188.5
    // the formula gives floor(8190.5) + 1 = 8191, which leaves one texel for rounding.
    if (extent > allowed)
        layout.Scale(allowed / extent);

    layout.GetBounds(u0, u1, v0, v1);
    layout.Translate(-u0, -v0);
    // Taken from the bounds before the shift, which leaves their difference unchanged. A
    // difference of 100 gives w = 100 and a width of 101 texels.
    const int w = static_cast<int>(u1 - u0);
    const int h = static_cast<int>(v1 - v0);
    layout.SetSize(w, h);
    width = w + 1;
    height = h + 1;
    // The last step, since everything above works in texels. Each direction is divided by its own
    // side, so u = 50 in a width of 101 becomes about 0.495, and a texture that is not square
    // stretches the layout.
    for (int i = 0; i < m_points.GetCount(); ++i) {
        m_points[i]->u /= width;
        m_points[i]->v /= height;
    }
}
