// The calibration facade: the caller fills its public containers, runs the
// calibration and reads the solution back from the result record. It owns
// the driver interface through which the driver sees these containers.
#pragma once

#include "calibration/facade/CydDCameraConstraint.h"
#include "calibration/facade/CydDCameraInfo.h"
#include "calibration/facade/CydDCoordSystem.h"
#include "calibration/facade/CydDImgSeqInfo.h"
#include "calibration/facade/CydDPointObservations.h"
#include "calibration/facade/CydDProgressInfo.h"
#include "calibration/facade/CydDPtRelation.h"
#include "calibration/facade/CydDQualityReport.h"
#include "calibration/facade/CydDSolvedCamera.h"
#include "calibration/facade/CydDTrack3DResult.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CqvCalibDriver;
class CydDCalibDriverItf_Impl;

class CydDTrack3DApi {
public:
    CydDTrack3DApi();
    virtual ~CydDTrack3DApi();
    CydDTrack3DApi(const CydDTrack3DApi&) = delete;
    CydDTrack3DApi& operator=(const CydDTrack3DApi&) = delete;

    CydDCalibDriverItf_Impl* GetDriverInterface() const { return m_driverItf.get(); }
    CqvCalibDriver* GetDriver() const { return m_driver.get(); }

    // The driver's tolerant mode; answers false.
    bool SetTolerantMode(bool on);
    // Adds the key shots to the key-shot set and writes the initial pair.
    bool SelectInitialPair();
    // 0 success, 2 cancelled, else the failing stage's code. A null callback
    // goes on at every report.
    std::int32_t Run(CydDProgressCallback callback);
    // Reprojection error lengths of the solved points, by shot and point.
    void ComputeResidualLengths(std::map<std::int32_t, std::map<std::int32_t, double>>& out) const;
    // Observations keyed by the position of their camera in the queue.
    bool TriangulatePoint(const std::deque<CydDSolvedCamera>& cameras,
                          const std::map<std::int32_t, CqvVect2<double>>& observations,
                          CqvVect3<double>& point) const;
    // Moves the solution into the given system and rewrites the result. The
    // frame change and the scale are both formed first: on a failure nothing
    // moves and the result stays as it was.
    std::int32_t SetCoordinateSystem(const CydDCoordSystem& system);
    void ReadResults(CydDQualityReport& report) const;

    std::map<std::int32_t, CydDImgSeqInfo> m_sequences;
    std::vector<std::int32_t> m_sequenceOrder;
    std::map<std::int32_t, CydDCameraInfo> m_cameraInfos;
    std::map<std::int32_t, CydDCameraConstraint> m_cameraConstraints;
    std::map<std::int32_t, CydDPtRelation> m_pointRelations;
    // Owned: installing another record frees the one held before.
    std::unique_ptr<CydDCoordSystem> m_coordSystem;
    std::map<std::int32_t, CydDPointObservations> m_observations;
    std::int32_t m_initialShotPair[2] = {-1, -1};
    std::set<std::int32_t> m_keyShots;
    std::set<std::int32_t> m_calibrationShots;
    // The spacing and the budget of added key shots; -1 (or a spacing of 0)
    // adds none.
    std::int32_t m_runOption = -1;
    std::int32_t m_shotCount = -1;
    CydDTrack3DResult m_result;

private:
    std::unique_ptr<CydDCalibDriverItf_Impl> m_driverItf;
    std::unique_ptr<CqvCalibDriver> m_driver;
};
