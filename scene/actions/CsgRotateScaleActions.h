// The end of a rotate or scale drag, stored as absolute values: the
// manipulator takes the new or the old value, each placed object swaps its
// value with the one its target entry holds, and each listed vertex is
// recomputed from its stored position through the manipulator's frame.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "scene/actions/CsgManipDragAction.h"

class CsgRotateTransformedAction : public CsgManipDragAction {
public:
    CsgRotateTransformedAction(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                               const CqvVect3<double>& newRotation);

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    void Apply(bool doing);
};

class CsgScaleTransformedAction : public CsgManipDragAction {
public:
    CsgScaleTransformedAction(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                              const CqvVect3<double>& newScaling);

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    void Apply(bool doing);
};

class CsgRotateVerticesAction : public CsgManipDragAction {
public:
    CsgRotateVerticesAction(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                            const CqvVect3<double>& newRotation);

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
};

class CsgScaleVerticesAction : public CsgManipDragAction {
public:
    CsgScaleVerticesAction(const CsgTransformTargetMap& targets, const CsgManipTransformLink& manipulator,
                           const CqvVect3<double>& newScaling);

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }
};
