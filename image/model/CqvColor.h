// The 8-bit colour pixel, channels in memory order blue, green, red: the
// order of a device-independent bitmap, so rows go to bitmap code unchanged.
#pragma once

#include "image/model/CqvColor16.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvRGBA.h"
#include "image/model/CqvRGBA16.h"
#include "image/model/qvChannel.h"

class CqvColor {
public:
    using ChannelType = unsigned char;
    static constexpr int kNumChannel = 3;
    static constexpr int kBitsPerChannel = 8;
    static constexpr int kTypeCode = 2;

    CqvColor() = default; // channels left unset
    CqvColor(unsigned char red, unsigned char green, unsigned char blue);
    CqvColor(unsigned char v);
    CqvColor(const CqvColor&) = default;
    CqvColor(const CqvRGBA& c);
    CqvColor(const CqvGrayT<unsigned char>& g);
    CqvColor(const CqvGrayT<unsigned short>& g);
    CqvColor(const CqvColor16& c);
    CqvColor(const CqvRGBA16& c);

    static unsigned char GetNumChannel() { return 3; }
    static unsigned char GetMaxValue() { return 255; }
    static unsigned char GetClosestValue(double v) { return qv::ClosestValue<unsigned char>(v); }

    unsigned char& operator[](int i) { return this->*kChannels[i]; }
    const unsigned char& operator[](int i) const { return this->*kChannels[i]; }

    CqvColor& operator=(const CqvColor&) = default;

    QV_PIXEL_ARITHMETIC(CqvColor, unsigned char)

    // Each channel times f, truncated toward zero; the channel keeps the low 8 bits.
    CqvColor& operator*=(double f);
    CqvColor operator*(double f) const;

    // Packed as red + green * 256 + blue * 65536 (a COLORREF value).
    long indexRGB() const;
    void SetIndexRGB(long v);

    unsigned char blue;
    unsigned char green;
    unsigned char red;

private:
    static constexpr unsigned char CqvColor::*kChannels[kNumChannel] = {&CqvColor::blue, &CqvColor::green,
                                                                        &CqvColor::red};
};

static_assert(sizeof(CqvColor) == 3, "pixels carry no padding");
