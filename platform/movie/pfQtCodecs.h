// The image compressors of the movie layer: what it can write into a movie's
// video track, each named by its QuickTime codec type, and the compression of
// one frame of packed 8-bit RGB into a movie sample.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct QtCodecEntry {
    std::uint32_t type; // four-character codec type
    const char* name;   // the name a codec list shows
};

constexpr std::uint32_t kQtCodecPhotoJpeg = 0x6A706567; // 'jpeg'
constexpr std::uint32_t kQtCodecPng = 0x706E6720;       // 'png '
constexpr std::uint32_t kQtCodecRaw = 0x72617720;       // 'raw '

// The installed compressors, in list order.
const std::vector<QtCodecEntry>& QtCodecList();
// Null for a type that no compressor writes.
const QtCodecEntry* FindQtCodec(std::uint32_t type);

// The JPEG quality (1 to 100) of a QuickTime spatial quality (0 to 1024).
int QtJpegQuality(int spatialQuality);

// Compresses width x height pixels, rows top first, each row width * 3 bytes
// of red, green, blue, into one sample of the codec. An error of pfQtErrors.h
// when the codec is unknown, the size is not positive or compression fails.
int QtCompressImage(std::uint32_t codecType, int spatialQuality, int width, int height,
                    const std::vector<std::uint8_t>& rgb, std::vector<std::uint8_t>& sample);

// The 86-byte image description (a video sample description entry) of
// samples that QtCompressImage made.
std::vector<std::uint8_t> QtImageDescription(std::uint32_t codecType, int spatialQuality, int width,
                                             int height);

} // namespace pf
