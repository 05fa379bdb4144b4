#include "toolkit/widgets/CgdMargin.h"

CgdMargin::CgdMargin() {
    SetDoubleBuffered(false);
}

void CgdMargin::SetLeft(int width, bool redraw) {
    m_margins.left = width;
    Layout(redraw);
}

void CgdMargin::SetTop(int width, bool redraw) {
    m_margins.top = width;
    Layout(redraw);
}

void CgdMargin::SetRight(int width, bool redraw) {
    m_margins.right = width;
    Layout(redraw);
}

void CgdMargin::SetBottom(int width, bool redraw) {
    m_margins.bottom = width;
    Layout(redraw);
}

void CgdMargin::SetHorizontal(int width, bool redraw) {
    SetLeft(width, false);
    SetRight(width, redraw);
}

void CgdMargin::SetVertical(int width, bool redraw) {
    SetTop(width, false);
    SetBottom(width, redraw);
}

void CgdMargin::SetAll(int width, bool redraw) {
    SetLeft(width, false);
    SetRight(width, false);
    SetTop(width, false);
    SetBottom(width, redraw);
}

void CgdMargin::Layout(bool redraw) {
    CgdWidget* content = GetContent();
    if (!content || !content->GetWnd() || !GetWnd())
        return;
    const CqvSize size = GetSize();
    const CqvRect r(m_margins.left, m_margins.top, size.width - m_margins.right,
                    size.height - m_margins.bottom);
    content->MoveTo(r.left, r.top, false);
    content->SetSize(r.Width(), r.Height(), redraw);
}

void CgdMargin::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    Layout(true);
}

void CgdMargin::PaintBackground(const CqvRect& rect) {
    const CqvRect& m = m_margins;
    if (m.top > 0)
        PaintStrip(CqvRect(rect.left, rect.top, rect.right, rect.top + m.top));
    if (m.left > 0)
        PaintStrip(CqvRect(rect.left, rect.top, rect.left + m.left, rect.bottom));
    if (m.bottom > 0)
        PaintStrip(CqvRect(rect.left, rect.bottom - m.bottom, rect.right, rect.bottom));
    if (m.right > 0)
        PaintStrip(CqvRect(rect.right - m.right, rect.top, rect.right, rect.bottom));
}

void CgdMargin::PaintStrip(const CqvRect& strip) {
    CgdWidget::PaintBackground(strip);
}

void CgdMargin::OnChildEvent(int, int code, int x, int y, void* data) {
    NotifyParent(code, x, y, data);
}
