/*
 * Translates the document's devices, shots, markers and constraints into the calibration facade's
 * input, runs it and checks the solution before handing it out. Calibrate fills the facade first,
 * which numbers the shots as frames, then runs it and measures the solved cameras and points
 * against the markers. m_shotOfFrame carries frame numbers back to shot ids, and the query methods
 * combine it with the driver's findings, so they are meant to be called after Calibrate. The world
 * space and the freed focal length are read while filling and must be set before. Progress is kept
 * in one record shared by all calibrators.
 */
#include "scene/kernel/CsgCalibrator.h"

#include "calibration/engine/CqvCalibDriver.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "scene/objects/CsgLocator.h"
#include "scene/graph/CsgWorldSpace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr int kMarkerLayer = 4;
constexpr int kMarkerFrame = 0;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// Lives at file scope because the callback given to Run receives no pointer to a calibrator.
// GetLastProgress therefore shows the report of whichever calibrator ran last.
CydDProgressInfo g_lastProgress;

unsigned char KeepProgress(CydDProgressInfo* info) {
    if (info != nullptr)
        g_lastProgress = *info;
    return 1;
}

// A device state as the facade's (estimate, per shot) pair.
struct StatePair {
    int estimate;
    int variable;
};

// A known value is held, a variable one is estimated per shot, and whatever else comes in,
// kConstant included, is estimated once as a shared value.
StatePair PairOf(int state) {
    if (state == CqvCameraDevice::kKnown)
        return {0, 0};
    if (state == CqvCameraDevice::kVariable)
        return {1, 1};
    return {1, 0};
}

// Copies the same values as ParametersOf in the other direction. A value added to one is needed in
// the other, or it is lost between a solved camera and a later triangulation.
CydDSolvedCamera PoseOf(const CqvCameraParameters& p) {
    CydDSolvedCamera pose{};
    for (int i = 0; i < 9; ++i)
        pose.m_rotation[i] = p.m_rotation[static_cast<std::size_t>(i)];
    pose.m_center[0] = p.m_position.x;
    pose.m_center[1] = p.m_position.y;
    pose.m_center[2] = p.m_position.z;
    pose.m_principalPoint[0] = p.m_principalX;
    pose.m_principalPoint[1] = p.m_principalY;
    pose.m_focalLength = p.m_focal;
    pose.m_aspectRatio = p.m_pixelRatio;
    pose.m_distortion = p.m_distortion;
    return pose;
}

CqvCameraParameters ParametersOf(const CydDSolvedCamera& pose) {
    CqvCameraParameters p;
    p.m_focal = pose.m_focalLength;
    p.m_distortion = pose.m_distortion;
    p.m_pixelRatio = pose.m_aspectRatio;
    for (int i = 0; i < 9; ++i)
        p.m_rotation[static_cast<std::size_t>(i)] = pose.m_rotation[i];
    p.m_position = CqvVect3<double>(pose.m_center[0], pose.m_center[1], pose.m_center[2]);
    p.m_principalX = pose.m_principalPoint[0];
    p.m_principalY = pose.m_principalPoint[1];
    return p;
}

// The world axis (0 X, 1 Y, 2 Z) a shared coordinate is about: the largest
// component of its direction; -1 for a zero or non-finite direction.
int ShareAxis(const CqvPointConstraint& constraint) {
    const CqvPlane3D* plane = constraint.GetPlane();
    if (plane == nullptr)
        return -1;
    const double c[3] = {plane->normal.x, plane->normal.y, plane->normal.z};
    int axis = -1;
    double largest = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(c[i]))
            return -1;
        // The strict comparison lets the earlier axis win a tie, and the sign plays no part: (0.2,
        // -0.9, 0.1) gives 1, (0.5, 0.5, 0) gives 0.
        if (std::fabs(c[i]) > largest) {
            largest = std::fabs(c[i]);
            axis = i;
        }
    }
    return axis;
}

// Direction code 1 becomes axis 0, code 2 axis 1 and whatever else axis 2. An id of -1 means no
// point, and the last id present sets the kind: ids (5, 8, -1) give kind 1, (5, -1, -1) kind 0.
void FillAxis(CydDCoordAxis& axis, int directionCode, int a, int b, int c) {
    axis.m_axis = directionCode == 1 ? 0 : directionCode == 2 ? 1 : 2;
    axis.m_pointIds = {a, b != -1 ? b : -1, c != -1 ? c : -1};
    if (c != -1)
        axis.m_kind = 2;
    else if (b != -1)
        axis.m_kind = 1;
    else
        axis.m_kind = 0;
}

} // namespace

CsgCalibrator::CsgCalibrator() = default;

CsgCalibrator::~CsgCalibrator() = default;

// Refers to the live record, which the next run clears and overwrites. A caller that wants to
// bring a record back with RestoreLastProgress has to copy it first.
const CydDProgressInfo& CsgCalibrator::GetLastProgress() {
    return g_lastProgress;
}

void CsgCalibrator::ClearLastProgress() {
    g_lastProgress = CydDProgressInfo();
}

void CsgCalibrator::RestoreLastProgress(const CydDProgressInfo& progress) {
    g_lastProgress = progress;
}

// Gathers the locator's markers from the calibrated shots and leaves the geometry to the facade.
// Markers of missing or uncalibrated shots do not count. With a null database or too few markers
// it returns false without touching point.
bool CsgCalibrator::TriangulatePoint(CqvVect3<double>& point, std::int32_t locatorId, CqvDatabase* database) {
    if (database == nullptr)
        return false;
    std::deque<CydDSolvedCamera> poses;
    std::map<std::int32_t, CqvVect2<double>> observations;
    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    int number = 0;
    for (auto r = markers.SliceAlongDim2(kMarkerLayer, kMarkerFrame, 0, locatorId); r.IsMatching();
         r.Next(), ++number) {
        CqvShot* shot = database->GetShot(r.GetKey(2));
        if (shot == nullptr)
            continue;
        CqvCamera camera = shot->GetCamera();
        CqvCameraParameters parameters;
        if (!camera.IsCalibrated() || !camera.GetParameters(parameters, -1))
            continue;
        poses.push_back(PoseOf(parameters));
        observations.emplace(number, CqvVect2<double>(r.GetItem()->x, r.GetItem()->y));
    }
    // One marker gives only a line of sight with no depth along it, so two are the least that can
    // fix a point.
    if (observations.size() < 2)
        return false;
    return m_facade.TriangulatePoint(poses, observations, point);
}

// The shots are listed first because their positions become the frame numbers that the markers,
// the key shots and shotOfFrame use. Null shots are dropped before numbering, so frames run from 0
// without gaps: shots 7 and 12 become frames 0 and 1. The database must not be null; Calibrate
// checks it.
void CsgCalibrator::FillInput(CqvDatabase* database, double focalFactor, bool useConstraints,
                              std::map<std::int32_t, std::int32_t>& shotOfFrame) {
    struct ShotEntry {
        std::int32_t id;
        CqvShot* shot;
    };
    std::vector<ShotEntry> shots;
    CqvMapIterator<CqvShot*> shotIt = database->GetShotIterator();
    for (shotIt.First(); !shotIt.IsDone(); shotIt.Next())
        if (CqvShot* shot = shotIt.GetCurrent())
            shots.push_back({shot->GetId(), shot});

    m_facade.SetTolerantMode(true);

    CqvMapIterator<CqvCameraDevice*> devices = database->GetCameraDeviceIterator();
    for (devices.First(); !devices.IsDone(); devices.Next()) {
        const CqvCameraDevice* device = devices.GetCurrent();
        if (device == nullptr)
            continue;
        CydDCameraInfo& info = m_facade.m_cameraInfos[device->GetId()];
        info.m_filmBackWidth = device->GetFilmWidth();
        info.SetImageWidth(device->GetImageWidth());
        info.SetImageHeight(device->GetImageHeight());
        int focalState = device->GetFieldOfViewState();
        // Freeing turns a known focal length into one estimated value for the device, in this run
        // only; the device keeps its state. The changed state also makes the focal factor apply
        // below.
        if (m_focalFreed && focalState == CqvCameraDevice::kKnown)
            focalState = CqvCameraDevice::kConstant;
        const StatePair focal = PairOf(focalState);
        double focalLength = device->GetFocalLength();
        // Every focal length that is estimated starts from the factor, one
        // for all photographs or one each; a known one is the user's.
        if (focalState != CqvCameraDevice::kKnown)
            focalLength *= focalFactor;
        info.SetFocalLength(focal.estimate, focal.variable, focalLength);
        const StatePair principal = PairOf(device->GetPrincipalPointState());
        double px = 0.5, py = 0.5;
        device->GetPrincipalPoint(px, py);
        info.SetPrincipalPoint(principal.estimate, principal.variable, px, py);
        double aspect = 1.0;
        // The result is pixel width over pixel height. A 36 by 24 film with 3000 by 2400 pixels
        // gives 1.5 * 0.8 = 1.2; with 3000 by 2000 pixels it is 1. A zero film height or image
        // width leaves 1, and the value is passed on as held, not estimated.
        if (device->GetFilmHeight() != 0.0 && device->GetImageWidth() != 0)
            aspect = (device->GetFilmWidth() / device->GetFilmHeight()) *
                     (static_cast<double>(device->GetImageHeight()) / device->GetImageWidth());
        info.SetPixelAspect(0, 0, aspect);
        const StatePair distortion = PairOf(device->GetDistortionState());
        info.SetDistortion(distortion.estimate, distortion.variable, device->GetDistortion());
    }

    const int n = static_cast<int>(shots.size());
    m_facade.m_sequenceOrder.assign(static_cast<std::size_t>(n), 0);
    // Each photograph becomes a sequence of one frame. The sequence is filed under the shot id,
    // while the order list and shotOfFrame are indexed by the frame number k.
    for (int k = 0; k < n; ++k) {
        CqvShot* shot = shots[static_cast<std::size_t>(k)].shot;
        CydDImgSeqInfo& sequence = m_facade.m_sequences[shots[static_cast<std::size_t>(k)].id];
        sequence.m_frameCount = 1;
        sequence.m_cameraInfoId = shot->GetCamera().GetCameraDeviceId();
        sequence.m_imageWidth = shot->GetImageWidth();
        sequence.m_imageHeight = shot->GetImageHeight();
        m_facade.m_sequenceOrder[static_cast<std::size_t>(k)] = shots[static_cast<std::size_t>(k)].id;
        shotOfFrame[k] = shots[static_cast<std::size_t>(k)].id;
    }

    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    CqvMapIterator<CqvEntity*> entities = database->GetEntityIterator();
    // Markers are looked up by locator id, but a track is filed under the id of the scene object,
    // and the solved points and residuals come back under that key. A track comes into being with
    // its first marker, so an object marked in no shot gets none.
    for (entities.First(); !entities.IsDone(); entities.Next()) {
        const auto* object = dynamic_cast<const CsgLocator*>(entities.GetCurrent());
        if (object == nullptr)
            continue;
        const CqvLocator* locator = object->GetLocator();
        if (object->GetLocatorId() == -1 || locator == nullptr || locator->m_type == 0)
            continue;
        for (int k = 0; k < n; ++k) {
            const std::int32_t shotId = shots[static_cast<std::size_t>(k)].id;
            const CqvMarker* marker =
                markers.Find(kMarkerLayer, kMarkerFrame, shotId, object->GetLocatorId());
            if (marker == nullptr)
                continue;
            CydDPointObservations& track = m_facade.m_observations[object->GetId()];
            track.m_positions[k] = CqvVect2<double>(marker->x, marker->y);
            track.m_computed = object->IsComputed();
            track.m_observed = true;
        }
    }

    m_facade.m_runOption = 1;
    m_facade.m_shotCount = n;
    for (int k = 0; k < n; ++k) {
        m_facade.m_keyShots.insert(k);
        m_facade.m_calibrationShots.insert(k);
    }
    m_facade.SelectInitialPair();

    FillCoordinateSystem();
    FillRelations(database, useConstraints);
}

// Builds a system only for an oriented world space; the scale is optional. The system is complete
// before the facade takes ownership of it.
void CsgCalibrator::FillCoordinateSystem() {
    if (m_worldSpace == nullptr || !m_worldSpace->IsOrientationDefined())
        return;
    auto system = std::make_unique<CydDCoordSystem>();
    system->m_origin = m_worldSpace->m_origin;
    if (m_worldSpace->IsScaleDefined()) {
        int a = -1, b = -1;
        m_worldSpace->GetScalePoints(a, b);
        system->SetScalePoints(a, b);
        system->SetScaleDistance(m_worldSpace->GetScaleDistance());
    }
    int a = -1, b = -1, c = -1;
    m_worldSpace->GetFirstAxis(a, b, c);
    FillAxis(system->m_firstAxis, m_worldSpace->m_firstAxisDirection, a, b, c);
    m_worldSpace->GetSecondAxis(a, b, c);
    FillAxis(system->m_secondAxis, m_worldSpace->m_secondAxisDirection, a, b, c);
    m_facade.m_coordSystem = std::move(system);
}

// Emptying comes before the useConstraints test, so a run without constraints does not inherit the
// relations of an earlier one.
void CsgCalibrator::FillRelations(CqvDatabase* database, bool useConstraints) {
    m_facade.m_pointRelations.clear();
    m_hadSurveyRelations = false;
    if (!useConstraints)
        return;
    std::int32_t index = 0;
    auto add = [&](int type, const std::vector<int>& ids, double value, int state) {
        CydDPtRelation& relation = m_facade.m_pointRelations[index++];
        relation.m_type = type;
        relation.m_pointIds = ids;
        relation.m_value = value;
        relation.m_state = state;
        relation.m_enabled = true;
    };
    CqvMapIterator<CqvGeometricConstraint*> constraints = database->GetGeometricConstraintIterator();
    for (constraints.First(); !constraints.IsDone(); constraints.Next()) {
        const auto* constraint = dynamic_cast<const CqvPointConstraint*>(constraints.GetCurrent());
        if (constraint == nullptr)
            continue;
        switch (constraint->GetKind()) {
        case CqvPointConstraint::kRightAngle:
            add(4, constraint->GetLocatorIds(), constraint->GetValue(), 1);
            break;
        // Types 0 to 2 name the axis. State 2 with value 0 marks points that share a coordinate
        // without saying which value, while a survey point uses state 0 with the coordinate
        // itself. A constraint without a usable direction has no axis and is dropped.
        case CqvPointConstraint::kSharedCoordinate: {
            const int axis = ShareAxis(*constraint);
            if (axis >= 0)
                add(axis, constraint->GetLocatorIds(), 0.0, 2);
            break;
        }
        // One surveyed position becomes three relations: (10, 20, 5) adds type 0 with 10, type 1
        // with 20 and type 2 with 5.
        case CqvPointConstraint::kSurveyPoint: {
            const CqvVect3<double>& p = constraint->GetSurveyPoint();
            add(0, constraint->GetLocatorIds(), p.x, 0);
            add(1, constraint->GetLocatorIds(), p.y, 0);
            add(2, constraint->GetLocatorIds(), p.z, 0);
            m_hadSurveyRelations = true;
            break;
        }
        default:
            break;
        }
    }
}

// Moves the point into the camera's frame by subtracting the position and applying the rotation
// row by row, projects it and returns the distance to the marker in image units. An image at (103,
// 204) for a marker at (100, 200) gives 5. Infinity stands for a point that is not in front of the
// camera or has no finite image.
double CsgCalibrator::ReprojectionError(const CqvCameraParameters& camera, const CqvVect3<double>& point,
                                        const CqvVect2<double>& marker) {
    const std::array<double, 9>& r = camera.m_rotation;
    const CqvVect3<double> d(point.x - camera.m_position.x, point.y - camera.m_position.y,
                             point.z - camera.m_position.z);
    const CqvVect3<double> seen(r[0] * d.x + r[1] * d.y + r[2] * d.z, r[3] * d.x + r[4] * d.y + r[5] * d.z,
                                r[6] * d.x + r[7] * d.y + r[8] * d.z);
    // Written as a negation so that NaN fails it as well as zero and points behind the camera.
    if (!(seen.z > 0.0))
        return std::numeric_limits<double>::infinity();
    const CqvPoint2d image = camera.GetDisto1Camera().CameraToImage(seen);
    const double length = std::hypot(image.x - marker.x, image.y - marker.y);
    return std::isfinite(length) ? length : std::numeric_limits<double>::infinity();
}

// Tells whether the radial distortion turns back on itself inside the image, so that two radii
// would land on one spot. Only a negative k can do that. With k = -0.4 and a farthest squared
// radius of 1 the slope is 1 - 1.2 = -0.2, which folds; k = -0.1 leaves 0.7, which does not. A
// zero or non-finite focal length counts as folding, before it is divided by.
bool CsgCalibrator::DistortionFolds(const CqvCameraParameters& camera, int width, int height) {
    const double k = camera.m_distortion;
    if (!std::isfinite(k) || !std::isfinite(camera.m_focal) || camera.m_focal == 0.0)
        return true;
    if (k >= 0.0)
        return false;
    // The farthest corner on the normalised plane, where the distortion acts.
    double far = 0.0;
    // The distance from the principal point is largest at a corner wherever that point lies, so
    // the four corners cover the whole image.
    for (const double x : {0.0, static_cast<double>(width)})
        for (const double y : {0.0, static_cast<double>(height)}) {
            const double u = (x - camera.m_principalX) / camera.m_focal;
            const double v = (y - camera.m_principalY) / (camera.m_focal * camera.m_pixelRatio);
            far = std::max(far, u * u + v * v);
        }
    // r (1 + k r^2) grows while 1 + 3 k r^2 > 0.
    return 1.0 + 3.0 * k * far <= 0.0;
}

// Returns 0 on success, the run's own code, or kNotReprojected when the run succeeded but its
// solution fails the check here. With points, cameras and residuals all null the facade is filled
// but not run. On a nonzero code those three stay as the caller passed them, while quality is
// still read. A null database returns 0 before anything is filled.
std::int32_t CsgCalibrator::Calibrate(Points* points, Cameras* cameras, Residuals* residuals,
                                      CydDQualityReport* quality, CqvDatabase* database, double focalFactor,
                                      bool useConstraints) {
    if (database == nullptr)
        return 0;
    m_shotOfFrame.clear();
    FillInput(database, focalFactor, useConstraints, m_shotOfFrame);
    const std::map<std::int32_t, std::int32_t>& shotOfFrame = m_shotOfFrame;

    std::int32_t code = 0;
    if (points != nullptr || cameras != nullptr || residuals != nullptr) {
        // A run that stops early must not hand back an earlier run's solution.
        m_facade.m_result.m_cameras.clear();
        m_facade.m_result.m_points.clear();
        ClearLastProgress();
        code = m_facade.Run(KeepProgress);

        // The solution as the document will hold it, measured as it will be.
        Cameras solved;
        for (const auto& [frame, pose] : m_facade.m_result.m_cameras) {
            const auto shot = shotOfFrame.find(frame);
            if (shot != shotOfFrame.end())
                solved[shot->second] = ParametersOf(pose);
        }
        bool folds = false;
        for (const auto& [shot, camera] : solved)
            if (const CqvShot* record = database->GetShot(shot))
                folds = folds || DistortionFolds(camera, record->GetImageWidth(), record->GetImageHeight());
        const std::set<std::pair<int, int>>& leftOut = m_facade.GetDriver()->m_leftOut;
        Residuals lengths;
        double squares = 0.0;
        std::size_t counted = 0;
        bool finite = true;
        for (const auto& [id, point] : m_facade.m_result.m_points) {
            const auto observed = m_facade.m_observations.find(id);
            if (observed == m_facade.m_observations.end())
                continue;
            for (const auto& [frame, position] : observed->second.m_positions) {
                const auto shot = shotOfFrame.find(frame);
                const auto camera = shot != shotOfFrame.end() ? solved.find(shot->second) : solved.end();
                if (camera == solved.end())
                    continue;
                const double length = ReprojectionError(camera->second, point, position);
                lengths[id][shot->second] = length;
                finite = finite && std::isfinite(length);
                // The markers the run left out as wrong are shown, not judged.
                if (leftOut.count({frame, id}) == 0) {
                    squares += length * length;
                    ++counted;
                }
            }
        }
        // Only a success is overruled, so a failure code of the run survives. The bound applies to
        // the root mean square: lengths 3 and 4 give sqrt(25 / 2), about 3.54. A folding lens or a
        // length that is not finite fails whatever the mean, and with no counted marker the mean
        // is skipped to avoid dividing by zero.
        if (code == 0 && (folds || !finite || (counted > 0 && std::sqrt(squares / static_cast<double>(counted)) >
                                                         kReprojectionBound)))
            code = kNotReprojected;
        // Cameras are merged shot by shot, so entries for shots this run did not solve remain,
        // whereas points is replaced as a whole. Residuals are replaced point by point.
        if (code == 0) {
            if (cameras != nullptr)
                for (const auto& [shot, camera] : solved)
                    (*cameras)[shot] = camera;
            if (points != nullptr)
                *points = Points(m_facade.m_result.m_points.begin(), m_facade.m_result.m_points.end());
            if (residuals != nullptr)
                for (auto& [id, byShot] : lengths)
                    (*residuals)[id] = std::move(byShot);
        }
    }
    if (quality != nullptr)
        m_facade.ReadResults(*quality);
    return code;
}

// A frame with no shot in the map yields -1, which is the case for both before the first
// Calibrate.
std::pair<std::int32_t, std::int32_t> CsgCalibrator::GetStartShots() const {
    const auto shot = [this](std::int32_t frame) {
        const auto found = m_shotOfFrame.find(frame);
        return found != m_shotOfFrame.end() ? found->second : -1;
    };
    return {shot(m_facade.m_initialShotPair[0]), shot(m_facade.m_initialShotPair[1])};
}

std::vector<std::int32_t> CsgCalibrator::GetUnplacedShots() const {
    std::vector<std::int32_t> shots;
    for (const std::int32_t frame : m_facade.GetDriver()->m_uncalibratedShots)
        if (const auto found = m_shotOfFrame.find(frame); found != m_shotOfFrame.end())
            shots.push_back(found->second);
    return shots;
}

CsgCalibrator::Precision CsgCalibrator::GetPrecision() const {
    const CqvCalibDriver* driver = m_facade.GetDriver();
    if (driver == nullptr)
        return {CqvCalibDriver::kNotJudged, CqvCalibDriver::kNotJudged};
    return {driver->m_centreUncertainty, driver->m_turnUncertainty};
}

namespace {

// The result follows ascending frame number, which is the order in which FillInput listed the
// shots, and frames without a shot are dropped.
std::vector<std::int32_t> ShotsOfFrames(const std::set<int>& frames,
                                        const std::map<std::int32_t, std::int32_t>& shotOfFrame) {
    std::vector<std::int32_t> shots;
    for (const int frame : frames)
        if (const auto found = shotOfFrame.find(frame); found != shotOfFrame.end())
            shots.push_back(found->second);
    return shots;
}

} // namespace

// The driver keeps a frame and a reason with each released point. A frame without a shot gives -1,
// so the locator is still reported; GetLeftOutMarkers drops such an entry instead.
std::vector<CsgCalibrator::LeftOutLocator> CsgCalibrator::GetLeftOutLocators() const {
    std::vector<LeftOutLocator> out;
    const CqvCalibDriver* driver = m_facade.GetDriver();
    if (driver == nullptr)
        return out;
    for (const auto& [id, why] : driver->m_releasedFeatures) {
        // A point placed again after all was not left out.
        if (m_facade.m_result.m_points.count(id) != 0)
            continue;
        const auto shot = m_shotOfFrame.find(why.first);
        out.push_back({id, shot != m_shotOfFrame.end() ? shot->second : -1, why.second});
    }
    return out;
}

// The order within the pair changes: the driver holds (frame, point id), the result (point id,
// shot id). If frame 1 is shot 12, then (1, 40) becomes (40, 12).
std::vector<std::pair<std::int32_t, std::int32_t>> CsgCalibrator::GetLeftOutMarkers() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    const CqvCalibDriver* driver = m_facade.GetDriver();
    if (driver == nullptr)
        return out;
    for (const auto& [frame, id] : driver->m_leftOut)
        if (const auto shot = m_shotOfFrame.find(frame); shot != m_shotOfFrame.end())
            out.emplace_back(id, shot->second);
    return out;
}

std::vector<std::int32_t> CsgCalibrator::GetDisagreeingShots() const {
    const CqvCalibDriver* driver = m_facade.GetDriver();
    return driver != nullptr ? ShotsOfFrames(driver->m_disagreeingShots, m_shotOfFrame)
                             : std::vector<std::int32_t>();
}

std::vector<std::int32_t> CsgCalibrator::GetWrongSideShots() const {
    const CqvCalibDriver* driver = m_facade.GetDriver();
    return driver != nullptr ? ShotsOfFrames(driver->m_wrongSideShots, m_shotOfFrame)
                             : std::vector<std::int32_t>();
}

void CsgCalibrator::DumpCameras() const {
    std::printf("Displaying computed cameras\n");
    for (const auto& [frame, c] : m_facade.m_result.m_cameras) {
        const CqvMatrix33 r(c.m_rotation[0], c.m_rotation[1], c.m_rotation[2], c.m_rotation[3],
                            c.m_rotation[4], c.m_rotation[5], c.m_rotation[6], c.m_rotation[7],
                            c.m_rotation[8]);
        // Splits the rotation into turns about x, y and z, applied in that order. The hypot term
        // is never negative, so a2 stays within -90 to 90 degrees; a matrix with a00 = 0 and a10 =
        // 1 gives a3 = 90.
        const double a1 = std::atan2(r.a21, r.a22) * kDegreesPerRadian;
        const double a2 = std::atan2(-r.a20, std::hypot(r.a00, r.a10)) * kDegreesPerRadian;
        const double a3 = std::atan2(r.a10, r.a00) * kDegreesPerRadian;
        std::printf("Camera %d: centre (%.17g, %.17g, %.17g) principal point (%.17g, %.17g) focal %.17g "
                    "pixel aspect %.17g distortion %.17g angles (%.17g, %.17g, %.17g)\n",
                    frame, c.m_center[0], c.m_center[1], c.m_center[2], c.m_principalPoint[0],
                    c.m_principalPoint[1], c.m_focalLength, c.m_aspectRatio, c.m_distortion, a1, a2, a3);
    }
}

// Prints id + 1, so the point with id 4 appears as track 5 here but as point 4 in DumpResiduals.
void CsgCalibrator::DumpPoints() const {
    std::printf("Displaying computed 3D Points\n");
    for (const auto& [id, p] : m_facade.m_result.m_points)
        std::printf("Track %d %.17g %.17g %.17g\n", id + 1, p.x, p.y, p.z);
}

// The outer key of lengths is the frame and the inner one the point. Point 4 with 0.5 in frame 0
// and 0.25 in frame 1 comes out as the single line "Point 4: 0 0.5 1 0.25".
void CsgCalibrator::DumpResiduals(const std::map<std::int32_t, std::map<std::int32_t, double>>& lengths) {
    std::printf("Displaying Residuals\n");
    // The facade hands them by shot; one line per point reads better.
    std::map<std::int32_t, std::map<std::int32_t, double>> byPoint;
    for (const auto& [frame, points] : lengths)
        for (const auto& [id, length] : points)
            byPoint[id][frame] = length;
    for (const auto& [id, frames] : byPoint) {
        std::printf("Point %d:", id);
        for (const auto& [frame, length] : frames)
            std::printf(" %d %.17g", frame, length);
        std::printf("\n");
    }
}
