/*
 * Passes progress, shot selection and results between the calibration and its interface. Progress
 * reports update one shared record and send it; a refusal sets the cancel flag. Results are
 * gathered into maps ordered by id, then stored one by one. With a null interface, progress
 * succeeds, selections are empty and writes do nothing.
 */
#include "calibration/engine/CqvCalibDriver.h"

CqvCalibDriver::CqvCalibDriver(CqvCalibDriver_Itf* itf) : m_itf(itf) {}

CqvCalibDriver::~CqvCalibDriver() {
    delete m_observations;
    m_observations = nullptr;
    m_uncalibratedShots.clear();
}

bool CqvCalibDriver::SetTolerantMode(bool on) {
    m_abortOnUncalibrated = !on;
    m_skipSequenceStage = on;
    m_snapshot = !on;
    return false;
}

bool CqvCalibDriver::SendProgress() {
    // A null interface counts as consent; a later accepted report does not lower the cancel flag.
    if (!m_itf || m_itf->ReportProgress(&m_progress))
        return true;
    m_cancelled = true;
    return false;
}

bool CqvCalibDriver::ReportRms(double rms) {
    m_progress.m_rms = rms;
    m_progress.m_hasRms = true;
    return SendProgress();
}

bool CqvCalibDriver::ReportCount(int done, int total) {
    m_progress.m_done = done;
    // ReportCount(3, 10) records 3 done and 7 remaining.
    m_progress.m_remaining = total - done;
    return SendProgress();
}

bool CqvCalibDriver::IsShotSelected(int shot) const {
    std::set<int> shots;
    if (m_itf)
        m_itf->GetCalibrationShots(shots);
    return shots.count(shot) != 0;
}

int CqvCalibDriver::GetFirstShot() const {
    std::set<int> shots;
    if (m_itf)
        m_itf->GetCalibrationShots(shots);
    // The set is ordered, so {4, 7, 9} gives 4.
    return shots.empty() ? 0 : *shots.begin();
}

int CqvCalibDriver::GetLastShot() const {
    std::set<int> shots;
    if (m_itf)
        m_itf->GetCalibrationShots(shots);
    return shots.empty() ? 0 : *shots.rbegin();
}

void CqvCalibDriver::WriteCameras() {
    if (!m_itf)
        return;
    std::map<int, CqvDisto1Camera> cameras;
    CollectShotCameras(cameras);
    for (const auto& [shot, camera] : cameras)
        m_itf->StoreCamera(shot, camera);
}

void CqvCalibDriver::ClearAndWriteCameras() {
    if (!m_itf)
        return;
    // Clearing comes first, since WriteCameras only stores the cameras it collects and removes
    // none.
    m_itf->ClearCameras();
    WriteCameras();
}

void CqvCalibDriver::WritePoints() {
    if (!m_itf)
        return;
    std::map<int, CqvVect3<double>> positions;
    CollectFeaturePositions(positions);
    // The pointer passed refers into the local map, so it is valid only until this method returns.
    for (const auto& [id, position] : positions)
        m_itf->StorePoint(id, &position, -1);
}

void CqvCalibDriver::ClearAndWritePoints() {
    if (!m_itf)
        return;
    m_itf->ClearPoints();
    WritePoints();
}
