// Sends a warning to a manager's feedback when there is a manager; objects
// without one stay silent.
#pragma once

namespace AvZur {

class CPlxMgr;

void WarnOwner(CPlxMgr* manager, const char* text);

// "Method <setter> has clipped a value out of range.", when there is a manager.
void WarnClipped(CPlxMgr* manager, const char* setter);

} // namespace AvZur
