// The base of the calibration driver: the feature and shot halves of the
// evaluation graph and the bookkeeping the stages share (observation table,
// lock table and bounds, calibrated shots, tolerance), with the operations
// that build, read, write and lock shot and feature parameters.
//
// Shot parameter bits: 1, 2, 4 optical centre x, y, z; 8, 16, 32 rotation
// angles; 64 focal length; 128 aspect ratio; 256, 512 principal point x, y;
// 1024 distortion.
#pragma once

#include "calibration/engine/CqvEMapFlagStack.h"
#include "calibration/engine/CqvFeatureRecord.h"
#include "calibration/engine/CqvLockTable.h"
#include "calibration/engine/CqvMthMatrix.h"
#include "calibration/facade/CqvCoordType.h"
#include "calibration/facade/CqvScanDevice_Itf.h"
#include "calibration/graph/residuals/CqvEMinimizerCallback.h"
#include "calibration/graph/nodes/CqvENodeCompositeMap.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "calibration/graph/residuals/CqvENode_s.h"
#include "calibration/graph/residuals/CqvObservationTable.h"
#include "foundation/cameras/CqvDisto1Camera.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

class CqvCoordAxis_Itf;
class CqvEMinimizer;
class CqvNodeShot;

class CqvCalibEngine : public CqvCoordType, public CqvEMinimizerCallback {
public:
    using PointNode = CqvENode_s<CqvVect3<double>, CqvVect3<double>>;

    struct ResidualStatistics {
        int count = 0;
        double sum = 0.0;
    };

    CqvCalibEngine();
    virtual ~CqvCalibEngine();
    CqvCalibEngine(const CqvCalibEngine&) = delete;
    CqvCalibEngine& operator=(const CqvCalibEngine&) = delete;

    // The RMS of the residuals goes to ReportRms; a false answer asks the
    // running minimiser to stop. Quiet: true at once.
    bool MinimizerIteration(int parameterCount, const double* parameters, int residualCount,
                            const double* residuals) override;
    virtual bool ReportRms(double rms) = 0;
    virtual bool ReportCount(int done, int total) = 0;

    // Node building. Each source id naming a shot makes the new shot share
    // that shot's son; otherwise a new editable son is made.
    bool MakeShotNode(int id, const CqvScanDevice_Itf* device, int centreSource, int rotationSource,
                      int principalSource, int focalSource, int aspectSource, int distortionSource);
    bool MakePanoramicShotNode(int id, const CqvScanDevice_Itf* device, int centreSource, int rotationSource);
    static PointNode* NewFeatureNode();
    static CqvENodeLeaf<double>* NewScalarLeaf(bool editable);
    void SyncFeatureNode(int id);
    void SyncFeatureNodes();

    // Feature operations: 0 success, 1 feature or coordinate missing.
    int SetFeatureCoordinate(int id, int index, double value);
    int GetFeatureCoordinate(int id, int index, double& value);
    int GetFeaturePoint(int id, double point[3]);
    int LockFeatureCoordinate(int id, int index, bool lock);
    int ClearFeatureCoordinateInit(int id, int index);
    int ShareFeatureCoordinate(const std::set<int>& ids, int master, int index);
    void CollectFeatureIds(std::set<int>& ids) const;
    void CollectInitializedFeatureIds(std::set<int>& ids) const;
    void CollectFeatureNodes(std::map<int, PointNode*>& nodes) const;
    void CollectFeaturePositions(std::map<int, CqvVect3<double>>& positions) const;
    void RemoveAllFeatures();

    // Shot operations: 0 success, 1 shot missing.
    void CollectInitializedShotIds(std::set<int>& ids) const;
    void CollectShotCameras(std::map<int, CqvDisto1Camera>& cameras) const;
    int GetShotCamera(int id, CqvDisto1Camera& camera) const;
    // Son 1 takes a rotation vector; other sons their leaves' values in walk order.
    int SetShotParameter(int id, int son, const double* values);
    int GetShotParameter(int id, int son, double* values) const;
    int IsShotParameterLocked(int id, int son, bool& locked) const;
    int LockShotParameters(int id, int mask, bool lock, bool record);
    int UninitializeShot(int id, int mask);
    void RemoveAllShots();

    // The lock table's bounds of the lock-table shots into the bounds map
    // (only with the constrained-cameras flag).
    void ApplyLockTableBounds();

    // Whole-solution transforms: 0 success, 1 a named feature missing or a
    // bad scale argument, 14 the frame or transform cannot be formed, 15 a
    // point of an axis definition cannot be read. Matrices are 4x4. A
    // failing transform moves nothing.
    int ApplyCoordinateSystem(int origin, const CqvCoordAxis_Itf* first, const CqvCoordAxis_Itf* second);
    int TransformByAxisDirections(const CqvVect3<double>& origin, const CqvVect3<double>& first,
                                  int firstAxis, const CqvVect3<double>& second, int secondAxis);
    int ApplyScaleFromDistance(int first, int second, double distance, double& scale);
    int ApplyScale(double scale);
    // (x, y, z) -> (x, y, -z) with every camera turned so that each
    // projection stays and every depth changes sign.
    void MirrorDepth();
    // Mirrors the solution when strictly more observations lie behind their
    // cameras than in front; nothing with the constrained-cameras flag.
    void FixDepthSign();
    // Origin feature, first axis onto its world axis (positive side), second
    // into the half-plane of the two world axes.
    int AxesToMatrix(int origin, const CqvCoordAxis_Itf* first, const CqvCoordAxis_Itf* second,
                     CqvMthMatrix& matrix);
    // Axis codes: 0 X, 1 Y, anything else Z. The rigid motion that puts o at
    // the origin, a - o on world axis codeA and b - o in the half-plane of
    // codeA and codeB.
    static int FrameChange(const CqvVect3<double>& o, const CqvVect3<double>& a, int codeA,
                           const CqvVect3<double>& b, int codeB, CqvMthMatrix& matrix);
    // 1 for equal ids, a distance that is not positive, or points that cannot
    // be read or coincide.
    int ScaleFromDistance(int first, int second, double distance, double& scale);
    static int TransformPoint(const CqvMthMatrix& matrix, const CqvVect3<double>& point,
                              CqvVect3<double>& out);
    // Every initialised feature and shot: positions and centres through the
    // matrix, rotations by its 3x3 block divided by its scale. Everything is
    // formed before anything is written.
    int ApplyTransform(const CqvMthMatrix& matrix);

    // The residual statistics entry of a key: reset, then accumulate.
    void ResetResidualStatistics(const CqvENode* key);
    void AccumulateResidual(const CqvENode* key, double length);

    CqvEMinimizer* m_minimizer = nullptr;
    std::map<const CqvENode*, ResidualStatistics> m_residualStatistics;
    std::map<int, CqvFeatureRecord> m_featureRecords;
    std::set<int> m_initializedShots;
    std::set<int> m_triangulatedFeatures;
    bool m_constrainedCameras = false;
    CqvLockTable m_lockTable;
    std::map<CqvENode*, std::pair<double, double>> m_bounds;
    std::map<int, int> m_shotStates;
    std::set<int> m_lockTableShots;
    int m_currentSequence = -1;
    int m_initialPair[2] = {-1, -1};
    std::set<int> m_shotsToCalibrate;
    CqvObservationTable* m_observations = nullptr;
    CqvENodeCompositeMap* m_features;
    CqvENodeCompositeMap* m_shots;
    double m_tolerance = 0.001;
    int m_rotationKind = 0;
    bool m_rotationRelative = true;
    int m_cameraMode = 0;
    bool m_quiet = false;
    CqvEMapFlagStack m_lockRecord;
    bool m_optionsApplied = false;

protected:
    CqvNodeShot* GetShotNode(int id) const;
    PointNode* GetFeatureNode(int id) const;
    // The nodes a parameter bit selects in a shot: the component leaves, the
    // rotation node's sons, or the scalar son. Empty for other bits.
    std::vector<CqvENode*> NodesOfBit(CqvNodeShot* shot, int bit) const;
};
