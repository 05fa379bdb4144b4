// Quality figures of a calibration, per calibration shot and per point.
#pragma once

#include <cstdint>
#include <map>

struct CydDShotQuality {
    std::int32_t m_pointScore = 0;
    double m_coverageScore = 0.0;
    // Filled by the caller later.
    double m_residualScore = 0.0;
    double m_parallaxScore = 0.0;
};

struct CydDPointQuality {
    double m_seenPercentage = 0.0;
    double m_value1 = 1.0;
    double m_value2 = 0.0;
    double m_value3 = 1.0;
};

struct CydDQualityReport {
    std::map<std::int32_t, CydDPointQuality> m_points;
    std::map<std::int32_t, CydDShotQuality> m_shots;
};
