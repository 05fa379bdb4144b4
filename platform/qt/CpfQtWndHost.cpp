#include "platform/qt/CpfQtWndHost.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/pfMsg.h"

#include <QPointer>
#include <QResizeEvent>

CpfQtWndHost::CpfQtWndHost(QWidget* parent) : QWidget(parent) {}

CpfQtWndHost::~CpfQtWndHost() {
    SetWnd(nullptr);
}

bool CpfQtWndHost::SetWnd(CpfWnd* wnd) {
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    if (m_wnd) {
        // The record keeps its widget; it becomes a top-level window again,
        // hidden, until its record goes or is shown, with its rectangle on the
        // screen again. Without its widget the record may be gone: left alone.
        if (QWidget* held = backend.WidgetOf(m_wnd); held && held->parentWidget() == this) {
            m_wnd->SetScreenOriginSource(nullptr);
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
    // The record's rectangle stays (0, 0, w, h) in the host; screen answers
    // add where the host is now. A record that outlives its host (the backend
    // stopped first) falls back to the screen's origin.
    wnd->SetScreenOriginSource([host = QPointer<CpfQtWndHost>(this)] {
        if (!host)
            return POINT{0, 0};
        const QPoint origin = host->mapToGlobal(QPoint(0, 0));
        return POINT{origin.x(), origin.y()};
    }, [host = QPointer<CpfQtWndHost>(this)] { return host && host->isVisible(); });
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
