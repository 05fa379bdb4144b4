// The drag object of the program's widgets: the toolkit's drag cursors, a
// kind, the dragged element (not owned) and a second integer.
#pragma once

#include "toolkit/core/CqvDragObject.h"

#include <cstdint>

class CtkDragObject : public CqvDragObject {
public:
    CtkDragObject();
    ~CtkDragObject() override;

    // The drag manager takes the object over until the drop.
    void StartDrag();

    std::int32_t GetKind() const { return m_kind; }
    void SetKind(std::int32_t kind) { m_kind = kind; }
    void* GetPayload() const { return m_payload; }
    void SetPayload(void* payload) { m_payload = payload; }
    // An element drag keeps its element as the payload.
    CqvElement* GetElement() const override { return static_cast<CqvElement*>(m_payload); }
    void SetElement(CqvElement* element) override { m_payload = element; }
    std::int32_t GetValue() const { return m_value; }
    void SetValue(std::int32_t value) { m_value = value; }

private:
    std::int32_t m_kind = 0;
    void* m_payload = nullptr;
    std::int32_t m_value = 0;
};
