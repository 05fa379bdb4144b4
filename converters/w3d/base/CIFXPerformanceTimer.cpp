#include "converters/w3d/base/CIFXPerformanceTimer.h"

#include <chrono>
#include <new>

namespace {
CIFXPerformanceTimer* g_timer = nullptr;
}

IFXRESULT CIFXPerformanceTimer::Create(const IFXGUID& id, void** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (g_timer)
        return g_timer->GetInterface(id, out);
    g_timer = new (std::nothrow) CIFXPerformanceTimer();
    if (!g_timer)
        return IFX_E_OUT_OF_MEMORY;
    CIFXPerformanceTimer* timer = g_timer;
    timer->Retain();
    const IFXRESULT r = timer->GetInterface(id, out);
    timer->Release();
    return r;
}

CIFXPerformanceTimer::~CIFXPerformanceTimer() {
    if (g_timer == this)
        g_timer = nullptr;
}

IFXRESULT CIFXPerformanceTimer::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_TimerInterface, static_cast<TimerInterface*>(this)},
                               {&IID_BaseInterface, static_cast<TimerInterface*>(this)}});
}

std::uint32_t CIFXPerformanceTimer::Clock() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

IFXRESULT CIFXPerformanceTimer::StartTimer(std::uint32_t n) {
    if (n >= kTimerCount)
        return IFX_E_INVALID_VALUE;
    m_timers[n].running = true;
    m_timers[n].start = Clock();
    return IFX_OK;
}

IFXRESULT CIFXPerformanceTimer::StopTimer(std::uint32_t n) {
    if (n >= kTimerCount)
        return IFX_E_INVALID_VALUE;
    Timer& t = m_timers[n];
    if (!t.running) {
        t.elapsed = 0;
        return IFX_OK;
    }
    t.last = Clock();
    t.elapsed = Difference(t.last, t.start);
    t.running = false;
    return IFX_OK;
}

IFXRESULT CIFXPerformanceTimer::GetElapsed(std::uint32_t n, std::uint32_t* ms) {
    if (n >= kTimerCount)
        return IFX_E_INVALID_VALUE;
    if (!ms)
        return IFX_E_INVALID_POINTER;
    Timer& t = m_timers[n];
    if (!t.running) {
        *ms = t.elapsed;
        return IFX_OK;
    }
    t.last = Clock();
    *ms = Difference(t.last, t.start);
    return IFX_OK;
}
