#include "image/files/PNGLoader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include <png.h>

#include "image/model/CqvColor.h"
#include "image/model/CqvColor16.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvRGBA.h"
#include "image/model/CqvRGBA16.h"
#include "image/files/qvImageFile.h"

namespace {

[[noreturn]] void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Warnings (an sRGB or iCCP chunk the library finds odd, for instance) leave
// the pixels intact, so they do not fail the read.
void Warn(png_structp, png_const_charp) {}

// State that must survive a jump back from the library.
struct Decode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    CqvImage* image = nullptr;
    std::vector<png_bytep> rows;
    std::int64_t fileSize = 0;
};

constexpr png_uint_32 kMaxSide = static_cast<png_uint_32>(kqvMaxImagePixels);

CqvImage* NewImage(int colourType, int depth, png_uint_32 width, png_uint_32 height) {
    const bool wide = depth == 16;
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
        return wide ? static_cast<CqvImage*>(qvNewImage<CqvGrayT<unsigned short>>(width, height))
                    : qvNewImage<CqvGrayT<unsigned char>>(width, height);
    case PNG_COLOR_TYPE_RGB:
        return wide ? static_cast<CqvImage*>(qvNewImage<CqvColor16>(width, height))
                    : qvNewImage<CqvColor>(width, height);
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return wide ? static_cast<CqvImage*>(qvNewImage<CqvRGBA16>(width, height))
                    : qvNewImage<CqvRGBA>(width, height);
    default:
        return nullptr;
    }
}

// Walks the chunk lengths up to the end chunk: a chunk that claims more bytes
// than the rest of the file is refused before the library allocates for it
// (it would take the claimed size for a text chunk before finding the file
// short). A file that fails here would fail in the library too.
bool ChunksFitTheFile(std::FILE* file, std::int64_t fileSize) {
    std::int64_t at = 8; // past the signature
    for (;;) {
        unsigned char header[8];
        if (at + 12 > fileSize || !qvReadAt(file, at, header, sizeof header))
            return false;
        const std::int64_t length =
            static_cast<std::int64_t>(header[0]) << 24 | header[1] << 16 | header[2] << 8 | header[3];
        at += 12 + length;
        if (at > fileSize)
            return false;
        if (std::memcmp(header + 4, "IEND", 4) == 0)
            return std::fseek(file, 0, SEEK_SET) == 0;
    }
}

bool Run(Decode& d, std::FILE* file) {
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    png_init_io(d.png, file);
    // Nor may a compressed chunk unpack to more than the whole file holds,
    // and the library's own size limits are those of the images we build.
    png_set_chunk_malloc_max(d.png, static_cast<png_alloc_size_t>(std::max<std::int64_t>(d.fileSize, 1024)));
    png_set_user_limits(d.png, kMaxSide, kMaxSide);
    png_read_info(d.png, d.info);
    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    const int colourType = png_get_color_type(d.png, d.info);
    if (!qvImageSizeAllowed(width, height))
        return false;
    // Deflate packs at most 1032 bytes into one (a 258-byte match in two
    // bits), so the filtered rows cannot be more than 1032 times the file.
    const std::int64_t rawBytes =
        static_cast<std::int64_t>(height) * (1 + static_cast<std::int64_t>(png_get_rowbytes(d.png, d.info)));
    if (rawBytes > 1032 * d.fileSize)
        return false;

    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(d.png); // colours, not indices; transparency ignored
    if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_strip_alpha(d.png);
    if (colourType == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(d.png);
    png_set_bgr(d.png);
    png_set_swap(d.png);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);

    const int outType = png_get_color_type(d.png, d.info);
    const int outDepth = png_get_bit_depth(d.png, d.info);
    d.image = NewImage(outType, outDepth, width, height);
    if (!d.image)
        return false;
    // The library writes straight into the image rows, which are as wide as
    // its rows at least.
    if (png_get_rowbytes(d.png, d.info) > static_cast<std::size_t>(d.image->GetLineLength()))
        return false;
    d.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        d.rows[y] = qvImageRow(*d.image, static_cast<int>(y));
    png_read_image(d.png, d.rows.data());
    png_read_end(d.png, nullptr);
    return true;
}

} // namespace

bool PNGLoader::CanRead(std::FILE*, const unsigned char* header, CqvString) {
    return png_sig_cmp(header, 0, 4) == 0;
}

CqvImage* PNGLoader::Read(std::FILE* file) {
    const std::int64_t fileSize = qvFileSize(file); // leaves the stream at the start
    if (fileSize <= 0 || !ChunksFitTheFile(file, fileSize))
        return nullptr;
    Decode d;
    d.fileSize = fileSize;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    if (!d.png)
        return nullptr;
    d.info = png_create_info_struct(d.png);
    const bool ok = d.info && Run(d, file);
    png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
    if (!ok) {
        delete d.image;
        return nullptr;
    }
    return d.image;
}
