// Sends a warning to a manager's feedback when there is a manager; objects
// without one stay silent.
#pragma once

namespace AvZur {

class CPlxMgr;

void WarnOwner(CPlxMgr* manager, const char* text);

} // namespace AvZur
