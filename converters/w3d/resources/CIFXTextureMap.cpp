/*
 * Keeps one picture as packed rows of 1, 3 or 4 bytes a pixel and changes its size and format.
 * Allocate sets the layout, a caller fills the bytes through the pointer from Pixels, and Resample
 * scales and converts them. Scaling works on four-byte pixels, runs ResampleAxis over rows and
 * columns through a middle buffer, and leaves the final format to Convert. An empty vector means
 * there is no picture, and the getters then fail.
 */
#include "converters/w3d/resources/CIFXTextureMap.h"

#include <algorithm>
#include <new>

namespace {

// The format number is also the count of bytes in a pixel, which the size and offset sums rely on.
bool KnownFormat(std::uint32_t f) {
    return f == 1 || f == 3 || f == 4;
}

// One axis of n samples (stride apart) to m samples, each of the four bytes of
// a pixel on its own: box filter when shrinking, linear when growing.
void ResampleAxis(const std::uint8_t* in, std::size_t inStride, std::uint32_t n, std::uint8_t* out,
                  std::size_t outStride, std::uint32_t m) {
    for (int c = 0; c < 4; ++c) {
        if (m <= n) {
            for (std::uint32_t k = 0; k < m; ++k) {
                // Positions are scaled to stay whole numbers: source sample i covers i*m to
                // (i+1)*m, and output k covers k*n to (k+1)*n. Shrinking 10, 40, 100 to two
                // samples weighs 10 by 2 and 40 by 1, giving (60 + 1) / 3 = 20, then 40 by 1 and
                // 100 by 2, giving (240 + 1) / 3 = 80.
                const std::uint64_t lo = std::uint64_t(k) * n, hi = lo + n;
                std::uint64_t sum = 0;
                for (std::uint32_t i = static_cast<std::uint32_t>(lo / m); i < n && std::uint64_t(i) * m < hi;
                     ++i) {
                    const std::uint64_t a = std::max<std::uint64_t>(lo, std::uint64_t(i) * m);
                    const std::uint64_t b = std::min<std::uint64_t>(hi, std::uint64_t(i + 1) * m);
                    sum += (b - a) * in[i * inStride + c];
                }
                // The overlaps of one output add up to n, so this is their mean, with n / 2
                // rounding to nearest. When m equals n the samples come through unchanged.
                out[k * outStride + c] = static_cast<std::uint8_t>((sum + n / 2) / n);
            }
        } else {
            for (std::uint32_t k = 0; k < m; ++k) {
                std::uint32_t v;
                if (k == 0) {
                    v = in[c];
                } else if (k == m - 1) {
                    v = in[(n - 1) * inStride + c];
                } else {
                    // The end samples stay at the ends, so m - 1 output steps span n - 1 source
                    // steps; j is the left sample and r the weight of the next one out of m - 1.
                    // Growing 0, 90 to four samples gives j = 0, r = 1 at k = 1, so (90 + 1) / 3 =
                    // 30, and the whole row is 0, 30, 60, 90.
                    const std::uint64_t j = std::uint64_t(k) * (n - 1) / (m - 1);
                    const std::uint64_t r = std::uint64_t(k) * (n - 1) % (m - 1);
                    // A single source sample has no right neighbour, so it is blended with itself.
                    const std::uint64_t next = j + 1 < n ? j + 1 : j;
                    v = static_cast<std::uint32_t>(
                        ((m - 1 - r) * in[j * inStride + c] + r * in[next * inStride + c] + (m - 1) / 2) /
                        (m - 1));
                }
                out[k * outStride + c] = static_cast<std::uint8_t>(v);
            }
        }
    }
}

} // namespace

IFXRESULT CIFXTextureMap::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_TextureMapInterface, static_cast<TextureMapInterface*>(this)},
                               {&IID_BaseInterface, static_cast<TextureMapInterface*>(this)}});
}

IFXRESULT CIFXTextureMap::Out(std::uint32_t value, std::uint32_t* out) const {
    if (m_pixels.empty())
        return IFX_E_TEXTURE_NO_PIXELS;
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = value;
    return IFX_OK;
}

// The answer is the return value itself, 1 for a match and 0 for a mismatch, so a caller has to
// compare the value.
IFXRESULT CIFXTextureMap::HasLayout(std::uint32_t width, std::uint32_t height, std::uint32_t format) {
    if (m_pixels.empty())
        return IFX_E_TEXTURE_NO_PIXELS;
    return width == m_width && height == m_height && format == m_format ? 1 : 0;
}

// The pointer leads into the map's own buffer. The caller must not free it, and must fetch it
// again after an Allocate or Resample, which may replace the buffer.
IFXRESULT CIFXTextureMap::Pixels(std::uint8_t** pixels) {
    if (m_pixels.empty())
        return IFX_E_TEXTURE_NO_PIXELS;
    if (!pixels)
        return IFX_E_INVALID_POINTER;
    *pixels = m_pixels.data();
    return IFX_OK;
}

IFXRESULT CIFXTextureMap::Allocate(std::uint32_t width, std::uint32_t height, std::uint32_t format) {
    if (width == 0 || height == 0)
        return IFX_E_TEXTURE_ZERO_SIZE;
    // The byte count has to fit 32 bits: 32768 by 32768 at format 4 makes 4294967296, one too
    // many, and is refused.
    const std::uint64_t bytes = std::uint64_t(width) * height * format;
    if (!KnownFormat(format) || bytes == 0 || bytes > 0xFFFFFFFFull)
        return IFX_E_TEXTURE_FORMAT;
    m_width = width;
    m_height = height;
    m_format = format;
    // An equal byte count keeps the old bytes: going from 4 by 2 to 2 by 4 at format 1 leaves the
    // same eight in place. Only a changed count gives a zeroed buffer, so callers should write
    // every pixel.
    if (bytes != m_pixels.size()) {
        try {
            m_pixels.assign(static_cast<std::size_t>(bytes), 0);
        } catch (const std::bad_alloc&) {
            // The new size is already stored by now; emptying the buffer makes the getters report
            // no pixels instead of that size.
            m_pixels.clear();
            m_pixels.shrink_to_fit();
            return IFX_E_OUT_OF_MEMORY;
        }
    }
    return IFX_OK;
}

IFXRESULT CIFXTextureMap::Convert(std::uint32_t format) {
    if (!KnownFormat(format))
        return IFX_E_TEXTURE_FORMAT;
    if (format == m_format)
        return IFX_OK;
    const std::size_t count = std::size_t(m_width) * m_height;
    std::vector<std::uint8_t> out;
    try {
        out.resize(count * format);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &m_pixels[i * m_format];
        std::uint8_t* q = &out[i * format];
        if (format == 1) {
            // The single byte is the second one of the pixel, not an average: 10, 200, 30 becomes
            // 200.
            q[0] = p[1];
        } else if (m_format == 1) {
            q[0] = q[1] = q[2] = p[0];
            if (format == 4)
                q[3] = 255;
        } else {
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            if (format == 4)
                q[3] = 255;
        }
    }
    // The fields change only once the new buffer is complete, so a failed allocation above leaves
    // the picture as it was.
    m_pixels.swap(out);
    m_format = format;
    return IFX_OK;
}

IFXRESULT CIFXTextureMap::Resample(std::uint32_t width, std::uint32_t height, std::uint32_t format) {
    if (width == m_width && height == m_height && format == m_format)
        return IFX_OK;
    if (!KnownFormat(format))
        return IFX_E_TEXTURE_FORMAT;
    if (m_pixels.empty())
        return IFX_E_TEXTURE_NO_PIXELS;
    if (width != m_width || height != m_height) {
        if (width == 0 || height == 0)
            return IFX_E_TEXTURE_ZERO_SIZE;
        // The limit counts four bytes a pixel whatever format is asked for, because scaling works
        // at that width.
        if (std::uint64_t(width) * height * 4 > 0xFFFFFFFFull)
            return IFX_E_TEXTURE_FORMAT;
        IFXRESULT r = Convert(4);
        if (IFXFAILURE(r))
            return r;
        const std::uint32_t w0 = m_width, h0 = m_height;
        std::vector<std::uint8_t> middle, out;
        try {
            out.resize(std::size_t(width) * height * 4);
            // The middle buffer takes the narrower of the two widths: growing columns come last,
            // shrinking columns first. From 100 by 50 to 200 by 25 it holds 100 by 25 pixels,
            // 10000 bytes.
            middle.resize(width > w0 ? std::size_t(height) * w0 * 4 : std::size_t(h0) * width * 4);
        } catch (const std::bad_alloc&) {
            return IFX_E_OUT_OF_MEMORY;
        }
        if (width > w0) {
            for (std::uint32_t x = 0; x < w0; ++x)
                ResampleAxis(&m_pixels[4 * x], std::size_t(w0) * 4, h0, &middle[4 * x], std::size_t(w0) * 4,
                             height);
            for (std::uint32_t y = 0; y < height; ++y)
                ResampleAxis(&middle[std::size_t(y) * w0 * 4], 4, w0, &out[std::size_t(y) * width * 4], 4,
                             width);
        } else {
            for (std::uint32_t y = 0; y < h0; ++y)
                ResampleAxis(&m_pixels[std::size_t(y) * w0 * 4], 4, w0, &middle[std::size_t(y) * width * 4],
                             4, width);
            for (std::uint32_t x = 0; x < width; ++x)
                ResampleAxis(&middle[4 * x], std::size_t(width) * 4, h0, &out[4 * x], std::size_t(width) * 4,
                             height);
        }
        m_pixels.swap(out);
        m_width = width;
        m_height = height;
        m_format = 4;
    }
    // Scaled pixels are at format 4 here; when the size was unchanged, this call does all the
    // work.
    return Convert(format);
}
