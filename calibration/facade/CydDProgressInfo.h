// What the caller's progress callback is shown during a calibration run.
#pragma once

#include <cstdint>

struct CydDProgressInfo {
    std::int32_t m_phase = 0;
    double m_rms = 0.0;
    bool m_hasRms = false;
    bool m_hasCount = false;
    std::int32_t m_done = 0;
    std::int32_t m_remaining = 0;
    bool m_alignmentSucceeded = false;
    bool m_coordSystemSucceeded = false;
    bool m_coordSystemApplied = false;
};

// Answers true to go on, false to cancel the run.
using CydDProgressCallback = unsigned char (*)(CydDProgressInfo*);
