#include "image/files/TIFFLoader.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/model/CqvColor.h"
#include "image/model/CqvColor16.h"
#include "image/model/CqvGrayT.h"
#include "image/files/CqvImageFloat.h"
#include "image/model/CqvRGBA.h"
#include "image/model/CqvRGBA16.h"
#include "image/files/qvImageFile.h"
#include "image/files/qvTiffOpen.h"

namespace {

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

struct Layout {
    std::uint32_t width = 0;
    std::uint32_t length = 0;
    std::uint16_t planar = 1;
    std::uint16_t bits = 1;
    std::uint16_t samples = 1;
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    std::uint16_t format = SAMPLEFORMAT_UINT;
    int type = 0;         // the image's pixel-type code
    bool palette = false; // indices looked up in the colour map
    bool wideMap = false; // the colour map needs 16 bits
    int bytesPerSample = 1;
    const std::uint16_t* map[3] = {nullptr, nullptr, nullptr};
};

// Reads the tags and decides the image type; false for files not read here.
bool Describe(TIFF* tif, Layout& l) {
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.length))
        return false;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.format);
    // The library supplies a photometric interpretation for files without one;
    // min-is-black stands in should it not.
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = PHOTOMETRIC_MINISBLACK;
    if (TIFFIsTiled(tif) || (l.planar != PLANARCONFIG_CONTIG && l.planar != PLANARCONFIG_SEPARATE))
        return false;
    if (!qvImageSizeAllowed(l.width, l.length))
        return false;

    if (l.bits == 32) { // floating-point grey only
        if (l.format != SAMPLEFORMAT_IEEEFP || l.samples != 1)
            return false;
        l.type = 64;
        l.bytesPerSample = 4;
        return true;
    }
    if ((l.bits != 8 && l.bits != 16) || l.format != SAMPLEFORMAT_UINT || l.photometric > PHOTOMETRIC_PALETTE)
        return false;
    l.bytesPerSample = l.bits / 8;
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (l.samples != 1 || !TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))
            return false;
        l.palette = true;
        l.map[0] = blue; // memory order of the pixels
        l.map[1] = green;
        l.map[2] = red;
        const std::size_t entries = std::size_t{1} << l.bits;
        for (int c = 0; c < 3; ++c)
            for (std::size_t i = 0; i < entries && !l.wideMap; ++i)
                l.wideMap = l.map[c][i] > 255;
        l.type = l.wideMap ? 16 : 2;
        return true;
    }
    static const int types8[5] = {0, 1, 0, 2, 4};
    static const int types16[5] = {0, 8, 0, 16, 32};
    if (l.samples < 1 || l.samples > 4)
        return false;
    l.type = l.bits == 8 ? types8[l.samples] : types16[l.samples];
    return l.type != 0;
}

template <class T> void MapRow(const unsigned char* in, unsigned char* out, int x, int w, const Layout& l) {
    for (int i = 0; i < w; ++i) {
        std::size_t index;
        if (l.bytesPerSample == 1) {
            index = in[x + i];
        } else {
            std::uint16_t v;
            std::memcpy(&v, in + 2 * static_cast<std::size_t>(x + i), 2);
            index = v;
        }
        T* pixel = reinterpret_cast<T*>(out) + 3 * static_cast<std::size_t>(i);
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<T>(l.map[c][index]);
    }
}

// Byte masks of a 24-byte group of 3-byte pixels (as three little-endian
// words): the bytes at position `pos` of their pixel.
constexpr std::uint64_t PositionMask(int word, int pos) {
    std::uint64_t mask = 0;
    for (int b = 0; b < 8; ++b)
        if ((word * 8 + b) % 3 == pos)
            mask |= std::uint64_t{0xFF} << (8 * b);
    return mask;
}

#if defined(__SSE2__)
// The same masks for a 48-byte group as three 16-byte registers.
struct PositionMasks16 {
    alignas(16) unsigned char bytes[3][3][16] = {};
    constexpr PositionMasks16() {
        for (int reg = 0; reg < 3; ++reg)
            for (int pos = 0; pos < 3; ++pos)
                for (int b = 0; b < 16; ++b)
                    bytes[reg][pos][b] = (reg * 16 + b) % 3 == pos ? 0xFF : 0;
    }
};
constexpr PositionMasks16 kMasks16;

__m128i Mask16(int reg, int pos) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kMasks16.bytes[reg][pos]));
}

// Register k of a group with the red and blue of its pixels exchanged.
template <int k> __m128i SwapRegister(const __m128i* v) {
    __m128i down = _mm_srli_si128(v[k], 2); // byte b takes byte b + 2
    __m128i up = _mm_slli_si128(v[k], 2);   // byte b takes byte b - 2
    if constexpr (k < 2)
        down = _mm_or_si128(down, _mm_slli_si128(v[k + 1], 14));
    if constexpr (k > 0)
        up = _mm_or_si128(up, _mm_srli_si128(v[k - 1], 14));
    return _mm_or_si128(_mm_and_si128(v[k], Mask16(k, 1)),
                        _mm_or_si128(_mm_and_si128(down, Mask16(k, 0)), _mm_and_si128(up, Mask16(k, 2))));
}
#endif

// Copies w pixels of 8-bit red, green, blue into blue, green, red: sixteen
// pixels at a time as three registers, or eight as three words, whose bytes
// move two places either way.
void CopySwapRgb8(const unsigned char* in, unsigned char* out, int w) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= w; i += 16, in += 48, out += 48) {
        __m128i v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16 * k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), SwapRegister<0>(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), SwapRegister<1>(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), SwapRegister<2>(v));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t m0[3] = {PositionMask(0, 0), PositionMask(1, 0), PositionMask(2, 0)};
        constexpr std::uint64_t m1[3] = {PositionMask(0, 1), PositionMask(1, 1), PositionMask(2, 1)};
        constexpr std::uint64_t m2[3] = {PositionMask(0, 2), PositionMask(1, 2), PositionMask(2, 2)};
        for (; i + 8 <= w; i += 8, in += 24, out += 24) {
            std::uint64_t v[3];
            std::memcpy(v, in, 24);
            std::uint64_t r[3];
            for (int k = 0; k < 3; ++k) {
                const std::uint64_t down = (v[k] >> 16) | (k < 2 ? v[k + 1] << 48 : 0);
                const std::uint64_t up = (v[k] << 16) | (k > 0 ? v[k - 1] >> 48 : 0);
                r[k] = (v[k] & m1[k]) | (down & m0[k]) | (up & m2[k]);
            }
            std::memcpy(out, r, 24);
        }
    }
    for (; i < w; ++i, in += 3, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    }
}

// The same for 8-bit pixels with alpha, a word a pixel.
void CopySwapRgba8(const unsigned char* in, unsigned char* out, int w) {
    for (int i = 0; i < w; ++i, in += 4, out += 4) {
        std::uint32_t v;
        std::memcpy(&v, in, 4);
        if constexpr (std::endian::native == std::endian::little)
            v = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
        else
            v = (v & 0x00FF00FFu) | (v >> 16 & 0xFF00u) | (v & 0xFF00u) << 16;
        std::memcpy(out, &v, 4);
    }
}

// 16-bit samples, three or four a pixel.
void CopySwap16(const unsigned char* in, unsigned char* out, int w, int samples) {
    const std::size_t pixel = 2 * static_cast<std::size_t>(samples);
    for (int i = 0; i < w; ++i, in += pixel, out += pixel) {
        std::memcpy(out, in + 4, 2);
        std::memcpy(out + 2, in + 2, 2);
        std::memcpy(out + 4, in, 2);
        if (samples == 4)
            std::memcpy(out + 6, in + 6, 2);
    }
}

// Copies w interleaved colour pixels with red and blue exchanged.
void CopySwapRedBlue(const unsigned char* in, unsigned char* out, int w, const Layout& l) {
    if (l.bits == 16)
        CopySwap16(in, out, w, l.samples);
    else if (l.samples == 3)
        CopySwapRgb8(in, out, w);
    else
        CopySwapRgba8(in, out, w);
}

// Reads the rectangle; rows of the file that cannot be decoded fail the read.
CqvImage* ReadRect(TIFF* tif, const Layout& l, int x, int y, int w, int h) {
    const std::int64_t sampleRow = static_cast<std::int64_t>(l.width) * l.bytesPerSample;
    const bool separate = l.planar == PLANARCONFIG_SEPARATE && l.samples > 1;
    const std::int64_t lineBytes = separate ? sampleRow : sampleRow * l.samples;
    if (TIFFScanlineSize64(tif) != static_cast<std::uint64_t>(lineBytes))
        return nullptr;
    // Every path below writes every pixel of the rectangle, or fails.
    std::unique_ptr<CqvImage> image(qvNewImageOfType(l.type, w, h, true));
    if (!image)
        return nullptr;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(lineBytes));
    const std::size_t pixelBytes = static_cast<std::size_t>(l.bytesPerSample) * (separate ? 1 : l.samples);
    // Colour rows pass through the buffer and take their blue-first order as
    // they are copied into the image.
    const bool swap = !l.palette && !separate && l.samples >= 3;
    const bool direct =
        !l.palette && !separate && !swap && x == 0 && static_cast<std::uint32_t>(w) == l.width;
    const int planes = separate ? l.samples : 1;

    for (int s = 0; s < planes; ++s) {
        for (int r = 0; r < h; ++r) {
            unsigned char* out = qvImageRow(*image, r);
            unsigned char* in = direct ? out : buffer.data();
            if (TIFFReadScanline(tif, in, static_cast<std::uint32_t>(y + r), static_cast<std::uint16_t>(s)) <
                0)
                return nullptr;
            if (l.palette) {
                if (l.wideMap)
                    MapRow<std::uint16_t>(in, out, x, w, l);
                else
                    MapRow<std::uint8_t>(in, out, x, w, l);
            } else if (separate) {
                // Planes come red, green, blue, alpha; pixels hold blue first.
                const int channel = s < 3 ? 2 - s : s;
                const std::size_t step = static_cast<std::size_t>(l.bytesPerSample) * l.samples;
                const unsigned char* from = in + static_cast<std::size_t>(x) * l.bytesPerSample;
                unsigned char* to = out + static_cast<std::size_t>(channel) * l.bytesPerSample;
                for (int i = 0; i < w; ++i)
                    std::memcpy(to + i * step, from + static_cast<std::size_t>(i) * l.bytesPerSample,
                                static_cast<std::size_t>(l.bytesPerSample));
            } else if (swap) {
                CopySwapRedBlue(in + static_cast<std::size_t>(x) * pixelBytes, out, w, l);
            } else if (!direct) {
                std::memcpy(out, in + static_cast<std::size_t>(x) * pixelBytes,
                            static_cast<std::size_t>(w) * pixelBytes);
            }
            if (l.photometric == PHOTOMETRIC_MINISWHITE && l.samples == 1 && !l.palette && l.type != 64) {
                const std::size_t bytes = static_cast<std::size_t>(w) * l.bytesPerSample;
                for (std::size_t i = 0; i < bytes; ++i)
                    out[i] = static_cast<unsigned char>(~out[i]);
            }
        }
    }
    return image.release();
}

// Whether the file is large enough to hold the image's samples: plain rows
// take their full size, and LZW (a code of 9 bits or more gives at most 4096
// bytes), deflate and PackBits pack no tighter than 4096 to one. Other
// compressions are left to the library.
bool Plausible(TIFF* tif, const Layout& l, std::int64_t fileSize) {
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    const std::int64_t bytes = static_cast<std::int64_t>(l.width) * l.length * l.samples * l.bytesPerSample;
    switch (compression) {
    case COMPRESSION_NONE:
        return bytes <= fileSize;
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_PACKBITS:
        return bytes <= 4096 * fileSize;
    default:
        return true;
    }
}

} // namespace

bool TIFFLoader::CanRead(std::FILE*, const unsigned char* header, CqvString path) {
    if (!((header[0] == 'I' && header[1] == 'I') || (header[0] == 'M' && header[1] == 'M')))
        return false;
    m_path = path.ToCharString();
    return true;
}

CqvImage* TIFFLoader::Read(std::FILE* file) {
    TiffHandle tif(qvTiffOpen(m_path.c_str(), "r"));
    Layout l;
    if (!tif || !Describe(tif.get(), l) || !Plausible(tif.get(), l, qvFileSize(file)))
        return nullptr;
    return ReadRect(tif.get(), l, 0, 0, static_cast<int>(l.width), static_cast<int>(l.length));
}

CqvImage* TIFFLoader::ReadTile(std::FILE* file, int x, int y, int width, int height) {
    TiffHandle tif(qvTiffOpen(m_path.c_str(), "r"));
    Layout l;
    if (!tif || !Describe(tif.get(), l) || !Plausible(tif.get(), l, qvFileSize(file)))
        return nullptr;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || static_cast<std::int64_t>(x) + width > l.width ||
        static_cast<std::int64_t>(y) + height > l.length)
        return nullptr;
    // Compressed rows cannot be reached at random: read the whole image and
    // cut the rectangle out.
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &compression);
    if (compression != COMPRESSION_NONE) {
        std::unique_ptr<CqvImage> whole(
            ReadRect(tif.get(), l, 0, 0, static_cast<int>(l.width), static_cast<int>(l.length)));
        return whole ? qvCropImage(*whole, x, y, width, height) : nullptr;
    }
    return ReadRect(tif.get(), l, x, y, width, height);
}
