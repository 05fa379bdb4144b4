// Command routing and the idle pass of the window layer.
#pragma once

#include "platform/win/pfWinTypes.h"

#include <vector>

class CpfCmdTarget;
class CpfWnd;

// The command goes to each target in turn until one handles it; true when one did.
bool pfRouteCommand(const std::vector<CpfCmdTarget*>& route, UINT id);

// Sends WM_IDLEUPDATECMDUI to the window and to each visible descendant,
// parents before children. Answers the number of windows reached.
int pfIdleUpdate(CpfWnd* root);
