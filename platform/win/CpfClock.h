// The millisecond clock behind window timers; tests put a hand-driven one in
// its place.
#pragma once

#include <cstdint>

class CpfClock {
public:
    virtual ~CpfClock();
    virtual std::int64_t NowMs() const = 0;
};

// The monotonic clock of the machine.
class CpfSteadyClock : public CpfClock {
public:
    std::int64_t NowMs() const override;
};
