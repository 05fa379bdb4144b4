// Base of the actions that take a shot or camera device out of the document
// or put it in. The action owns the element exactly while the element is out
// of the document, and deletes it when destroyed then, so an action dropped
// from the history frees only what the document no longer holds.
#pragma once

#include "shots/CshotKernelAction.h"

#include <cstdint>

class CqvElementNamed;

class CshotAction : public CshotKernelAction {
public:
    ~CshotAction() override;

    std::int32_t GetId() const { return m_id; }
    bool IsOwned() const { return m_owned; }

protected:
    CshotAction(std::int32_t id, CqvElementNamed* element, bool owned)
        : m_id(id), m_element(element), m_owned(owned) {}

    std::int32_t m_id;
    CqvElementNamed* m_element;
    bool m_owned;
};
