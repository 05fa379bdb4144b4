/*
 * Places one view inside a parent window, over the whole area or in the place of a dialog item.
 * Create works out the rectangle, fills m_context, installs the host widget and leaves the view to
 * CreateClient, which needs that host. The container owns the view, while Qt owns the host as
 * central widget. Both ways of tearing down clear the host's window before the view is deleted.
 */
#include "toolkit/frames/CtkViewContainer.h"

#include "toolkit/views/CbnView.h"
#include "toolkit/core/tkDialogItems.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtWndHost.h"
#include "platform/win/CpfClassRegistry.h"
#include "platform/win/pfWinTypes.h"

#include <QApplication>

CtkViewContainer::CtkViewContainer() = default;

CtkViewContainer::~CtkViewContainer() {
    // The host must let go of the view's window first, because it outlives this body and is
    // deleted by the QMainWindow destructor.
    if (m_host)
        m_host->SetWnd(nullptr);
    delete m_view;
}

bool CtkViewContainer::Create(QWidget* parent, int controlId, const std::string& viewClass,
                              CqvDocument* document, const CtkCreateContext* context) {
    if (!parent)
        return false;
    QRect rect = parent->rect();
    if (controlId != -1) {
        QWidget* item = tkFindDialogItem(parent, controlId);
        if (!item)
            return false;
        // mapTo also gives the right place for an item nested in a group or page, whose own
        // position is relative to that inner widget.
        rect = QRect(item->mapTo(parent, QPoint(0, 0)), item->size());
    }
    if (context) {
        m_context = *context;
    } else {
        m_context.viewClass = viewClass;
        m_context.document = document;
        m_context.frame = CpfQtBackend::GetInstance().WidgetOf(CpfQtBackend::GetInstance().GetMainWindow());
    }
    setParent(parent, Qt::Widget);
    setGeometry(rect);
    m_host = new CpfQtWndHost;
    setCentralWidget(m_host);
    if (!CreateClient())
        return false;
    show();
    return true;
}

bool CtkViewContainer::CreateClient() {
    if (m_context.viewClass.empty())
        return true;
    CbnView* view = CpfClassRegistry<CbnView>::GetInstance().Create(m_context.viewClass);
    if (!view)
        return false;
    if (!view->Create(nullptr, kFirstPaneId, WS_VISIBLE, CqvRect(0, 0, width(), height()))) {
        delete view;
        return false;
    }
    m_view = view;
    // m_view is set even when the backend has not started; only the hosting of its window is left
    // out then.
    if (CpfQtBackend::GetInstance().IsStarted())
        m_host->SetWnd(view->GetWnd());
    return true;
}

void CtkViewContainer::Show(bool show) {
    if (show && isHidden())
        QMainWindow::show();
    else if (!show)
        QMainWindow::hide();
}

void CtkViewContainer::Move(const CqvRect& rect) {
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

CqvView* CtkViewContainer::GetView() const {
    return m_view;
}

void CtkViewContainer::DestroyWindow() {
    if (m_host)
        m_host->SetWnd(nullptr);
    if (m_view) {
        m_view->DestroyWindow();
        delete m_view;
        // Cleared so that the destructor, which runs later, does not delete the view twice.
        m_view = nullptr;
    }
    hide();
    if (DeletesItselfOnDestroy())
        deleteLater();
}
