/*
 * Enters eight tool classes in the one shared CqvTool registry, each under its class name as a
 * string.
 */
#include "tools/navigation/tfNavigationTools.h"

#include "platform/win/CpfClassRegistry.h"
#include "tools/navigation/Ctf2DpanTool.h"
#include "tools/navigation/CtfBookmarkTool.h"
#include "tools/navigation/CtfDollyTool.h"
#include "tools/navigation/CtfOrbitTool.h"
#include "tools/navigation/CtfPanTool.h"
#include "tools/navigation/CtfRollTool.h"
#include "tools/navigation/CtfSnapOrbitTool.h"
#include "tools/navigation/CtfZoomTool.h"

void CtfRegisterNavigationTools() {
    CpfClassRegistry<CqvTool>& registry = CpfClassRegistry<CqvTool>::GetInstance();
    // The template argument and the string are not tied together by the compiler. CtfZoomTool and
    // CtfSnapOrbitTool also return these strings from GetClassName, so a rename has to change both
    // places.
    registry.Register<Ctf2DpanTool>("Ctf2DpanTool");
    registry.Register<CtfPanTool>("CtfPanTool");
    registry.Register<CtfOrbitTool>("CtfOrbitTool");
    registry.Register<CtfRollTool>("CtfRollTool");
    registry.Register<CtfDollyTool>("CtfDollyTool");
    registry.Register<CtfZoomTool>("CtfZoomTool");
    registry.Register<CtfSnapOrbitTool>("CtfSnapOrbitTool");
    registry.Register<CtfBookmarkTool>("CtfBookmarkTool");
}
