// An 8-bit colour pixel with channels in memory order blue, green, red, alpha.
#pragma once

#include <limits>
#include <type_traits>

#include "image/model/qvChannel.h"

class CqvRGBA {
public:
    using ChannelType = unsigned char;
    static constexpr int kNumChannel = 4;
    static constexpr int kBitsPerChannel = 8;
    static constexpr int kTypeCode = 4;

    CqvRGBA() = default; // channels left unset
    // Red first, as for every colour constructor; stored in memory order.
    CqvRGBA(ChannelType r, ChannelType g, ChannelType b, ChannelType a)
        : blue(b), green(g), red(r), alpha(a) {}

    static int GetNumChannel() { return kNumChannel; }
    static ChannelType GetMaxValue() { return std::numeric_limits<ChannelType>::max(); }
    static ChannelType GetClosestValue(double v) { return qv::ClosestValue<ChannelType>(v); }

    // Channel i in memory order; i must lie in [0, kNumChannel).
    ChannelType& operator[](int i) { return this->*kChannels[i]; }
    const ChannelType& operator[](int i) const { return this->*kChannels[i]; }

    QV_PIXEL_ARITHMETIC(CqvRGBA, ChannelType)

    ChannelType blue;
    ChannelType green;
    ChannelType red;
    ChannelType alpha;

private:
    static constexpr ChannelType CqvRGBA::*kChannels[kNumChannel] = {&CqvRGBA::blue, &CqvRGBA::green,
                                                                     &CqvRGBA::red, &CqvRGBA::alpha};
};

static_assert(sizeof(CqvRGBA) == 4, "pixels carry no padding");
static_assert(std::is_standard_layout_v<CqvRGBA>);
