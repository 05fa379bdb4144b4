// Millisecond stopwatch on the high-resolution counter. Its owner sets it up
// with InitFrequency and Reset.
#pragma once

#include <cstdint>

class CqvStopwatch {
public:
    // False when the system has no counter; all times are then 0.
    bool InitFrequency();
    // Starting while running restarts the current run and drops what passed.
    bool Start();
    // Milliseconds of the current run; 0 when not running.
    double GetRunningTime() const;
    void Stop();
    void Reset();
    double GetElapsed() const { return GetRunningTime() + m_accumulated; }

private:
    std::int64_t m_frequency = 0;
    std::int64_t m_start = 0;
    bool m_running = false;
    float m_accumulated = 0.0f;
};

// Splits a whole number of seconds (C division and remainder).
void SplitDuration(int& days, int& hours, int& minutes, int& seconds, int total);
