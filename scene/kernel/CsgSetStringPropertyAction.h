// Changes one string property of a scene entity, addressed by data id or by
// name, as one undoable step. The old value is fixed at construction, so Do
// and Undo alternate between exactly two values; the kernel's writes publish.
#pragma once

#include "foundation/text/CqvString.h"
#include "scene/kernel/CsgKernelAction.h"

#include <cstdint>

class CqvEntity;

class CsgSetStringPropertyAction : public CsgKernelAction {
public:
    CsgSetStringPropertyAction(CqvEntity* entity, std::int32_t dataId, const CqvString& value, const CqvString& oldValue);
    CsgSetStringPropertyAction(CqvEntity* entity, const CqvString& name, const CqvString& value, const CqvString& oldValue);
    ~CsgSetStringPropertyAction() override;

    CqvString Label() const override { return "Set String Property"; }
    void Do() override { Write(m_newValue); }
    void Undo() override { Write(m_oldValue); }
    void Redo() override { Do(); }

    std::int32_t GetDataId() const { return m_dataId; }
    const CqvString& GetName() const { return m_name; }
    const CqvString& GetNewValue() const { return m_newValue; }
    const CqvString& GetOldValue() const { return m_oldValue; }

private:
    void Write(const CqvString& value);

    CqvEntity* m_entity;
    std::int32_t m_dataId;
    CqvString m_name;
    CqvString m_newValue;
    CqvString m_oldValue;
};
