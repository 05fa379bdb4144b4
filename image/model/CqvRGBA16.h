// A 16-bit colour pixel with channels in memory order blue, green, red, alpha.
#pragma once

#include <limits>
#include <type_traits>

#include "image/model/qvChannel.h"

class CqvRGBA16 {
public:
    using ChannelType = unsigned short;
    static constexpr int kNumChannel = 4;
    static constexpr int kBitsPerChannel = 16;
    static constexpr int kTypeCode = 32;

    CqvRGBA16() = default; // channels left unset
    // Red first, as for every colour constructor; stored in memory order.
    CqvRGBA16(ChannelType r, ChannelType g, ChannelType b, ChannelType a)
        : blue(b), green(g), red(r), alpha(a) {}

    static int GetNumChannel() { return kNumChannel; }
    static ChannelType GetMaxValue() { return std::numeric_limits<ChannelType>::max(); }
    static ChannelType GetClosestValue(double v) { return qv::ClosestValue<ChannelType>(v); }

    // Channel i in memory order; i must lie in [0, kNumChannel).
    ChannelType& operator[](int i) { return this->*kChannels[i]; }
    const ChannelType& operator[](int i) const { return this->*kChannels[i]; }

    QV_PIXEL_ARITHMETIC(CqvRGBA16, ChannelType)

    ChannelType blue;
    ChannelType green;
    ChannelType red;
    ChannelType alpha;

private:
    static constexpr ChannelType CqvRGBA16::*kChannels[kNumChannel] = {&CqvRGBA16::blue, &CqvRGBA16::green,
                                                                       &CqvRGBA16::red, &CqvRGBA16::alpha};
};

static_assert(sizeof(CqvRGBA16) == 8, "pixels carry no padding");
static_assert(std::is_standard_layout_v<CqvRGBA16>);
