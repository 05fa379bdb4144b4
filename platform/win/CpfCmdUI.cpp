#include "platform/win/CpfCmdUI.h"

#include "platform/win/CpfCmdTarget.h"

CpfCmdUI::~CpfCmdUI() = default;

void CpfCmdUI::Enable(bool on) {
    m_enabled = on;
    m_enableChanged = true;
}

void CpfCmdUI::SetCheck(int state) {
    m_check = state;
}

void CpfCmdUI::SetRadio(bool on) {
    m_radio = on;
}

void CpfCmdUI::SetText(const std::string& text) {
    m_text = text;
    m_hasText = true;
}

bool CpfCmdUI::DoUpdate(const std::vector<CpfCmdTarget*>& route, bool disableIfNoHandler) {
    for (CpfCmdTarget* target : route)
        if (target && target->OnUpdateCmdUI(*this))
            return true;
    if (disableIfNoHandler)
        Enable(false);
    return false;
}
