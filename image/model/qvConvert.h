// Pixel-type conversion: the rule that turns one pixel of a source type into
// one of a target type, and ConvertImage, which replaces an image by a copy of
// the type a conversion mode asks for.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "image/model/CqvColor.h"
#include "image/model/CqvColor16.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvRGBA.h"
#include "image/model/CqvRGBA16.h"
#include "image/model/qvChannel.h"

class CqvImage;

// Replaces *image by a converted copy (from the C heap) when its pixel type is
// not among those that mode accepts, deleting the old image. Modes are sums of
// type codes: 1, 2, 3, 4, 7, 8, 9, 16, 18, 27, 32, 36; any other mode leaves
// the image. False for a null handle or image, and when the conversion cannot
// be made (no rule from the image's type, or no memory): the image is kept.
bool ConvertImage(CqvImage** image, unsigned mode);

namespace qv {

// The type code a mode converts an image of this type, channel count and
// channel width to; the image's own code when the mode accepts it.
int ConvertTargetType(unsigned mode, int type, int channels, int bitsPerChannel);

// 8-bit channel to 16 bits: the byte repeated; 16 bits to 8: the high byte.
inline unsigned short Widen(unsigned char v) {
    return static_cast<unsigned short>(v * 257u);
}
inline unsigned char Narrow(unsigned short v) {
    return static_cast<unsigned char>(v >> 8);
}

// Luma weights 0.299, 0.587 and 0.114 in units of 1/32768, as tables over the
// 8-bit values; the rounding term rides in the blue table.
struct LumaTables {
    std::array<std::uint32_t, 256> red, green, blue;
};
inline constexpr LumaTables kLuma8 = [] {
    LumaTables t{};
    for (std::uint32_t k = 0; k < 256; ++k) {
        t.red[k] = k * 9798u;
        t.green[k] = k * 19235u;
        t.blue[k] = 16384u + k * 3736u;
    }
    return t;
}();

inline unsigned char Luma8(unsigned char r, unsigned char g, unsigned char b) {
    return static_cast<unsigned char>((kLuma8.red[r] + kLuma8.green[g] + kLuma8.blue[b]) >> 15);
}

// The same weights on 16-bit values; near white the sum passes 31 bits and
// the result 65535, so both are held wider.
inline unsigned short Luma16(unsigned short r, unsigned short g, unsigned short b) {
    const std::uint64_t sum = 9798ull * r + 19235ull * g + 3736ull * b + 16384ull;
    return static_cast<unsigned short>(std::min<std::uint64_t>(sum >> 15, 65535u));
}

inline float LumaFloat(unsigned char r, unsigned char g, unsigned char b) {
    return static_cast<float>(static_cast<double>(0.299f) * r + static_cast<double>(0.587f) * g +
                              static_cast<double>(0.114f) * b);
}

// Whether a source type S has a rule into a target type T. Only the seven
// types with a type code take part; float grey converts only to 8-bit grey
// and to itself, and only 8-bit grey and CqvColor convert to float grey.
template <class T, class S> constexpr bool HasPixelRule() {
    constexpr int t = T::kTypeCode;
    constexpr int s = S::kTypeCode;
    if (t == 0 || s == 0)
        return false;
    if (t == 64)
        return s == 1 || s == 2 || s == 64;
    if (s == 64)
        return t == 1;
    return true;
}

// One pixel of type S converted to T; only for pairs with a rule.
template <class T, class S> T ConvertPixel(const S& s) {
    static_assert(HasPixelRule<T, S>());
    constexpr int t = T::kTypeCode;
    constexpr int k = S::kTypeCode;
    if constexpr (t == k) {
        return s;
    } else if constexpr (t == 1) { // 8-bit grey
        if constexpr (k == 2 || k == 4)
            return T(Luma8(s.red, s.green, s.blue));
        else if constexpr (k == 8)
            return T(Narrow(s.value));
        else if constexpr (k == 16 || k == 32)
            return T(Narrow(Luma16(s.red, s.green, s.blue)));
        else // float: rounded half up, clamped into the channel
            return T(ClosestValue<unsigned char>(static_cast<double>(s.value)));
    } else if constexpr (t == 8) { // 16-bit grey
        if constexpr (k == 1)
            return T(Widen(s.value));
        else if constexpr (k == 2 || k == 4)
            return T(Luma16(Widen(s.red), Widen(s.green), Widen(s.blue)));
        else
            return T(Luma16(s.red, s.green, s.blue));
    } else if constexpr (t == 64) { // float grey
        if constexpr (k == 1)
            return T(static_cast<float>(s.value));
        else
            return T(LumaFloat(s.red, s.green, s.blue));
    } else if constexpr (t == 2 || t == 4) { // 8-bit colour
        unsigned char r, g, b, a = 0;
        if constexpr (k == 1) {
            r = g = b = s.value;
        } else if constexpr (k == 8) {
            r = g = b = Narrow(s.value);
        } else if constexpr (k == 2 || k == 4) {
            r = s.red, g = s.green, b = s.blue;
            if constexpr (k == 4)
                a = s.alpha;
        } else {
            r = Narrow(s.red), g = Narrow(s.green), b = Narrow(s.blue);
            if constexpr (k == 32)
                a = Narrow(s.alpha);
        }
        if constexpr (t == 2)
            return CqvColor(r, g, b);
        else
            return CqvRGBA(r, g, b, a);
    } else { // 16-bit colour
        unsigned short r, g, b, a = 0;
        if constexpr (k == 1) {
            r = g = b = Widen(s.value);
        } else if constexpr (k == 8) {
            r = g = b = s.value;
        } else if constexpr (k == 2 || k == 4) {
            r = Widen(s.red), g = Widen(s.green), b = Widen(s.blue);
            if constexpr (k == 4)
                a = Widen(s.alpha);
        } else {
            r = s.red, g = s.green, b = s.blue;
            if constexpr (k == 32)
                a = s.alpha;
        }
        if constexpr (t == 16)
            return CqvColor16(r, g, b);
        else
            return CqvRGBA16(r, g, b, a);
    }
}

} // namespace qv
