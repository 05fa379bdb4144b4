// The millisecond clock behind window timers; tests put a hand-driven one in
// its place.
#pragma once

#include <cstdint>

class CpfClock {
public:
    virtual ~CpfClock();
    virtual std::int64_t NowMs() const = 0;
};
