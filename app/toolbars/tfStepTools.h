// What the step toolbars and the workflow tabs do to the open document's
// tools: the manipulator shown, the tool activated by class, the scene's
// selection mode and the application kernel's tool choices. Each does
// nothing (or answers null, zero) without a document.
#pragma once

#include <cstdint>

class CqvTool;
class CtfSceneBrowser;
class CtfEmptyTool;
class CtfkTessaformKernel;
class CtfToolController;

CtfToolController* tfStepToolController();
CtfkTessaformKernel* tfStepKernel();
// 0 translate, 2 rotate, 3 scale, 4 pin, 5 snap, 6 none.
void tfSelectManipulator(int kind);
// The active tool afterwards when it is of that class; null when the class
// is not among the controller's tools.
CqvTool* tfActivateTool(const char* className);
// The scene's selection mode, 0 without a scene.
std::int32_t tfGetSelectionMode();
void tfSetSelectionMode(std::int32_t mode);
// The selection kind kept by the application kernel, written directly; with
// notify the widgets bound to it read it again.
void tfSetSelectionKindValue(std::int32_t kind, bool notify);
// The modelling tool choice, 0 without a document.
std::int32_t tfGetModellingChoice();
// The document's empty tool, null when the controller has none.
CtfEmptyTool* tfFindEmptyTool();
// The main frame's scene browser, null until its panel exists.
CtfSceneBrowser* tfStepSceneBrowser();
