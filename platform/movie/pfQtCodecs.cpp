/*
 * Turns one frame of packed RGB into a movie sample and builds the image description that goes
 * with it. QtCompressImage checks the sizes, then hands the pixels to libjpeg or libpng or copies
 * them unchanged, so the private compressors rely on its checks. Both libraries leave a failed
 * call by a long jump, which the compressors turn into an error code. A new codec needs a list
 * entry as well as a case in the switch, because the description takes its name from the list.
 */
#include "platform/movie/pfQtCodecs.h"

#include "platform/movie/CpfQtAtomBuffer.h"
#include "platform/movie/pfQtErrors.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

namespace pf {

namespace {

// libjpeg reports errors by calling error_exit, which must not return.
struct JpegError {
    // Must stay the first member: libjpeg knows only the address of this part, and JpegErrorExit
    // casts it back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Replaces libjpeg's default, which prints messages to stderr.
void JpegNoMessage(j_common_ptr) {}

int CompressJpeg(int quality, int width, int height, const std::vector<std::uint8_t>& rgb,
                 std::vector<std::uint8_t>& sample) {
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = JpegNoMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Set before the first libjpeg call that may fail, since JpegErrorExit jumps back here.
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return kQtCodecErr;
    }
    jpeg_create_compress(&info);
    // With a null buffer libjpeg allocates the output itself and enlarges it as needed; freeing it
    // is left to the caller.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so they come after it; they also reset the quality,
    // so jpeg_set_quality comes after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    sample.assign(buffer, buffer + size);
    std::free(buffer);
    return kQtNoErr;
}

// libpng delivers the file in pieces, so each one is appended; CompressPng must therefore start
// with an empty sample.
void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void PngFlush(png_structp) {}

int CompressPng(int width, int height, const std::vector<std::uint8_t>& rgb,
                std::vector<std::uint8_t>& sample) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return kQtMemFullErr;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return kQtMemFullErr;
    }
    sample.clear();
    // An error in the libpng calls below returns here. The sample is emptied so that no
    // half-written PNG is left in it.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        sample.clear();
        return kQtCodecErr;
    }
    png_set_write_fn(png, &sample, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb.data() + static_cast<std::size_t>(y) * stride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return kQtNoErr;
}

} // namespace

const std::vector<QtCodecEntry>& QtCodecList() {
    static const std::vector<QtCodecEntry> list = {
        {kQtCodecPhotoJpeg, "Photo - JPEG"},
        {kQtCodecPng, "PNG"},
        {kQtCodecRaw, "None"},
    };
    return list;
}

// The pointer leads into the static list, so it stays valid and must not be freed.
const QtCodecEntry* FindQtCodec(std::uint32_t type) {
    for (const QtCodecEntry& entry : QtCodecList())
        if (entry.type == type)
            return &entry;
    return nullptr;
}

int QtJpegQuality(int spatialQuality) {
    // Scales 0 to 1023 onto 0 to 100: 512 gives 50.05, so 50. The clamp lifts 0 to 1, the lowest
    // quality answered here.
    const long quality = std::lround(spatialQuality * 100.0 / 1023.0);
    return static_cast<int>(std::clamp(quality, 1L, 100L));
}

int QtCompressImage(std::uint32_t codecType, int spatialQuality, int width, int height,
                    const std::vector<std::uint8_t>& rgb, std::vector<std::uint8_t>& sample) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return kQtParamErr;
    // The compressors step through the rows without checking the buffer's end, so the length must
    // match exactly: 4 x 2 pixels need 24 bytes.
    if (rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
        return kQtParamErr;
    switch (codecType) {
    case kQtCodecPhotoJpeg:
        return CompressJpeg(QtJpegQuality(spatialQuality), width, height, rgb, sample);
    case kQtCodecPng:
        return CompressPng(width, height, rgb, sample);
    case kQtCodecRaw:
        sample = rgb;
        return kQtNoErr;
    default:
        return kQtParamErr;
    }
}

std::vector<std::uint8_t> QtImageDescription(std::uint32_t codecType, int spatialQuality, int width,
                                             int height) {
    const QtCodecEntry* codec = FindQtCodec(codecType);
    CpfQtAtomBuffer out;
    // The entry's own size, this field included. The fields below must add up to it: 50 bytes
    // before the name, 32 for the name and 4 after it.
    out.Put32(86);
    out.Put32(codecType);
    out.PutZeros(6);
    out.Put16(1); // data reference index
    out.Put16(0); // version
    out.Put16(0); // revision level
    out.Put32(0); // vendor
    out.Put32(0); // temporal quality
    out.Put32(static_cast<std::uint32_t>(std::clamp(spatialQuality, 0, 1024)));
    out.Put16(static_cast<std::uint16_t>(width));
    out.Put16(static_cast<std::uint16_t>(height));
    out.PutFixed32(72.0);
    out.PutFixed32(72.0);
    out.Put32(0); // data size
    out.Put16(1); // frames per sample
    out.PutPascalString(codec != nullptr ? codec->name : "", 32);
    out.Put16(24);     // depth
    out.Put16(0xFFFF); // no colour table
    return out.TakeBytes();
}

} // namespace pf
