// The command-update record: a command id and the state its handlers give it
// (enabled, check, radio, text). A menu or a tool-bar button reads the state
// after the record has travelled along its command route.
#pragma once

#include "platform/win/pfWinTypes.h"

#include <string>
#include <vector>

class CpfCmdTarget;

class CpfCmdUI {
public:
    explicit CpfCmdUI(UINT id) : m_id(id) {}
    virtual ~CpfCmdUI();

    UINT GetId() const { return m_id; }
    // One record may serve several commands in turn.
    void SetId(UINT id) { m_id = id; }
    virtual void Enable(bool on);
    virtual void SetCheck(int state);
    virtual void SetRadio(bool on);
    // UTF-8.
    virtual void SetText(const std::string& text);

    bool IsEnabled() const { return m_enabled; }
    bool WasEnableChanged() const { return m_enableChanged; }
    int GetCheck() const { return m_check; }
    bool IsRadio() const { return m_radio; }
    bool HasText() const { return m_hasText; }
    const std::string& GetText() const { return m_text; }

    // Offers the record to each target in turn until one handles it. When none
    // does and disableIfNoHandler is set, the command is disabled. True when
    // a target handled it.
    bool DoUpdate(const std::vector<CpfCmdTarget*>& route, bool disableIfNoHandler);

private:
    UINT m_id;
    bool m_enabled = true;
    bool m_enableChanged = false;
    int m_check = 0;
    bool m_radio = false;
    bool m_hasText = false;
    std::string m_text;
};
