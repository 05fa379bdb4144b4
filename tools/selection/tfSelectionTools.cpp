#include "tools/tfSelectionTools.h"

#include "platform/win/CpfClassRegistry.h"
#include "tools/CtfEditLocatorTool.h"
#include "tools/CtfSelectionTool.h"

void CtfRegisterSelectionTools() {
    CpfClassRegistry<CqvTool>& registry = CpfClassRegistry<CqvTool>::GetInstance();
    registry.Register<CtfSelectionTool>("CtfSelectionTool");
    registry.Register<CtfEditLocatorTool>("CtfEditLocatorTool");
}
