// A fixed focal length tested against the markers by a run that estimates it.
#include "scene/actions/CsgFocalDiagnosis.h"

#include "database/shots/CqvCamera.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

// The start focal factors tried, as the command tries them: a fixed focal
// length far off is a poor start for the run that frees it.
constexpr double kStartFactors[] = {1.0, 1.5, 1.0 / 1.5};
// A focal length less off than this share is not worth the user's while.
constexpr double kSmallestShare = 0.1;
// The 0.1 % point of F(1, 10), above that of any larger count of degrees of
// freedom: the free focal length's better fit is no chance.
constexpr double kSignificance = 21.04;
constexpr int kLeastDegrees = 10;
// The unknowns of a camera and of a point, and the similarity no marker fixes.
constexpr int kCameraUnknowns = 6;
constexpr int kPointUnknowns = 3;
constexpr int kGauge = 7;

using Marker = std::pair<std::int32_t, std::int32_t>; // locator, shot

struct FixedDevice {
    std::vector<std::int32_t> shots;
    double millimetres = 0.0;
    double pixels = 0.0;
};

std::map<std::int32_t, FixedDevice> FixedDevices(CqvDatabase* database) {
    std::map<std::int32_t, FixedDevice> devices;
    CqvMapIterator<CqvShot*> it = database->GetShotIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        CqvShot* shot = it.GetCurrent();
        if (shot == nullptr)
            continue;
        const std::int32_t id = shot->GetCamera().GetCameraDeviceId();
        const CqvCameraDevice* device = database->GetCameraDevice(id);
        if (device == nullptr || device->GetFieldOfViewState() != CqvCameraDevice::kKnown ||
            !(device->GetFocalLengthInPixels() > 0.0) || !(device->GetFocalLength() > 0.0))
            continue;
        FixedDevice& d = devices[id];
        d.shots.push_back(shot->GetId());
        d.millimetres = device->GetFocalLength();
        d.pixels = device->GetFocalLengthInPixels();
    }
    return devices;
}

// The squared residuals of a run, those it left out aside.
std::map<Marker, double> Squares(const CsgCalibrator::Residuals& residuals, const std::set<Marker>& leftOut) {
    std::map<Marker, double> out;
    for (const auto& [locator, byShot] : residuals)
        for (const auto& [shot, length] : byShot)
            if (leftOut.count({locator, shot}) == 0)
                out[{locator, shot}] = length * length;
    return out;
}

double Mean(const CsgCalibrator::Residuals& residuals) {
    double sum = 0.0;
    int count = 0;
    for (const auto& [locator, byShot] : residuals)
        for (const auto& [shot, length] : byShot) {
            sum += length;
            ++count;
        }
    return count == 0 ? -1.0 : sum / count;
}

} // namespace

std::vector<CsgFocalMismatch> FindFocalMismatches(CqvDatabase* database, CsgWorldSpace* worldSpace,
                                                  bool fixedFailed, const CsgCalibrator::Cameras& cameras,
                                                  const CsgCalibrator::Residuals& residuals,
                                                  double threshold) {
    std::vector<CsgFocalMismatch> found;
    if (database == nullptr)
        return found;
    const std::map<std::int32_t, FixedDevice> fixed = FixedDevices(database);
    if (fixed.empty())
        return found;

    // The free run's report is not the command's.
    const CydDProgressInfo progress = CsgCalibrator::GetLastProgress();
    CsgCalibrator estimating;
    estimating.SetWorldSpace(worldSpace);
    estimating.SetFocalFreed(true);
    CsgCalibrator::Points freePoints;
    CsgCalibrator::Cameras freeCameras;
    CsgCalibrator::Residuals freeResiduals;
    bool fits = false;
    for (const double factor : kStartFactors) {
        freePoints.clear();
        freeCameras.clear();
        freeResiduals.clear();
        const std::int32_t code =
            estimating.Calibrate(&freePoints, &freeCameras, &freeResiduals, nullptr, database, factor, true);
        const double mean = Mean(freeResiduals);
        fits = code == 0 && std::isfinite(mean) && mean >= 0.0 && mean <= threshold;
        if (fits)
            break;
    }
    CsgCalibrator::RestoreLastProgress(progress);
    if (!fits)
        return found;

    const std::vector<Marker> freeLeftOut = estimating.GetLeftOutMarkers();
    const std::map<Marker, double> kept = Squares(freeResiduals, {freeLeftOut.begin(), freeLeftOut.end()});
    double freeSum = 0.0;
    for (const auto& [marker, square] : kept)
        freeSum += square;
    const int degrees =
        2 * static_cast<int>(kept.size()) -
        (kCameraUnknowns * static_cast<int>(freeCameras.size()) +
         kPointUnknowns * static_cast<int>(freePoints.size()) + static_cast<int>(fixed.size()) - kGauge);
    if (degrees < kLeastDegrees || !(freeSum > 0.0))
        return found;

    bool better = fixedFailed || freeCameras.size() > cameras.size();
    if (!better) {
        // On the markers both runs measured, every one the fixed run has
        // counts: those it left out are what it could not explain.
        double fixedCommon = 0.0, freeCommon = 0.0;
        for (const auto& [marker, square] : kept) {
            const auto byShot = residuals.find(marker.first);
            if (byShot == residuals.end())
                continue;
            const auto length = byShot->second.find(marker.second);
            if (length == byShot->second.end())
                continue;
            fixedCommon += length->second * length->second;
            freeCommon += square;
        }
        const double variance = freeSum / degrees;
        better = (fixedCommon - freeCommon) / variance > kSignificance;
    }
    if (!better)
        return found;

    for (const auto& [id, device] : fixed) {
        double sum = 0.0;
        int count = 0;
        for (const std::int32_t shot : device.shots)
            if (const auto camera = freeCameras.find(shot); camera != freeCameras.end()) {
                sum += camera->second.m_focal;
                ++count;
            }
        if (count == 0 || !(sum > 0.0))
            continue;
        const double fitted = sum / count;
        if (std::fabs(device.pixels / fitted - 1.0) < kSmallestShare)
            continue;
        found.push_back({id, device.shots, device.millimetres, device.millimetres * fitted / device.pixels});
    }
    return found;
}
