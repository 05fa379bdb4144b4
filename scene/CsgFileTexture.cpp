#include "scene/CsgFileTexture.h"

#include "image/CqvImageLoader.h"
#include "image/CqvPNGSaver.h"
#include "scene/CsgTexturableColorMaterial.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mode of the file being replaced, else what a new file would get.
mode_t TargetMode(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

CsgFileTexture::CsgFileTexture() = default;

CsgFileTexture::~CsgFileTexture() {
    if (CsgTexturableColorMaterial* material = GetUserMaterial())
        material->GetTexturableColor().SetTexture(nullptr);
    FreeImage();
}

CsgFileTexture::Image* CsgFileTexture::GetImage() {
    if (m_image == nullptr && !m_path.IsEmpty())
        LoadImage();
    return m_image;
}

void CsgFileTexture::SetImage(Image* image) {
    if (image != m_image)
        FreeImage();
    m_image = image;
    m_imageNewerThanFile = image != nullptr;
}

bool CsgFileTexture::LoadImage() {
    FreeImage();
    m_imageNewerThanFile = false;
    if (m_path.IsEmpty())
        return false;
    CqvImageLoader loader;
    CqvImage* loaded = loader.Load(m_path);
    m_image = dynamic_cast<Image*>(loaded);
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
    std::string temp =
        (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".tfsave-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    ::close(fd);
    const mode_t mode = TargetMode(target);
    CqvPNGSaver saver;
    saver.m_compressionLevel = 6;
    if (!saver.Save(*image, CqvString(temp)) || ::chmod(temp.c_str(), mode) != 0 ||
        std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    m_imageNewerThanFile = false;
    return true;
}

void CsgFileTexture::FreeImage() {
    delete m_image;
    m_image = nullptr;
    m_imageNewerThanFile = false;
}
