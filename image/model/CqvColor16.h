// A 16-bit colour pixel with channels in memory order blue, green, red.
#pragma once

#include <limits>
#include <type_traits>

#include "image/model/qvChannel.h"

class CqvColor16 {
public:
    using ChannelType = unsigned short;
    static constexpr int kNumChannel = 3;
    static constexpr int kBitsPerChannel = 16;
    static constexpr int kTypeCode = 16;

    CqvColor16() = default; // channels left unset
    // Red first, as for every colour constructor; stored in memory order.
    CqvColor16(ChannelType r, ChannelType g, ChannelType b) : blue(b), green(g), red(r) {}
    explicit CqvColor16(ChannelType v) : blue(v), green(v), red(v) {}

    static int GetNumChannel() { return kNumChannel; }
    static ChannelType GetMaxValue() { return std::numeric_limits<ChannelType>::max(); }
    static ChannelType GetClosestValue(double v) { return qv::ClosestValue<ChannelType>(v); }

    // Channel i in memory order; i must lie in [0, kNumChannel).
    ChannelType& operator[](int i) { return this->*kChannels[i]; }
    const ChannelType& operator[](int i) const { return this->*kChannels[i]; }

    QV_PIXEL_ARITHMETIC(CqvColor16, ChannelType)

    ChannelType blue;
    ChannelType green;
    ChannelType red;

private:
    static constexpr ChannelType CqvColor16::*kChannels[kNumChannel] = {&CqvColor16::blue, &CqvColor16::green,
                                                                        &CqvColor16::red};
};

static_assert(sizeof(CqvColor16) == 6, "pixels carry no padding");
static_assert(std::is_standard_layout_v<CqvColor16>);
