#include "toolkit/core/CqvDragObject.h"

CqvDragObject::~CqvDragObject() = default;

void CqvDragObject::SetCursorId(int index, std::int32_t id) {
    if (index >= 0 && index < 4)
        m_cursors[index] = id;
}

std::int32_t CqvDragObject::GetCursorId(int index) const {
    return index >= 0 && index < 4 ? m_cursors[index] : -1;
}
