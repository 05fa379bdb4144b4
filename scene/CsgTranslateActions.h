// The end of a translate drag, stored as a displacement in world space:
// whole placed objects (a locator's document point moves with its object),
// or listed vertices of meshes recomputed through the manipulator's frame.
#pragma once

#include "foundation/CqvVect3.h"
#include "scene/CsgManipDragAction.h"

class CsgTranslateTransformedAction : public CsgManipDragAction {
public:
    CsgTranslateTransformedAction(const CsgTransformTargetMap& targets,
                                  const CsgManipTransformLink& manipulator, const CqvVect3<double>& offset);

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    void Move(const CqvVect3<double>& offset);

    CqvVect3<double> m_offset;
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
