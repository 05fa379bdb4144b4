// The end of a translate drag, stored as a displacement in world space:
// whole placed objects (a locator's document point moves with its object),
// or listed vertices of meshes recomputed through the manipulator's frame.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "scene/actions/CsgManipDragAction.h"
#include "scene/graph/CsgTransformParams.h"

#include <map>

class CsgTranslateTransformedAction : public CsgManipDragAction {
public:
    CsgTranslateTransformedAction(const CsgTransformTargetMap& targets,
                                  const CsgManipTransformLink& manipulator, const CqvVect3<double>& offset);

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    void Move(const CqvVect3<double>& offset, bool undoing);

    CqvVect3<double> m_offset;
    // Each object's transform before the move: an undo gives it back exactly,
    // where moving back by the offset could round.
    std::map<CsgTransformed*, CsgTransformParams> m_before;
    // A locator's document point before the move, for the same reason.
    std::map<CsgTransformed*, CqvVect3<double>> m_pointsBefore;
};

class CsgTranslateVerticesAction : public CsgManipDragAction {
public:
    CsgTranslateVerticesAction(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                               const CqvVect3<double>& offset);

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

private:
    void MoveManipulator();
};
