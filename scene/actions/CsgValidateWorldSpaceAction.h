// Makes the coordinate system's pending placement permanent as one undoable
// step. The placement and the scale are read once, when the action is built:
// the kernel resets the coordinate system's own transform while applying it,
// so undo inverts exactly what Do applied.
#pragma once

#include "scene/kernel/CsgKernelAction.h"
#include "scene/graph/CsgTransformParams.h"

class CsgKernel;
class CsgScene;
class CsgWorldSpace;

class CsgValidateWorldSpaceAction : public CsgKernelAction {
public:
    // A null kernel records nothing: Do and Undo then do nothing.
    explicit CsgValidateWorldSpaceAction(CsgKernel* kernel);
    ~CsgValidateWorldSpaceAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;

    const CsgTransformParams& GetTransform() const { return m_transform; }
    double GetScale() const { return m_scale; }

private:
    CsgKernel* m_kernel;
    CsgScene* m_scene = nullptr;
    CsgWorldSpace* m_worldSpace = nullptr;
    CsgTransformParams m_transform;
    double m_scale = 1.0;
};
