// The calibration driver's progress record, handed to the driver
// interface whenever something worth showing changed. Phases: 0 writing
// results, 1 starting, 2 choosing the initial pair, 3 initial pair, 4
// adding shots, 5 sequence stage, 6 final minimisation.
#pragma once

#include <cstdint>

struct CqvCalibProgress {
    std::int32_t m_phase = 0;
    bool m_hasCount = false;
    std::int32_t m_done = 0;
    std::int32_t m_remaining = 0;
    std::int32_t m_currentSequence = -1;
    bool m_hasRms = false;
    double m_rms = 0.0;
    std::int32_t m_alignmentStatus = 0;
    std::int32_t m_coordSystemStatus = 0;
    bool m_coordSystemApplied = false;
};
