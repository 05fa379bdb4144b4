/*
 * Gives milliseconds since the steady clock's epoch, so only differences mean anything.
 */
#include "platform/win/CpfSteadyClock.h"

#include <chrono>

std::int64_t CpfSteadyClock::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
