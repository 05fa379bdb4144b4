// Moving an object's rotation and scaling pivots without moving the object:
// by a displacement (the translation manipulator in pivot mode), or to a new
// point (the pivot placement tool). The manipulator that shows the pivots is
// reached through its link and written only while it lives.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "scene/kernel/CsgKernelAction.h"
#include "scene/objects/CsgManipTransformLink.h"
#include "scene/graph/CsgTransformParams.h"

class CsgTransformed;

class CsgTranslatePivotsAction : public CsgKernelAction {
public:
    // The vector is in the space of the manipulator's translation.
    CsgTranslatePivotsAction(CsgTransformed* object, const CsgManipTransformLink& manipulator,
                             const CqvVect3<double>& vector);
    ~CsgTranslatePivotsAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

private:
    CsgTransformed* m_object;
    CsgManipTransformLink m_manipulator;
    CqvVect3<double> m_vector;
    CsgTransformParams m_frameBefore;
    CsgTransformParams m_frameAfter;
    // The object's transform before the move and after the first Do: undo
    // and redo put these back, so the pivots return exactly.
    CsgTransformParams m_objectBefore;
    CsgTransformParams m_objectAfter;
    bool m_moved = false;
};

class CsgTransformPivotAction : public CsgKernelAction {
public:
    // The point is in the object's space; the manipulator after is its
    // transform now (the caller has already moved it).
    CsgTransformPivotAction(CsgTransformed* object, const CsgTransformParams& manipulatorBefore,
                            const CqvVect3<double>& pivotPoint, const CsgManipTransformLink& manipulator);
    ~CsgTransformPivotAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    CsgTransformed* m_object;
    CsgTransformParams m_manipulatorBefore;
    CqvVect3<double> m_pivotPoint;
    CsgManipTransformLink m_manipulator;
    CsgTransformParams m_manipulatorAfter;
};
