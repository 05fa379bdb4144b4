/*
 * Connects the caller's containers to the calibration driver, which reaches them through the
 * driver interface. Selecting the initial pair writes the key shots and the pair back into the
 * facade, and a run then starts with default options. The remaining methods work on its outcome:
 * they measure residuals, move the solution into a user coordinate system or score shots and
 * points. TriangulatePoint stands apart and uses only its arguments.
 */
#include "calibration/facade/CydDTrack3DApi.h"

#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/Triangulation.h"
#include "calibration/facade/CqvKeyShotSelector.h"
#include "calibration/facade/CydDCalibDriverItf_Impl.h"
#include "foundation/cameras/CameraGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The driver is built on the raw interface pointer, so m_driverItf must stay declared before
// m_driver. Both come after the public containers, which therefore exist when the interface
// receives this.
CydDTrack3DApi::CydDTrack3DApi()
    : m_driverItf(std::make_unique<CydDCalibDriverItf_Impl>(this)),
      m_driver(std::make_unique<CqvCalibDriver>(m_driverItf.get())) {}

CydDTrack3DApi::~CydDTrack3DApi() {
    // The driver was given a raw pointer to the interface, so it must be destroyed first.
    m_driver.reset();
    // The interface goes next: it frees the coordinate-system record.
    m_driverItf.reset();
}

bool CydDTrack3DApi::SetTolerantMode(bool on) {
    return m_driver->SetTolerantMode(on);
}

bool CydDTrack3DApi::SelectInitialPair() {
    // The driver works on a copy of the key shots. The copy and the pair are written back even
    // when no pair is found.
    std::set<int> keys(m_keyShots.begin(), m_keyShots.end());
    int first = 0, second = 0;
    const bool found = m_driver->SelectInitialPair(keys, first, second);
    m_keyShots = std::set<std::int32_t>(keys.begin(), keys.end());
    m_initialShotPair[0] = first;
    m_initialShotPair[1] = second;
    return found;
}

std::int32_t CydDTrack3DApi::Run(CydDProgressCallback callback) {
    m_driverItf->SetProgressCallback(callback);
    const CqvLockTable options;
    return m_driver->RunCalibration(options);
}

void CydDTrack3DApi::ComputeResidualLengths(
    std::map<std::int32_t, std::map<std::int32_t, double>>& out) const {
    out.clear();
    std::map<int, CqvDisto1Camera> cameras;
    m_driverItf->GetStoredCameras(cameras);
    // Points without observations and shots without a stored camera get no entry in the output,
    // rather than a length of 0.
    for (const auto& [id, point] : m_result.m_points) {
        const auto observed = m_observations.find(id);
        if (observed == m_observations.end())
            continue;
        for (const auto& [shot, position] : observed->second.m_positions) {
            const auto camera = cameras.find(shot);
            if (camera == cameras.end() || !std::isfinite(position.x) || !std::isfinite(position.y))
                continue;
            const CqvPoint2d r =
                CameraPoseParameters(camera->second, CqvPoint2d(position.x, position.y), point);
            out[shot][id] = std::sqrt(r.x * r.x + r.y * r.y);
        }
    }
}

bool CydDTrack3DApi::TriangulatePoint(const std::deque<CydDSolvedCamera>& cameras,
                                      const std::map<std::int32_t, CqvVect2<double>>& observations,
                                      CqvVect3<double>& point) const {
    std::vector<CqvDisto1Camera> models;
    models.reserve(cameras.size());
    // Queue order must be kept, because an observation's key is an index into models: key 2 means
    // the third camera.
    for (const CydDSolvedCamera& camera : cameras)
        models.push_back(CameraFromSolvedCamera(camera));
    const std::map<int, CqvVect2<double>> keyed(observations.begin(), observations.end());
    return TriangulatePointFromCameras(models, keyed, point);
}

std::int32_t CydDTrack3DApi::SetCoordinateSystem(const CydDCoordSystem& system) {
    // The axis getters are not const, so the const argument is copied first.
    CydDCoordSystem cs = system;
    CqvMthMatrix frame;
    if (const int code = m_driver->AxesToMatrix(cs.GetOrigin(), cs.GetFirstAxis(), cs.GetSecondAxis(), frame))
        return code;
    // A rigid motion keeps distances: the scale can be read before it.
    int first = -1, second = -1;
    cs.GetScalePoints(first, second);
    double scale = 1.0;
    if (const int code = m_driver->ScaleFromDistance(first, second, cs.GetScaleDistance(), scale))
        return code;
    const CqvMthMatrix whole = CqvMthMatrix::MakeScaleMatrix4(scale) * frame;
    if (whole.IsEmpty())
        return 14;
    if (const int code = m_driver->ApplyTransform(whole))
        return code;
    // Reached only once the transform has been applied; the result record is then rewritten from
    // the moved solution.
    m_driver->ClearAndWritePoints();
    m_driver->ClearAndWriteCameras();
    return 0;
}

void CydDTrack3DApi::ReadResults(CydDQualityReport& report) const {
    report.m_points.clear();
    report.m_shots.clear();
    CqvCalibDriver_Itf::ObservationsByShot obs;
    m_driverItf->GetObservationsByShot(obs, 3, false, 0);
    // Gives pointsOf something to return by reference for a shot without observations.
    static const std::map<int, CqvVect2<double>> kNone;
    auto pointsOf = [&](int shot) -> const std::map<int, CqvVect2<double>>& {
        const auto it = obs.find(shot);
        return it == obs.end() ? kNone : it->second;
    };

    int withObservations = 0;
    for (const int e : m_calibrationShots) {
        const auto entry = obs.find(e);
        if (entry == obs.end()) {
            report.m_shots[e] = CydDShotQuality();
            continue;
        }
        const int n = static_cast<int>(entry->second.size());
        if (n >= 1)
            ++withObservations;
        CydDShotQuality quality;
        // Grows with the logarithm of the point count: 2 points or fewer give 0, 3 give 35, 12
        // give 97, and 13 or more give 100. The inner max keeps the logarithm's argument at 1 or
        // above.
        quality.m_pointScore =
            static_cast<std::int32_t>(100.0 * std::min(1.0, 0.32 * std::log(2.0 * std::max(0, n - 2) + 1.0)));

        const CqvScanDevice_Itf* device = m_driverItf->GetScanDevice(e);
        if (!device)
            continue;
        const int w = device->GetImageWidth();
        const int h = device->GetImageHeight();
        CqvKeyShotSelector selector;
        selector.m_observations = &obs;
        selector.m_firstShot = e;
        selector.m_lastShot = e;
        selector.m_width = w;
        selector.m_height = h;
        // The grid covers this one shot; the loop below reads its cells as 0 to 15.
        selector.BuildCellGrid(4, e, e);

        int nonEmpty = 0, lo = 0, hi = 0;
        const auto grid = selector.m_grid.find(e);
        // A cell missing from the grid counts as 0 points, so a single empty cell brings lo down
        // to 0.
        for (int c = 0; c < 16; ++c) {
            int count = 0;
            if (grid != selector.m_grid.end()) {
                const auto cell = grid->second.find(c);
                if (cell != grid->second.end())
                    count = static_cast<int>(cell->second.size());
            }
            if (count >= 1)
                ++nonEmpty;
            lo = c == 0 ? count : std::min(lo, count);
            hi = std::max(hi, count);
        }
        // Rewards filled cells and an even spread. With 8 cells filled, lo 0 and hi 4 the score is
        // 100 x 0.5 x (1/8 + 0.8) = 46.25; 2 points in every cell reach the cap of 100. The test
        // on hi also prevents a division by zero.
        if (hi > 0)
            quality.m_coverageScore =
                100.0 * std::min(1.0, (nonEmpty / 16.0) * ((lo + 1.0) / (2.0 * hi) + 0.8));

        // A tenth of the longer image side, 192 for 1920 x 1080, and at least 1 because it is a
        // divisor below.
        const int size = std::max(1, std::max(w, h) / 10);
        double parallax = 0.0;
        for (const int other : m_calibrationShots) {
            if (other == e)
                continue;
            // Counts the points seen in both shots. Pairs sharing none are skipped, which also
            // keeps the divisor below above zero.
            const auto& theirs = pointsOf(other);
            int common = 0;
            for (const auto& [id, p] : entry->second)
                common += static_cast<int>(theirs.count(id));
            if (common <= 0)
                continue;
            const double d = selector.AffineResidual(0, e, other);
            // A pair whose fit cannot be made tells nothing.
            if (d < 0.0)
                continue;
            // The best partner shot decides the score. With 50 common points and size 192 the
            // divisor is 10 x 192 = 1920, so a residual of 480 gives 25.
            parallax = std::max(parallax, 100.0 * std::min(1.0, d / (std::sqrt(2.0 * common) * size)));
        }
        quality.m_parallaxScore = parallax;
        report.m_shots[e] = quality;
    }

    // Each point's position count is divided by the number of calibration shots that have
    // observations: 6 positions over 8 such shots give 75. Without such shots the percentage stays
    // 0; the other figures keep their defaults.
    for (const auto& [id, observations] : m_observations) {
        CydDPointQuality quality;
        if (withObservations > 0)
            quality.m_seenPercentage =
                100.0 * static_cast<double>(observations.m_positions.size()) / withObservations;
        report.m_points[id] = quality;
    }
}
