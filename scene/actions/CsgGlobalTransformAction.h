// Gives one placed object a whole new transform, keeping the old one for
// undo. The transform is assigned directly: the object is not told and no
// data-changed notice goes out, only an update naming no entity.
#pragma once

#include "scene/kernel/CsgKernelAction.h"
#include "scene/graph/CsgTransformParams.h"

class CsgTransformed;

class CsgGlobalTransformAction : public CsgKernelAction {
public:
    // The old transform is the object's at this moment: a caller that moved
    // the object live puts it back first.
    CsgGlobalTransformAction(CsgTransformed* object, const CsgTransformParams& newTransform);
    ~CsgGlobalTransformAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;

private:
    void Apply(const CsgTransformParams& transform);

    CsgTransformed* m_object;
    CsgTransformParams m_new;
    CsgTransformParams m_old;
};
