#include "platform/win/CpfClock.h"

#include <chrono>

CpfClock::~CpfClock() = default;

std::int64_t CpfSteadyClock::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
