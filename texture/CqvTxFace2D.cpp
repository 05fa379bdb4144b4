/*
 * Measures one patch triangle and answers geometric queries about it. Corner positions and texture
 * coordinates are read from the points on each call, while the areas and texture bounds are
 * stored, so they go stale when points move until ComputeMeasures or GetBoundsUV runs again. The
 * world normal comes from the corners themselves; the face and vertex normals come from the mesh
 * face behind meshLink and are carried into world space by the patch's mesh transform.
 */
#include "texture/CqvTxFace2D.h"

#include "foundation/geometry/CqvMatrix4.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"
#include "texture/CqvTxPoint2D.h"
#include "texture/CqvTxUVPatch.h"

#include <algorithm>
#include <cmath>

namespace {

double TriangleArea(const CqvVect3<double>& p0, const CqvVect3<double>& p1, const CqvVect3<double>& p2) {
    const CqvVect3<double> n = (p1 - p0).Cross(p2 - p0);
    return 0.5 * std::sqrt(n.Dot(n));
}

CqvVect3<double> Unit(const CqvVect3<double>& n) {
    const double len = std::sqrt(n.Dot(n));
    // The negated comparison also catches a NaN length, and the second test an overflowed one;
    // both give the zero vector instead of a meaningless quotient.
    if (!(len > 0.0) || !std::isfinite(len))
        return CqvVect3<double>(0.0);
    return n.Divide(len);
}

} // namespace

CqvTxFace2D::CqvTxFace2D(CqvHalfEdge* link, CqvTxUVPatch* owner) : patch(owner), meshLink(link) {}

void CqvTxFace2D::ResetMeasures() {
    area = inverseArea = inverseSquare = localArea = 0.0;
    for (CqvTxRestShape& r : rest)
        r = CqvTxRestShape();
    shotProjections.clear();
    minU = maxU = maxV = minV = 0.0;
}

void CqvTxFace2D::ComputeMeasures(const CqvTopoMesh* mesh) {
    // With fewer than three corners the earlier measures stay as they were; nothing is reset here.
    if (points.GetCount() < 3)
        return;
    const CqvVect3<double> p[3] = {points[0]->GetWorld(), points[1]->GetWorld(), points[2]->GetWorld()};
    area = TriangleArea(p[0], p[1], p[2]);
    // 0 stands for "no inverse" on a triangle without area, so readers never meet an infinity from
    // this division.
    inverseArea = area != 0.0 ? 1.0 / area : 0.0;

    CqvMatrix4 toWorld;
    // The sixteen numbers are stored row by row, entry (r, c) at 4 * r + c. Without a mesh the
    // identity is used, and the local area then matches the world area.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            toWorld(r, c) = mesh ? mesh->worldTransform[4 * r + c] : (r == c ? 1.0 : 0.0);
    const CqvMatrix4 toLocal = Invert4x4(toWorld);
    // A single non-finite entry in the inverse rejects all of it, so the three corners always come
    // from the same source of coordinates unless one lacks a vertex.
    bool finite = true;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            finite = finite && std::isfinite(toLocal(r, c));
    CqvVect3<double> q[3];
    for (int k = 0; k < 3; ++k) {
        if (!finite) {
            // A singular transform has no way back; the vertices hold the
            // mesh's own coordinates anyway.
            const CqvVertex* vx = points[k]->GetVertex();
            q[k] = vx ? CqvVect3<double>(vx->x, vx->y, vx->z) : p[k];
            continue;
        }
        double out[3];
        // The corner is a row vector with an implied fourth component of 1, so row 3 of the
        // inverse adds the translation. If the mesh is only moved by (5, 0, 0), that row starts
        // with -5 and world (7, 0, 0) becomes local (2, 0, 0).
        for (int c = 0; c < 3; ++c)
            out[c] = p[k].x * toLocal(0, c) + p[k].y * toLocal(1, c) + p[k].z * toLocal(2, c) + toLocal(3, c);
        q[k] = CqvVect3<double>(out[0], out[1], out[2]);
    }
    localArea = TriangleArea(q[0], q[1], q[2]);
}

CqvFace* CqvTxFace2D::GetFace() const {
    return meshLink ? meshLink->face : nullptr;
}

CqvVect3<double> CqvTxFace2D::GetWorldNormal() const {
    if (points.GetCount() < 3)
        return CqvVect3<double>(0.0);
    const CqvVect3<double> p0 = points[0]->GetWorld();
    const CqvVect3<double> n = (points[1]->GetWorld() - p0).Cross(points[2]->GetWorld() - p0);
    // Coincident or collinear corners can give an exactly zero cross product, which is returned as
    // it is to avoid dividing zero by zero.
    if (n.x == 0.0 && n.y == 0.0 && n.z == 0.0)
        return n;
    return n.Divide(std::sqrt(n.Dot(n)));
}

bool CqvTxFace2D::GetBoundsUV(int margin) {
    if (points.GetCount() < 3)
        return false;
    const CqvTxPoint2D* a = points[0];
    const CqvTxPoint2D* b = points[1];
    const CqvTxPoint2D* c = points[2];
    minU = std::min({a->u, b->u, c->u}) - margin;
    maxU = std::max({a->u, b->u, c->u}) + margin;
    maxV = std::max({a->v, b->v, c->v}) + margin;
    minV = std::min({a->v, b->v, c->v}) - margin;
    // Twice the signed texture area: corners (0, 0), (4, 0), (0, 3) give 12. Only its magnitude is
    // tested, so a mirrored triangle passes too. The bounds above are already stored when this
    // returns false, but not when corners are missing.
    const double d = (b->u - a->u) * (c->v - a->v) - (c->u - a->u) * (b->v - a->v);
    return std::fabs(d) >= 1e-10;
}

void CqvTxFace2D::GetPoints3D(CqvCollection<CqvVect3<double>>& out) const {
    out.Clear();
    for (int k = 0; k < 3 && k < points.GetCount(); ++k)
        out.Add(points[k]->GetWorld());
}

CqvVect3<double> CqvTxFace2D::GetVertexPosition(int i) const {
    if (i < 0 || i >= points.GetCount())
        return CqvVect3<double>(0.0);
    return points[i]->GetWorld();
}

void CqvTxFace2D::GetPointsUV(CqvCollection<CqvVect2<double>>& out) const {
    out.Clear();
    for (int k = 0; k < 3 && k < points.GetCount(); ++k)
        out.Add(CqvVect2<double>(points[k]->u, points[k]->v));
}

CqvVect3<double> CqvTxFace2D::ToWorldDirection(const CqvVect3<double>& n) const {
    const CqvTopoMesh* mesh = patch ? patch->GetMesh() : nullptr;
    if (!mesh)
        return Unit(n);
    // Any scale in the transform changes the vector's length, hence the normalisation at the end:
    // under a uniform scale of 2, (0, 0, 1) becomes (0, 0, 2) and returns as (0, 0, 1).
    const double* t = mesh->worldTransform;
    // Row vector times the rotation block; translation does not apply.
    const CqvVect3<double> w(n.x * t[0] + n.y * t[4] + n.z * t[8], n.x * t[1] + n.y * t[5] + n.z * t[9],
                             n.x * t[2] + n.y * t[6] + n.z * t[10]);
    return Unit(w);
}

CqvVect3<double> CqvTxFace2D::GetNormal() const {
    const CqvFace* face = GetFace();
    if (!face)
        return CqvVect3<double>(0.0);
    return ToWorldDirection(face->GetNormal());
}

CqvVect3<double> CqvTxFace2D::GetVertexNormal(int i) const {
    const CqvFace* face = GetFace();
    // The zero vector means "no normal": no mesh face, an index out of range, or a corner without
    // a vertex.
    if (!face || i < 0 || i >= points.GetCount() || !points[i]->GetVertex())
        return CqvVect3<double>(0.0);
    return ToWorldDirection(points[i]->GetVertex()->GetSmoothNormal(face));
}
