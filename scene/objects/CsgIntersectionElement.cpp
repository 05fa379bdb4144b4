/*
 * Holds a picked position with the object and element it lies on, and can compute that position
 * from image points in several shots. AddObservation collects one point per shot and Triangulate
 * turns them into viewing rays and intersects these in pairs. A failed intersection leaves the
 * position as it was.
 */
#include "scene/objects/CsgIntersectionElement.h"

#include "database/document/CqvDatabase.h"
#include "foundation/cameras/CqvDisto1Camera.h"

#include <cmath>
#include <iterator>

namespace {

using Vect = CsgIntersectionElement::Vect;

struct Ray {
    // When RayOf succeeds, the origin is the camera centre in the world and the direction has unit
    // length, which the parallel test in IntersectRays relies on.
    Vect origin;
    Vect direction;
};

// The viewing ray of an image point of the shot's first frame; false for a
// shot without frame, whose camera would be a made-up identity.
bool RayOf(CqvShot* shot, const CqvPoint2d& point, Ray& ray) {
    CqvDisto1Camera camera;
    if (!shot->GetCamera().GetDisto1Camera(camera, -1))
        return false;
    const CqvMatrix34 m = camera.GetInverseMatrix();
    // Only the rotation part applies to a direction; the translation column supplies the origin
    // below.
    const Vect d = CqvMatrix33::FromMatrix34(m).Transform(camera.ImageToCamera(point));
    const double length = std::sqrt(d.Dot(d));
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    ray.direction = d * (1.0 / length);
    ray.origin = m.GetColumn(3);
    return std::isfinite(ray.origin.x) && std::isfinite(ray.origin.y) && std::isfinite(ray.origin.z);
}

} // namespace

CsgIntersectionElement::CsgIntersectionElement() {
    Reset();
}

CsgIntersectionElement::CsgIntersectionElement(const Vect& position) {
    Reset();
    m_position = position;
}

CsgIntersectionElement::CsgIntersectionElement(const Vect& position, std::int32_t objectId,
                                               std::int32_t elementKind, std::int32_t elementIndex)
    : m_position(position), m_objectId(objectId), m_elementIndex(elementIndex), m_elementKind(elementKind) {}

void CsgIntersectionElement::Set(const Vect& position, std::int32_t objectId, std::int32_t elementKind,
                                 std::int32_t elementIndex) {
    m_position = position;
    m_objectId = objectId;
    m_elementKind = elementKind;
    m_elementIndex = elementIndex;
    m_snapKind = kOnElement;
}

void CsgIntersectionElement::Reset() {
    // Position and observations are left alone, which lets AddObservation call this and still
    // gather points over several calls.
    m_objectId = -1;
    m_elementIndex = -1;
    m_elementKind = kNoElement;
    m_snapKind = kOnElement;
    m_database = nullptr;
}

void CsgIntersectionElement::AddObservation(CqvDatabase* database, std::int32_t shotId,
                                            const CqvPoint2d& imagePoint) {
    Reset();
    // A second point for the same shot replaces the first.
    m_observations[shotId] = imagePoint;
    // Must follow Reset, which clears the pointer.
    m_database = database;
}

bool CsgIntersectionElement::IntersectRays(std::int32_t shotA, std::int32_t shotB, const CqvPoint2d& pointA,
                                           const CqvPoint2d& pointB, Vect& out) const {
    if (m_database == nullptr)
        return false;
    CqvShot* a = m_database->GetShot(shotA);
    CqvShot* b = m_database->GetShot(shotB);
    Ray ra, rb;
    if (a == nullptr || b == nullptr || !RayOf(a, pointA, ra) || !RayOf(b, pointB, rb))
        return false;
    // The plane through ray B that contains the common perpendicular's
    // direction; ray A meets it at its point closest to ray B.
    const Vect n = rb.direction.Cross(ra.direction.Cross(rb.direction));
    const double distance = -rb.origin.Dot(n);
    const double denominator = n.Dot(ra.direction);
    // For unit directions this is the squared sine of the angle between the rays, so angles under
    // about 0.00001 radians count as parallel.
    if (std::fabs(denominator) < 1e-10)
        return false;
    const double t = -(n.Dot(ra.origin) + distance) / denominator;
    out = ra.origin + ra.direction * t;
    return true;
}

void CsgIntersectionElement::Triangulate() {
    if (m_database == nullptr || m_observations.size() < 2)
        return;
    auto it = m_observations.begin();
    const auto [s1, p1] = *it++;
    const auto [s2, p2] = *it++;
    if (s1 < 0 || s2 < 0)
        return;
    if (m_database->GetShot(s1) == nullptr || m_database->GetShot(s2) == nullptr)
        return;
    // With exactly three observations the last is paired with each of the others. It is passed as
    // ray A both times, so both results, and their mean, lie on its ray. For any other count only
    // the first two are used.
    if (m_observations.size() == 3) {
        const auto [s3, p3] = *it;
        if (m_database->GetShot(s3) == nullptr)
            return;
        Vect x1, x2;
        const bool has1 = IntersectRays(s3, s1, p3, p1, x1);
        const bool has2 = IntersectRays(s3, s2, p3, p2, x2);
        if (has1 && has2)
            m_position = Vect((x1.x + x2.x) * 0.5, (x1.y + x2.y) * 0.5, (x1.z + x2.z) * 0.5);
        else if (has1)
            m_position = x1;
        else if (has2)
            m_position = x2;
        // Returns even when neither pair met, without trying the first two against each other.
        return;
    }
    Vect x;
    if (IntersectRays(s1, s2, p1, p2, x))
        m_position = x;
}
