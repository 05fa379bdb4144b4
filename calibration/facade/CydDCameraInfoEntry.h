// One camera parameter: state, per-shot flag and up to two values.
#pragma once

#include "calibration/facade/CqvCI.h"
#include "calibration/facade/CqvKS.h"

#include <cstdint>

class CydDCameraInfoEntry : public CqvCI, public CqvKS {
public:
    CydDCameraInfoEntry() = default;
    CydDCameraInfoEntry(int state, int flag, double first, double second)
        : m_state(state), m_flag(flag), m_values{first, second} {}
    virtual ~CydDCameraInfoEntry() = default;
    CydDCameraInfoEntry(const CydDCameraInfoEntry&) = default;
    CydDCameraInfoEntry& operator=(const CydDCameraInfoEntry&) = default;

    // The first value.
    double GetValue(int& state, int& flag, double& value) const;
    void GetValues(int& state, int& flag, double& first, double& second) const;
    // True when anything changed; values compare exactly. SetValue leaves
    // the second value alone.
    bool SetValue(int state, int flag, double value);
    bool SetValues(int state, int flag, double first, double second);

    std::int32_t m_state = 2;
    std::int32_t m_flag = 1;
    double m_values[2] = {0.0, 0.0};
};
