/*
 * Gives the tools free functions that forward to one installed host, so they need no host pointer
 * of their own. All of them read the same global pointer at call time, so a newly installed host
 * takes effect with the next call.
 */
#include "tools/core/tfToolHost.h"

#include "kernel/preferences/CtfkToolData_Itf.h"
#include "tools/core/CtfToolHost_Itf.h"

namespace {
// Null until CtfInstallToolHost is called. The host is not owned, so it has to be uninstalled
// before it is destroyed.
CtfToolHost_Itf* g_toolHost = nullptr;
}

CtfToolHost_Itf* CtfInstallToolHost(CtfToolHost_Itf* host) {
    // Handing back the previous host lets a caller install one for a while and then restore the
    // old one.
    CtfToolHost_Itf* previous = g_toolHost;
    g_toolHost = host;
    return previous;
}

CtfToolHost_Itf* CtfGetToolHost() {
    return g_toolHost;
}

CsgScene* GetScene() {
    return g_toolHost != nullptr ? g_toolHost->GetScene() : nullptr;
}

CsgKernel* GetSceneKernel() {
    return g_toolHost != nullptr ? g_toolHost->GetSceneKernel() : nullptr;
}

CqvLocatorKernel* GetLocatorKernel() {
    return g_toolHost != nullptr ? g_toolHost->GetLocatorKernel() : nullptr;
}

Ctf3DView_Itf* GetActive3DView() {
    return g_toolHost != nullptr ? g_toolHost->GetActive3DView() : nullptr;
}

void RedrawAllViews() {
    if (g_toolHost != nullptr)
        g_toolHost->RedrawAllViews();
}

void SetAssistantTexts(const CqvString& instruction, const CqvString& keys) {
    if (g_toolHost != nullptr)
        g_toolHost->SetAssistantTexts(instruction, keys);
}

void ShowPage(int pageId) {
    if (g_toolHost != nullptr)
        g_toolHost->ShowPage(pageId);
}

CsgWorldSpace* GetWorldSpace() {
    return g_toolHost != nullptr ? g_toolHost->GetWorldSpace() : nullptr;
}

CtfkToolProperties* GetToolProperties(int type) {
    // Two links can be missing here, the host and its tool data; either one ends in null.
    CtfkToolData_Itf* data = g_toolHost != nullptr ? g_toolHost->GetToolData() : nullptr;
    return data != nullptr ? data->GetToolProperties(type) : nullptr;
}

void RefreshToolData(int type) {
    CtfkToolData_Itf* data = g_toolHost != nullptr ? g_toolHost->GetToolData() : nullptr;
    if (data != nullptr)
        data->RefreshToolData(type);
}

int GetIntPreference(const char* name, int def) {
    // Without a host the caller's default comes back, not zero.
    return g_toolHost != nullptr ? g_toolHost->GetIntPreference(name, def) : def;
}

void GetColorPreference(const char* name, unsigned char rgb[3]) {
    if (g_toolHost != nullptr)
        g_toolHost->GetColorPreference(name, rgb);
}
