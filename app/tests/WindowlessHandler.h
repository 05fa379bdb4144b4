// A command handler with none of the main frame's windows, for running
// command bodies without the program's frame.
#pragma once

#include "app/commands/CtfCommandHandler.h"

class WindowlessHandler : public CtfCommandHandler {
public:
    QWidget* GetFrameWnd() override { return nullptr; }
    CgdWidget* GetWorkflowBar() override { return nullptr; }
    CtkWndBar* GetSceneBrowserBar() override { return nullptr; }
    CtkWndBar* GetToolPropertiesBar() override { return nullptr; }
    CtkWndBar* GetAssistantBar() override { return nullptr; }
    CtkControlBar* GetDisplayBar() override { return nullptr; }
    CtkWndBar* GetObjectPropertiesBar() override { return nullptr; }
    QWidget* GetParentFrame() override { return nullptr; }
    CgdSplitter* GetSplitter() override { return nullptr; }
};
