/*
 * Turns a cursor position into a world-space snap point and keeps the state that carries over
 * between searches. ComputeSnapExcluding fills hit and hitEntity, then derives constrainedPoint
 * from the Shift, axis or plane lock; out holds the point before those locks. A hit without the
 * Shift lock leaves reference elements behind, and these are what Shift later holds on to.
 * AlignToReferencePoint works on the result of a search and may add a guide through AddAxisGuide.
 * A search does not refresh the constraint line and plane, so RebuildConstraintGeometry must
 * follow a change of mode or origin.
 */
#include "tools/core/Ctf3DSnapEvent.h"

#include "database/document/CqvDatabase.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/tfSnapCandidates.h"
#include "tools/core/tfSnapGeometry.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace tfsnap;

Ctf3DSnapEvent::Ctf3DSnapEvent() {
    hit.SetSnapKind(CsgIntersectionElement::kOnElement);
}

Ctf3DSnapEvent::~Ctf3DSnapEvent() = default;

bool Ctf3DSnapEvent::ComputeSnap(const CqvPoint& point, CsgDrawContext& context, Vect& out,
                                 CsgTransformed* preferred, CsgTransformed* excluded, bool keepReference) {
    ExcludedSet set;
    if (excluded != nullptr)
        set.insert(excluded);
    return ComputeSnapExcluding(point, context, out, preferred, std::move(set), keepReference);
}

bool Ctf3DSnapEvent::ComputeSnapExcluding(const CqvPoint& point, CsgDrawContext& context, Vect& out,
                                          CsgTransformed* preferred, ExcludedSet excluded,
                                          bool keepReference) {
    // 1. Reset of the per-search state.
    if (const CsgWorldSpace* space = GetWorldSpace(); space != nullptr)
        referenceDistance = space->GetReferenceDistance();
    shiftLockApplied = false;
    snappedToCentre = false;
    // Cleared before the camera test, so a search without a camera leaves no stale hit; out is
    // then untouched.
    hit.Set(Vect(), -1, CsgIntersectionElement::kNoElement, -1);
    hitEntity = nullptr;
    CsgCamera* camera = context.GetCamera();
    if (camera == nullptr)
        return false;

    // 2. At most one candidate a kind, in the fixed order.
    std::vector<CtfSnapCandidate> candidates;
    const int pickSize = context.GetPickSize();
    CtfCollectSnapCandidates(point, context, preferred, excluded, targetMask, candidates);

    // 3. The nearest to an eye point behind the camera; vertices favoured.
    const Vect viewDirection = ViewDirection(*camera);
    bool found = false;
    if (!candidates.empty()) {
        const Vect eye = camera->LocalToWorld(Vect()) - viewDirection * 10.0;
        double best = std::numeric_limits<double>::infinity();
        // A later candidate must be nearer by more than this: with a pick size of 10, by over 0.2
        // world units. Near ties so go to the kind that comes earlier in the list. For the first
        // candidate, infinity minus the bias is still infinity.
        const double bias = 0.02 * pickSize;
        for (const CtfSnapCandidate& c : candidates) {
            const double d = Length(c.position - eye);
            if (!(d < best - bias))
                continue;
            // A locator does not displace a vertex already taken, even when it is nearer.
            if (c.kind == kLocators && hit.GetElementKind() == kVertices)
                continue;
            hit.Set(c.position, c.object->GetId(), c.kind, c.index);
            hitEntity = c.object;
            out = c.position;
            best = d;
            found = true;
        }
    }

    // 4. Edge midpoints and face centres.
    auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
    if (found && centreMode == 2 && mesh != nullptr &&
        (hit.GetElementKind() == kEdges || hit.GetElementKind() == kFaces)) {
        Vect centre;
        bool haveCentre = false;
        if (hit.GetElementKind() == kEdges) {
            Vect a;
            Vect b;
            if (EdgeInWorld(*mesh, hit.GetElementIndex(), a, b)) {
                centre = (a + b) * 0.5;
                haveCentre = true;
            }
        } else if (const CqvFace* f = mesh->GetFace(hit.GetElementIndex());
                   f != nullptr && f->halfEdge != nullptr) {
            centre = mesh->LocalToWorld(f->GetCentroid());
            haveCentre = true;
        }
        double distance = 0.0;
        // The centre must lie within the pick size of the hit on screen, so a long edge snaps to
        // its middle only close to it. Moving the hit here lets step 6 and the reference elements
        // pick up the centre.
        if (haveCentre && PixelDistance(context, centre, hit.GetPosition(), distance) &&
            distance < pickSize) {
            hit.SetPosition(centre);
            ConstrainHit();
            snappedToCentre = true;
            hit.SetSnapKind(CsgIntersectionElement::kSnapped);
            out = centre;
        }
    }

    // 5. The free point on the camera-facing plane through the reference.
    Vect rayOrigin;
    Vect rayDirection;
    PickRay(context, point, rayOrigin, rayDirection);
    const Vect reference =
        (constraintOrigin.x != 0.0 || constraintOrigin.y != 0.0 || constraintOrigin.z != 0.0)
            ? constraintOrigin
            : camera->ParentToWorld(Vect());
    Vect free;
    // The plane satisfies n.x + d = 0, so d is minus the normal dot the reference: normal (0, 0,
    // 1) and reference (0, 0, 5) give d = -5, the plane z = 5.
    IntersectPlane(CqvPlane3D(viewDirection, -viewDirection.Dot(reference)), rayOrigin, rayDirection, free);

    // 6.
    Vect p = free;
    if (found) {
        p = hit.GetPosition();
    } else {
        hit.SetPosition(p);
        out = p;
    }
    constrainedPoint = p;

    // 7. Shift lock.
    if (shiftLock && ApplyShiftLock(p, found, rayOrigin, rayDirection)) {
        // Returning here skips step 10, which would replace the reference elements and drop the
        // locked guides, the very things the lock holds on to.
        shiftLockApplied = true;
        return found;
    }

    // 8. Axis lock.
    if (!onWorkingPlane && (constraintMode & kAxisModes) != 0) {
        Vect q = found ? hit.GetPosition() : p;
        if (!found)
            NearestPointOnLine(constraintLine, rayOrigin, rayDirection, q);
        constrainedPoint = ProjectOnLine(q, constraintLine);
        // One slot is filled even when several axis bits are set, X before Y before Z: mode 6, Y
        // and Z, uses slot 1.
        const int slot = (constraintMode & 1) != 0 ? 0 : ((constraintMode & 2) != 0 ? 1 : 2);
        guideLine[slot] = std::make_unique<CqvLine3D>(constraintLine);
        guideOrigin[slot] = std::make_unique<Vect>(constraintOrigin);
    }

    // 9. Plane lock; a found hit stays where it is.
    if (constraintMode == kWorkingPlaneMode || (constraintMode & (8 | 16 | 32)) != 0) {
        if (found) {
            constrainedPoint = hit.GetPosition();
        } else {
            Vect onPlane = p;
            IntersectPlane(constraintPlane, rayOrigin, rayDirection, onPlane);
            constrainedPoint = onPlane;
        }
    }

    // 10. Reference elements.
    if (found && hitEntity != nullptr) {
        // keepReference protects the old elements only while a reference point exists; the locked
        // guides go either way.
        if (!(keepReference && referencePoint != nullptr))
            ClearReferenceElements();
        ClearLockedGuides();
        const int kind = hit.GetElementKind();
        if (kind == kVertices || kind == kLocators) {
            referencePoint = std::make_unique<Vect>(hit.GetPosition());
        } else if (kind == kEdges && mesh != nullptr) {
            Vect a;
            Vect b;
            if (EdgeInWorld(*mesh, hit.GetElementIndex(), a, b)) {
                const Vect d = b - a;
                if (Length(d) > kTinyLength)
                    referenceLine = std::make_unique<CqvLine3D>(a, Normalised(d));
            }
        } else if (kind == kFaces && mesh != nullptr && !keepReference) {
            CqvFace* face = mesh->GetFace(hit.GetElementIndex());
            Vect n;
            if (face != nullptr && face->halfEdge != nullptr && FaceNormalInWorld(*mesh, face, n)) {
                referencePlane = std::make_unique<CqvPlane3D>(n, -n.Dot(hit.GetPosition()));
                referenceFaceCentre = mesh->LocalToWorld(face->GetCentroid());
                referenceFace = face;
                referenceFaceMesh = mesh;
            }
        }
    }
    return found;
}

// Puts constrainedPoint on the first target that exists: a locked guide, the reference plane, the
// reference line, then the reference point. With found set, point is projected as it is and the
// ray is not used. Otherwise point is first moved to where the ray meets the plane or passes
// nearest the line. False means there is nothing to lock to, and the search goes on to the axis
// and plane locks.
bool Ctf3DSnapEvent::ApplyShiftLock(Vect& point, bool found, const Vect& rayOrigin,
                                    const Vect& rayDirection) {
    for (const auto& guide : lockedGuide) {
        if (guide == nullptr)
            continue;
        if (!found)
            NearestPointOnLine(*guide, rayOrigin, rayDirection, point);
        constrainedPoint = ProjectOnLine(point, *guide);
        return true;
    }
    if (referencePlane != nullptr) {
        if (!found)
            IntersectPlane(*referencePlane, rayOrigin, rayDirection, point);
        constrainedPoint = ProjectOnPlane(point, *referencePlane);
        return true;
    }
    if (referenceLine != nullptr) {
        if (!found)
            NearestPointOnLine(*referenceLine, rayOrigin, rayDirection, point);
        constrainedPoint = ProjectOnLine(point, *referenceLine);
        referenceLine->origin = constrainedPoint;
        return true;
    }
    if (referencePoint != nullptr) {
        constrainedPoint = *referencePoint;
        return true;
    }
    return false;
}

bool Ctf3DSnapEvent::NearestPointOnLine(const CqvLine3D& line, const Vect& rayOrigin,
                                        const Vect& rayDirection, Vect& out) {
    // The namespace must be spelled out: the plain name would find this member, which would then
    // call itself without end.
    return tfsnap::NearestPointOnLine(line, rayOrigin, rayDirection, out);
}

// Drops the hit and the axis guides but leaves the reference elements, the locked guides and
// constrainedPoint. Centre mode goes back to 1, so midpoint snapping is off until it is set again,
// for instance by ReadSnapSettings.
void Ctf3DSnapEvent::ClearSnap() {
    hit.Set(Vect(), -1, CsgIntersectionElement::kNoElement, -1);
    hit.SetSnapKind(CsgIntersectionElement::kOnElement);
    for (int i = 0; i < 3; ++i) {
        guideActive[i] = false;
        guideLine[i].reset();
        guideOrigin[i].reset();
    }
    drawConstrainedCross = true;
    centreMode = 1;
}

// referenceFaceCentre keeps its old value, so it has meaning only while referenceFace is set.
void Ctf3DSnapEvent::ClearReferenceElements() {
    referencePoint.reset();
    referenceLine.reset();
    referencePlane.reset();
    referenceFace = nullptr;
    referenceFaceMesh = nullptr;
}

void Ctf3DSnapEvent::ClearLockedGuides() {
    for (auto& guide : lockedGuide)
        guide.reset();
}

void Ctf3DSnapEvent::UpdateShiftLock(const CqvToolEvent& event) {
    const std::uint32_t flags = event.GetFlags();
    shiftLock = (flags & CqvToolEvent::kShift) != 0 && (flags & CqvToolEvent::kAlt) == 0 &&
                (flags & CqvToolEvent::kCtrl) == 0;
}

void Ctf3DSnapEvent::ReadSnapSettings(int toolType) {
    const CtfkToolProperties* record = GetToolProperties(toolType);
    if (record == nullptr)
        return;
    // Vertex and edge alone give 1 | 2 = 3. Without a record the previous mask and centre mode
    // stay in force.
    targetMask = (record->GetSnapLocator() ? kLocators : 0) | (record->GetSnapVertex() ? kVertices : 0) |
                 (record->GetSnapEdge() ? kEdges : 0) | (record->GetSnapFace() ? kFaces : 0);
    // Midpoint and face centre snapping hang on the vertex setting; 2 is the value the search
    // tests for.
    centreMode = record->GetSnapVertex() ? 2 : 1;
}

// Axis flags may combine, but a plane choice from 1 to 4 replaces them: choice 3 takes modes[2] =
// 32, the plane facing X. The rebuild uses the present constraintOrigin and hitEntity, so these
// must be set first.
void Ctf3DSnapEvent::ReadConstraintSettings(int toolType) {
    const CtfkToolProperties* record = GetToolProperties(toolType);
    if (record == nullptr)
        return;
    constraintMode = 0;
    onWorkingPlane = false;
    constraintMode =
        (record->GetAxisZ() ? 4u : 0u) | (record->GetAxisY() ? 2u : 0u) | (record->GetAxisX() ? 1u : 0u);
    RebuildConstraintGeometry();
    const int kind = record->GetPlaneChoice();
    if (kind >= 1 && kind <= 4) {
        static constexpr unsigned modes[] = {8, 16, 32, 64};
        constraintMode = modes[kind - 1];
        RebuildConstraintGeometry();
        if (kind == 4) {
            onWorkingPlane = true;
            const CtfkToolProperties* planeRecord = GetToolProperties(kCtfkToolWorkingPlane);
            const CqvPlane3D* plane = planeRecord != nullptr ? planeRecord->GetPlaneDefinition() : nullptr;
            if (plane != nullptr && Length(plane->normal) > kTinyLength) {
                // RebuildConstraintGeometry has no case for the working plane mode, so the plane
                // is copied from its own record here.
                constraintPlane = *plane;
            } else {
                constraintMode &= ~kWorkingPlaneMode;
                RebuildConstraintGeometry();
            }
        }
    }
}

// Doubling steps through the single-bit modes, 1, 2, 4 and so on up to 64; the next step reaches
// 128 and wraps to 0.
void Ctf3DSnapEvent::CycleConstraintMode() {
    constraintMode *= 2;
    if (constraintMode >= 128)
        constraintMode = 0;
}

// Derives the line and plane from the mode bits and constraintOrigin. The axis follows the local
// frame of the hit object if there is one, while the plane normals stay on the world axes. Bits 8,
// 16 and 32 mean normals along Z, Y and X.
void Ctf3DSnapEvent::RebuildConstraintGeometry() {
    if ((constraintMode & kAxisModes) != 0) {
        Vect direction((constraintMode & 1) != 0 ? 1.0 : 0.0, (constraintMode & 2) != 0 ? 1.0 : 0.0,
                       (constraintMode & 4) != 0 ? 1.0 : 0.0);
        if (hitEntity != nullptr) {
            const Vect world = hitEntity->LocalToWorldVector(direction);
            if (Length(world) > kTinyLength)
                direction = Normalised(world);
        }
        constraintLine = CqvLine3D(constraintOrigin, direction);
    }
    if ((constraintMode & (8 | 16 | 32)) != 0) {
        const Vect normal((constraintMode & 32) != 0 ? 1.0 : 0.0, (constraintMode & 16) != 0 ? 1.0 : 0.0,
                          (constraintMode & 8) != 0 ? 1.0 : 0.0);
        constraintPlane = CqvPlane3D(normal, -normal.Dot(constraintOrigin));
    }
}

// For a single axis, keeps the constraint origin and takes one coordinate from the hit: origin (1,
// 2, 3), hit (7, 8, 9) and mode 2 give (1, 8, 3). A plane mode projects the hit, and other modes
// pass it through.
void Ctf3DSnapEvent::ConstrainHit() {
    const Vect h = hit.GetPosition();
    if (!onWorkingPlane && (constraintMode == 1 || constraintMode == 2 || constraintMode == 4)) {
        constrainedPoint = constraintOrigin;
        if (constraintMode == 1)
            constrainedPoint.x = h.x;
        else if (constraintMode == 2)
            constrainedPoint.y = h.y;
        else
            constrainedPoint.z = h.z;
    } else if (constraintMode == 8 || constraintMode == 16 || constraintMode == 32 || constraintMode == 64) {
        constrainedPoint = ProjectOnPlane(h, constraintPlane);
    } else {
        constrainedPoint = h;
    }
}

bool Ctf3DSnapEvent::SnapToLine(const CqvLine3D& line, const CqvPoint& point, CsgDrawContext& context) {
    Vect o;
    Vect r;
    PickRay(context, point, o, r);
    const Vect w1 = line.direction.Cross(r);
    // w2 is the normal of the plane that holds the ray and the shortest link between ray and line;
    // the result is where the line crosses that plane. A line along X through the origin and a ray
    // from (3, 0, 5) down Z give w2 = (1, 0, 0) and the point (3, 0, 0).
    const Vect w2 = r.Cross(w1);
    Vect result;
    const double denominator = w2.Dot(line.direction);
    if (std::fabs(denominator) >= 1e-10)
        result = line.origin + line.direction * (w2.Dot(o - line.origin) / denominator);
    hit.SetPosition(result);
    constrainedPoint = result;
    return true;
}

// Tests X, Y and Z in turn for an axis through the reference point that passes under the cursor on
// screen, and stops at the first one AddAxisGuide accepts. An active plane lock, or else the
// reference plane, bends the axes into that plane. Needs a finished search, since the hit decides
// which points qualify.
bool Ctf3DSnapEvent::AlignToReferencePoint(const CqvPoint& point, CsgDrawContext& context) {
    if (referencePoint == nullptr || context.GetCamera() == nullptr)
        return false;
    const Vect p = *referencePoint;
    double pwx = 0.0;
    double pwy = 0.0;
    if (!ProjectFinite(context, p, pwx, pwy))
        return false;
    const double vx = point.x - pwx;
    const double vy = point.y - pwy;
    if (std::sqrt(vx * vx + vy * vy) < 0.01)
        return false;
    const Vect viewDirection = ViewDirection(*context.GetCamera());
    Vect rayOrigin;
    Vect rayDirection;
    PickRay(context, point, rayOrigin, rayDirection);
    const bool planeLock = constraintMode == kWorkingPlaneMode || (constraintMode & (8 | 16 | 32)) != 0;
    const CqvPlane3D* plane = planeLock ? &constraintPlane : referencePlane.get();
    for (int a = 0; a < 3; ++a) {
        Vect s(a == 0 ? 1.0 : 0.0, a == 1 ? 1.0 : 0.0, a == 2 ? 1.0 : 0.0);
        // The length is the sine of the angle to the view, so an axis within about 24 degrees of
        // it is skipped: it would be too short on screen to aim at.
        if (Length(viewDirection.Cross(s)) < 0.4)
            continue;
        Vect q = p + s * referenceDistance;
        if (plane != nullptr) {
            const Vect n = Normalised(plane->normal);
            if (Length(s.Cross(n)) < 0.4)
                continue;
            // Distance is divided by the same length as the normal to keep the plane in place:
            // normal (0, 0, 2) with distance -10 becomes (0, 0, 1) with -5.
            q = ProjectOnPlane(q, CqvPlane3D(n, plane->distance / Length(plane->normal)));
        }
        if (Length(q - p) < kTinyLength)
            continue;
        s = Normalised(q - p);
        double qwx = 0.0;
        double qwy = 0.0;
        if (!ProjectFinite(context, q, qwx, qwy))
            continue;
        double ux = qwx - pwx;
        double uy = qwy - pwy;
        const double ul = std::sqrt(ux * ux + uy * uy);
        if (ul == 0.0)
            continue;
        ux /= ul;
        uy /= ul;
        // Splits the cursor offset into a part along the axis and the rest, whose length is the
        // pixel distance to it: offset (30, 4) and axis (1, 0) leave 4.
        const double along = vx * ux + vy * uy;
        const double dx = along * ux - vx;
        const double dy = along * uy - vy;
        if (!(std::sqrt(dx * dx + dy * dy) < context.GetPickSize()))
            continue;
        const CqvLine3D axis(p, s);
        Vect z = p;
        if (!NearestPointOnLine(axis, rayOrigin, rayDirection, z))
            continue;
        // The guide point must agree with the hit to within 0.1 world units. An edge gives its
        // crossing with the axis and a vertex or locator its exact position, while a face keeps
        // the point on the axis.
        const int kind = hit.GetElementKind();
        auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
        if (kind == kEdges && mesh != nullptr) {
            Vect e0;
            Vect e1;
            if (!EdgeInWorld(*mesh, hit.GetElementIndex(), e0, e1))
                continue;
            Vect crossing;
            if (!IntersectLines(CqvLine3D(e0, e1 - e0), axis, crossing) ||
                Length(hit.GetPosition() - crossing) > 0.1)
                continue;
            z = crossing;
        } else if (kind == kVertices || kind == kLocators) {
            if (Length(hit.GetPosition() - z) > 0.1)
                continue;
            z = hit.GetPosition();
        } else if (kind == kFaces) {
            if (Length(hit.GetPosition() - z) > 0.1)
                continue;
        }
        if (AddAxisGuide(z, s)) {
            guideOrigin[a] = std::make_unique<Vect>(p);
            return true;
        }
    }
    return false;
}

// Accepts a point only if projecting it onto the active guides moves it by at most 0.1. With a
// guide along X through the origin, (2, 0.05, 0) becomes (2, 0, 0) and passes. A refusal changes
// no state.
bool Ctf3DSnapEvent::AddAxisGuide(const Vect& point, const Vect& direction) {
    Vect v = point;
    for (int i = 0; i < 3; ++i)
        if (guideActive[i] && guideLine[i] != nullptr)
            v = ProjectOnLine(v, *guideLine[i]);
    if (Length(v - point) > 0.1)
        return false;
    int g = 0;
    double smallest = 999999.9999;
    for (int i = 0; i < 3; ++i) {
        const Vect axis(i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0);
        // Smallest for the world axis closest to the direction, whatever its sign: (0.1, 0.9, 0)
        // gives 0.9, 0.1 and about 0.91, so slot 1.
        const double s = Length(axis.Cross(direction));
        if (s < smallest) {
            smallest = s;
            g = i;
        }
    }
    guideActive[g] = true;
    guideLine[g] = std::make_unique<CqvLine3D>(v, direction);
    if (shiftLock) {
        Vect locked = v;
        // The zero ray is never read, because found is true.
        if (ApplyShiftLock(locked, true, Vect(), Vect()))
            v = constrainedPoint;
        if (lockedGuide[g] != nullptr)
            lockedGuide[g]->origin = v;
    } else {
        // Leaves one locked guide, the newest, as the first target for a later Shift lock.
        ClearLockedGuides();
        lockedGuide[g] = std::make_unique<CqvLine3D>(v, direction);
    }
    constrainedPoint = v;
    hit.SetPosition(v);
    return true;
}

bool Ctf3DSnapEvent::IsHitSelected() const {
    if (hitEntity == nullptr || hit.GetElementIndex() == -1 || hit.GetElementKind() == 0)
        return false;
    // Locators have no elements to select, so the selection of the whole object counts.
    if (hit.GetElementKind() == kLocators)
        return hitEntity->IsSelected();
    auto* mesh = dynamic_cast<CsgMesh*>(hitEntity);
    if (mesh == nullptr)
        return false;
    const int index = hit.GetElementIndex();
    switch (hit.GetElementKind()) {
    case kVertices: {
        const CqvVertex* v = mesh->GetVertex(index);
        return v != nullptr && v->selected;
    }
    case kEdges: {
        const CqvEdge* e = mesh->GetEdge(index);
        return e != nullptr && e->selected;
    }
    case kFaces: {
        const CqvFace* f = mesh->GetFace(index);
        return f != nullptr && f->selected;
    }
    default:
        return false;
    }
}
