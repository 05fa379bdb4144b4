/*
 * Keeps one owned framework window in a dock panel. Create makes the content's window if it has
 * none and shows it through a Qt host widget; DestroyWindow, which the destructor also runs,
 * empties that host before the content's window goes.
 */
#include "toolkit/toolbars/CtkWndBar.h"

#include "toolkit/core/CbnWnd.h"
#include "toolkit/core/tkQtText.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtWndHost.h"
#include "platform/win/pfWinTypes.h"

#include <QMainWindow>

CtkWndBar::CtkWndBar(QWidget* parent) : QDockWidget(parent) {}

CtkWndBar::~CtkWndBar() {
    DestroyWindow();
}

QString CtkWndBar::NameForId(int id) {
    return QStringLiteral("Panel%1").arg(id);
}

bool CtkWndBar::Create(QMainWindow* parentFrame, CbnWnd* content, const CqvString& caption, int id) {
    // Ownership is taken before any step that can fail, so the panel frees the content even after
    // a false return.
    m_content.reset(content);
    m_id = id;
    setObjectName(NameForId(id));
    setWindowTitle(tkToQString(caption));
    if (parentFrame)
        setParent(parentFrame);
    if (!m_content)
        return false;
    if (!m_content->GetWnd() && !m_content->Create(nullptr, id, WS_VISIBLE, CqvRect(0, 0, 100, 100)))
        return false;
    m_host = new CpfQtWndHost;
    setWidget(m_host);
    if (CpfQtBackend::GetInstance().IsStarted())
        m_host->SetWnd(m_content->GetWnd());
    return true;
}

void CtkWndBar::DestroyWindow() {
    if (m_host)
        m_host->SetWnd(nullptr);
    if (m_content && m_content->GetWnd())
        m_content->DestroyWindow();
}

CqvView* CtkWndBar::GetView() const {
    return m_content.get();
}
