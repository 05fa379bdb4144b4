// The guide-line snapping engine, whose result a tool reads as its snap
// point: the element search of the 3D engine, plus locked lines and planes
// (Shift, Tab, Ctrl+Tab, f), axis guides from the tool's reference points
// that the cursor snaps onto and that meet each other, distance snapping to
// whole steps from a reference point, and a free point on a plane the tool
// chooses. Points are viewport points (y up); positions world coordinates.
#pragma once

#include "foundation/geometry/CqvPlane3D.h"
#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvVect3.h"
#include "scene/objects/CsgIntersectionElement.h"
#include "scene/graph/CsgTransformParams.h"
#include "tools/core/CqvLine3D.h"

#include <set>
#include <vector>

class CsgDrawContext;
class CsgMesh;
class CsgTransformed;

// A guide: a line with its colour (stored blue, green, red).
class CtfColoredLine3D {
public:
    CtfColoredLine3D() = default;
    CtfColoredLine3D(const CqvVect3<double>& o, const CqvVect3<double>& d, const unsigned char bgr[3])
        : origin(o), direction(d), colour{bgr[0], bgr[1], bgr[2]} {}

    CqvVect3<double> origin;
    CqvVect3<double> direction{1.0, 0.0, 0.0};
    unsigned char colour[3] = {255, 255, 255};
};

class CtfSnapEvent {
public:
    using Vect = CqvVect3<double>;
    using ExcludedSet = std::set<const CsgTransformed*>;

    // The guide colours, blue, green, red.
    static const unsigned char kWhite[3];
    static const unsigned char kRed[3];
    static const unsigned char kGreen[3];
    static const unsigned char kBlue[3];

    CtfSnapEvent() = default;
    CtfSnapEvent(const CtfSnapEvent&) = delete;
    CtfSnapEvent& operator=(const CtfSnapEvent&) = delete;
    virtual ~CtfSnapEvent() = default;

    // The keep-reference flag is not used by this engine.
    bool ComputeSnap(const CqvPoint& point, CsgDrawContext& context, Vect& out, CsgTransformed* preferred,
                     CsgTransformed* excluded, bool keepReference);
    bool ComputeSnapExcluding(const CqvPoint& point, CsgDrawContext& context, Vect& out,
                              CsgTransformed* preferred, ExcludedSet excluded);
    // Locked candidates first, then the guides, then the hit.
    Vect GetSnapPoint() const;

    void ClearResult();
    void Reset();
    void ResetFacing(CsgDrawContext& context);
    void ClearCandidates();
    bool HasLockedCandidates() const { return !lockedLines.empty() || !lockedPlanes.empty(); }
    bool HasGuides() const { return !guides.empty(); }
    bool HasLockedPlane() const { return !lockedPlanes.empty(); }
    // Names the key handlers of the tools use.
    bool HasCandidates() const { return HasLockedCandidates(); }
    CsgTransformed* GetHitEntity() const { return hitEntity; }
    void SetAxes(CsgTransformed* object);
    void LockHitElement(bool on);
    void LockHitElementAt(bool on, const Vect& point);
    void CycleLockedAxis(const Vect& point);
    void CycleAxisConstraint(const Vect& point) { CycleLockedAxis(point); }
    void TogglePlaneLock(bool on, const Vect& point);
    void ReadSnapSettings(int toolType);
    void SetConstraintPlane(const CqvPlane3D& plane, const Vect& point);
    void SetFacingPlaneAtCameraOrigin(CsgDrawContext& context);
    void SetFacingPlaneAt(CsgDrawContext& context, const Vect& point);
    void SetReferencePoint(const Vect& point);
    void HideDistanceLabel() { drawDistanceLabel = false; }
    void DrawFeedback(CsgDrawContext& context);

    // Distance snapping, public for the tools that place points themselves.
    void SnapToDistanceOnLine(Vect& point, const CqvLine3D& line) const;
    void SnapToDistanceOnPlane(Vect& point, const CqvPlane3D& plane) const;

    const Vect& GetHitPosition() const { return hit.GetPosition(); }
    int GetHitKind() const { return hit.GetElementKind(); }
    int GetHitElementIndex() const { return hit.GetElementIndex(); }
    const unsigned char* GetGuideColour() const { return guideColour; }

    // Fields in the engine's order; the owning tools set some directly.
    CsgTransformed* hitEntity = nullptr;
    CsgTransformParams lockTransform;
    std::vector<CqvPlane3D> lockedPlanes;
    std::vector<CqvLine3D> lockedLines;
    Vect lockPoint;
    std::vector<Vect> referencePoints;
    std::vector<Vect> axes;
    std::vector<CtfColoredLine3D> guides;
    CsgIntersectionElement hit;
    int targetMask = 15;
    Vect constrainedPoint;
    Vect guidePoint;
    double referenceDistance = 1.0;
    bool found = false;
    bool onToolPlane = false;
    bool guidesMeetHit = true;
    bool useObjectAxes = true;
    bool drawAxes = false;
    bool drawDistanceLabel = false;
    unsigned char guideColour[3] = {255, 255, 255};
    bool distanceSnapping = false;
    bool drawCross = false;
    bool centreMode = false;
    CqvPlane3D freePlane{Vect(0.0, 0.0, 1.0), 0.0};
    Vect planePoint;
    Vect distanceReference;
    double distanceStep = 1.0;

private:
    void ConstrainToLocked(const Vect& point);
    void ConstrainRayToLocked(const CqvPoint& point, CsgDrawContext& context);
    void UpdateGuides(const CqvPoint& point, CsgDrawContext& context);
    std::vector<Vect> GuideDirections(const Vect& origin, CsgDrawContext& context) const;
    bool TryGuide(const CtfColoredLine3D& guide, const Vect& point, CsgDrawContext& context, Vect& out);
    bool AlignToGuide(const CtfColoredLine3D& guide, const CqvPoint& point, CsgDrawContext& context,
                      Vect& out);
    bool GuideMeetsHit(CtfColoredLine3D guide, CsgMesh& mesh, CsgDrawContext& context, Vect& out);
    void SnapHitToDistance();
    void SetLockedPlane(const Vect& point, const CqvPlane3D& plane);
    void UpdateGuideColour();
    // The locked line or plane of the hit element through a point.
    void LockHit(bool through, const Vect& point);
    // A new lock takes the snap point along at once, so that the next key
    // (Tab after Tab) works from where the point is, not from a stale one.
    void KeepSnapPointOnLocks(const Vect& point);
};
