// Changes the transform property of a placed object as one undoable step.
// The old transform is copied at construction; the kernel's write publishes.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "scene/graph/CsgTransformParams.h"
#include "scene/kernel/CsgKernelAction.h"

#include <cstdint>

class CqvEntity;

class CsgSetTransformPropertyAction : public CsgKernelAction {
public:
    CsgSetTransformPropertyAction(CqvEntity* entity, std::int32_t dataId, const CsgTransformParams& value);
    ~CsgSetTransformPropertyAction() override;

    CqvString Label() const override { return "Set Transform Property"; }
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

    std::int32_t GetDataId() const { return m_dataId; }
    const CsgTransformParams& GetNewValue() const { return m_newValue; }
    const CsgTransformParams& GetOldValue() const { return m_oldValue; }

private:
    void Write(const CsgTransformParams& value);

    CqvEntity* m_entity;
    // A locator object's database point follows its placement: the point
    // before, to be put back by the undo.
    bool m_locator = false;
    bool m_hadPosition = false;
    CqvVect3<double> m_pointBefore;
    std::int32_t m_dataId;
    CsgTransformParams m_newValue;
    CsgTransformParams m_oldValue;
};
