/*
 * Adds up elapsed milliseconds over successive Start and Stop pairs until Reset, and splits a
 * count of seconds into days to seconds. InitFrequency has to succeed first, since a zero
 * frequency makes the running time 0.
 */
#include "foundation/core/CqvStopwatch.h"

#include "platform/time/pfCounter.h"

bool CqvStopwatch::InitFrequency() {
    if (!pf::QueryPerformanceFrequency(m_frequency)) {
        m_frequency = 0;
        return false;
    }
    return true;
}

bool CqvStopwatch::Start() {
    m_running = true;
    m_start = pf::QueryPerformanceCounter();
    return true;
}

double CqvStopwatch::GetRunningTime() const {
    if (!m_running || m_frequency <= 0)
        return 0.0;
    // Ticks per millisecond: at 10,000,000 ticks per second, 25,000 ticks give 2.5.
    return static_cast<double>(pf::QueryPerformanceCounter() - m_start) /
           (static_cast<double>(m_frequency) * 0.001);
}

void CqvStopwatch::Stop() {
    if (!m_running)
        return;
    // Must come before m_running is cleared, or GetRunningTime would return 0.
    m_accumulated = static_cast<float>(m_accumulated + GetRunningTime());
    m_running = false;
}

void CqvStopwatch::Reset() {
    if (m_running)
        Stop();
    m_accumulated = 0.0f;
    m_running = false;
}

// For example, 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds.
void SplitDuration(int& days, int& hours, int& minutes, int& seconds, int total) {
    seconds = total % 60;
    minutes = (total / 60) % 60;
    hours = (total / 3600) % 24;
    days = total / 86400;
}
