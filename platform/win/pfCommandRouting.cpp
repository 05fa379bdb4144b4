#include "platform/win/pfCommandRouting.h"

#include "platform/win/CpfCmdTarget.h"
#include "platform/win/CpfWnd.h"

bool pfRouteCommand(const std::vector<CpfCmdTarget*>& route, UINT id) {
    for (CpfCmdTarget* target : route)
        if (target && target->OnCommand(id))
            return true;
    return false;
}

int pfIdleUpdate(CpfWnd* root) {
    if (!root || !root->IsVisible())
        return 0;
    root->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
    int reached = 1;
    // A handler may add or remove children: walk a copy.
    const std::vector<CpfWnd*> children = root->GetChildren();
    for (CpfWnd* child : children)
        reached += pfIdleUpdate(child);
    return reached;
}
