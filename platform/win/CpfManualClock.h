// A clock that moves only when told to.
#pragma once

#include "platform/win/CpfClock.h"

class CpfManualClock : public CpfClock {
public:
    std::int64_t NowMs() const override { return m_now; }
    void Advance(std::int64_t ms) { m_now += ms; }
    void Set(std::int64_t ms) { m_now = ms; }

private:
    std::int64_t m_now = 0;
};
