// Something on a command route: a view, a frame, the application. Each answers
// whether it handled a command or its update.
#pragma once

#include "platform/win/pfWinTypes.h"

class CpfCmdUI;

class CpfCmdTarget {
public:
    virtual ~CpfCmdTarget();
    virtual bool OnCommand(UINT id);
    virtual bool OnUpdateCmdUI(CpfCmdUI& cmdUI);
};
