/*
 * Copies the six locator ids in and out as a block, without checking them.
 */
#include "database/shots/CqvMonoCalibrationManip.h"

#include <algorithm>

CqvMonoCalibrationManip::CqvMonoCalibrationManip(const std::int32_t locators[kLocatorCount]) {
    SetLocators(locators);
}

CqvMonoCalibrationManip::~CqvMonoCalibrationManip() = default;

// The parameter is in fact a pointer: the caller must supply kLocatorCount readable ids.
void CqvMonoCalibrationManip::SetLocators(const std::int32_t locators[kLocatorCount]) {
    std::copy(locators, locators + kLocatorCount, m_locators);
}

void CqvMonoCalibrationManip::GetLocators(std::int32_t locators[kLocatorCount]) const {
    std::copy(m_locators, m_locators + kLocatorCount, locators);
}
