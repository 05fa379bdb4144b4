// The driver's graph construction: observation table, shot nodes with the
// sharing, values and locks of the camera information, feature nodes, known
// points and point relations.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/facade/CqvPtRelation_Itf.h"
#include "calibration/graph/residuals/CqvNodeShot.h"

#include <cmath>
#include <vector>

// Turns the interface's data into what the solver works on: an observation table, shot nodes whose
// parameters are private or shared, and feature nodes with values, locks and shared coordinates.
// BuildNodes discards all shots and has BuildSequenceNodes make those of each camera information,
// then gives the remaining calibration shots panoramic nodes. Feature nodes are reset separately,
// after which ApplyFeatureConstraints imposes relations and known points, provided m_axesApplied
// is set by then. Rebuilding the table also drops the left-out observations and the evaluation
// state, which referred to the old one. Without an interface the table is empty but not null.
void CqvCalibDriver::RebuildObservationTable() {
    delete m_observations;
    m_observations = nullptr;
    m_leftOut.clear();
    m_evaluationsKnown = false;
    auto* table = new CqvObservationTable();
    if (m_itf) {
        CqvCalibDriver_Itf::ObservationsByShot observations;
        m_itf->GetObservationsByShot(observations, 3, false, 0);
        for (const auto& [shot, points] : observations)
            for (const auto& [feature, point] : points)
                table->AddObservation(shot, feature, point);
    }
    m_observations = table;
}

void CqvCalibDriver::BuildNodes() {
    RemoveAllShots();
    if (!m_itf)
        return;
    const bool oneSequence = m_currentSequence != -1;
    std::map<int, CqvCameraInfo_Itf*> infos;
    m_itf->GetCameraInfos(infos);
    // Gathers the shots of all camera informations before the loop below looks for shots that
    // belong to none; those would otherwise get no node.
    std::set<int> covered;
    for (const auto& [id, info] : infos) {
        BuildSequenceNodes(id, oneSequence);
        m_itf->CollectShotsOfCameraInfo(id, covered);
    }
    std::set<int> shots;
    m_itf->GetCalibrationShots(shots);
    const int holder = GetFirstShot() - 1;
    for (int shot : shots)
        if (!covered.count(shot))
            MakePanoramicShotNode(shot, m_itf->GetScanDevice(shot), holder, holder);
}

void CqvCalibDriver::BuildSequenceNodes(int cameraInfo, bool) {
    if (!m_itf)
        return;
    CqvCameraInfo_Itf* info = m_itf->GetCameraInfo(cameraInfo);
    if (!info)
        return;
    std::set<int> all, calibration, shots;
    m_itf->CollectShotsOfCameraInfo(cameraInfo, all);
    m_itf->GetCalibrationShots(calibration);
    for (int shot : all)
        if (calibration.count(shot))
            shots.insert(shot);
    if (shots.empty())
        return;
    // These two ids choose between sharing and keeping apart. Passing u, the lowest calibration
    // shot of this camera information, makes a parameter common to the group; passing v, one less
    // than the first shot, gives each shot its own. Shots are made in ascending order, so u exists
    // before any other shot refers to it.
    const int u = *shots.begin();
    const int v = GetFirstShot() - 1;

    // State 0 is a known value that gets locked, 1 a start value to be estimated, 2 no value at
    // all. Flag 1 means one value per shot, anything else one for the group.
    int focalState = 2, focalFlag = 1, principalState = 2, principalFlag = 1;
    int aspectState = 2, aspectFlag = 1, distortionState = 2, distortionFlag = 1;
    double focal = 0.0, px = 0.0, py = 0.0, aspect = 0.0, distortion = 0.0;
    info->GetFocalLength(focalState, focalFlag, focal);
    info->GetPrincipalPoint(principalState, principalFlag, px, py);
    info->GetAspectRatio(aspectState, aspectFlag, aspect, 0);
    info->GetDistortion(distortionState, distortionFlag, distortion);
    // A focal length that cannot be put in units of the film back is not
    // given: no value, and no lock on an empty leaf.
    double normalised = focalState != 2 ? NormaliseByCameraInfo(focal, cameraInfo) : 0.0;
    // NormaliseByCameraInfo signals an unusable film back width by NaN. For a focal length of 35
    // on a width of 36 it gives about 0.972; with state 1 and a start scale of 2 the leaf would
    // then start at about 1.944, while a known focal length is never scaled.
    if (!std::isfinite(normalised))
        focalState = 2;
    // An estimated focal length starts where the run's start puts it.
    if (focalState == 1)
        normalised *= m_startFocalScale;

    // Estimated one each, the focal lengths (and the distortions estimated
    // one each with them) start as one: the shots are added as with a
    // shared lens, and the settling frees them where the markers tell them
    // apart.
    const bool tied = m_tieFocals && focalState == 1 && focalFlag == 1;
    const int principalHolder = principalFlag == 1 ? v : u;
    const int aspectHolder = aspectFlag == 1 ? v : u;
    // Only an estimated distortion follows the tied focal lengths. A known one with flag 1 stays
    // with each shot.
    const int distortionHolder = distortionFlag == 1 && !(tied && distortionState == 1) ? v : u;

    if (focalFlag == 1 && !tied) {
        // Every shot its own focal length, each with the given value and lock
        // (a known one included).
        for (int shot : shots) {
            MakeShotNode(shot, m_itf->GetScanDevice(shot), v, v, principalHolder, v, aspectHolder,
                         distortionHolder);
            if (focalState != 2)
                SetShotParameter(shot, CqvENodeCamera::kFocalLength, &normalised);
            LockShotParameters(shot, 64, focalState == 0, false);
        }
    } else {
        for (int shot : shots)
            MakeShotNode(shot, m_itf->GetScanDevice(shot), v, v, principalHolder, u, aspectHolder,
                         distortionHolder);
        // The group has a single focal length leaf, so writing and locking it through u reaches
        // every shot.
        if (focalState != 2)
            SetShotParameter(u, CqvENodeCamera::kFocalLength, &normalised);
        LockShotParameters(u, 64, focalState == 0, false);
    }

    const double principal[2] = {px, py};
    for (int shot : shots) {
        if (principalState != 2)
            SetShotParameter(shot, CqvENodeCamera::kPrincipalPoint, principal);
        if (aspectState != 2)
            SetShotParameter(shot, CqvENodeCamera::kAspectRatio, &aspect);
        if (distortionState != 2)
            SetShotParameter(shot, CqvENodeCamera::kDistortion, &distortion);
        // Passing false releases the lock, so this settles both cases. The calls are chained:
        // aspect ratio is handled only if the principal point went through, and distortion only if
        // both did.
        if (LockShotParameters(shot, 256 | 512, principalState == 0, false) == 0 &&
            LockShotParameters(shot, 128, aspectState == 0, false) == 0)
            LockShotParameters(shot, 1024, distortionState == 0, false);
    }
}

double CqvCalibDriver::NormaliseByCameraInfo(double value, int cameraInfo) {
    CqvCameraInfo_Itf* info = m_itf ? m_itf->GetCameraInfo(cameraInfo) : nullptr;
    const double width = info ? info->GetFilmBackWidth() : 0.0;
    // Written as a negated comparison so that a NaN width is caught along with zero and negative
    // ones.
    if (!(width > 0.0) || !std::isfinite(width))
        return std::nan("");
    return value / width;
}

void CqvCalibDriver::ResetFeatureNodes() {
    RemoveAllFeatures();
    SyncFeatureNodes();
}

// Starts from fresh feature nodes, so earlier coordinates and locks do not survive the call. A
// point that cannot be set is skipped and left unlocked while the others go on; the result is the
// code of the last failure, not the first.
int CqvCalibDriver::AddKnownPoints(const std::map<int, CqvVect3<double>>& points, bool rebuild, bool lock) {
    ResetFeatureNodes();
    if (rebuild)
        ApplyFeatureConstraints();
    int result = 0;
    for (const auto& [id, point] : points) {
        const int code = SetFeaturePosition(id, point, 7);
        if (code != 0) {
            result = code;
            continue;
        }
        if (lock)
            for (int i = 0; i < 3; ++i)
                LockFeatureCoordinate(id, i, true);
    }
    m_features->Evaluate();
    return result;
}

// Bit i of the mask selects coordinate i: 7 sets all three, 5 sets x and z and leaves y alone. A
// failure returns at once, with the coordinates before it already written and the node not
// evaluated.
int CqvCalibDriver::SetFeaturePosition(int id, const CqvVect3<double>& point, int mask) {
    const double values[3] = {point.x, point.y, point.z};
    for (int i = 0; i < 3; ++i)
        if (mask & (1 << i))
            if (const int code = SetFeatureCoordinate(id, i, values[i]))
                return code;
    if (PointNode* node = GetFeatureNode(id))
        node->Evaluate();
    return 0;
}

int CqvCalibDriver::ApplyFeatureConstraints() {
    int status = 0, coordSystemStatus = 0;
    bool applied = false;
    ApplyReferenceFrame(status, coordSystemStatus, applied);
    // The statuses of the frame attempt are not consulted. What counts is the flag, which may also
    // have been raised earlier, as ResectInitialShots does on purpose to get past this point.
    if (!m_axesApplied)
        return 13;
    if (m_itf) {
        std::map<int, CqvPtRelation_Itf*> relations;
        m_itf->GetPointRelations(relations);
        // The relation type is at the same time the index of the coordinate its points have in
        // common: 0, 1 or 2 for x, y or z.
        for (const auto& [id, relation] : relations)
            if (relation && relation->GetType() >= 0 && relation->GetType() <= 2)
                ApplyPointRelation(relation, relation->GetType());
        std::map<int, CqvVect3<double>> known;
        m_itf->GetKnownPoints(known, true);
        for (const auto& [id, point] : known)
            if (SetFeaturePosition(id, point, 7) == 0)
                for (int i = 0; i < 3; ++i)
                    LockFeatureCoordinate(id, i, true);
    }
    m_features->Evaluate();
    return 0;
}

void CqvCalibDriver::ApplyPointRelation(CqvPtRelation_Itf* relation, int coordinate) {
    if (!relation || !m_itf || coordinate < 0 || coordinate > 2)
        return;
    std::vector<int> listed;
    relation->GetPointIds(listed);
    std::set<int> ids(listed.begin(), listed.end());
    m_itf->RemoveExcludedPoints(ids, 3, 0);
    if (ids.empty())
        return;
    // The master supplies the shared coordinate. The lowest id that already has a value is
    // preferred, so that solved data is not replaced by an empty leaf; without one the lowest id
    // serves.
    int master = *ids.begin();
    bool masterHasValue = false;
    for (int id : ids) {
        double value = 0.0;
        if (GetFeatureCoordinate(id, coordinate, value) == 0) {
            master = id;
            masterHasValue = true;
            break;
        }
    }
    for (auto it = ids.begin(); it != ids.end();)
        it = GetFeatureNode(*it) ? std::next(it) : ids.erase(it);
    if (!ids.empty())
        ShareFeatureCoordinate(ids, master, coordinate);

    const int state = relation->GetState();
    const double value = relation->GetValue();
    // State 0 always imposes the relation's value, state 1 only offers a start. With state 1,
    // value 2.5 and a master already at 1.2, the coordinate stays 1.2.
    if (state == 0 || (state == 1 && !masterHasValue)) {
        // A non-zero value means something only once the solution has a scale.
        if (!m_alignedToPoints && std::fabs(value) > 1e-14)
            return;
        // Reached without a scale only for a value of practically zero, which holds at any scale.
        // On the early return above the coordinates remain shared, but are neither set nor locked.
        SetFeatureCoordinate(master, coordinate, value);
    }
    if (state == 0)
        LockFeatureCoordinate(master, coordinate, true);
}
