// Changes one boolean property of a scene entity, addressed by data id or by
// name, as one undoable step. The old value is fixed at construction, so Do
// and Undo alternate between exactly two values; the kernel's writes publish.
#pragma once

#include "foundation/text/CqvString.h"
#include "scene/kernel/CsgKernelAction.h"

#include <cstdint>

class CqvEntity;

class CsgSetBoolPropertyAction : public CsgKernelAction {
public:
    CsgSetBoolPropertyAction(CqvEntity* entity, std::int32_t dataId, bool value, bool oldValue);
    CsgSetBoolPropertyAction(CqvEntity* entity, const CqvString& name, bool value, bool oldValue);
    ~CsgSetBoolPropertyAction() override;

    CqvString Label() const override { return "Set Bool Property"; }
    void Do() override { Write(m_newValue); }
    void Undo() override { Write(m_oldValue); }
    void Redo() override { Do(); }

    std::int32_t GetDataId() const { return m_dataId; }
    const CqvString& GetName() const { return m_name; }
    bool GetNewValue() const { return m_newValue; }
    bool GetOldValue() const { return m_oldValue; }

private:
    void Write(bool value);

    CqvEntity* m_entity;
    std::int32_t m_dataId;
    CqvString m_name;
    bool m_newValue;
    bool m_oldValue;
};
