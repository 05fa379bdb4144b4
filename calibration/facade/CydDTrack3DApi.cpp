#include "calibration/facade/CydDTrack3DApi.h"

#include "calibration/facade/CydDCalibDriverItf_Impl.h"

CydDTrack3DApi::CydDTrack3DApi() : m_driverItf(std::make_unique<CydDCalibDriverItf_Impl>(this)) {}

CydDTrack3DApi::~CydDTrack3DApi() {
    // The interface goes first: it frees the coordinate-system record.
    m_driverItf.reset();
}
