#include "image/files/QTLoader.h"

#include <climits>
#include <memory>

#include "image/model/CqvRGBA.h"
#include "image/files/qvImageFile.h"

// The importers of the formats that no other loader reads; kept private to
// this file, read through the caller's stream.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_GIF
#define STBI_ONLY_PSD
#define STBI_MAX_DIMENSIONS (1 << 16)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// The stream, and whether the importer asked for bytes past its end: the
// importers fill what is missing with zeros, which would pass a cut file off
// as a whole one.
struct Source {
    std::FILE* file;
    bool pastEnd = false;
};

int ReadBytes(void* user, char* data, int size) {
    Source* source = static_cast<Source*>(user);
    const std::size_t got = std::fread(data, 1, static_cast<std::size_t>(size), source->file);
    if (got == 0 && size > 0)
        source->pastEnd = true;
    return static_cast<int>(got);
}

void SkipBytes(void* user, int count) {
    Source* source = static_cast<Source*>(user);
    if (fseeko(source->file, count, SEEK_CUR) != 0)
        source->pastEnd = true;
}

int AtEnd(void* user) {
    Source* source = static_cast<Source*>(user);
    return std::feof(source->file) || std::ferror(source->file);
}

const stbi_io_callbacks kCallbacks = {ReadBytes, SkipBytes, AtEnd};

bool Rewind(std::FILE* file) {
    std::clearerr(file);
    return fseeko(file, 0, SEEK_SET) == 0;
}

} // namespace

bool QTLoader::CanRead(std::FILE* file, const unsigned char*, CqvString) {
    m_accepted = false;
    int width = 0, height = 0, components = 0;
    Source source{file};
    if (!file || !Rewind(file) ||
        !stbi_info_from_callbacks(&kCallbacks, &source, &width, &height, &components))
        return false;
    m_accepted = true;
    return true;
}

CqvImage* QTLoader::Read(std::FILE* file) {
    if (!m_accepted || !file)
        return nullptr;
    // A GIF's LZW code of at least 9 bits stands for at most 4096 pixels, and
    // a Photoshop file packs no tighter, so no file of these formats holds
    // more than 4096 pixels a byte: a larger size is a damaged header.
    const std::int64_t fileSize = qvFileSize(file);
    int width = 0, height = 0, components = 0;
    Source probe{file};
    if (fileSize <= 0 || !Rewind(file) ||
        !stbi_info_from_callbacks(&kCallbacks, &probe, &width, &height, &components) ||
        !qvImageSizeAllowed(width, height) ||
        static_cast<std::int64_t>(width) * height > kqvMaxPixelsPerFileByte * fileSize || !Rewind(file))
        return nullptr;
    std::unique_ptr<CqvImageT<CqvRGBA>> image(qvNewImage<CqvRGBA>(width, height));
    if (!image)
        return nullptr;
    // Pixels red, green, blue, alpha from the top row down; alpha 255 for files
    // without it. A file that fails to decode gives no image at all.
    Source source{file};
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_callbacks(&kCallbacks, &source, &width, &height, &components, 4), stbi_image_free);
    if (!pixels || source.pastEnd || width != image->GetWidth() || height != image->GetHeight())
        return nullptr;
    for (int y = 0; y < height; ++y) {
        const stbi_uc* in = pixels.get() + static_cast<std::size_t>(y) * width * 4;
        CqvRGBA* out = (*image)[y];
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = CqvRGBA(in[0], in[1], in[2], in[3]);
    }
    return image.release();
}
