/*
 * Passes scroll-bar lookups and child events to the parent; without one, lookups give null and
 * events are dropped.
 */
#include "toolkit/widgets/CgdAreaWidget.h"

CgdScrollBar* CgdAreaWidget::GetScrollBar(int axis) const {
    return GetParent() ? GetParent()->GetScrollBar(axis) : nullptr;
}

void CgdAreaWidget::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (CgdWidget* up = GetParent())
        up->OnChildEvent(childId, code, x, y, data);
}
