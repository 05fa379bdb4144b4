// The payload of a drag and drop, with the four cursors shown meanwhile:
// index 0 while the pane under the cursor refuses the drop, 1 while it accepts.
#pragma once

#include <cstdint>

class CqvElement;

class CqvDragObject {
public:
    CqvDragObject() = default;
    CqvDragObject(const CqvDragObject&) = default;
    CqvDragObject& operator=(const CqvDragObject&) = default;
    virtual ~CqvDragObject();

    // Indexes outside 0 to 3 are ignored (read as -1).
    void SetCursorId(int index, std::int32_t id);
    std::int32_t GetCursorId(int index) const;

    // The dragged document element (not owned); null when the drag carries
    // none.
    virtual CqvElement* GetElement() const { return nullptr; }
    virtual void SetElement(CqvElement*) {}

private:
    std::int32_t m_cursors[4] = {-1, -1, -1, -1};
};
