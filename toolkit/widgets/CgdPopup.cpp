#include "toolkit/widgets/CgdPopup.h"

#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/pfMsg.h"

#include <algorithm>

namespace {

// Whether the window record still exists: the saved parent may have gone
// while the content was away.
bool Exists(const CpfWnd* wanted, const std::vector<CpfWnd*>& windows) {
    for (const CpfWnd* w : windows)
        if (w == wanted || Exists(wanted, w->GetChildren()))
            return true;
    return false;
}

CqvRect ScreenRect(const CgdWidget* widget) {
    const RECT r = widget->GetWnd()->GetWindowRect();
    return CqvRect(r.left, r.top, r.right, r.bottom);
}

} // namespace

CgdPopup::~CgdPopup() {
    Close();
}

int CgdPopup::ResolveMode(int mode, const CgdWidget* anchor) {
    if (mode != 4)
        return mode;
    const CgdWidget* parent = anchor ? anchor->GetParent() : nullptr;
    if (!parent)
        return 0;
    const CqvSize size = parent->GetSize();
    return size.height > size.width ? 1 : 0;
}

CqvPoint CgdPopup::ComputePosition(const CqvRect& a, const CqvRect& c, int mode) const {
    const int width = ClfLookAndFeelHandler::GetMetric(11), height = ClfLookAndFeelHandler::GetMetric(12);
    return ComputePosition(a, c, mode, CqvRect(0, 0, width, height));
}

CqvPoint CgdPopup::ComputePosition(const CqvRect& a, const CqvRect& c, int mode, const CqvRect& w) {
    const long long cw = c.Width(), ch = c.Height();
    long long x = a.left, y = a.bottom;
    switch (mode) {
    case 1:
        x = a.right;
        y = a.top;
        break;
    case 2:
        y = a.top;
        break;
    case 3:
        y = static_cast<long long>((static_cast<double>(a.top) + a.bottom - ch) * 0.5);
        break;
    default:
        break;
    }
    if (x + cw > w.right)
        x = mode == 1 ? a.left - cw : a.right - cw;
    if (y + ch > w.bottom) {
        if (mode == 0)
            y = a.top - ch;
        else if (mode == 3)
            y = w.bottom - ch - 4;
        else
            y = a.bottom - ch;
    }
    if (x + cw > w.right)
        x = w.right - cw;
    if (y + ch > w.bottom)
        y = w.bottom - ch;
    x = std::max<long long>(x, w.left);
    y = std::max<long long>(y, w.top);
    return CqvPoint(static_cast<int>(x), static_cast<int>(y));
}

bool CgdPopup::Show(CgdWidget* content, CgdWidget* anchor) {
    if (!content || !content->GetWnd() || m_window)
        return false;
    m_content = content;
    m_owner = anchor;
    m_closing = false;
    m_mode = ResolveMode(m_mode, anchor);
    if (m_fit)
        content->UpdateLayout();
    CpfWnd* wnd = content->GetWnd();
    const CqvRect c = ScreenRect(content);
    const CqvRect a = anchor && anchor->GetWnd() ? ScreenRect(anchor) : c;
    const CqvPoint at = ComputePosition(a, c, m_mode);
    m_window = std::make_unique<CpfWnd>(nullptr, 0, WS_POPUP,
                                        RECT{at.x, at.y, at.x + c.Width(), at.y + c.Height()}, this);
    m_savedParent = wnd->GetParent();
    const RECT old = wnd->GetRect();
    m_savedRect = CqvRect(old.left, old.top, old.right, old.bottom);
    if (!wnd->SetParent(m_window.get())) {
        m_window.reset();
        return false;
    }
    // The content's frame lies outside the pop-up's client area.
    const int f = content->GetFrameWidth();
    wnd->MoveWindow(RECT{-f, -f, -f + c.Width(), -f + c.Height()});
    content->ShowWidget(true);
    if (content->GetWnd()->IsEnabled())
        content->GetWnd()->SetFocus();
    m_window->Show(true);
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    if (backend.IsStarted() && backend.WidgetOf(wnd)) {
        backend.Realise(m_window.get());
        backend.Sync();
    }
    return true;
}

void CgdPopup::Close() {
    if (m_closing || !m_window)
        return;
    m_closing = true;
    if (m_content && m_content->GetWnd()) {
        CpfWnd* wnd = m_content->GetWnd();
        m_content->ShowWidget(false);
        CpfWnd* back =
            m_savedParent && Exists(m_savedParent, CpfWnd::GetTopLevelWindows()) ? m_savedParent : nullptr;
        wnd->SetParent(back);
        wnd->MoveWindow(RECT{m_savedRect.left, m_savedRect.top, m_savedRect.right, m_savedRect.bottom});
    }
    m_window.reset();
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    if (backend.IsStarted())
        backend.Sync();
}

bool CgdPopup::OnWndMsg(UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    const bool deactivated = message == WM_ACTIVATE && (wParam & 0xFFFF) == WA_INACTIVE;
    const bool escape = message == WM_KEYDOWN && wParam == static_cast<WPARAM>(VK_ESCAPE);
    if ((deactivated || escape) && !m_closing && m_content) {
        // The widget forgets and deletes this pop-up: nothing may follow.
        CgdWidget* content = m_content;
        if (content->GetPopup() == this)
            content->ClosePopup();
        else
            Close();
        return true;
    }
    return false;
}
