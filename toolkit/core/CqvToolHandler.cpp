/*
 * Narrows the pane's tool to a tool controller by checked cast.
 */
#include "toolkit/core/CqvToolHandler.h"

#include "toolkit/core/CqvToolController.h"

CqvToolHandler::~CqvToolHandler() = default;

CqvToolController* CqvToolHandler::GetToolController() {
    return dynamic_cast<CqvToolController*>(GetTool());
}
