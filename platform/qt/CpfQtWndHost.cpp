#include "platform/qt/CpfQtWndHost.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/pfMsg.h"

#include <QResizeEvent>

CpfQtWndHost::CpfQtWndHost(QWidget* parent) : QWidget(parent) {}

CpfQtWndHost::~CpfQtWndHost() {
    SetWnd(nullptr);
}

bool CpfQtWndHost::SetWnd(CpfWnd* wnd) {
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    if (m_wnd) {
        // The record keeps its widget; it becomes a top-level window again,
        // hidden, until its record goes or is shown.
        if (QWidget* held = backend.WidgetOf(m_wnd); held && held->parentWidget() == this) {
            held->hide();
            held->setParent(nullptr);
        }
        m_wnd = nullptr;
    }
    if (!wnd)
        return true;
    QWidget* widget = backend.Realise(wnd);
    if (!widget)
        return false;
    m_wnd = wnd;
    widget->setParent(this);
    Fit();
    return true;
}

void CpfQtWndHost::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Fit();
}

void CpfQtWndHost::Fit() {
    if (!m_wnd)
        return;
    const RECT r = m_wnd->GetRect();
    if (r.left != 0 || r.top != 0 || r.right != width() || r.bottom != height()) {
        m_wnd->MoveWindow(RECT{0, 0, width(), height()});
        CpfQtBackend::GetInstance().Deliver(m_wnd, WM_SIZE, SIZE_RESTORED, pfMakePointParam(width(), height()));
    }
    CpfQtBackend::GetInstance().Sync();
}
