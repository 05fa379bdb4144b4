// The open document's kernel and the redraws of its 3D views, for the
// application's own parts; they ask the installed tool host (tools/), which
// the shell implements, and do nothing without one.
#pragma once

#include "tools/core/tfToolHost.h"

class CtfkKernel;

// The kernel of the open document; null without one.
CtfkKernel* GetKernel();
// Every visible 3D view to be repainted at its next paint; RedrawAllViews
// (tools/core/tfToolHost.h) also repaints the active one at once.
void InvalidateAllViews();
