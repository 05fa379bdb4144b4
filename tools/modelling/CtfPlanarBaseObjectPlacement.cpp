/*
 * Turns and scales a primitive with a rectangular base as its points are clicked, then hands it
 * over. OrientBox works by the current step: it stands the up axis on the base normal, lays own x
 * along the first edge, then sets the second edge from the cursor. Turns and scalings hold the
 * anchor corner, and NotifyBoxTransform passes the result to whatever follows the box. The side
 * flags live on between calls and are cleared at step 0, so the steps have to run in order until
 * Finish ends the placement.
 */
#include "tools/modelling/CtfPlanarBaseObjectPlacement.h"

#include "scene/objects/Csg3DPrimitive.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/graph/CsgWorldSpace.h"
#include "tools/core/tfSnapGeometry.h"
#include "tools/core/tfToolHost.h"

#include <cmath>

using namespace tfsnap;

namespace {

// Mostly compared with lengths; against the squared length in step 2 of OrientBox it amounts to a
// length of 1e-5.
constexpr double kTiny = 1e-10;

} // namespace

CtfPlanarBaseObjectPlacement::CtfPlanarBaseObjectPlacement() {
    m_segments = 1;
}

void CtfPlanarBaseObjectPlacement::ApplyBoxTransform(Vect, Vect, Vect, Vect) {}

void CtfPlanarBaseObjectPlacement::NotifyBoxTransform(CsgTransformed& object) {
    object.OnPropertyChanged(Csg3DPrimitive::kTransformId);
    const CsgTransformParams& p = object.GetTransformParams();
    ApplyBoxTransform(p.GetTranslation(), p.GetRotation(), p.GetScaling(), p.GetRotationPivot());
    FollowBox(object);
}

// A distance of 0.01 gives 100. Zero, a negative distance or no world space gives 1, so nothing is
// divided by zero.
double CtfPlanarBaseObjectPlacement::UnitScale() {
    const CsgWorldSpace* space = GetWorldSpace();
    const double d = space != nullptr ? space->GetReferenceDistance() : 1.0;
    return d > 0.0 && d < 1.0 ? 1.0 / d : 1.0;
}

// The scaling replaces the old one instead of multiplying it, so repeated calls do not compound.
// Both pivots are read before they are overwritten, and the offset is negated to get the form
// SetScalingPivot takes.
void CtfPlanarBaseObjectPlacement::ScaleAtAnchor(CsgTransformed& object, const Vect& scaling) {
    CsgTransformParams& p = object.GetTransformParams();
    const Vect scalingPivot = p.GetScalingPivotOffset() * -1.0;
    const Vect rotationPivot = p.GetRotationPivot();
    p.SetScalingPivot(Anchor());
    p.SetRotationPivot(Anchor());
    p.SetScaling(scaling);
    p.SetScalingPivot(scalingPivot);
    p.SetRotationPivot(rotationPivot);
}

void CtfPlanarBaseObjectPlacement::TurnAtAnchor(CsgTransformed& object, const Vect& from, const Vect& to) {
    CsgTransformParams& p = object.GetTransformParams();
    const Vect scalingPivot = p.GetScalingPivotOffset() * -1.0;
    const Vect rotationPivot = p.GetRotationPivot();
    p.SetScalingPivot(Anchor());
    p.SetRotationPivot(Anchor());
    // The pivots are put back whether or not this turned the object, for instance when the edge
    // has no length yet.
    TurnOnto(object, from, to);
    p.SetScalingPivot(scalingPivot);
    p.SetRotationPivot(rotationPivot);
}

CtfPlanarBaseObjectPlacement::Vect CtfPlanarBaseObjectPlacement::MoveAlongOwn(const Vect& world,
                                                                              const Vect& own) const {
    if (m_preview == nullptr)
        return world;
    // The transform carries the scaling, so a unit step in own space spans a whole edge: with an x
    // scaling of 5, own (1, 0, 0) lands 5 away in the world.
    return m_preview->LocalToWorld(m_preview->WorldToLocal(world) + own);
}

void CtfPlanarBaseObjectPlacement::OrientBox(CsgTransformed& object, const Vect& point,
                                             CsgDrawContext* context) {
    const Vect up = UpAxis();
    switch (m_step) {
    case 0: {
        m_widthNegative = m_thirdPointSide = m_appliedSide = false;
        Vect target = m_baseNormal;
        if (Length(target) < kTiny && m_snapMesh != nullptr && Length(m_surfaceNormal) > kTiny)
            target = m_snapMesh->LocalToWorldVector(m_surfaceNormal);
        // Without a normal the object keeps its turn and leaves here unnotified; the rectangle's
        // step 0 build notifies afterwards itself.
        if (Length(target) < kTiny)
            return;
        TurnAtAnchor(object, object.LocalToWorldVector(up), target);
        NotifyBoxTransform(object);
        break;
    }
    case 1: {
        Vect target;
        if (m_snapMesh != nullptr && Length(m_surfaceNormal) > kTiny)
            target = m_snapMesh->LocalToWorldVector(m_surfaceNormal);
        // Assigned second so that the base normal wins over the snapped surface, the same
        // preference as in step 0.
        if (Length(m_baseNormal) > kTiny)
            target = m_baseNormal;
        if (Length(target) > kTiny)
            TurnAtAnchor(object, object.LocalToWorldVector(up), target);
        const Vect e = point - GetPoint(0);
        // Follows the up turn because an edge at right angles to up then only spins the object
        // about up and leaves it standing.
        TurnAtAnchor(object, object.LocalToWorldVector(Vect(1.0, 0.0, 0.0)), e);
        NotifyBoxTransform(object);
        if (GetScaleMode() != ScaleMode::None && Length(e) > kTiny) {
            const double l = Length(e);
            // An edge from (0, 0, 0) to (3, 4, 0) gives l = 5 and the scaling (5, 5, 5).
            ScaleAtAnchor(object, Vect(l, l, l));
            NotifyBoxTransform(object);
        }
        break;
    }
    case 2: {
        const Vect& p0 = GetPoint(0);
        const Vect& p1 = GetPoint(1);
        const Vect n = (p1 - p0).Cross(point - p1);
        const double k = UnitScale();
        Vect u = Normalised(object.LocalToWorldVector(up));
        // Vanishes when n points along up or exactly against it, so neither case turns the object.
        // The factor k enlarges the product by its square, which helps small scenes clear the
        // threshold.
        const Vect cross = (u * k).Cross(n * k);
        if (cross.Dot(cross) > kTiny) {
            TurnAtAnchor(object, u, n);
            NotifyBoxTransform(object);
            u = Normalised(object.LocalToWorldVector(up));
        }
        // The second edge runs across the first, in the base plane as it
        // stands now; measured after the turn, the width never starts at 0.
        const Vect w = Normalised(u.Cross(p1 - p0));
        if (context != nullptr && context->GetCamera() != nullptr && Length(w) > kTiny) {
            m_3DSnap.ClearSnap();
            m_3DSnap.SnapToLine(CqvLine3D(p1, w), m_cursor, *context);
        }
        // For a rectangle with up (0, 0, 1), first edge (0, 0, 0) to (2, 0, 0) and cursor at (2,
        // 3, 0), w is (0, 1, 0) and the width 3; a cursor at (2, -3, 0) gives -3.
        const double width = (m_currentPoint - p1).Dot(w);
        const Vect s = object.GetTransformParams().GetScaling();
        const bool box = up.y != 0.0;
        if (GetScaleMode() == ScaleMode::Free) {
            if (std::fabs(width) > kTiny) {
                ScaleAtAnchor(object, box ? Vect(s.x, s.y, width) : Vect(s.x, width, s.z));
                NotifyBoxTransform(object);
            }
            m_widthNegative = object.GetTransformParams().GetScaling().z < 0.0;
        } else {
            // A point exactly opposite the up axis cannot be turned to: the
            // primitive is mirrored across the first edge instead.
            m_thirdPointSide = u.Dot(n) < 0.0;
            // Flips only when the side changes; without the remembered side each further call on
            // the far side would flip the primitive back again.
            if (m_thirdPointSide != m_appliedSide) {
                m_appliedSide = m_thirdPointSide;
                ScaleAtAnchor(object, box ? Vect(s.x, s.y, -s.z) : Vect(s.x, -s.y, -s.z));
                NotifyBoxTransform(object);
            }
        }
        break;
    }
    default:
        break;
    }
}

void CtfPlanarBaseObjectPlacement::Finish(std::unique_ptr<CsgTransformed> object) {
    CsgTransformParams& p = object->GetTransformParams();
    const Vect s = p.GetScaling();
    // One or three negative factors mean a mirror; two cancel out. Scaling (2, -3, 2) gives -12
    // and becomes (2, -3, -2).
    if (s.x * s.y * s.z < 0.0) {
        // Mirrored about the centre: the same space, not mirrored.
        const Vect pivot = p.GetScalingPivotOffset() * -1.0;
        p.SetScalingPivot(Vect());
        p.SetScaling(Vect(s.x, s.y, -s.z));
        NotifyBoxTransform(*object);
        p.SetScalingPivot(pivot);
    }
    // An object to place goes into the scene instead of the box, which is then destroyed when this
    // method returns.
    if (m_objectToPlace != nullptr)
        AddToScene(std::move(m_objectToPlace));
    else
        AddToScene(std::move(object));
    m_step = -1;
    m_ready = true;
}
