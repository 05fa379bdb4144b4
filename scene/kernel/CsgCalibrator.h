// The bridge between the document and the calibration facade: fills the
// facade from the shots, camera devices, locators, markers, constraints and
// the coordinate-system object, runs it, and hands the results back in the
// document's ids. It never changes the document; the caller installs what it
// gets. One calibrator serves one job and may be reused for retries: the
// input of a call stays in the facade for the next one.
#pragma once

#include "calibration/facade/CydDProgressInfo.h"
#include "calibration/facade/CydDQualityReport.h"
#include "calibration/facade/CydDTrack3DApi.h"
#include "foundation/cameras/CqvCameraParameters.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CqvDatabase;
class CsgWorldSpace;

class CsgCalibrator {
public:
    // Locator entity id -> computed position.
    using Points = std::map<std::int32_t, CqvVect3<double>>;
    // Shot id -> computed camera (pixels).
    using Cameras = std::map<std::int32_t, CqvCameraParameters>;
    // Locator entity id -> shot id -> residual length in pixels.
    using Residuals = std::map<std::int32_t, std::map<std::int32_t, double>>;

    CsgCalibrator();
    virtual ~CsgCalibrator();
    CsgCalibrator(const CsgCalibrator&) = delete;
    CsgCalibrator& operator=(const CsgCalibrator&) = delete;

    void SetWorldSpace(CsgWorldSpace* worldSpace) { m_worldSpace = worldSpace; }
    // A run that estimates every focal length the document fixes ("Known")
    // as well, one per device, from the same factor as the others: it asks
    // whether the fixed one is what keeps the markers from fitting.
    void SetFocalFreed(bool freed) { m_focalFreed = freed; }
    CsgWorldSpace* GetWorldSpace() const { return m_worldSpace; }

    // The point from the markers of the database locator on the calibrated
    // shots; false, the point untouched, with fewer than two of them or when
    // the facade cannot solve it.
    bool TriangulatePoint(CqvVect3<double>& point, std::int32_t locatorId, CqvDatabase* database);

    // The answer of a run whose cameras do not reproject their markers (the
    // engine's own code for it).
    static constexpr std::int32_t kNotReprojected = 17;
    // The RMS, pixels, within which the cameras handed back must reproject
    // the markers the solution rests on: the engine's own bound.
    static constexpr double kReprojectionBound = 3.0;

    // One run over the document; answers the run's status code, 0 for a
    // solution. Outputs not wanted are null; with only the quality record
    // the input is analysed, nothing is run and 0 is answered. The focal
    // factor multiplies the start focal length of every device whose focal
    // length is estimated ("Variable" or "Constant").
    // A failed run hands back no camera, point or residual. The residuals
    // are measured on the cameras and points handed back, so they are what
    // installing them gives; a solution they do not reproject within
    // kReprojectionBound answers kNotReprojected.
    // Virtual so that the kernel's rules can be exercised on scripted runs.
    virtual std::int32_t Calibrate(Points* points, Cameras* cameras, Residuals* residuals,
                                   CydDQualityReport* quality, CqvDatabase* database, double focalFactor,
                                   bool useConstraints);

    // Whether the camera's radial distortion folds the photograph of that
    // size back onto itself: beyond the radius where it stops growing two
    // places of the photograph show one direction, and a point clicked
    // there has no single position.
    static bool DistortionFolds(const CqvCameraParameters& camera, int width, int height);

    // The pixel distance between the marker and the point seen through the
    // camera; infinite for a point not in front of it.
    static double ReprojectionError(const CqvCameraParameters& camera, const CqvVect3<double>& point,
                                    const CqvVect2<double>& marker);

    // The shots of the last run that it started from and those it could
    // not add, as document shot ids; -1 and none when it did not say.
    std::pair<std::int32_t, std::int32_t> GetStartShots() const;
    std::vector<std::int32_t> GetUnplacedShots() const;

    // How precisely the last run determined its cameras, the engine's
    // figures: the least determined centre as a share of the largest
    // distance between two centres, and the least determined turn,
    // degrees; both CqvCalibDriver::kNotJudged when the run did not judge.
    struct Precision {
        double centre;
        double turn;
    };
    virtual Precision GetPrecision() const;

    // What the last run left out, in document ids: the locators whose
    // markers disagreed so much that the point was left out (with the
    // photograph of the largest disagreement and its pixels, -1 when not
    // known), single markers of a locator left out (locator, shot), the
    // photographs of which most markers disagreed with the others, and the
    // photographs whose camera saw points behind it or had a focal length
    // that is not positive.
    struct LeftOutLocator {
        std::int32_t locator;
        std::int32_t shot;
        double pixels;
    };
    virtual std::vector<LeftOutLocator> GetLeftOutLocators() const;
    virtual std::vector<std::pair<std::int32_t, std::int32_t>> GetLeftOutMarkers() const;
    virtual std::vector<std::int32_t> GetDisagreeingShots() const;
    virtual std::vector<std::int32_t> GetWrongSideShots() const;

    // Whether the last Calibrate handed survey coordinates to the facade.
    bool HadSurveyRelations() const { return m_hadSurveyRelations; }

    CydDTrack3DApi& GetFacade() { return m_facade; }
    const CydDTrack3DApi& GetFacade() const { return m_facade; }

    // A copy of the last progress report of any run, shared by every
    // calibrator; cleared before each run.
    static const CydDProgressInfo& GetLastProgress();
    static void ClearLastProgress();
    // Puts back a report kept before runs whose progress is no news.
    static void RestoreLastProgress(const CydDProgressInfo& progress);

    // Diagnostic listings on the standard output.
    void DumpCameras() const;
    void DumpPoints() const;
    static void DumpResiduals(const std::map<std::int32_t, std::map<std::int32_t, double>>& lengths);

private:
    void FillInput(CqvDatabase* database, double focalFactor, bool useConstraints,
                   std::map<std::int32_t, std::int32_t>& shotOfFrame);
    void FillCoordinateSystem();
    void FillRelations(CqvDatabase* database, bool useConstraints);

    CydDTrack3DApi m_facade;
    CsgWorldSpace* m_worldSpace = nullptr;
    bool m_hadSurveyRelations = false;
    bool m_focalFreed = false;
    // Frame index -> shot id of the last Calibrate.
    std::map<std::int32_t, std::int32_t> m_shotOfFrame;
};
