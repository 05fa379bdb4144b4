#include "image/files/JPGLoader.h"

#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "image/model/CqvColor.h"
#include "image/model/CqvGrayT.h"
#include "image/files/qvImageFile.h"
#include "image/files/qvJpegError.h"

namespace {

// Everything the decode needs across a jump back from the library lives here,
// outside the function that calls setjmp.
struct Decode {
    jpeg_decompress_struct info;
    qvJpegError error;
    CqvImage* image = nullptr;
    unsigned char* buffer = nullptr; // one row, for rectangles
    bool full = true;                // the whole image, else the rectangle below
    std::int64_t fileSize = 0;
    int x = 0, y = 0, w = 0, h = 0;
};

// Reads the rectangle (the whole image when full); the image is left in
// d.image, or null. Library failures jump back here.
bool Run(Decode& d, std::FILE* file) {
    if (setjmp(d.error.jump))
        return false;
    const bool full = d.full;
    const int x = d.x, y = d.y;
    jpeg_create_decompress(&d.info);
    jpeg_stdio_src(&d.info, file);
    jpeg_read_header(&d.info, TRUE);

    bool grey = false;
    switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        grey = true;
        break;
    case JCS_RGB:
    case JCS_YCbCr:
    case JCS_CMYK: // the library refuses these two conversions
    case JCS_YCCK:
        d.info.out_color_space = JCS_EXT_BGR; // the byte order of CqvColor
        break;
    default:
        return false;
    }
    jpeg_calc_output_dimensions(&d.info);
    const std::int64_t outWidth = d.info.output_width;
    const std::int64_t outHeight = d.info.output_height;
    // Refused before the library takes memory for the whole frame (a
    // progressive image keeps every coefficient): a few hundred bytes cannot
    // describe a hundred million pixels.
    if (!qvImageSizeAllowed(outWidth, outHeight) ||
        outWidth * outHeight > kqvMaxPixelsPerFileByte * d.fileSize)
        return false;
    if (full) {
        d.w = static_cast<int>(outWidth);
        d.h = static_cast<int>(outHeight);
    } else if (x < 0 || y < 0 || d.w <= 0 || d.h <= 0 || static_cast<std::int64_t>(x) + d.w > outWidth ||
               static_cast<std::int64_t>(y) + d.h > outHeight) {
        return false;
    }
    const int w = d.w, h = d.h;
    if (grey)
        d.image = qvNewImage<CqvGrayT<unsigned char>>(w, h);
    else
        d.image = qvNewImage<CqvColor>(w, h);
    if (!d.image)
        return false;

    jpeg_start_decompress(&d.info);
    const std::size_t pixelBytes = grey ? 1 : 3;
    if (full) {
        // Rows go straight into the image.
        while (d.info.output_scanline < d.info.output_height) {
            JSAMPROW row = qvImageRow(*d.image, static_cast<int>(d.info.output_scanline));
            jpeg_read_scanlines(&d.info, &row, 1);
        }
        jpeg_finish_decompress(&d.info);
        return true;
    }
    d.buffer = new (std::nothrow) unsigned char[static_cast<std::size_t>(outWidth) * pixelBytes];
    if (!d.buffer)
        return false;
    if (y > 0)
        jpeg_skip_scanlines(&d.info, static_cast<JDIMENSION>(y));
    for (int r = 0; r < h; ++r) {
        JSAMPROW row = d.buffer;
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1)
            return false;
        std::memcpy(qvImageRow(*d.image, r), d.buffer + static_cast<std::size_t>(x) * pixelBytes,
                    static_cast<std::size_t>(w) * pixelBytes);
    }
    // The rows below the rectangle are never decoded.
    jpeg_abort_decompress(&d.info);
    return true;
}

CqvImage* Load(std::FILE* file, bool full, int x, int y, int w, int h) {
    const std::int64_t fileSize = qvFileSize(file); // leaves the stream at the start
    if (fileSize <= 0)
        return nullptr;
    Decode d;
    d.fileSize = fileSize;
    std::memset(&d.info, 0, sizeof d.info);
    d.info.err = qvJpegInstallErrors(d.error);
    d.full = full;
    d.x = x;
    d.y = y;
    d.w = w;
    d.h = h;
    const bool ok = Run(d, file);
    jpeg_destroy_decompress(&d.info);
    delete[] d.buffer;
    if (!ok) {
        delete d.image;
        return nullptr;
    }
    return d.image;
}

} // namespace

bool JPGLoader::CanRead(std::FILE*, const unsigned char* header, CqvString) {
    return header[0] == 0xFF && header[1] == 0xD8;
}

CqvImage* JPGLoader::Read(std::FILE* file) {
    return Load(file, true, 0, 0, 0, 0);
}

CqvImage* JPGLoader::ReadTile(std::FILE* file, int x, int y, int width, int height) {
    return Load(file, false, x, y, width, height);
}
