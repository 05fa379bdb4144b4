// The reference system of a single-shot calibration: six locator ids, the
// origin, one locator on each axis, and two locators of a second x direction.
#pragma once

#include "database/elements/CqvElementNamed.h"

#include <cstdint>

class CqvMonoCalibrationManip : public CqvElementNamed {
public:
    static constexpr int kLocatorCount = 6;

    CqvMonoCalibrationManip() = default;
    explicit CqvMonoCalibrationManip(const std::int32_t locators[kLocatorCount]);
    ~CqvMonoCalibrationManip() override;

    // Slot 0 first: origin, x axis, y axis, z axis, second x direction (two).
    void SetLocators(const std::int32_t locators[kLocatorCount]);
    void GetLocators(std::int32_t locators[kLocatorCount]) const;

private:
    std::int32_t m_locators[kLocatorCount] = {0, 0, 0, 0, 0, 0};
};
