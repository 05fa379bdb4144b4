// The tool tip of a pane: the pane's window shows a text when the mouse
// rests on it.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>

class CpfWnd;
class CqvPane;

class CbnToolTip {
public:
    CbnToolTip() = default;
    CbnToolTip(const CbnToolTip&) = delete;
    CbnToolTip& operator=(const CbnToolTip&) = delete;
    ~CbnToolTip();

    // Remembers the pane; false when it has no window.
    bool Create(CqvPane* pane);
    CqvPane* GetPane() const { return m_pane; }

    // An empty text adds nothing (false); otherwise the pane's window shows it.
    bool SetText(const CqvString& text);
    bool SetText(CqvPane* pane, const CqvString& text);
    // The catalogue's text of the message; false when it has none.
    bool SetTextById(std::int32_t messageId);
    bool SetTextById(CqvPane* pane, std::int32_t messageId);
    // Takes the remembered pane's text away.
    void Remove();

    // The window record of a pane, null when it has none.
    static CpfWnd* WindowOfPane(const CqvPane* pane);

private:
    CqvPane* m_pane = nullptr;
};
