#include "image/files/CqvImageLoader.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "image/files/BMPLoader.h"
#include "image/files/CINLoader.h"
#include "image/files/JPGLoader.h"
#include "image/files/PICTLoader.h"
#include "image/files/PNGLoader.h"
#include "image/files/PNMLoader.h"
#include "image/files/QTLoader.h"
#include "image/files/SGILoader.h"
#include "image/files/TDILoader.h"
#include "image/files/TGALoader.h"
#include "image/files/TIFFLoader.h"
#include "platform/files/pfRegularFile.h"

namespace {

constexpr std::size_t kHeaderBytes = 256;
constexpr std::size_t kStreamBuffer = 10240;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

CqvImageLoader::CqvImageLoader() {
    CreateLoaders();
}

CqvImageLoader::CqvImageLoader(const CqvImageLoader&) {
    CreateLoaders();
}

CqvImageLoader& CqvImageLoader::operator=(const CqvImageLoader&) {
    // Loaders carry no settings, so this front's own set serves as well.
    return *this;
}

CqvImageLoader::~CqvImageLoader() {
    DeleteLoaders();
}

void CqvImageLoader::CreateLoaders() {
    // The order in which the formats are asked.
    m_loaders.push_back(new SGILoader);
    m_loaders.push_back(new PICTLoader);
    m_loaders.push_back(new TDILoader);
    m_loaders.push_back(new PNMLoader);
    m_loaders.push_back(new BMPLoader);
    m_loaders.push_back(new CINLoader);
    m_loaders.push_back(new TIFFLoader);
    m_loaders.push_back(new JPGLoader);
    m_loaders.push_back(new PNGLoader);
    m_loaders.push_back(new TGALoader);
#ifndef TF_IMAGE_DLL
    // The shared library's front ends with the TGA loader.
    m_loaders.push_back(new QTLoader);
#endif
}

void CqvImageLoader::DeleteLoaders() {
    for (CpqvLoader* loader : m_loaders)
        delete loader;
    m_loaders.clear();
}

namespace {

// Opens the file, reads its header and finds the first loader that accepts it.
CpqvLoader* Choose(const std::vector<CpqvLoader*>& loaders, const CqvString& path, FileHandle& file,
                   char* streamBuffer) {
    if (path.IsEmpty() || path.GetAt(0) == 0)
        return nullptr;
    // A FIFO would block the open, a device never end.
    std::string why;
    file.reset(pf::OpenRegularFile(path.ToCharString(), why));
    if (!file)
        return nullptr;
    if (streamBuffer)
        std::setvbuf(file.get(), streamBuffer, _IOFBF, kStreamBuffer);
    unsigned char header[kHeaderBytes];
    std::memset(header, 0, sizeof header);
    const std::size_t got = std::fread(header, 1, kHeaderBytes, file.get());
    (void)got; // a short file keeps zeros after its bytes
    for (CpqvLoader* loader : loaders) {
        if (loader->CanRead(file.get(), header, path))
            return loader;
    }
    return nullptr;
}

} // namespace

CqvImage* CqvImageLoader::Load(CqvString path) {
    std::unique_ptr<char[]> streamBuffer(new char[kStreamBuffer]);
    FileHandle file;
    CpqvLoader* loader = Choose(m_loaders, path, file, streamBuffer.get());
    if (!loader)
        return nullptr;
    return loader->Read(file.get());
}

CqvImage* CqvImageLoader::LoadTile(CqvString path, int x, int y, int width, int height) {
    FileHandle file;
    CpqvLoader* loader = Choose(m_loaders, path, file, nullptr);
    if (!loader)
        return nullptr;
    return loader->ReadTile(file.get(), x, y, width, height);
}
