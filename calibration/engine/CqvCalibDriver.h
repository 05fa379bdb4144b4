// The calibration driver: sees the problem only through the driver
// interface, builds the evaluation graph from it, gives shots their first
// camera values (pair orientation, resection, interpolation along
// sequences), refines shots and features on parts of the problem, fixes the
// frame of the solution, reports progress and writes the solution back.
//
// Stage codes: 0 success, 1 general failure, 2 cancelled, 3 a needed
// parameter not initialised, 4 no observations or a failed estimate, 16
// fewer residuals than parameters.
#pragma once

#include "calibration/engine/CqvCalibEngineDebug.h"
#include "calibration/facade/CqvCalibDriver_Itf.h"
#include "calibration/facade/CqvCalibProgress.h"

#include <cstdint>
#include <map>
#include <set>

class CqvENodeCompositeVector;
class CqvPtRelation_Itf;

class CqvCalibDriver : public CqvCalibEngineDebug {
public:
    // The interface is not owned and outlives the driver.
    explicit CqvCalibDriver(CqvCalibDriver_Itf* itf);
    // Frees the observation table, which the driver builds and owns.
    ~CqvCalibDriver() override;

    // On: no abort on shots left over, no sequence stage, no snapshots.
    // Answers false.
    bool SetTolerantMode(bool on);

    // Progress. A false answer of the interface sets the cancel flag.
    bool SendProgress();
    bool IsCancelled() const { return m_cancelled; }
    bool ReportRms(double rms) override;
    bool ReportCount(int done, int total) override;

    // The interface's calibration-shot set (fetched afresh); first and last
    // answer 0 for an empty set.
    virtual bool IsShotSelected(int shot) const;
    virtual int GetFirstShot() const;
    virtual int GetLastShot() const;

    // Cameras of the initialised shots and positions of the initialised
    // features, in ascending id.
    virtual void WriteCameras();
    virtual void ClearAndWriteCameras();
    virtual void WritePoints();
    virtual void ClearAndWritePoints();

    // Graph construction.
    void RebuildObservationTable();
    void BuildNodes();
    void BuildSequenceNodes(int cameraInfo, bool oneSequence);
    void ResetFeatureNodes();
    int AddKnownPoints(const std::map<int, CqvVect3<double>>& points, bool rebuild, bool lock);
    // Mask bits 1 x, 2 y, 4 z.
    int SetFeaturePosition(int id, const CqvVect3<double>& point, int mask);
    // 13 while the solution is not in the user's axes.
    int ApplyFeatureConstraints();
    void ApplyPointRelation(CqvPtRelation_Itf* relation, int coordinate);
    // The value in units of the film back width; NaN when the camera
    // information is missing or has no usable width.
    double NormaliseByCameraInfo(double value, int cameraInfo);

    // Reference frame.
    void ApplyReferenceFrame(int& status, int& coordSystemStatus, bool& applied);
    int AlignToKnownPoints(bool strict);
    int ApplyUserAxes();
    int ApplyUserScale();
    // 12 when no frame can be formed (also with fewer than three features).
    int ApplyDefaultFrame(double scale, bool unused);

    // First camera values.
    int ResectShots(const std::set<int>& shots);
    int ResectShot(int shot);
    int ResectShotFromFeatures(int shot, const std::set<int>& features);
    int InterpolateSequenceShots(const std::set<int>& targets, const std::set<int>& keys);
    static bool IsUninitialisedShot(CqvENode* node);
    int OrientPair(int first, int second, std::set<int> features, bool rotationOnly);
    static void SetSonLeafValues(CqvENodeCompositeVector* node, const double* values, int count);

    // Partial minimisations.
    int RefineShotsOneByOne(const std::set<int>& shots, const std::set<int>& features, int freeMask,
                            std::set<int>& failed, bool report, bool weighted);
    int RefineShots(const std::set<int>& shots, const std::set<int>& features, std::set<int>& failed,
                    bool report, bool weighted);
    int MinimiseSubset(const std::set<int>& shots, const std::set<int>& features, bool weighted);
    int RefineFeature(int feature, const std::set<int>& shots);
    int RefineFeatures(const std::set<int>& features, const std::set<int>& shots);
    void LockSharedCameraParameters(bool lock);
    bool ApplyShotOptions();

    CqvCalibProgress m_progress;
    std::set<std::int32_t> m_uncalibratedShots;
    bool m_abortOnUncalibrated = true;
    bool m_skipSequenceStage = false;
    bool m_snapshot = true;
    double m_defaultTolerance = 0.001;
    std::uint8_t m_runArgument = 0;
    bool m_alignedToPoints = false;
    bool m_axesApplied = false;
    CqvCalibDriver_Itf* m_itf;
    bool m_cancelled = false;
};
