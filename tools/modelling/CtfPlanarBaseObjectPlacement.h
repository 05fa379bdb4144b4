// Placement of the primitives whose base is a rectangle: point 0 is a
// corner, point 1 fixes the first edge, point 2 the second edge across it
// and, for the box, point 3 the height along the base normal. Every turn and
// scaling keeps the anchor corner where it is. ApplyBoxTransform lets an
// imported object follow the box.
#pragma once

#include "tools/modelling/CtfObjectPlacementTool.h"

class CtfPlanarBaseObjectPlacement : public CtfObjectPlacementTool {
public:
    CtfPlanarBaseObjectPlacement();

    const char* GetClassName() const override { return "CtfPlanarBaseObjectPlacement"; }

    // Called after each change of the box's transform, with its components.
    virtual void ApplyBoxTransform(Vect translation, Vect rotation, Vect scaling, Vect rotationPivot);

    void OrientBox(CsgTransformed& object, const Vect& point, CsgDrawContext* context);

    bool IsWidthNegative() const { return m_widthNegative; }

protected:
    // The own-space corner the first click anchors.
    Vect Anchor() const { return m_defaultOffset * -1.0; }
    // The primitive's own up axis: y for the box, z for the rectangle.
    virtual Vect UpAxis() const { return Vect(0.0, 1.0, 0.0); }
    void NotifyBoxTransform(CsgTransformed& object);
    // Makes what follows the box follow it; the box's whole transform.
    virtual void FollowBox(const CsgTransformed&) {}
    // 1 / the world space's reference distance when that is below 1, else 1.
    static double UnitScale();
    // Scaling at the anchor, the pivots put back afterwards.
    void ScaleAtAnchor(CsgTransformed& object, const Vect& scaling);
    void TurnAtAnchor(CsgTransformed& object, const Vect& from, const Vect& to);
    // The handles: p0 (or the current point) moved by unit steps along own
    // axes, the world positions of the box's corners.
    Vect MoveAlongOwn(const Vect& world, const Vect& own) const;
    // The final build: a mirrored box turned back, then handed over.
    void Finish(std::unique_ptr<CsgTransformed> object);

    bool m_widthNegative = false;
    bool m_thirdPointSide = false;
    bool m_appliedSide = false;
};
