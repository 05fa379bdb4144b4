/*
 * Shows a borrowed widget, placed under its owner when the placement asks for it, and hides it
 * again on Close or destruction. The widget is not owned here, so it must outlive the popup or its
 * closing.
 */
#include "toolkit/CgdPopup.h"

#include "toolkit/CgdWidget.h"

#include "platform/win/CpfWnd.h"

CgdPopup::~CgdPopup() {
    Close();
}

bool CgdPopup::Show(CgdWidget* widget, CgdWidget* owner) {
    if (!widget || !widget->GetWnd())
        return false;
    m_widget = widget;
    m_owner = owner;
    m_closed = false;
    if (m_layoutFirst)
        widget->UpdateLayout();
    if (owner && owner->GetWnd() && m_placement == 4) {
        // Under the owner, in the widget's own parent coordinates.
        CqvPoint corner(0, owner->GetSize().height);
        owner->ClientToScreen(corner);
        // Without a parent window the corner stays in screen coordinates.
        if (CpfWnd* parentWnd = widget->GetWnd()->GetParent()) {
            POINT p{corner.x, corner.y};
            parentWnd->ScreenToClient(p);
            corner = CqvPoint(p.x, p.y);
        }
        widget->MoveTo(corner.x, corner.y, false);
    }
    widget->ShowWidget(true);
    return true;
}

void CgdPopup::Close() {
    // A later Show clears m_closed, so the popup can be closed again.
    if (m_closed || !m_widget)
        return;
    m_closed = true;
    m_widget->ShowWidget(false);
}
