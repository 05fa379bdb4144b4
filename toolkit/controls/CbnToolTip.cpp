/*
 * Sets texts on a pane's window through the Qt backend. Create remembers the pane, not its window,
 * which is looked up again at each use; the overloads without a pane work on the remembered one. A
 * message id is first resolved to its text and then goes through SetText.
 */
#include "toolkit/controls/CbnToolTip.h"

#include "foundation/text/CqvMessageServer.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"

#include <vector>

namespace {

// Searches depth first: a window is compared before its children, and the first match ends the
// search.
CpfWnd* Find(const CqvPane* pane, const std::vector<CpfWnd*>& windows) {
    for (CpfWnd* w : windows) {
        if (w->GetPane() == pane)
            return w;
        if (CpfWnd* found = Find(pane, w->GetChildren()))
            return found;
    }
    return nullptr;
}

// The explicit length means the copy does not depend on a terminating zero.
std::u16string ToU16(const CqvString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetData()),
                          static_cast<std::size_t>(s.GetLength()));
}

} // namespace

CbnToolTip::~CbnToolTip() = default;

CpfWnd* CbnToolTip::WindowOfPane(const CqvPane* pane) {
    return pane ? Find(pane, CpfWnd::GetTopLevelWindows()) : nullptr;
}

bool CbnToolTip::Create(CqvPane* pane) {
    // A failed call leaves the pane remembered earlier in place.
    if (!WindowOfPane(pane))
        return false;
    m_pane = pane;
    return true;
}

bool CbnToolTip::SetText(const CqvString& text) {
    return SetText(m_pane, text);
}

bool CbnToolTip::SetText(CqvPane* pane, const CqvString& text) {
    CpfWnd* wnd = WindowOfPane(pane);
    if (text.IsEmpty() || !wnd)
        return false;
    CpfQtBackend::GetInstance().SetToolTip(wnd, ToU16(text));
    return true;
}

bool CbnToolTip::SetTextById(std::int32_t messageId) {
    return SetTextById(m_pane, messageId);
}

bool CbnToolTip::SetTextById(CqvPane* pane, std::int32_t messageId) {
    CqvString text;
    if (!CqvMessageServer::GetInstance().FindMessage(messageId, text))
        return false;
    return SetText(pane, text);
}

void CbnToolTip::Remove() {
    // Calls the backend directly, because SetText refuses an empty text.
    if (CpfWnd* wnd = WindowOfPane(m_pane))
        CpfQtBackend::GetInstance().SetToolTip(wnd, std::u16string());
}
