#include "platform/win/CpfCmdTarget.h"

CpfCmdTarget::~CpfCmdTarget() = default;

bool CpfCmdTarget::OnCommand(UINT) {
    return false;
}

bool CpfCmdTarget::OnUpdateCmdUI(CpfCmdUI&) {
    return false;
}
