/*
 * Turns a pointer position into a 3D snap point. ComputeSnapExcluding picks the nearest candidate,
 * fits it to the distance step, may move it to the element's centre, applies the locked line or
 * plane and then tries the guides; with no hit it uses the free plane under the pointer. The
 * results stay in shared fields (hit, constrainedPoint, guidePoint), from which GetSnapPoint
 * chooses. Locks made by the lock methods last until ClearCandidates. Guides need axes and
 * reference points that were set before the call.
 */
#include "tools/core/CtfSnapEvent.h"

#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/CqvFace.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgMesh.h"
#include "scene/graph/CsgWorldSpace.h"
#include "tools/core/tfSnapCandidates.h"
#include "tools/core/tfSnapGeometry.h"
#include "tools/core/tfToolHost.h"

#include <cmath>
#include <limits>
#include <map>

using namespace tfsnap;

// The bytes run blue, green, red, so kRed has its 255 last and kBlue has it first.
const unsigned char CtfSnapEvent::kWhite[3] = {255, 255, 255};
const unsigned char CtfSnapEvent::kRed[3] = {0, 0, 255};
const unsigned char CtfSnapEvent::kGreen[3] = {0, 255, 0};
const unsigned char CtfSnapEvent::kBlue[3] = {255, 0, 0};

namespace {

// The comparison is exact, so a colour means a direction whose component is precisely 1.0. A
// reversed axis such as (-1, 0, 0), or one slightly off through rounding, comes out white.
const unsigned char* ColourOf(const CqvVect3<double>& d) {
    if (d.x == 1.0)
        return CtfSnapEvent::kRed;
    if (d.y == 1.0)
        return CtfSnapEvent::kGreen;
    if (d.z == 1.0)
        return CtfSnapEvent::kBlue;
    return CtfSnapEvent::kWhite;
}

// Used on cross products of directions, where a result near zero means that the two are parallel.
bool NearZero(const CqvVect3<double>& v) {
    return std::fabs(v.x) < 1e-10 && std::fabs(v.y) < 1e-10 && std::fabs(v.z) < 1e-10;
}

} // namespace

// Wraps the single excluded object in a set, left empty for null. The last parameter has no name
// and no effect.
bool CtfSnapEvent::ComputeSnap(const CqvPoint& point, CsgDrawContext& context, Vect& out,
                               CsgTransformed* preferred, CsgTransformed* excluded, bool) {
    ExcludedSet set;
    if (excluded != nullptr)
        set.insert(excluded);
    return ComputeSnapExcluding(point, context, out, preferred, std::move(set));
}

// Returns true when an element was hit. On a miss, out and the hit position still receive the
// point on the free plane, so a caller can go on with it. Without a camera the method returns
// false early and leaves out alone.
bool CtfSnapEvent::ComputeSnapExcluding(const CqvPoint& point, CsgDrawContext& context, Vect& out,
                                        CsgTransformed* preferred, ExcludedSet excluded) {
    if (const CsgWorldSpace* space = GetWorldSpace(); space != nullptr)
        referenceDistance = space->GetReferenceDistance();
    // The old result is cleared before the camera test, so that a call that gives up there leaves
    // no stale hit behind.
    found = false;
    hit.Set(Vect(), -1, CsgIntersectionElement::kNoElement, -1);
    hitEntity = nullptr;
    CsgCamera* camera = context.GetCamera();
    if (camera == nullptr)
        return false;

    std::vector<CtfSnapCandidate> candidates;
    const int pickSize = context.GetPickSize();
    CtfCollectSnapCandidates(point, context, preferred, excluded, targetMask, candidates);
    if (!candidates.empty()) {
        const Vect eye = camera->LocalToWorld(Vect()) - ViewDirection(*camera) * 10.0;
        double best = std::numeric_limits<double>::max();
        // A later candidate must be nearer by more than the bias, so the order of the list settles
        // near ties. With a pick size of 10 the bias is 0.2: after a best of 5.0, a candidate at
        // 4.9 is passed over and one at 4.7 wins.
        const double bias = 0.02 * pickSize;
        for (const CtfSnapCandidate& c : candidates) {
            const double d = Length(c.position - eye);
            // Written as a negation so that a NaN distance is skipped too.
            if (!(d < best - bias))
                continue;
            hit.Set(c.position, c.object->GetId(), c.kind, c.index);
            hitEntity = c.object;
            out = c.position;
            best = d;
            found = true;
        }
        // Must come before the centre test below, which measures from the adjusted position and
        // may then replace it.
        if (found)
            SnapHitToDistance();
    }

    auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
    if (found && centreMode && mesh != nullptr &&
        (hit.GetElementKind() == CsgIntersectionElement::kEdge ||
         hit.GetElementKind() == CsgIntersectionElement::kFace)) {
        Vect centre;
        bool haveCentre = false;
        if (hit.GetElementKind() == CsgIntersectionElement::kEdge) {
            Vect a;
            Vect b;
            // The midpoint is computed even when the edge could not be read; haveCentre keeps it
            // from being used in that case.
            haveCentre = EdgeInWorld(*mesh, hit.GetElementIndex(), a, b);
            centre = (a + b) * 0.5;
        } else if (const CqvFace* f = mesh->GetFace(hit.GetElementIndex());
                   f != nullptr && f->halfEdge != nullptr) {
            centre = mesh->LocalToWorld(f->GetCentroid());
            haveCentre = true;
        }
        double distance = 0.0;
        // The centre attracts the hit when it is less than the pick size away on screen, whatever
        // the distance in the world. The kind kSnapped then records that the position was moved.
        if (haveCentre && PixelDistance(context, centre, hit.GetPosition(), distance) &&
            distance < pickSize) {
            hit.SetPosition(centre);
            hit.SetSnapKind(CsgIntersectionElement::kSnapped);
            out = centre;
        }
    }

    // The locks come before UpdateGuides, which tests its guides against constrainedPoint when
    // something is locked. With a hit the hit position is projected; without one the pointer ray
    // is used.
    if (found)
        ConstrainToLocked(hit.GetPosition());
    else
        ConstrainRayToLocked(point, context);
    UpdateGuides(point, context);
    // The hit gets a position here but no element, so GetSnapPoint has something to answer when
    // there are neither locks nor guides.
    if (!found) {
        Vect origin;
        Vect direction;
        PickRay(context, point, origin, direction);
        Vect free;
        IntersectPlane(freePlane, origin, direction, free);
        hit.SetPosition(free);
        out = free;
    }
    return found;
}

// Locks win over guides and guides over the plain hit. Under a lock the guides still count, since
// UpdateGuides has already worked them into constrainedPoint.
CtfSnapEvent::Vect CtfSnapEvent::GetSnapPoint() const {
    if (HasLockedCandidates())
        return constrainedPoint;
    if (!guides.empty())
        return guidePoint;
    return hit.GetPosition();
}

// Returns the free plane to z = 0 and forgets the hit. Axes, guides, reference points and locks
// are kept.
void CtfSnapEvent::ClearResult() {
    hit.Set(Vect(), -1, CsgIntersectionElement::kNoElement, -1);
    hitEntity = nullptr;
    found = false;
    planePoint = Vect();
    onToolPlane = false;
    freePlane = CqvPlane3D(Vect(0.0, 0.0, 1.0), 0.0);
}

// Also drops axes and guides, but not the locks, which ClearCandidates removes.
void CtfSnapEvent::Reset() {
    ClearResult();
    axes.clear();
    guides.clear();
    onToolPlane = false;
    // ClearResult has just zeroed planePoint, so this is the plane z = 0.
    freePlane = CqvPlane3D(Vect(0.0, 0.0, 1.0), -planePoint.z);
}

// Like Reset, but the free plane faces the camera. It passes through the world origin because
// ClearResult zeroed planePoint; without a camera it stays z = 0.
void CtfSnapEvent::ResetFacing(CsgDrawContext& context) {
    ClearResult();
    axes.clear();
    guides.clear();
    if (context.GetCamera() != nullptr) {
        const Vect n = ViewDirection(*context.GetCamera());
        // A plane holds its normal n and an offset d with n.p + d = 0, so d is -n.point: normal
        // (0, 0, 1) through a point at z = 3 gives -3. The same form is used throughout.
        freePlane = CqvPlane3D(n, -n.Dot(planePoint));
    }
    distanceReference = Vect();
}

// Releases the locks. Guides and reference points stay, so the next snap can still align to them.
void CtfSnapEvent::ClearCandidates() {
    lockTransform = CsgTransformParams();
    lockedLines.clear();
    lockedPlanes.clear();
}

// Takes the axes of the given object, or else those of the hit mesh if useObjectAxes is set, or
// else the world axes. The result is three unit vectors, which GuideDirections depends on when it
// reads cross and dot products as sines and cosines.
void CtfSnapEvent::SetAxes(CsgTransformed* object) {
    axes.clear();
    CsgTransformed* frame = object;
    if (frame == nullptr && useObjectAxes && dynamic_cast<CsgMesh*>(hitEntity) != nullptr)
        frame = hitEntity;
    for (int i = 0; i < 3; ++i) {
        Vect a(i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0);
        if (frame != nullptr) {
            const Vect world = frame->LocalToWorldVector(a);
            // An axis that the object's transform shrinks to nothing can't be normalised and stays
            // the world axis.
            if (Length(world) >= kTinyLength)
                a = Normalised(world);
        }
        axes.push_back(a);
    }
}

void CtfSnapEvent::ReadSnapSettings(int toolType) {
    const CtfkToolProperties* record = GetToolProperties(toolType);
    if (record == nullptr)
        return;
    // The mask has bit 1 for vertices, 2 for edges, 4 for faces and 8 for locators, so vertices
    // with edges give 3. If there is no record for the tool type, the previous settings remain.
    targetMask = (record->GetSnapLocator() ? 8 : 0) | (record->GetSnapVertex() ? 1 : 0) |
                 (record->GetSnapEdge() ? 2 : 0) | (record->GetSnapFace() ? 4 : 0);
    distanceSnapping = record->GetSnapToDistance();
    distanceStep = record->GetSnapDistance();
}

void CtfSnapEvent::SetConstraintPlane(const CqvPlane3D& plane, const Vect& point) {
    freePlane = plane;
    planePoint = point;
    // With this flag set, GuideDirections leaves out axes that point close to the plane's normal.
    // SetFacingPlaneAt clears it.
    onToolPlane = true;
}

void CtfSnapEvent::SetFacingPlaneAtCameraOrigin(CsgDrawContext& context) {
    if (context.GetCamera() == nullptr)
        return;
    SetFacingPlaneAt(context, context.GetCamera()->ParentToWorld(Vect()));
}

// Without a camera the point is stored but freePlane keeps its former value.
void CtfSnapEvent::SetFacingPlaneAt(CsgDrawContext& context, const Vect& point) {
    planePoint = point;
    if (context.GetCamera() != nullptr) {
        const Vect n = ViewDirection(*context.GetCamera());
        freePlane = CqvPlane3D(n, -n.Dot(point));
    }
    onToolPlane = false;
}

void CtfSnapEvent::SetReferencePoint(const Vect& point) {
    distanceReference = point;
    // The label follows the setting at the time of this call; switching distance snapping later
    // doesn't change it.
    drawDistanceLabel = distanceSnapping;
}

// Each projection starts again from point, so the last lock decides, and a plane overrides a line.
// With no locks constrainedPoint is left as it was.
void CtfSnapEvent::ConstrainToLocked(const Vect& point) {
    for (const CqvLine3D& line : lockedLines)
        constrainedPoint = ProjectOnLine(point, line);
    for (const CqvPlane3D& plane : lockedPlanes)
        constrainedPoint = ProjectOnPlane(point, plane);
}

// For a pointer over empty space: takes the point of a locked line nearest to the pointer ray, or
// the point where the ray meets a locked plane, and then fits it to the distance step.
void CtfSnapEvent::ConstrainRayToLocked(const CqvPoint& point, CsgDrawContext& context) {
    if (!HasLockedCandidates())
        return;
    Vect origin;
    Vect direction;
    PickRay(context, point, origin, direction);
    for (const CqvLine3D& line : lockedLines) {
        NearestPointOnLine(line, origin, direction, constrainedPoint);
        SnapToDistanceOnLine(constrainedPoint, line);
    }
    for (const CqvPlane3D& plane : lockedPlanes) {
        IntersectPlane(plane, origin, direction, constrainedPoint);
        SnapToDistanceOnPlane(constrainedPoint, plane);
    }
}

// Each reference point contributes at most one guide, as the inner loop breaks at the first
// direction that fits. The test depends on the state: against constrainedPoint under a lock,
// against the hit element when guidesMeetHit is set and a mesh was hit, and otherwise against the
// pointer ray.
void CtfSnapEvent::UpdateGuides(const CqvPoint& point, CsgDrawContext& context) {
    guides.clear();
    auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
    for (const Vect& q : referencePoints) {
        for (const Vect& d : GuideDirections(q, context)) {
            CtfColoredLine3D guide(q, d, ColourOf(d));
            if (HasLockedCandidates()) {
                if (TryGuide(guide, constrainedPoint, context, guidePoint)) {
                    // The guide has pulled the point off the lock, so it is projected back. The
                    // next reference point is then tested against this corrected point.
                    ConstrainToLocked(guidePoint);
                    break;
                }
            } else if (found && guidesMeetHit && mesh != nullptr) {
                if (useObjectAxes) {
                    const Vect world = mesh->LocalToWorldVector(d);
                    if (Length(world) < kTinyLength)
                        continue;
                    guide = CtfColoredLine3D(q, Normalised(world), kWhite);
                }
                if (GuideMeetsHit(guide, *mesh, context, guidePoint)) {
                    SnapToDistanceOnLine(guidePoint, CqvLine3D(guide.origin, guide.direction));
                    break;
                }
            } else {
                // The first guide is measured from the pointer ray. A later one starts from the
                // point already found, and so must pass close to it on screen.
                const bool ok = guides.empty() ? AlignToGuide(guide, point, context, guidePoint)
                                               : TryGuide(guide, guidePoint, context, guidePoint);
                if (ok) {
                    SnapToDistanceOnLine(guidePoint, CqvLine3D(guide.origin, guide.direction));
                    break;
                }
            }
        }
    }
}

// Answers the usable axes, those most square to the line of sight first. Without a camera, or with
// the origin at the camera, there is no line of sight and the list is empty.
std::vector<CtfSnapEvent::Vect> CtfSnapEvent::GuideDirections(const Vect& origin,
                                                              CsgDrawContext& context) const {
    std::vector<Vect> out;
    if (context.GetCamera() == nullptr)
        return out;
    const Vect toward = origin - context.GetCamera()->LocalToWorld(Vect());
    if (Length(toward) < kTinyLength)
        return out;
    const Vect s = Normalised(toward);
    std::map<double, Vect> ordered;
    for (const Vect& a : axes) {
        // For unit vectors this is the sine of the angle between them. Below 0.12, about 7
        // degrees, the axis points nearly along the line of sight and would shrink to a dot on
        // screen.
        const double t = Length(s.Cross(a));
        if (t < 0.12)
            continue;
        // A guide almost parallel to the locked line, under about 11.5 degrees, would give no
        // clear crossing with it.
        if (!lockedLines.empty() && Length(lockedLines.front().direction.Cross(a)) < 0.2)
            continue;
        // A cosine above 0.8 means that the axis is within about 37 degrees of the normal and
        // leads out of the locked plane.
        if (!lockedPlanes.empty() && lockedPlanes.front().normal.Dot(a) > 0.8)
            continue;
        if (onToolPlane && freePlane.normal.Dot(a) > 0.8)
            continue;
        double key = 1.0 - t;
        // The map sorts by key, so t = 1 gives 0 and comes first, while t = 0.5 gives 0.5. Equal
        // keys would overwrite one another, so a duplicate is lowered by 1e-10 until it is free.
        while (ordered.count(key) != 0)
            key -= 1e-10;
        ordered[key] = a;
    }
    for (const auto& entry : ordered)
        out.push_back(entry.second);
    return out;
}

// Accepts the guide when the point and its projection on the line are less than the pick size
// apart on screen. Success also adds to guides, which makes GetSnapPoint answer guidePoint if
// nothing is locked.
bool CtfSnapEvent::TryGuide(const CtfColoredLine3D& guide, const Vect& point, CsgDrawContext& context,
                            Vect& out) {
    const Vect p = ProjectOnLine(point, CqvLine3D(guide.origin, guide.direction));
    double distance = 0.0;
    if (!PixelDistance(context, point, p, distance) || !(distance < context.GetPickSize()))
        return false;
    // out may be the same object as point, as in UpdateGuides, so it is written after point has
    // been read for the last time.
    out = p;
    guides.push_back(guide);
    return true;
}

// The plane through the guide with normal w2 also contains w1, the common perpendicular, so the
// ray crosses it where it is closest to the guide. For a guide along x through the origin and a
// ray down z at y = 2, w2 is (0, 0, 1); the ray meets z = 0 at y = 2, and TryGuide projects that
// to y = 0.
bool CtfSnapEvent::AlignToGuide(const CtfColoredLine3D& guide, const CqvPoint& point, CsgDrawContext& context,
                                Vect& out) {
    Vect origin;
    Vect direction;
    PickRay(context, point, origin, direction);
    const Vect w1 = guide.direction.Cross(direction);
    const Vect w2 = guide.direction.Cross(w1);
    Vect onRay;
    if (!IntersectPlane(CqvPlane3D(w2, -w2.Dot(guide.origin)), origin, direction, onRay))
        return false;
    return TryGuide(guide, onRay, context, out);
}

// Fits the guide to the hit element: laid into the plane of a face, crossed with an edge, or
// simply tried near the point for other kinds. The guide comes by value because the face case
// replaces it.
bool CtfSnapEvent::GuideMeetsHit(CtfColoredLine3D guide, CsgMesh& mesh, CsgDrawContext& context, Vect& out) {
    const Vect from = guides.empty() ? hit.GetPosition() : guidePoint;
    if (hit.GetElementKind() == CsgIntersectionElement::kFace) {
        Vect n;
        if (!FaceNormalInWorld(mesh, mesh.GetFace(hit.GetElementIndex()), n))
            return false;
        const Vect across = n.Cross(guide.direction);
        if (NearZero(across))
            return false;
        // across x n is the part of the direction that lies in the face: (0.6, 0, 0.8) with normal
        // (0, 0, 1) becomes (1, 0, 0). A guide along the normal leaves nothing and was refused
        // above.
        guide = CtfColoredLine3D(guide.origin, Normalised(across.Cross(n)), kWhite);
        return TryGuide(guide, from, context, out);
    }
    if (hit.GetElementKind() == CsgIntersectionElement::kEdge) {
        Vect a;
        Vect b;
        if (!EdgeInWorld(mesh, hit.GetElementIndex(), a, b) || Length(a - b) < kTinyLength)
            return false;
        const Vect e = Normalised(a - b);
        if (NearZero(e.Cross(guide.direction)))
            return false;
        Vect crossing;
        if (!IntersectLines(CqvLine3D(a, e), CqvLine3D(guide.origin, guide.direction), crossing))
            return false;
        double distance = 0.0;
        // The crossing may lie far along the edge, so it counts only when it is close to the hit
        // on screen.
        if (!PixelDistance(context, crossing, hit.GetPosition(), distance) ||
            !(distance < context.GetPickSize()))
            return false;
        out = crossing;
        guides.push_back(guide);
        return true;
    }
    return TryGuide(guide, from, context, out);
}

// Pulls the point to a whole number of steps from distanceReference when it is just beyond one.
// With step 10, a distance of 20.5 becomes 20, while 19.9 and 23 stay. Nothing happens up to the
// first step. The line's direction must have unit length, since s is used as a distance along it.
void CtfSnapEvent::SnapToDistanceOnLine(Vect& point, const CqvLine3D& line) const {
    if (!distanceSnapping || !(distanceStep > 0.0))
        return;
    const Vect& r = distanceReference;
    const double d = Length(point - r);
    if (!(d > distanceStep))
        return;
    const double k = std::floor(d / distanceStep);
    // Within a tenth of a step above a whole number of steps.
    if (!(d / distanceStep - k < 0.1))
        return;
    const Vect a = ProjectOnLine(r, line);
    const double h = Length(r - a);
    const double length = k * distanceStep;
    // The reference may lie off the line at height h, so the offset along the line is the other
    // leg of a right triangle: length 20 with h = 12 gives 16. The sign keeps the point on its
    // side of the reference.
    double s = std::sqrt(std::fabs(length * length - h * h));
    if ((point - r).Dot(line.direction) < 0.0)
        s = -s;
    point = a + line.direction * s;
}

// The same rule in a plane, where the points at the wanted distance form a circle around the
// projection of the reference. With step 10, distance 10.4 and h = 6 the radius is 8.
void CtfSnapEvent::SnapToDistanceOnPlane(Vect& point, const CqvPlane3D& plane) const {
    if (!distanceSnapping || !(distanceStep > 0.0))
        return;
    const Vect& r = distanceReference;
    const double d = Length(point - r);
    if (!(d > distanceStep))
        return;
    const double k = std::floor(d / distanceStep);
    if (!(d / distanceStep - k < 0.1))
        return;
    const Vect a = ProjectOnPlane(r, plane);
    const double h = Length(r - a);
    const double length = k * distanceStep;
    const double radius = std::sqrt(std::fabs(length * length - h * h));
    // Right at the circle's centre there is no direction to move in, so the point stays.
    if (Length(point - a) < kTinyLength)
        return;
    const Vect u = Normalised(point - a);
    point = a + u * (u.Dot(point - r) < 0.0 ? -radius : radius);
}

// Moves the hit along its own edge, or within the plane of its face, so it keeps to the line or
// plane of that element. Vertices and locators have fixed positions and are not moved.
void CtfSnapEvent::SnapHitToDistance() {
    auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
    if (!distanceSnapping || mesh == nullptr)
        return;
    Vect p = hit.GetPosition();
    if (hit.GetElementKind() == CsgIntersectionElement::kEdge) {
        Vect a;
        Vect b;
        if (!EdgeInWorld(*mesh, hit.GetElementIndex(), a, b) || Length(a - b) < kTinyLength)
            return;
        SnapToDistanceOnLine(p, CqvLine3D(a, Normalised(a - b)));
    } else if (hit.GetElementKind() == CsgIntersectionElement::kFace) {
        const CqvFace* f = mesh->GetFace(hit.GetElementIndex());
        Vect n;
        if (f == nullptr || f->halfEdge == nullptr || !FaceNormalInWorld(*mesh, f, n))
            return;
        const Vect c = mesh->LocalToWorld(f->GetCentroid());
        SnapToDistanceOnPlane(p, CqvPlane3D(n, -n.Dot(c)));
    } else {
        return;
    }
    hit.SetPosition(p);
}

// Replaces any locked plane and remembers the transform of the hit mesh, or a default one without
// a mesh. Locked lines are not touched, which is why TogglePlaneLock clears them first.
void CtfSnapEvent::SetLockedPlane(const Vect& point, const CqvPlane3D& plane) {
    lockedPlanes.assign(1, plane);
    lockPoint = point;
    auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
    lockTransform = mesh != nullptr ? mesh->GetTransformParams() : CsgTransformParams();
}

void CtfSnapEvent::UpdateGuideColour() {
    const unsigned char* c = lockedLines.empty() ? kWhite : ColourOf(lockedLines.front().direction);
    for (int i = 0; i < 3; ++i)
        guideColour[i] = c[i];
}

// A guide takes precedence over the hit element. With through set, the lock passes through point;
// otherwise it passes through an end of the edge or the centroid of the face. When there is
// nothing to lock, the locks stay as they are.
void CtfSnapEvent::LockHit(bool through, const Vect& point) {
    if (!guides.empty()) {
        lockedLines.emplace_back(guides.front().origin, guides.front().direction);
        UpdateGuideColour();
        return;
    }
    auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
    if (mesh == nullptr)
        return;
    if (hit.GetElementKind() == CsgIntersectionElement::kEdge) {
        Vect a;
        Vect b;
        if (EdgeInWorld(*mesh, hit.GetElementIndex(), a, b) && Length(a - b) >= kTinyLength)
            lockedLines.emplace_back(through ? point : a, Normalised(a - b));
    } else if (hit.GetElementKind() == CsgIntersectionElement::kFace) {
        const CqvFace* f = mesh->GetFace(hit.GetElementIndex());
        Vect n;
        if (f == nullptr || f->halfEdge == nullptr || !FaceNormalInWorld(*mesh, f, n))
            return;
        const Vect at = through ? point : mesh->LocalToWorld(f->GetCentroid());
        SetLockedPlane(at, CqvPlane3D(n, -n.Dot(at)));
    }
}

void CtfSnapEvent::KeepSnapPointOnLocks(const Vect& point) {
    if (HasLockedCandidates())
        ConstrainToLocked(point);
}

void CtfSnapEvent::LockHitElement(bool on) {
    if (!on) {
        ClearCandidates();
        return;
    }
    // Must be read before LockHit: once a lock exists GetSnapPoint answers constrainedPoint, which
    // has not been projected on the new lock yet.
    const Vect snapPoint = GetSnapPoint();
    LockHit(false, Vect());
    KeepSnapPointOnLocks(snapPoint);
}

void CtfSnapEvent::LockHitElementAt(bool on, const Vect& point) {
    if (!on) {
        ClearCandidates();
        return;
    }
    LockHit(true, point);
    KeepSnapPointOnLocks(point);
}

// Steps the locked line through x, y, z and back to x, through the given point. A lock along (0,
// 1, 0) moves on to z; one along z or a slanted direction goes to x, as does a start without a
// lock. The point also becomes the sole reference point for guides.
void CtfSnapEvent::CycleLockedAxis(const Vect& point) {
    referencePoints.assign(1, point);
    if (!lockedLines.empty()) {
        // A copy, because ClearCandidates empties the vector that holds it.
        const Vect d = lockedLines.front().direction;
        ClearCandidates();
        Vect next(1.0, 0.0, 0.0);
        if (d.x == 1.0)
            next = Vect(0.0, 1.0, 0.0);
        else if (d.y > 0.99999)
            next = Vect(0.0, 0.0, 1.0);
        lockedLines.emplace_back(point, next);
    } else {
        lockedLines.assign(1, CqvLine3D(point, Vect(1.0, 0.0, 0.0)));
    }
    UpdateGuideColour();
    KeepSnapPointOnLocks(point);
}

// Switches between a line and the plane square to it: a locked line becomes a plane, a locked
// plane its normal line. With no lock, a guide or hit edge gives the plane across it and a hit
// face gives its normal, all through point. Turning it off releases every lock.
void CtfSnapEvent::TogglePlaneLock(bool on, const Vect& point) {
    if (!on) {
        ClearCandidates();
        return;
    }
    lockPoint = point;
    auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
    if (!lockedLines.empty()) {
        const Vect d = lockedLines.front().direction;
        // Clearing has to come before SetLockedPlane, since it also resets the transform stored
        // there.
        ClearCandidates();
        SetLockedPlane(point, CqvPlane3D(d, -d.Dot(point)));
    } else if (!lockedPlanes.empty()) {
        const Vect n = lockedPlanes.front().normal;
        ClearCandidates();
        lockedLines.assign(1, CqvLine3D(point, n));
        UpdateGuideColour();
    } else if (!guides.empty()) {
        const Vect d = guides.front().direction;
        SetLockedPlane(point, CqvPlane3D(d, -d.Dot(point)));
    } else if (mesh != nullptr && hit.GetElementKind() == CsgIntersectionElement::kEdge) {
        Vect a;
        Vect b;
        if (EdgeInWorld(*mesh, hit.GetElementIndex(), a, b) && Length(a - b) >= kTinyLength) {
            const Vect n = Normalised(a - b);
            SetLockedPlane(point, CqvPlane3D(n, -n.Dot(point)));
        }
    } else if (mesh != nullptr && hit.GetElementKind() == CsgIntersectionElement::kFace) {
        Vect n;
        if (FaceNormalInWorld(*mesh, mesh->GetFace(hit.GetElementIndex()), n)) {
            lockedLines.assign(1, CqvLine3D(point, n));
            UpdateGuideColour();
        }
    }
    // Puts constrainedPoint on the new lock at once, without waiting for the next snap.
    KeepSnapPointOnLocks(point);
}
