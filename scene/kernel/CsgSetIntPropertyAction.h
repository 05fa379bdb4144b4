// Changes one integer property of a scene entity, addressed by data id or by
// name, as one undoable step. The old value is fixed at construction, so Do
// and Undo alternate between exactly two values; the kernel's writes publish.
#pragma once

#include "foundation/text/CqvString.h"
#include "scene/kernel/CsgKernelAction.h"
#include "scene/objects/CsgRebuiltMeshLooks.h"

#include <cstdint>

class CqvEntity;

class CsgSetIntPropertyAction : public CsgKernelAction {
public:
    CsgSetIntPropertyAction(CqvEntity* entity, std::int32_t dataId, std::int32_t value);
    CsgSetIntPropertyAction(CqvEntity* entity, const CqvString& name, std::int32_t value);
    ~CsgSetIntPropertyAction() override;

    CqvString Label() const override { return "Set Int Property"; }
    void Do() override;
    void Undo() override;
    void Redo() override { Do(); }

    std::int32_t GetDataId() const { return m_dataId; }
    const CqvString& GetName() const { return m_name; }
    std::int32_t GetNewValue() const { return m_newValue; }
    std::int32_t GetOldValue() const { return m_oldValue; }

private:
    void Write(std::int32_t value);

    CqvEntity* m_entity;
    std::int32_t m_dataId;
    CqvString m_name;
    std::int32_t m_newValue;
    std::int32_t m_oldValue;
    // What a primitive's rebuild at Do throws away, for Undo.
    CsgRebuiltMeshLooks m_looks;
};
