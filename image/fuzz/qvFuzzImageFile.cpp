#include "image/fuzz/qvFuzzImageFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "image/files/BMPLoader.h"
#include "image/model/CqvImage.h"
#include "image/files/JPGLoader.h"
#include "image/files/PNGLoader.h"
#include "image/files/PNMLoader.h"
#include "image/files/TIFFLoader.h"

namespace {

std::unique_ptr<CpqvLoader> MakeLoader(EqvFuzzFormat format) {
    switch (format) {
    case EqvFuzzFormat::BMP:
        return std::make_unique<BMPLoader>();
    case EqvFuzzFormat::PNM:
        return std::make_unique<PNMLoader>();
    case EqvFuzzFormat::JPG:
        return std::make_unique<JPGLoader>();
    case EqvFuzzFormat::PNG:
        return std::make_unique<PNGLoader>();
    case EqvFuzzFormat::TIFF:
        return std::make_unique<TIFFLoader>();
    }
    return nullptr;
}

// A file of this process's own (the TIFF library opens files by name).
const std::string& ScratchPath() {
    static const std::string path = [] {
        const char* dir = access("/dev/shm", W_OK) == 0
                              ? "/dev/shm"
                              : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
        return std::string(dir) + "/tf-fuzz-image-" + std::to_string(getpid());
    }();
    return path;
}

// One pass of the front's steps with one loader; true when an image came back.
bool Pass(CpqvLoader& loader, bool tile) {
    std::FILE* file = std::fopen(ScratchPath().c_str(), "rb");
    if (!file)
        return false;
    unsigned char header[256];
    std::memset(header, 0, sizeof header);
    const std::size_t got = std::fread(header, 1, sizeof header, file);
    (void)got;
    std::unique_ptr<CqvImage> image;
    if (loader.CanRead(file, header, CqvString(ScratchPath())))
        image.reset(tile ? loader.ReadTile(file, 1, 1, 4, 3) : loader.Read(file));
    std::fclose(file);
    return image != nullptr;
}

} // namespace

int qvFuzzImageFile(EqvFuzzFormat format, const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(ScratchPath().c_str(), "wb");
    if (!out)
        return 0;
    const bool written = std::fwrite(data, 1, size, out) == size;
    std::fclose(out);
    if (!written)
        return 0;
    std::unique_ptr<CpqvLoader> loader = MakeLoader(format);
    const int images = (Pass(*loader, false) ? 1 : 0) + (Pass(*loader, true) ? 1 : 0);
    std::remove(ScratchPath().c_str());
    return images;
}
