#include "toolkit/widgets/CgdScrollArea.h"

#include "toolkit/widgets/CgdAreaWidget.h"
#include "toolkit/widgets/CgdScrollBar.h"

CgdScrollArea::CgdScrollArea() : m_area(new CgdAreaWidget) {
    SetDoubleBuffered(false);
}

CgdScrollArea::~CgdScrollArea() {
    // Once created the area is one of the children, which the base deletes.
    if (FindChild(kAreaId) != m_area)
        delete m_area;
}

void CgdScrollArea::OnCreated() {
    CgdWidget::OnCreated();
    if (!m_area->GetWnd()) {
        const CqvSize size = GetSize();
        m_area->Create(this, CqvString("area"), CqvRect(0, 0, size.width, size.height), kAreaId);
    }
}

void CgdScrollArea::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    if (m_area->GetWnd()) {
        CqvRect view;
        GetViewportRect(view);
        m_area->SetSize(view.Width(), view.Height(), true);
    }
    UpdateScrollBars();
    for (int axis : {kHorizontal, kVertical})
        if (CgdScrollBar* bar = GetScrollBar(axis))
            bar->Invalidate();
}

int CgdScrollArea::GetExtent(int axis) const {
    return m_area->GetWnd() ? m_area->GetExtent(axis) : CgdWidget::GetExtent(axis);
}

int CgdScrollArea::GetScrollRange(int axis) const {
    return m_area->GetWnd() ? m_area->GetScrollRange(axis) : CgdWidget::GetScrollRange(axis);
}

CqvPoint CgdScrollArea::ScrollToPoint(CqvPoint point) {
    if (!m_area->GetWnd())
        return CgdWidget::ScrollToPoint(point);
    const CqvPoint moved = m_area->ScrollToPoint(point);
    const CqvPoint at = m_area->GetScrollPosition();
    if (CgdScrollBar* bar = GetScrollBar(kHorizontal))
        bar->SetValue(at.x, true);
    if (CgdScrollBar* bar = GetScrollBar(kVertical))
        bar->SetValue(at.y, true);
    return moved;
}
