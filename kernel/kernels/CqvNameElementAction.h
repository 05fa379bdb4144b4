// Gives a document element a new name, undoably. Done and undone through the
// main kernel, which keeps names unique.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvAction.h"

#include <cstdint>

class CqvNameElementAction : public CqvAction {
public:
    CqvNameElementAction(std::int32_t elementId, const CqvString& name);
    ~CqvNameElementAction() override;

    void Do() override;
    void Undo() override;
    // The do step alone.
    void Redo() override;

    std::int32_t GetElementId() const { return m_elementId; }

private:
    std::int32_t m_elementId;
    CqvString m_oldName;
    CqvString m_newName;
};
