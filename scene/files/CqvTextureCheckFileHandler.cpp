/*
 * Points a texture at a candidate path and judges the file by whether the texture then yields an
 * image; a missing file is announced by a published notice that may bring back another path.
 */
#include "scene/files/CqvTextureCheckFileHandler.h"

#include "kernel/notices/CqvFileNotFoundNotifier.h"
#include "scene/drawing/CsgFileTexture.h"

CqvTextureCheckFileHandler::CqvTextureCheckFileHandler(CsgFileTexture* texture) : m_texture(texture) {}

CqvTextureCheckFileHandler::~CqvTextureCheckFileHandler() = default;

bool CqvTextureCheckFileHandler::CheckFile(CqvString& path) {
    if (m_texture == nullptr)
        return false;
    m_texture->SetPath(path);
    return m_texture->GetImage() != nullptr;
}

// True means still unresolved, the reverse of CheckFile. The new path goes to the texture only,
// not into the argument.
bool CqvTextureCheckFileHandler::ResolveMissingFile(CqvString& path) {
    if (path.IsEmpty() || m_texture == nullptr)
        return true;
    CqvFileNotFoundNotifier notifier(path);
    CqvPublisher::Publish(notifier);
    if (!notifier.IsFound())
        return true;
    m_texture->SetPath(notifier.GetPath());
    return m_texture->GetImage() == nullptr;
}
