/*
 * Supplies the vector, line, plane and projection arithmetic that snapping is built on.
 * IntersectPlane is the core: NearestPointOnLine and IntersectLines each build a helper plane and
 * let it do the solving and the parallel test. Functions that can fail return false and leave
 * their outputs as they were, so a caller may keep an earlier value. Line directions and plane
 * normals are used as given, without being normalised here.
 */
#include "tools/core/tfSnapGeometry.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgMesh.h"

#include <cmath>
#include <limits>

namespace tfsnap {

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

Vect Normalised(const Vect& v) {
    const double l = Length(v);
    return l < kTinyLength ? v : v * (1.0 / l);
}

Vect ViewDirection(const CsgCamera& camera) {
    return Normalised(camera.LocalToWorldVector(Vect(0.0, 0.0, -1.0)));
}

void PickRay(const CsgDrawContext& context, const CqvPoint& viewport, Vect& origin, Vect& direction) {
    CsgDrawContext::Homogeneous o{};
    context.GetPickRay(viewport, o, direction);
    origin = Vect(o[0], o[1], o[2]);
}

Vect ProjectOnLine(const Vect& p, const CqvLine3D& line) {
    // The dot product counts as a distance only for a unit direction: p (3, 4, 0) on the x axis
    // gives (3, 0, 0).
    return line.origin + line.direction * (p - line.origin).Dot(line.direction);
}

Vect ProjectOnPlane(const Vect& p, const CqvPlane3D& plane) {
    // Points of the plane satisfy normal.p + distance = 0. With normal (0, 0, 1) and distance -2,
    // p (1, 1, 5) lies 3 above and lands on (1, 1, 2).
    return p - plane.normal * (plane.normal.Dot(p) + plane.distance);
}

bool IntersectPlane(const CqvPlane3D& plane, const Vect& origin, const Vect& direction, Vect& out) {
    const double denominator = plane.normal.Dot(direction);
    // Written as a negated >= so that a NaN denominator is refused too.
    if (!(std::fabs(denominator) >= 1e-10))
        return false;
    // t may be negative, so a plane behind the origin is met as well.
    const double t = -(plane.normal.Dot(origin) + plane.distance) / denominator;
    out = origin + direction * t;
    return true;
}

bool NearestPointOnLine(const CqvLine3D& line, const Vect& rayOrigin, const Vect& rayDirection, Vect& out) {
    // w1 is the common perpendicular, and the plane through the line with normal w2 contains it,
    // so the ray meets that plane at its point nearest the line. For the x axis and a ray from (3,
    // 5, 2) along -y the plane is y = 0, the hit (3, 0, 2) and the result (3, 0, 0). Parallel
    // directions make w2 zero, which IntersectPlane refuses.
    const Vect w1 = line.direction.Cross(rayDirection);
    const Vect w2 = line.direction.Cross(w1);
    Vect on;
    if (!IntersectPlane(CqvPlane3D(w2, -w2.Dot(line.origin)), rayOrigin, rayDirection, on))
        return false;
    out = ProjectOnLine(on, line);
    return true;
}

bool IntersectLines(const CqvLine3D& a, const CqvLine3D& b, Vect& out) {
    const Vect c = a.direction.Cross(b.direction);
    // Only parallel lines fail; skew lines still give a point, which lies on b and not on a.
    if (std::fabs(c.x) < 1e-10 && std::fabs(c.y) < 1e-10 && std::fabs(c.z) < 1e-10)
        return false;
    // The plane through a holding the common perpendicular, met by b.
    const Vect n = a.direction.Cross(c);
    return IntersectPlane(CqvPlane3D(n, -n.Dot(a.origin)), b.origin, b.direction, out);
}

bool ProjectFinite(const CsgDrawContext& context, const Vect& world, double& x, double& y) {
    const CqvPoint2d p = context.Project({world.x, world.y, world.z, 1.0});
    // The bound lets a caller cast the coordinates to int without overflow.
    constexpr double limit = static_cast<double>(std::numeric_limits<int>::max());
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > limit || std::fabs(p.y) > limit)
        return false;
    x = p.x;
    y = p.y;
    return true;
}

bool PixelDistance(const CsgDrawContext& context, const Vect& a, const Vect& b, double& distance) {
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    if (!ProjectFinite(context, a, ax, ay) || !ProjectFinite(context, b, bx, by))
        return false;
    distance = std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
    return true;
}

bool EdgeInWorld(CsgMesh& mesh, int index, Vect& first, Vect& second) {
    const CqvEdge* e = mesh.GetEdge(index);
    if (e == nullptr)
        return false;
    CqvVertex* a = nullptr;
    CqvVertex* b = nullptr;
    e->GetVertices(a, b);
    if (a == nullptr || b == nullptr)
        return false;
    first = mesh.LocalToWorld(Vect(a->x, a->y, a->z));
    second = mesh.LocalToWorld(Vect(b->x, b->y, b->z));
    return true;
}

bool FaceNormalInWorld(const CsgMesh& mesh, const CqvFace* face, Vect& normal) {
    Vect local;
    if (face == nullptr || face->halfEdge == nullptr || !mesh.GetFaceNormal(face, local))
        return false;
    const Vect world = mesh.LocalToWorldVector(local);
    // Scaling can change the normal's length, hence the new normalisation; one collapsed to nearly
    // zero, or NaN, is refused.
    if (!(Length(world) >= kTinyLength))
        return false;
    normal = Normalised(world);
    return true;
}

} // namespace tfsnap
