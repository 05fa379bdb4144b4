// How a pane exposes the tool that receives its events.
#pragma once

class CqvTool;
class CqvToolController;

class CqvToolHandler {
public:
    virtual ~CqvToolHandler();
    virtual CqvTool* GetTool() = 0;
    // The tool when it is a tool controller, else null.
    CqvToolController* GetToolController();
};
