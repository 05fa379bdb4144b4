// The driver interface over the containers of the calibration facade.
#pragma once

#include "calibration/facade/CqvCalibDriver_Itf.h"
#include "calibration/facade/CydDProgressInfo.h"

#include <set>
#include <utility>

class CydDTrack3DApi;

class CydDCalibDriverItf_Impl : public CqvCalibDriver_Itf {
public:
    // Installs a default coordinate-system record in the facade.
    explicit CydDCalibDriverItf_Impl(CydDTrack3DApi* facade);
    // Frees the facade's current coordinate-system record.
    ~CydDCalibDriverItf_Impl() override;
    CydDCalibDriverItf_Impl(const CydDCalibDriverItf_Impl&) = delete;
    CydDCalibDriverItf_Impl& operator=(const CydDCalibDriverItf_Impl&) = delete;

    void GetSequenceIds(std::vector<int>& ids) const override;
    void GetSequenceImageSize(int sequence, int& width, int& height) const override;
    int GetFirstShotIndex(int sequence) const override;
    int GetLastShotIndex(int sequence) const override;
    int GetSequenceCameraInfo(int sequence) const override;
    void CollectShotsOfCameraInfo(int cameraInfo, std::set<int>& shots) const override;
    void CollectSequencesOfCameraInfo(int cameraInfo, std::set<int>& sequences) const override;
    void GetCalibrationShots(std::set<int>& shots) const override;
    void GetKeyShots(std::set<int>& shots) const override;
    void GetInitialShotPair(int& first, int& second) const override;
    void RemoveExcludedPoints(std::set<int>& points, int filter, int unused) const override;
    int GetRunOption() const override;
    int GetShotCount() const override;
    // 0 and 0 (an empty range) for an empty calibration-shot set.
    int GetFirstCalibrationShot() const override;
    int GetCalibrationShotEnd() const override;
    CqvCameraInfo_Itf* GetCameraInfo(int id) override;
    void GetCameraInfos(std::map<int, CqvCameraInfo_Itf*>& infos) override;
    // The sequence that owns the shot index, walking the sequence order.
    CqvScanDevice_Itf* GetScanDevice(int shot) override;
    CqvCameraConstraint_Itf* GetCameraConstraint(int id) override;
    void GetCameraConstraints(std::map<int, CqvCameraConstraint_Itf*>& constraints) override;
    void SelectCameraConstraints(bool byKind, int kind, bool byCameraInfo, int cameraInfo, bool restrict,
                                 const std::set<int>* shots, std::set<int>& ids) const override;
    int GetPointOption(int) const override { return 0; }
    void SetPointOption(int, int) override {}
    void OnPointRemoved(int) override {}
    bool CanRemovePoint(int) const override { return false; }
    CqvPtRelation_Itf* GetPointRelation(int id) override;
    void GetPointRelations(std::map<int, CqvPtRelation_Itf*>& relations) override;
    void SelectPointRelations(bool byType, int type, bool restrict, const std::vector<int>* points,
                              std::set<int>& ids) const override;
    void GetKnownPoints(std::map<int, CqvVect3<double>>& points, bool onlyKnown) const override;
    CqvCoordSystem_Itf* GetCoordSystem() override;
    // Positions that are not finite numbers are left out, and so are those
    // farther outside their image than its own width or height (no lens maps
    // a marker there), with a message on the error stream once per position.
    void GetObservationsByShot(ObservationsByShot& observations, int filter, bool restrict,
                               int unused) const override;
    void NotifyShotSet(const std::set<int>&) override {}
    void ClearCameras() override;
    void StoreCamera(int shot, const CqvDisto1Camera& camera) override;
    void ClearPoints() override;
    void StorePoint(int point, const CqvVect3<double>* position, int unused) override;
    bool ReportProgress(const CqvCalibProgress* progress) override;
    void GetStoredCameras(std::map<int, CqvDisto1Camera>& cameras) const override;
    void GetStoredPoints(std::map<int, CqvVect3<double>>& points) const override;

    // Null removes the hook.
    void SetProgressCallback(CydDProgressCallback callback) { m_callback = callback; }
    // The global index of the sequence's first shot: the frame counts of the
    // sequences before it in the sequence order (all of them for an id not
    // in the order).
    int SequenceStartIndex(int sequence) const;

    // Whether a point's (computed, observed) flags pass the filter.
    static bool PassesFilter(int filter, bool computed, bool observed);
    // Driver phase -> reported phase; values outside 0 to 6 unchanged.
    static int MapPhase(int phase);

    // Whether a position can be an image position of the shot.
    bool IsUsablePosition(int shot, const CqvVect2<double>& position) const;

private:
    CydDTrack3DApi* m_facade;
    CydDProgressCallback m_callback = nullptr;
    // (point, shot) of the positions already reported as left out.
    mutable std::set<std::pair<int, int>> m_reported;
};
