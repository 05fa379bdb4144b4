/*
 * Forwards requests to one installed host, held but never deleted here; without a host, queries
 * give null or false and a tool choice is dropped. Data changes go to the scene kernel instead, if
 * there is one.
 */
#include "scene/kernel/CsgKernel.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/core/tfToolHost.h"

namespace {
CtfManipHost_Itf* g_manipHost = nullptr;
}

// The old pointer comes back so that the caller can reinstall it.
CtfManipHost_Itf* CtfInstallManipHost(CtfManipHost_Itf* host) {
    CtfManipHost_Itf* previous = g_manipHost;
    g_manipHost = host;
    return previous;
}

CtfManipHost_Itf* CtfGetManipHost() {
    return g_manipHost;
}

CtfSceneManipulators* GetSceneManipulators() {
    return g_manipHost != nullptr ? g_manipHost->GetSceneManipulators() : nullptr;
}

bool HasMainWindow() {
    return g_manipHost != nullptr && g_manipHost->HasMainWindow();
}

void SetToolChoice(std::int32_t dataId, std::int32_t value) {
    if (g_manipHost != nullptr)
        g_manipHost->SetToolChoice(dataId, value);
}

void NotifySceneDataChanged(std::int32_t dataId, std::uint32_t mask) {
    if (CsgKernel* kernel = GetSceneKernel())
        kernel->NotifyDataChanged(dataId, mask);
}
