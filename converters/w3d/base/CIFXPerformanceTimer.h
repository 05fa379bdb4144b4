// 128 millisecond timers in one object per process.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/TimerInterface.h"

class CIFXPerformanceTimer : public IFXComponentT<TimerInterface> {
public:
    static constexpr std::uint32_t kTimerCount = 128;

    // The factory: while the one timer exists it is handed out again.
    static IFXRESULT Create(const IFXGUID& interfaceId, void** out);

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT StartTimer(std::uint32_t timer) override;
    IFXRESULT StopTimer(std::uint32_t timer) override;
    IFXRESULT GetElapsed(std::uint32_t timer, std::uint32_t* milliseconds) override;

    // Milliseconds of the monotonic clock, wrapping at 32 bits.
    static std::uint32_t Clock();

protected:
    ~CIFXPerformanceTimer() override;

private:
    struct Timer {
        std::uint32_t elapsed = 0;
        std::uint32_t start = 0;
        std::uint32_t last = 0;
        bool running = false;
    };
    static std::uint32_t Difference(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; }

    Timer m_timers[kTimerCount];
};
