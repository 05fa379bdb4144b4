#include "image/files/CqvPNGSaver.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "image/model/CqvImage.h"
#include "image/files/qvImageFile.h"

namespace {

[[noreturn]] void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// A warning while writing fails the save just as an error does.
[[noreturn]] void Warn(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// The zlib level behind each setting. zlib's own 6, with the adaptive
// filters, takes over four seconds for a 12-megapixel photograph; its 5 takes
// under half that for a file about 4 % larger, while its 3, faster still,
// gives 6 % and more, and its 4 is larger than its 3 on such pictures. So the
// usual setting 6 takes zlib's 5, 7 its usual 6, and the others keep their
// order of size.
int ZlibLevel(int setting) {
    static const int kLevels[10] = {0, 1, 1, 2, 2, 3, 5, 6, 7, 9};
    return kLevels[setting < 0 ? 0 : setting > 9 ? 9 : setting];
}

struct Encode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
};

bool Run(Encode& e, std::FILE* file, const CqvImage& image, int colourType, int depth, int level,
         bool interlaced) {
    if (setjmp(png_jmpbuf(e.png)))
        return false;
    png_init_io(e.png, file);
    png_set_IHDR(e.png, e.info, static_cast<png_uint_32>(image.GetWidth()),
                 static_cast<png_uint_32>(image.GetHeight()), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(e.png, ZlibLevel(level));
    // A fuller hash table and zlib's own matching, rather than the short
    // matches dropped for filtered rows, give smaller files from photographs
    // in less time; a small window costs them nothing.
    png_set_compression_mem_level(e.png, 9);
    png_set_compression_strategy(e.png, Z_DEFAULT_STRATEGY);
    png_set_compression_window_bits(e.png, 11);
    png_write_info(e.png, e.info);
    if (colourType != PNG_COLOR_TYPE_GRAY)
        png_set_bgr(e.png);
    if (depth == 16)
        png_set_swap(e.png);
    e.rows.resize(static_cast<std::size_t>(image.GetHeight()));
    for (int y = 0; y < image.GetHeight(); ++y)
        e.rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(qvImageRow(image, y));
    png_write_image(e.png, e.rows.data());
    png_write_end(e.png, nullptr);
    return true;
}

} // namespace

CqvClonable* CqvPNGSaver::Clone() const {
    return new CqvPNGSaver(*this);
}

bool CqvPNGSaver::Save(const CqvImage& image, const CqvString& path) {
    int colourType = 0;
    int depth = 8;
    switch (image.GetType()) {
    case 1:
        colourType = PNG_COLOR_TYPE_GRAY;
        break;
    case 2:
        colourType = PNG_COLOR_TYPE_RGB;
        break;
    case 4:
        colourType = PNG_COLOR_TYPE_RGB_ALPHA;
        break;
    case 8:
        colourType = PNG_COLOR_TYPE_GRAY, depth = 16;
        break;
    case 16:
        colourType = PNG_COLOR_TYPE_RGB, depth = 16;
        break;
    case 32:
        colourType = PNG_COLOR_TYPE_RGB_ALPHA, depth = 16;
        break;
    default:
        return false; // no PNG layout for this pixel type
    }
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0 || !qvImageRow(image, 0))
        return false;
    if (m_compressionLevel < 0)
        m_compressionLevel = 0;
    if (m_compressionLevel > 9)
        m_compressionLevel = 9;

    std::FILE* file = std::fopen(path.ToCharString(), "wb");
    if (!file)
        return false;
    Encode e;
    e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
    bool ok = false;
    if (e.png) {
        e.info = png_create_info_struct(e.png);
        ok = e.info && Run(e, file, image, colourType, depth, m_compressionLevel, m_interlaced);
        png_destroy_write_struct(&e.png, e.info ? &e.info : nullptr);
    }
    const bool closed = std::fclose(file) == 0;
    return ok && closed;
}
