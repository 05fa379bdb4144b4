// The monotonic clock of the machine.
#pragma once

#include "platform/win/CpfClock.h"

class CpfSteadyClock : public CpfClock {
public:
    std::int64_t NowMs() const override;
};
