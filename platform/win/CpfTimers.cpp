/*
 * Keeps timers in a map by window and id and sends their messages when ProcessDue is called;
 * nothing fires between calls. Every SetTimer takes a fresh serial, by which a running pass
 * recognises a timer that was replaced.
 */
#include "platform/win/CpfTimers.h"

#include "platform/win/CpfSteadyClock.h"
#include "platform/win/CpfWnd.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {
CpfSteadyClock g_steadyClock;
}

CpfTimers& CpfTimers::GetInstance() {
    static CpfTimers timers;
    return timers;
}

CpfTimers::CpfTimers() : m_clock(&g_steadyClock) {}

void CpfTimers::SetClock(CpfClock* clock) {
    m_clock = clock ? clock : &g_steadyClock;
}

std::int64_t CpfTimers::Now() const {
    return m_clock->NowMs();
}

void CpfTimers::SetTimer(CpfWnd* wnd, UINT id, std::uint32_t periodMs) {
    if (!wnd)
        return;
    m_timers[{wnd, id}] = Timer{periodMs, Now() + periodMs, ++m_serial};
}

bool CpfTimers::KillTimer(CpfWnd* wnd, UINT id) {
    return m_timers.erase({wnd, id}) > 0;
}

bool CpfTimers::HasTimer(CpfWnd* wnd, UINT id) const {
    return m_timers.count({wnd, id}) > 0;
}

void CpfTimers::KillAll(CpfWnd* wnd) {
    for (auto it = m_timers.begin(); it != m_timers.end();)
        it = it->first.first == wnd ? m_timers.erase(it) : std::next(it);
}

int CpfTimers::ProcessDue() {
    const std::int64_t now = Now();
    // (due, serial, window, id)
    std::vector<std::tuple<std::int64_t, std::uint64_t, CpfWnd*, UINT>> due;
    for (const auto& [key, timer] : m_timers)
        if (timer.due <= now)
            due.emplace_back(timer.due, timer.serial, key.first, key.second);
    std::sort(due.begin(), due.end());
    int sent = 0;
    for (const auto& [when, serial, wnd, id] : due) {
        // A window destroyed by an earlier message has lost its timers, so its pointer is never
        // used here.
        const auto found = m_timers.find({wnd, id});
        if (found == m_timers.end() || found->second.serial != serial)
            continue;
        // Counted from now: due 100, period 10, now 135 gives 145 and one message. Must precede
        // the send, whose handler may erase this entry.
        found->second.due = now + found->second.period;
        wnd->SendMessage(WM_TIMER, id, 0);
        ++sent;
    }
    return sent;
}

std::optional<std::int64_t> CpfTimers::NextDue() const {
    std::optional<std::int64_t> next;
    for (const auto& [key, timer] : m_timers)
        if (!next || timer.due < *next)
            next = timer.due;
    return next;
}
