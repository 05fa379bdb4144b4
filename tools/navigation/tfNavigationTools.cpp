#include "tools/tfNavigationTools.h"

#include "platform/win/CpfClassRegistry.h"
#include "tools/Ctf2DpanTool.h"
#include "tools/CtfBookmarkTool.h"
#include "tools/CtfDollyTool.h"
#include "tools/CtfOrbitTool.h"
#include "tools/CtfPanTool.h"
#include "tools/CtfRollTool.h"
#include "tools/CtfSnapOrbitTool.h"
#include "tools/CtfZoomTool.h"

void CtfRegisterNavigationTools() {
    CpfClassRegistry<CqvTool>& registry = CpfClassRegistry<CqvTool>::GetInstance();
    registry.Register<Ctf2DpanTool>("Ctf2DpanTool");
    registry.Register<CtfPanTool>("CtfPanTool");
    registry.Register<CtfOrbitTool>("CtfOrbitTool");
    registry.Register<CtfRollTool>("CtfRollTool");
    registry.Register<CtfDollyTool>("CtfDollyTool");
    registry.Register<CtfZoomTool>("CtfZoomTool");
    registry.Register<CtfSnapOrbitTool>("CtfSnapOrbitTool");
    registry.Register<CtfBookmarkTool>("CtfBookmarkTool");
}
