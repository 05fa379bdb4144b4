#include "toolkit/CqvToolHandler.h"

#include "toolkit/CqvToolController.h"

CqvToolHandler::~CqvToolHandler() = default;

CqvToolController* CqvToolHandler::GetToolController() {
    return dynamic_cast<CqvToolController*>(GetTool());
}
