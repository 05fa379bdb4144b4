/*
 * Answers the calibration driver's questions from the facade's containers and writes solved
 * cameras and points back into the facade's result. Shots are addressed by one global index that
 * runs through the sequences in their order; the index queries, the scan-device lookup and the
 * position check all depend on that same numbering. Observations are stored per point and are
 * filtered, checked and regrouped per shot on request. Progress records travel the other way,
 * through a callback whose answer can stop the run. Apart from the callback and the list of
 * reported positions, the state lives in the facade.
 */
#include "calibration/facade/CydDCalibDriverItf_Impl.h"

#include "calibration/facade/CydDTrack3DApi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The facade is not owned. It must be non-null and outlive this object, since the destructor still
// writes to it. Any coordinate system it held before is replaced here.
CydDCalibDriverItf_Impl::CydDCalibDriverItf_Impl(CydDTrack3DApi* facade) : m_facade(facade) {
    m_facade->m_coordSystem = std::make_unique<CydDCoordSystem>();
}

// Pointers obtained from GetCoordSystem are dangling after this.
CydDCalibDriverItf_Impl::~CydDCalibDriverItf_Impl() {
    m_facade->m_coordSystem.reset();
}

void CydDCalibDriverItf_Impl::GetSequenceIds(std::vector<int>& ids) const {
    ids.assign(m_facade->m_sequenceOrder.begin(), m_facade->m_sequenceOrder.end());
}

// An unknown sequence gives -1 for both sizes.
void CydDCalibDriverItf_Impl::GetSequenceImageSize(int sequence, int& width, int& height) const {
    width = -1;
    height = -1;
    const auto found = m_facade->m_sequences.find(sequence);
    if (found == m_facade->m_sequences.end())
        return;
    width = found->second.m_imageWidth;
    height = found->second.m_imageHeight;
}

// With the order 7, 3, 9 and 100, 50 and 80 frames, sequence 7 starts at 0, 3 at 100 and 9 at 150.
// An id in the order without a sequence record adds nothing. GetScanDevice and IsUsablePosition
// repeat this walk, so a change to the numbering has to be made in all three.
int CydDCalibDriverItf_Impl::SequenceStartIndex(int sequence) const {
    int sum = 0;
    for (int id : m_facade->m_sequenceOrder) {
        if (id == sequence)
            break;
        const auto found = m_facade->m_sequences.find(id);
        if (found != m_facade->m_sequences.end())
            sum += found->second.m_frameCount;
    }
    return sum;
}

int CydDCalibDriverItf_Impl::GetFirstShotIndex(int sequence) const {
    if (!m_facade->m_sequences.count(sequence))
        return -1;
    return SequenceStartIndex(sequence);
}

// The index is inclusive: a start of 100 with 50 frames gives 149. A sequence without frames gives
// one less than its start, and an unknown one gives -1.
int CydDCalibDriverItf_Impl::GetLastShotIndex(int sequence) const {
    const auto found = m_facade->m_sequences.find(sequence);
    if (found == m_facade->m_sequences.end())
        return -1;
    return SequenceStartIndex(sequence) + found->second.m_frameCount - 1;
}

int CydDCalibDriverItf_Impl::GetSequenceCameraInfo(int sequence) const {
    const auto found = m_facade->m_sequences.find(sequence);
    return found == m_facade->m_sequences.end() ? -1 : found->second.m_cameraInfoId;
}

// Adds to the set without clearing it, so shots of several camera infos can be gathered by
// repeated calls. Sequences missing from the order are not visited.
void CydDCalibDriverItf_Impl::CollectShotsOfCameraInfo(int cameraInfo, std::set<int>& shots) const {
    for (int id : m_facade->m_sequenceOrder) {
        const auto found = m_facade->m_sequences.find(id);
        if (found == m_facade->m_sequences.end() || found->second.m_cameraInfoId != cameraInfo)
            continue;
        const int start = SequenceStartIndex(id);
        for (int i = 0; i < found->second.m_frameCount; ++i)
            shots.insert(start + i);
    }
}

void CydDCalibDriverItf_Impl::CollectSequencesOfCameraInfo(int cameraInfo, std::set<int>& sequences) const {
    for (int id : m_facade->m_sequenceOrder) {
        const auto found = m_facade->m_sequences.find(id);
        if (found != m_facade->m_sequences.end() && found->second.m_cameraInfoId == cameraInfo)
            sequences.insert(id);
    }
}

// Replaces the contents of the set, unlike the Collect methods, which add to it.
void CydDCalibDriverItf_Impl::GetCalibrationShots(std::set<int>& shots) const {
    shots = std::set<int>(m_facade->m_calibrationShots.begin(), m_facade->m_calibrationShots.end());
}

void CydDCalibDriverItf_Impl::GetKeyShots(std::set<int>& shots) const {
    shots = std::set<int>(m_facade->m_keyShots.begin(), m_facade->m_keyShots.end());
}

void CydDCalibDriverItf_Impl::GetInitialShotPair(int& first, int& second) const {
    first = m_facade->m_initialShotPair[0];
    second = m_facade->m_initialShotPair[1];
}

// A point that is computed but not observed passes filters 0 and 3 and fails 1 and 2. An unknown
// filter rejects every point.
bool CydDCalibDriverItf_Impl::PassesFilter(int filter, bool computed, bool observed) {
    switch (filter) {
    case 0:
        return computed;
    case 1:
        return observed;
    case 2:
        return computed && observed;
    case 3:
        return computed || observed;
    default:
        return false;
    }
}

// Both ways below give the same result, and ids without an observation record stay in the set in
// either case. With 800 records, fewer than 100 points are looked up one by one; from 100 on, the
// records are walked instead.
void CydDCalibDriverItf_Impl::RemoveExcludedPoints(std::set<int>& points, int filter, int) const {
    const auto& all = m_facade->m_observations;
    // The few points of one shot are looked up rather than walking them all.
    if (points.size() < all.size() / 8) {
        for (auto it = points.begin(); it != points.end();) {
            const auto found = all.find(*it);
            it = found != all.end() && !PassesFilter(filter, found->second.m_computed, found->second.m_observed)
                     ? points.erase(it)
                     : std::next(it);
        }
        return;
    }
    for (const auto& [id, observations] : all)
        if (!PassesFilter(filter, observations.m_computed, observations.m_observed))
            points.erase(id);
}

// SelectKeyShots takes this value as the spacing of its filling step; 0 or less turns filling off.
int CydDCalibDriverItf_Impl::GetRunOption() const {
    return m_facade->m_runOption;
}

// SelectKeyShots takes this value as the budget of its filling step, where -1 turns filling off.
int CydDCalibDriverItf_Impl::GetShotCount() const {
    return m_facade->m_shotCount;
}

int CydDCalibDriverItf_Impl::GetFirstCalibrationShot() const {
    const auto& shots = m_facade->m_calibrationShots;
    return shots.empty() ? 0 : *shots.begin();
}

// The end is exclusive: shots from 5 to 20 give 5 and 21. Both methods read the ends of the
// container and so rely on it being in ascending order.
int CydDCalibDriverItf_Impl::GetCalibrationShotEnd() const {
    const auto& shots = m_facade->m_calibrationShots;
    return shots.empty() ? 0 : *shots.rbegin() + 1;
}

// The pointer refers to the facade's own record, so the caller must not delete it and it is valid
// only while that record exists. An unknown id gives null.
CqvCameraInfo_Itf* CydDCalibDriverItf_Impl::GetCameraInfo(int id) {
    const auto found = m_facade->m_cameraInfos.find(id);
    return found == m_facade->m_cameraInfos.end() ? nullptr : &found->second;
}

void CydDCalibDriverItf_Impl::GetCameraInfos(std::map<int, CqvCameraInfo_Itf*>& infos) {
    for (auto& [id, info] : m_facade->m_cameraInfos)
        infos[id] = &info;
}

// The sequence record itself serves as the scan device. With sequences of 100 and 50 frames, shot
// 99 belongs to the first and shot 100 to the second; a negative index or one from 150 on gives
// null.
CqvScanDevice_Itf* CydDCalibDriverItf_Impl::GetScanDevice(int shot) {
    int start = 0;
    for (int id : m_facade->m_sequenceOrder) {
        const auto found = m_facade->m_sequences.find(id);
        if (found == m_facade->m_sequences.end())
            continue;
        const int count = found->second.m_frameCount;
        if (start <= shot && shot < start + count)
            return &found->second;
        start += count;
    }
    return nullptr;
}

CqvCameraConstraint_Itf* CydDCalibDriverItf_Impl::GetCameraConstraint(int id) {
    const auto found = m_facade->m_cameraConstraints.find(id);
    return found == m_facade->m_cameraConstraints.end() ? nullptr : &found->second;
}

void CydDCalibDriverItf_Impl::GetCameraConstraints(std::map<int, CqvCameraConstraint_Itf*>& constraints) {
    for (auto& [id, constraint] : m_facade->m_cameraConstraints)
        constraints[id] = &constraint;
}

// The enabled tests must all hold, and matching ids are added to what the set already contains.
// IsActive is not consulted, so inactive constraints can be among them.
void CydDCalibDriverItf_Impl::SelectCameraConstraints(bool byKind, int kind, bool byCameraInfo,
                                                      int cameraInfo, bool restrict,
                                                      const std::set<int>* shots, std::set<int>& ids) const {
    for (const auto& [id, constraint] : m_facade->m_cameraConstraints) {
        if (byKind && constraint.GetKind() != kind)
            continue;
        if (byCameraInfo && constraint.GetCameraInfoId() != cameraInfo)
            continue;
        if (restrict) {
            const std::set<int>& own = constraint.GetShotSet();
            // With restrict set, a null shot set selects nothing, and neither does a constraint
            // that lists no shots.
            const bool shares = shots && std::any_of(own.begin(), own.end(),
                                                     [shots](int shot) { return shots->count(shot) != 0; });
            if (!shares)
                continue;
        }
        ids.insert(id);
    }
}

CqvPtRelation_Itf* CydDCalibDriverItf_Impl::GetPointRelation(int id) {
    const auto found = m_facade->m_pointRelations.find(id);
    return found == m_facade->m_pointRelations.end() ? nullptr : &found->second;
}

void CydDCalibDriverItf_Impl::GetPointRelations(std::map<int, CqvPtRelation_Itf*>& relations) {
    for (auto& [id, relation] : m_facade->m_pointRelations)
        relations[id] = &relation;
}

// Works like SelectCameraConstraints, with one shared point being enough under restrict. Disabled
// relations are selected too, whereas GetKnownPoints skips them.
void CydDCalibDriverItf_Impl::SelectPointRelations(bool byType, int type, bool restrict,
                                                   const std::vector<int>* points, std::set<int>& ids) const {
    for (const auto& [id, relation] : m_facade->m_pointRelations) {
        if (byType && relation.GetType() != type)
            continue;
        if (restrict) {
            const std::vector<int>& own = relation.m_pointIds;
            const bool shares = points && std::any_of(own.begin(), own.end(), [points](int point) {
                                    return std::find(points->begin(), points->end(), point) != points->end();
                                });
            if (!shares)
                continue;
        }
        ids.insert(id);
    }
}

// Puts points together from single-coordinate relations, with types 0, 1 and 2 filling x, y and z.
// If x = 1 and y = 2 are given for points 4 and 5 but z = 3 only for point 4, the result holds
// just point 4 at (1, 2, 3).
void CydDCalibDriverItf_Impl::GetKnownPoints(std::map<int, CqvVect3<double>>& points, bool onlyKnown) const {
    points.clear();
    struct Slots {
        bool set[3] = {false, false, false};
        double value[3] = {0.0, 0.0, 0.0};
    };
    std::map<int, Slots> scratch;
    for (const auto& [id, relation] : m_facade->m_pointRelations) {
        if (!relation.m_enabled)
            continue;
        const int state = relation.GetState();
        // Fixed values are accepted in either mode, estimated ones only when onlyKnown is false,
        // and values that are not given in neither.
        if (!(state == 0 || (!onlyKnown && state == 1)))
            continue;
        const int slot = relation.GetType();
        if (slot < 0 || slot > 2)
            continue;
        for (int point : relation.m_pointIds) {
            Slots& s = scratch[point];
            // If two relations set the same coordinate of a point, the one visited later wins.
            s.set[slot] = true;
            s.value[slot] = relation.GetValue();
        }
    }
    for (const auto& [point, s] : scratch)
        if (s.set[0] && s.set[1] && s.set[2])
            points[point] = CqvVect3<double>(s.value[0], s.value[1], s.value[2]);
}

CqvCoordSystem_Itf* CydDCalibDriverItf_Impl::GetCoordSystem() {
    return m_facade->m_coordSystem.get();
}

// Turns the point-to-shot records into a shot-to-point map. Entries are added to the map passed
// in, but with restrict the final pass also removes earlier entries whose shot is not a
// calibration shot.
void CydDCalibDriverItf_Impl::GetObservationsByShot(ObservationsByShot& observations, int filter,
                                                    bool restrict, int) const {
    for (const auto& [point, record] : m_facade->m_observations) {
        if (!PassesFilter(filter, record.m_computed, record.m_observed))
            continue;
        for (const auto& [shot, position] : record.m_positions) {
            // The emplace in the second test both records the pair and tells whether it is new,
            // which limits the message to one per point and shot. It comes last so that positions
            // that are not finite are never recorded.
            if (IsUsablePosition(shot, position)) {
                observations[shot][point] = position;
            } else if (std::isfinite(position.x) && std::isfinite(position.y) &&
                       m_reported.emplace(point, shot).second) {
                std::fprintf(stderr,
                             "Calibration: the position (%g, %g) of point %d in shot %d lies far outside "
                             "the image; it is left out.\n",
                             position.x, position.y, point, shot);
            }
        }
    }
    if (!restrict)
        return;
    std::set<int> shots;
    GetCalibrationShots(shots);
    for (auto it = observations.begin(); it != observations.end();)
        it = shots.count(it->first) ? std::next(it) : observations.erase(it);
}

bool CydDCalibDriverItf_Impl::IsUsablePosition(int shot, const CqvVect2<double>& position) const {
    // A position that is not a number says nothing about the point.
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return false;
    int start = 0;
    for (int id : m_facade->m_sequenceOrder) {
        const auto found = m_facade->m_sequences.find(id);
        if (found == m_facade->m_sequences.end())
            continue;
        const int count = found->second.m_frameCount;
        // The range is half open, so a sequence without frames matches no shot. A shot that
        // belongs to no sequence falls through to the end and is accepted, as there is no image to
        // compare with.
        if (start <= shot && shot < start + count) {
            const double w = found->second.m_imageWidth, h = found->second.m_imageHeight;
            // Without an image size there is nothing to compare with.
            if (!(w > 0.0) || !(h > 0.0))
                return true;
            // The margin is one full image size on each side: for a width of 1920, x may run from
            // -1920 to 3840, both included.
            return position.x >= -w && position.x <= 2.0 * w && position.y >= -h && position.y <= 2.0 * h;
        }
        start += count;
    }
    return true;
}

void CydDCalibDriverItf_Impl::ClearCameras() {
    m_facade->m_result.m_cameras.clear();
}

// Storing a shot again replaces its camera. The camera is kept in the solved form, which
// GetStoredCameras converts back.
void CydDCalibDriverItf_Impl::StoreCamera(int shot, const CqvDisto1Camera& camera) {
    m_facade->m_result.m_cameras[shot] = SolvedCameraFromCamera(camera);
}

void CydDCalibDriverItf_Impl::ClearPoints() {
    m_facade->m_result.m_points.clear();
}

// A null position changes nothing; a point stored earlier keeps its value.
void CydDCalibDriverItf_Impl::StorePoint(int point, const CqvVect3<double>* position, int) {
    if (position)
        m_facade->m_result.m_points[point] = *position;
}

int CydDCalibDriverItf_Impl::MapPhase(int phase) {
    // Phases 1 to 3 are reported as the single phase 1, so the later ones move down: 4 becomes 2,
    // 5 becomes 3 and 6 becomes 4.
    static const int mapped[7] = {0, 1, 1, 1, 2, 3, 4};
    return phase >= 0 && phase <= 6 ? mapped[phase] : phase;
}

bool CydDCalibDriverItf_Impl::ReportProgress(const CqvCalibProgress* progress) {
    // With no callback the answer is true, so the run goes on.
    if (!m_callback || !progress)
        return true;
    // The record lives on the stack, so the callback must copy what it wants to keep.
    CydDProgressInfo info;
    info.m_phase = MapPhase(progress->m_phase);
    info.m_rms = progress->m_rms;
    info.m_hasRms = progress->m_hasRms;
    info.m_hasCount = progress->m_hasCount;
    info.m_done = progress->m_done;
    info.m_remaining = progress->m_remaining;
    // Status 0 means success, which is also the default, so a record that never sets the statuses
    // reports both as succeeded.
    info.m_alignmentSucceeded = progress->m_alignmentStatus == 0;
    info.m_coordSystemSucceeded = progress->m_coordSystemStatus == 0;
    info.m_coordSystemApplied = progress->m_coordSystemApplied;
    // A zero from the callback asks for a stop; SelectKeyShots then returns -1.
    return m_callback(&info) != 0;
}

// Overwrites the entries of stored shots and leaves others in the map, while GetStoredPoints
// replaces the whole map.
void CydDCalibDriverItf_Impl::GetStoredCameras(std::map<int, CqvDisto1Camera>& cameras) const {
    for (const auto& [shot, solved] : m_facade->m_result.m_cameras)
        cameras[shot] = CameraFromSolvedCamera(solved);
}

void CydDCalibDriverItf_Impl::GetStoredPoints(std::map<int, CqvVect3<double>>& points) const {
    points = std::map<int, CqvVect3<double>>(m_facade->m_result.m_points.begin(),
                                             m_facade->m_result.m_points.end());
}
