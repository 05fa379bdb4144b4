// The program's command handler as the rest of the program reaches it: the
// main frame's panels and the workflow step. The main frame implements it.
#pragma once

class CgdSplitter;
class CgdWidget;
class CtkControlBar;
class CtkWndBar;
class QWidget;

class CtfCommandHandler {
public:
    virtual ~CtfCommandHandler() = default;

    virtual QWidget* GetFrameWnd() = 0;
    // The widget hosted by the workflow bar; null until that bar exists.
    virtual CgdWidget* GetWorkflowBar() = 0;
    virtual CtkWndBar* GetSceneBrowserBar() = 0;
    virtual CtkWndBar* GetToolPropertiesBar() = 0;
    virtual CtkWndBar* GetAssistantBar() = 0;
    virtual CtkWndBar* GetDisplayBar() = 0;
    virtual CtkWndBar* GetObjectPropertiesBar() = 0;
    // The window of the workflow bar's parent chain whose parent is the frame.
    virtual QWidget* GetParentFrame() = 0;
    virtual CgdSplitter* GetSplitter() = 0;

    // The document's workflow step (1 to 6); with updateTabs the workflow
    // bar follows.
    virtual void SetWorkflowStep(int step, bool updateTabs) = 0;
};

// The main frame's command handler, null when there is none.
CtfCommandHandler* GetCommandHandler();
