// The 3D snapping engine of the 3D views: picks the vertices, edges, faces
// and locators under the cursor, keeps the nearest as the hit (vertices a
// little favoured), moves edge and face hits to their midpoint or centre on
// request, puts the point on a camera-facing plane when nothing is hit, and
// applies the tool's axis or plane lock, the reference elements, the axis
// guides and the Shift lock. Points are viewport points (y up), as the scene's
// picking takes them; positions are world coordinates.
#pragma once

#include "foundation/geometry/CqvPlane3D.h"
#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvVect3.h"
#include "scene/objects/CsgIntersectionElement.h"
#include "tools/core/CqvLine3D.h"

#include <array>
#include <memory>
#include <set>

class CqvFace;
class CqvToolEvent;
class CsgDrawContext;
class CsgTransformed;

class Ctf3DSnapEvent {
public:
    using Vect = CqvVect3<double>;
    using ExcludedSet = std::set<const CsgTransformed*>;

    // Target bits and constraint modes.
    static constexpr int kVertices = 1;
    static constexpr int kEdges = 2;
    static constexpr int kFaces = 4;
    static constexpr int kLocators = 8;
    static constexpr unsigned kAxisModes = 1 | 2 | 4;
    static constexpr unsigned kWorkingPlaneMode = 64;

    Ctf3DSnapEvent();
    Ctf3DSnapEvent(const Ctf3DSnapEvent&) = delete;
    Ctf3DSnapEvent& operator=(const Ctf3DSnapEvent&) = delete;
    virtual ~Ctf3DSnapEvent();

    // The search at a viewport point; true when an element was hit.
    bool ComputeSnap(const CqvPoint& point, CsgDrawContext& context, Vect& out, CsgTransformed* preferred,
                     CsgTransformed* excluded, bool keepReference);
    bool ComputeSnapExcluding(const CqvPoint& point, CsgDrawContext& context, Vect& out,
                              CsgTransformed* preferred, ExcludedSet excluded, bool keepReference);

    void ClearSnap();
    void ClearReferenceElements();
    void ClearLockedGuides();
    void UpdateShiftLock(const CqvToolEvent& event);
    bool IsShiftLocked() const { return shiftLock; }
    void ReadSnapSettings(int toolType);
    void ReadConstraintSettings(int toolType);
    void CycleConstraintMode();
    void ConstrainHit();
    void AcceptHit() { constrainedPoint = hit.GetPosition(); }
    bool SnapToLine(const CqvLine3D& line, const CqvPoint& point, CsgDrawContext& context);
    bool AlignToReferencePoint(const CqvPoint& point, CsgDrawContext& context);
    bool AddAxisGuide(const Vect& point, const Vect& direction);
    bool IsHitSelected() const;
    // Takes the point as the snap when it shows within the pick size of the
    // present snap point; false leaves the snap as it was.
    bool SnapToPointIfNear(const Vect& point, CsgDrawContext& context);
    void SetReferencePoint(const Vect& point) { referencePoint = std::make_unique<Vect>(point); }
    void RebuildConstraintGeometry();
    void DrawFeedback(CsgDrawContext& context);

    const Vect& GetHitPosition() const { return hit.GetPosition(); }
    int GetHitEntityId() const { return hit.GetObjectId(); }
    int GetHitElementIndex() const { return hit.GetElementIndex(); }
    int GetHitKind() const { return hit.GetElementKind(); }
    int GetHitFlags() const { return hit.GetSnapKind(); }
    bool IsShiftLockApplied() const { return shiftLockApplied; }

    // The point of a line nearest a ray; false (out unchanged) when the
    // line runs along the ray.
    static bool NearestPointOnLine(const CqvLine3D& line, const Vect& rayOrigin, const Vect& rayDirection,
                                   Vect& out);

    // Fields in the engine's order; the owning tools set some directly.
    CsgTransformed* hitEntity = nullptr;
    bool drawHitCross = false;
    CsgIntersectionElement hit;
    int targetMask = 15;
    unsigned constraintMode = 0;
    Vect constrainedPoint;
    Vect constraintOrigin;
    CqvLine3D constraintLine;
    CqvPlane3D constraintPlane{Vect(0.0, 0.0, 1.0), 0.0};
    bool snappedToCentre = false;
    bool onWorkingPlane = false;
    int centreMode = 1;
    std::array<bool, 3> guideActive{false, false, false};
    bool drawHitHighlight = true;
    std::array<std::unique_ptr<CqvLine3D>, 3> guideLine;
    bool drawConstrainedCross = true;
    std::unique_ptr<Vect> referencePoint;
    std::unique_ptr<CqvLine3D> referenceLine;
    std::unique_ptr<CqvPlane3D> referencePlane;
    std::array<std::unique_ptr<CqvLine3D>, 3> lockedGuide;
    std::array<std::unique_ptr<Vect>, 3> guideOrigin;
    Vect referenceFaceCentre;
    CqvFace* referenceFace = nullptr;
    CsgTransformed* referenceFaceMesh = nullptr;
    bool shiftLock = false;
    bool shiftLockApplied = false;
    double referenceDistance = 1.0;
    bool drawAxisTripod = false;

private:
    bool ApplyShiftLock(Vect& point, bool found, const Vect& rayOrigin, const Vect& rayDirection);
    void DrawConstraintFeedback(CsgDrawContext& context);
    void DrawHitFeedback(CsgDrawContext& context);
    // Under Shift: the reference face filled and its plane's grid.
    void DrawReferencePlane(CsgDrawContext& context, const unsigned char rgb[3]);
};
