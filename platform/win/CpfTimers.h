// Window timers: each (window, id) pair has a period and fires WM_TIMER with
// its id at the window. A timer that came due several times between two passes
// fires once, as platform timers do. The clock is injectable.
#pragma once

#include "platform/win/pfWinTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

class CpfClock;
class CpfWnd;

class CpfTimers {
public:
    static CpfTimers& GetInstance();

    // Null puts the machine's clock back. Running timers keep their due times.
    void SetClock(CpfClock* clock);
    std::int64_t Now() const;

    // Replaces a timer of the same window and id; it first fires one period from now.
    void SetTimer(CpfWnd* wnd, UINT id, std::uint32_t periodMs);
    bool KillTimer(CpfWnd* wnd, UINT id);
    bool HasTimer(CpfWnd* wnd, UINT id) const;
    void KillAll(CpfWnd* wnd);
    // Sends WM_TIMER for every timer due now, earliest first; a timer killed or
    // set again by an earlier message of the same pass is left alone. Answers
    // the number of messages sent.
    int ProcessDue();
    std::optional<std::int64_t> NextDue() const;

private:
    CpfTimers();

    struct Timer {
        std::uint32_t period;
        std::int64_t due;
        std::uint64_t serial;
    };

    CpfClock* m_clock;
    std::map<std::pair<CpfWnd*, UINT>, Timer> m_timers;
    std::uint64_t m_serial = 0;
};
