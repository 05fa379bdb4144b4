// Everything the calibration driver reads and writes passes through this
// interface: sequences and shots, camera information, constraints, point
// relations, observations, the user coordinate system, the shot sets of the
// run, the result sinks and progress. Shot indices are global: sequences
// are laid end to end in the host's sequence order.
#pragma once

#include "calibration/facade/CqvCalibProgress.h"
#include "calibration/facade/CqvCameraConstraint_Itf.h"
#include "calibration/facade/CqvCameraInfo_Itf.h"
#include "calibration/facade/CqvCoordSystem_Itf.h"
#include "calibration/facade/CqvPtRelation_Itf.h"
#include "calibration/facade/CqvScanDevice_Itf.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <map>
#include <set>
#include <vector>

// Abstract boundary between the calibration run and its host, holding no data or behaviour of its
// own. Settings, shots and observations come in through const queries that fill the caller's
// containers, while non-const accessors hand out pointers to further interfaces. Results leave
// through the Clear and Store calls and can be read back as maps, and the return value of
// ReportProgress decides whether the run goes on. Records are addressed by integer ids or shot
// indices throughout.
class CqvCalibDriver_Itf {
public:
    // Observation filters on a point's (computed, observed) flags: 0
    // computed, 1 observed, 2 both, 3 either; anything else passes nothing.
    using ObservationsByShot = std::map<int, std::map<int, CqvVect2<double>>>;

    // Public and virtual, so deleting an implementation through a pointer to this interface runs
    // the implementation's own destructor.
    virtual ~CqvCalibDriver_Itf() = default;
    virtual void GetSequenceIds(std::vector<int>& ids) const = 0;
    virtual void GetSequenceImageSize(int sequence, int& width, int& height) const = 0;
    virtual int GetFirstShotIndex(int sequence) const = 0;
    virtual int GetLastShotIndex(int sequence) const = 0;
    virtual int GetSequenceCameraInfo(int sequence) const = 0;
    // The result is a set, so a shot appears once and in ascending index order.
    virtual void CollectShotsOfCameraInfo(int cameraInfo, std::set<int>& shots) const = 0;
    virtual void CollectSequencesOfCameraInfo(int cameraInfo, std::set<int>& sequences) const = 0;
    virtual void GetCalibrationShots(std::set<int>& shots) const = 0;
    virtual void GetKeyShots(std::set<int>& shots) const = 0;
    virtual void GetInitialShotPair(int& first, int& second) const = 0;
    // The set is input and output at once: candidates go in and the reduced set comes back in the
    // same object.
    virtual void RemoveExcludedPoints(std::set<int>& points, int filter, int unused) const = 0;
    virtual int GetRunOption() const = 0;
    virtual int GetShotCount() const = 0;
    virtual int GetFirstCalibrationShot() const = 0;
    virtual int GetCalibrationShotEnd() const = 0;
    // Hands out a mutable pointer, so the record can be changed through it; a const reference to
    // the driver interface cannot make this call.
    virtual CqvCameraInfo_Itf* GetCameraInfo(int id) = 0;
    virtual void GetCameraInfos(std::map<int, CqvCameraInfo_Itf*>& infos) = 0;
    virtual CqvScanDevice_Itf* GetScanDevice(int shot) = 0;
    virtual CqvCameraConstraint_Itf* GetCameraConstraint(int id) = 0;
    virtual void GetCameraConstraints(std::map<int, CqvCameraConstraint_Itf*>& constraints) = 0;
    // The criteria come as switches followed by their values: byKind with kind, byCameraInfo with
    // cameraInfo, restrict with shots. Keep the order when calling, since bool and int convert
    // silently into one another.
    virtual void SelectCameraConstraints(bool byKind, int kind, bool byCameraInfo, int cameraInfo,
                                         bool restrict, const std::set<int>* shots,
                                         std::set<int>& ids) const = 0;
    virtual int GetPointOption(int point) const = 0;
    virtual void SetPointOption(int point, int option) = 0;
    virtual void OnPointRemoved(int point) = 0;
    virtual bool CanRemovePoint(int point) const = 0;
    virtual CqvPtRelation_Itf* GetPointRelation(int id) = 0;
    virtual void GetPointRelations(std::map<int, CqvPtRelation_Itf*>& relations) = 0;
    // Same switch and value pattern as SelectCameraConstraints, but the restriction is a vector of
    // points instead of a set of shots.
    virtual void SelectPointRelations(bool byType, int type, bool restrict, const std::vector<int>* points,
                                      std::set<int>& ids) const = 0;
    virtual void GetKnownPoints(std::map<int, CqvVect3<double>>& points, bool onlyKnown) const = 0;
    virtual CqvCoordSystem_Itf* GetCoordSystem() = 0;
    // The outer key of the nested map is the shot and the inner key the point, so one shot's
    // observations can be taken out as a single map.
    virtual void GetObservationsByShot(ObservationsByShot& observations, int filter, bool restrict,
                                       int unused) const = 0;
    virtual void NotifyShotSet(const std::set<int>& shots) = 0;
    virtual void ClearCameras() = 0;
    virtual void StoreCamera(int shot, const CqvDisto1Camera& camera) = 0;
    virtual void ClearPoints() = 0;
    // The position is passed by pointer, unlike the camera in StoreCamera, so the signature can
    // also express a point without a position.
    virtual void StorePoint(int point, const CqvVect3<double>* position, int unused) = 0;
    // True to go on, false to cancel.
    virtual bool ReportProgress(const CqvCalibProgress* progress) = 0;
    // The map holds camera objects, not pointers into the host; a changed entry has to go back
    // through StoreCamera.
    virtual void GetStoredCameras(std::map<int, CqvDisto1Camera>& cameras) const = 0;
    virtual void GetStoredPoints(std::map<int, CqvVect3<double>>& points) const = 0;

protected:
    // Protected, so construction is left to derived classes.
    CqvCalibDriver_Itf() = default;
};
