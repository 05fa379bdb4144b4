/*
 * Keeps one child of a container on show and tracks it by id in m_current, where -1 means none. A
 * choice from the data control comes in through UpdateValue and goes on to ShowChild; StoreValue
 * sends the current id back. OnSized passes a new size to the current child alone, and ShowChild
 * fits another one when its turn comes.
 */
#include "toolkit/widgets/CgdWidgetSet.h"

#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvRegion.h"

#include "kernel/data/CqvDataControl.h"
#include "platform/win/CpfWnd.h"

#include <cstdint>

CgdWidgetSet::CgdWidgetSet() {
    SetDoubleBuffered(false);
}

bool CgdWidgetSet::ShowChild(int childId) {
    if (childId == m_current)
        return false;
    CgdWidget* next = FindChild(childId);
    if (!next)
        return false;
    if (CgdWidget* shown = FindChild(m_current)) {
        shown->OnPageHidden();
        shown->ShowWidget(false);
    }
    // Set before OnPageShown runs, so a handler that asks for the current child gets the new id.
    m_current = childId;
    const CqvSize size = GetSize();
    const CqvSize has = next->GetSize();
    if (has.width != size.width || has.height != size.height)
        next->SetSize(size.width, size.height, false);
    next->ShowWidget(true);
    next->OnPageShown();
    return true;
}

bool CgdWidgetSet::AddChild(CgdWidget* widget, int childId) {
    if (!widget)
        return false;
    const CqvSize size = GetSize();
    // Hidden until shown: the set shows one page at a time.
    return widget->CreateWidget(kChild, this, CqvString(), CqvRect(0, 0, size.width, size.height), childId);
}

void CgdWidgetSet::RemoveChild(int childId) {
    CgdWidget* child = FindChild(childId);
    if (!child)
        return;
    // Without this, ShowChild would return early for a later child that reuses the id.
    if (childId == m_current)
        m_current = -1;
    CgdWidget::RemoveChild(child);
    child->DestroyWidget();
    delete child;
}

void CgdWidgetSet::UpdateValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control || control->IsUnserved())
        return;
    // A choice wins over a pointer. In the pointer case the pointer value itself is the child id,
    // not an address to follow.
    if (control->HasChoice())
        ShowChild(control->GetChoice());
    else if (control->HasPointer())
        ShowChild(static_cast<int>(reinterpret_cast<std::intptr_t>(control->GetPointer())));
}

bool CgdWidgetSet::StoreValue() {
    if (CqvDataControl* control = GetCurrentControl())
        control->SetChoice(m_current);
    return true;
}

void CgdWidgetSet::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    if (CgdWidget* shown = FindChild(m_current))
        shown->SetSize(width, height, true);
}

void CgdWidgetSet::PaintBackground(const CqvRect& rect) {
    if (GetDraw()) {
        const CqvRect clip = GetDraw()->GetClip().GetBoundingBox();
        if (clip.Width() <= 0 || clip.Height() <= 0)
            return;
    }
    CgdWidget::PaintBackground(rect);
}
