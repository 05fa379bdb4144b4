/*
 * Forwards both calls to the tool host, looked up anew each time, so no pointer is kept.
 */
#include "app/views/tfDocumentViews.h"

#include "tools/core/CtfToolHost_Itf.h"

CtfkKernel* GetKernel() {
    CtfToolHost_Itf* host = CtfGetToolHost();
    return host != nullptr ? host->GetKernel() : nullptr;
}

void InvalidateAllViews() {
    if (CtfToolHost_Itf* host = CtfGetToolHost())
        host->InvalidateAllViews();
}
