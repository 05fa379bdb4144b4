/*
 * Holds a picture read from a path or handed in by a caller, lends it to a port's texture cache
 * for drawing and writes it back as PNG. Reading is put off until GetImage needs the picture,
 * while Bind fills the cache on demand and remembers key and port, so that FreeImage can release
 * the texture later. A replaced picture first moves to a second slot, from which it can still be
 * shown until it is dropped. Every live object is also listed in a set guarded by a mutex.
 */
#include "scene/drawing/CsgFileTexture.h"

#include <GL/gl.h>

#include <algorithm>

#include "image/files/CqvImageLoader.h"
#include "image/files/CqvPNGSaver.h"
#include "gl/CoglPort.h"
#include "qvml/xml/xmlSaveFile.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mode of the file being replaced, else what a new file would get.
mode_t TargetMode(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    // The mask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 a new file gets 0644.
    return 0666 & ~mask;
}

std::mutex g_liveMutex;
// A local static is built on first use, so a texture created during static initialisation still
// finds the set. Callers hold g_liveMutex while they use it.
std::set<const CsgFileTexture*>& LiveTextures() {
    static std::set<const CsgFileTexture*> live;
    return live;
}

} // namespace

CsgFileTexture::CsgFileTexture() {
    const std::lock_guard<std::mutex> lock(g_liveMutex);
    LiveTextures().insert(this);
}

// Gives one entry per texture with a path, so a file used by two textures appears twice.
std::vector<CqvString> CsgFileTexture::GetLivePaths() {
    const std::lock_guard<std::mutex> lock(g_liveMutex);
    std::vector<CqvString> paths;
    for (const CsgFileTexture* texture : LiveTextures())
        if (!texture->m_path.IsEmpty())
            paths.push_back(texture->m_path);
    return paths;
}

CsgFileTexture::~CsgFileTexture() {
    {
        const std::lock_guard<std::mutex> lock(g_liveMutex);
        LiveTextures().erase(this);
    }
    if (CsgTexturableColorMaterial* material = GetUserMaterial())
        material->GetTexturableColor().SetTexture(nullptr);
    // FreeImage only moves the picture to the freed slot, so DropFreedImage has to follow to
    // delete it.
    FreeImage();
    DropFreedImage();
}

// A failed load leaves m_image null, so the next call tries the file again.
CsgFileTexture::Image* CsgFileTexture::GetImage() {
    if (m_image == nullptr && !m_path.IsEmpty())
        LoadImage();
    return m_image;
}

// Prefers the freed picture to reading the file again, so asking what is shown does not trigger a
// load while one is kept.
const CsgFileTexture::Image* CsgFileTexture::GetShownImage() {
    if (m_image == nullptr && m_freedImage != nullptr)
        return m_freedImage;
    return GetImage();
}

void CsgFileTexture::DropFreedImage() {
    delete m_freedImage;
    m_freedImage = nullptr;
}

// Takes ownership of the image. Handing in the current one again skips FreeImage, which would
// otherwise lead to its deletion just below.
void CsgFileTexture::SetImage(Image* image) {
    if (image != m_image)
        FreeImage();
    DropFreedImage();
    m_image = image;
    // Set last, because FreeImage clears the flag.
    m_imageNewerThanFile = image != nullptr;
}

bool CsgFileTexture::LoadImage() {
    FreeImage();
    DropFreedImage();
    m_imageNewerThanFile = false;
    if (m_path.IsEmpty())
        return false;
    CqvImageLoader loader;
    CqvImage* loaded = loader.Load(m_path);
    m_image = dynamic_cast<Image*>(loaded);
    // A loaded image of another type is not kept, so it is deleted here; after a failed load this
    // deletes null, which does nothing.
    if (m_image == nullptr)
        delete loaded;
    return m_image != nullptr;
}

bool CsgFileTexture::SaveAsPng() {
    if (m_path.IsEmpty())
        return false;
    Image* image = GetImage();
    if (image == nullptr)
        return false;
    const std::string target(m_path.ToCharString());
    const std::string::size_type slash = target.rfind('/');
    // The temporary lies in the target's own directory, so the rename stays on one file system:
    // "/a/b.png" gives "/a/.tfsave-XXXXXX".
    std::string temp =
        (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".tfsave-XXXXXX";
    const int fd = xmlCreateOwnedTemporary(temp);
    if (fd < 0)
        return false;
    // Read before the rename, while the old file can still be asked for its mode.
    const mode_t mode = TargetMode(target);
    CqvPNGSaver saver;
    saver.m_compressionLevel = 6;
    // The rename comes last, so a failed save or chmod leaves the old file untouched.
    if (!saver.Save(*image, CqvString(temp)) || ::chmod(temp.c_str(), mode) != 0 ||
        std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        ::close(fd);
        return false;
    }
    ::close(fd);
    m_imageNewerThanFile = false;
    return true;
}

// Releases the texture, then keeps the picture in the freed slot in place of an older one. With no
// current picture, the one already there stays.
void CsgFileTexture::FreeImage() {
    if (m_port != nullptr)
        ReleaseFromPort(m_port);
    if (m_image != nullptr) {
        delete m_freedImage;
        m_freedImage = m_image;
    }
    m_image = nullptr;
    m_imageNewerThanFile = false;
}

bool CsgFileTexture::Bind(CsgDrawContext& context, int wrap, int filter) {
    CoglPort* port = context.GetPort();
    if (port == nullptr)
        return false;
    if (m_needsUpload || !port->HasTexture(m_cacheKey)) {
        if (port->HasTexture(m_cacheKey))
            ReleaseFromContext(context);
        // An image given through SetImage is newer than the file: binding
        // the file would show the stale picture.
        if (!m_path.IsEmpty() && !(m_imageNewerThanFile && m_image != nullptr))
            m_cacheKey = port->AcquireTextureFromFile(m_path, m_cacheKey, true);
        else if (m_image != nullptr)
            m_cacheKey = port->AcquireTextureFromImage(m_image, m_cacheKey, true);
        else
            m_cacheKey = 0;
        // Recorded as soon as the cache holds a reference, so that it is
        // always released from this port.
        if (m_cacheKey != 0)
            m_port = port;
        m_needsUpload = false;
    }
    if (m_image == nullptr)
        return false;
    const int largest = std::max(m_image->GetWidth(), m_image->GetHeight());
    // Scales the longer side: at a scale of 0.5, a 1024 by 512 picture asks for 512.
    const int displaySize = static_cast<int>(CsgDrawContext::GetTextureProxyScale() * largest);
    const bool bound = port->BindTexture(m_cacheKey, displaySize, GL_MODULATE, wrap, filter);
    m_port = port;
    return bound;
}

void CsgFileTexture::ReleaseFromContext(CsgDrawContext& context) {
    CoglPort* port = context.GetPort();
    if (port != nullptr && m_port != nullptr)
        while (m_cacheKey != 0 && port->HasTexture(m_cacheKey))
            port->ReleaseTexture(m_cacheKey);
    m_port = nullptr;
    m_cacheKey = 0;
}

void CsgFileTexture::ReleaseFromPort(CoglPort* port) {
    // A port that went (its view closed) took its textures with it.
    if (CoglPort::IsAlive(port)) {
        // Deleting textures acts on the current OpenGL context, so the port's own must be current
        // first.
        port->MakeCurrent();
        while (m_cacheKey != 0 && port->HasTexture(m_cacheKey))
            port->ReleaseTexture(m_cacheKey);
    }
    m_port = nullptr;
    m_cacheKey = 0;
}
