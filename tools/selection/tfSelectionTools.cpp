/*
 * Enters both tool classes in the shared tool registry, each under the same name as its class, so
 * they can be made by name.
 */
#include "tools/selection/tfSelectionTools.h"

#include "platform/win/CpfClassRegistry.h"
#include "tools/selection/CtfEditLocatorTool.h"
#include "tools/selection/CtfSelectionTool.h"

void CtfRegisterSelectionTools() {
    CpfClassRegistry<CqvTool>& registry = CpfClassRegistry<CqvTool>::GetInstance();
    registry.Register<CtfSelectionTool>("CtfSelectionTool");
    registry.Register<CtfEditLocatorTool>("CtfEditLocatorTool");
}
