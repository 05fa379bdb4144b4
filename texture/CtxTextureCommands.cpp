#include "texture/CtxTextureCommands.h"

#include "texture/CtxTextureExtractor.h"

#include <cstdio>
#include <unistd.h>

CtxTextureCommands::CtxTextureCommands(CsgKernel& kernel) : m_kernel(kernel) {}

// The kernel's texture folder is its own scratch space: the files it wrote go
// with it, and the folder too once empty (a project keeps its textures in its
// own folder).
CtxTextureCommands::~CtxTextureCommands() {
    // A run left by an exception may leave writes going.
    for (PendingSave& pending : m_pendingSaves)
        if (pending.saved.valid())
            pending.saved.wait();
    for (const std::string& path : m_writtenFiles)
        std::remove(path.c_str());
    if (!m_textureFolder.empty())
        ::rmdir(m_textureFolder.c_str());
}
