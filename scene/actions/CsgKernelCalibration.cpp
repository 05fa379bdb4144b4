// The scene kernel's calibration commands and the coordinate-system move.
#include "scene/kernel/CsgKernel.h"

#include "calibration/engine/CqvCalibDriver.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/RotationParameters.h"
#include "kernel/notices/CqvMessageNoticeNotifier.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/data/qvMessageText.h"
#include "scene/actions/CsgCalibrateAction.h"
#include "scene/actions/CsgFocalDiagnosis.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/actions/CsgValidateWorldSpaceAction.h"
#include "scene/graph/CsgWorldSpace.h"
#include "scene/graph/CsgWorldSpaceChangedNotifier.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

// Every marker look-up in these functions reads this one layer and frame of the marker database,
// so a marker kept under another layer or frame counts for nothing here.
constexpr int kMarkerLayer = 4;
constexpr int kMarkerFrame = 0;
// CalibrationData::Enough checks these before a run. The texts in CalibrationText spell the same
// numbers out (2 photographs, 8 points, 7 markers), so a change here needs the words changed too.
constexpr int kMinimumShots = 2;
constexpr int kMinimumComputedLocators = 8;
constexpr int kMinimumMarkersPerShot = 7;
// The quality of a shot whose camera is not calibrated.
constexpr double kUncalibratedResidual = 10000.0;
// The start focal length's factor of a retry after a poor run (and its
// inverse).
constexpr double kLongerStart = 1.5;

// Keys of CalibrationText. A new id needs its own case there, since the default case has no
// wording to give.
constexpr std::int32_t kMsgCalibratedFirst = 15100100;
constexpr std::int32_t kMsgCalibrated = 15100123;
constexpr std::int32_t kMsgNotOptimal = 15100101;
constexpr std::int32_t kMsgWithoutConstraints = 15100102;
constexpr std::int32_t kMsgSurveyAlignment = 15100103;
constexpr std::int32_t kMsgResidualFigures = 15100104;
constexpr std::int32_t kMsgLargestResiduals = 15100105;
constexpr std::int32_t kMsgShotsLeftOut = 15100106;
constexpr std::int32_t kMsgConstraintsNotApplied = 15100107;
constexpr std::int32_t kMsgNotCalibrated = 15100108;
constexpr std::int32_t kMsgTooFewShots = 15100109;
constexpr std::int32_t kMsgTooFewPoints = 15100110;
constexpr std::int32_t kMsgTooFewMarkers = 15100111;
constexpr std::int32_t kMsgOnOneLine = 15100112;
constexpr std::int32_t kMsgShotOnOneLine = 15100113;
constexpr std::int32_t kMsgNoBaseline = 15100114;
constexpr std::int32_t kMsgShotNotPlaced = 15100115;
constexpr std::int32_t kMsgNoStartPair = 15100116;
constexpr std::int32_t kMsgTooFewObservations = 15100117;
constexpr std::int32_t kMsgNoConvergence = 15100118;
constexpr std::int32_t kMsgNoResiduals = 15100119;
constexpr std::int32_t kMsgCancelled = 15100120;
constexpr std::int32_t kMsgFailureCode = 15100121;
constexpr std::int32_t kMsgPureRotation = 15100122;
constexpr std::int32_t kMsgNotDetermined = 15100124;
constexpr std::int32_t kMsgPrecision = 15100125;
constexpr std::int32_t kMsgShotDisagrees = 15100126;
constexpr std::int32_t kMsgLocatorLeftOut = 15100127;
constexpr std::int32_t kMsgMarkerLeftOut = 15100128;
constexpr std::int32_t kMsgMoreLeftOut = 15100129;
constexpr std::int32_t kMsgWrongSide = 15100130;
constexpr std::int32_t kMsgSwapped = 15100131;
constexpr std::int32_t kMsgFocalTooLong = 15100132;
constexpr std::int32_t kMsgFocalTooShort = 15100133;

// The engine's answers that name a reason.
constexpr std::int32_t kRunCancelled = 2;
// FailureText answers this code and the next with one text: no pair of photographs to start from.
constexpr std::int32_t kRunSameStartShots = 5;
constexpr std::int32_t kRunStartShotNotUsed = 6;
constexpr std::int32_t kRunShotNotAdded = 10;
constexpr std::int32_t kRunTooFewObservations = 16;
constexpr std::int32_t kRunNoBaseline = CqvCalibDriver::kNoBaseline;
constexpr std::int32_t kRunNotDetermined = CqvCalibDriver::kNotDetermined;
constexpr std::int32_t kRunWrongSide = CqvCalibDriver::kWrongSide;
// A run that did not judge its precision.
constexpr CsgCalibrator::Precision kNotJudged{CqvCalibDriver::kNotJudged, CqvCalibDriver::kNotJudged};
// The most left-out locators and markers named one by one.
constexpr std::size_t kLeftOutShown = 5;
// The largest residuals a success names.
constexpr std::size_t kWorstShown = 3;
// Markers whose spread across their line is below this share of the
// spread along it lie nearly on one line.
constexpr double kLineSpread = 0.02;

// The coordinate-system values that a move leaves with nothing to apply.
constexpr std::int32_t kWorldSpaceNotices[] = {15000555, 15000558, 15000557, 15000560, 15000559};

// The placeholders are a contract with the callers of qvFormatMessage: their number, order and
// type must match the argument list. Decimal figures come ready made from Fixed and so take %s,
// whole numbers are passed as std::int64_t and take %d, and a percent sign in a formatted text is
// written %%.
CqvString CalibrationText(std::int32_t id) {
    switch (id) {
    case kMsgCalibratedFirst:
        return qvMessageText(id,
                             "Cameras have been successfully calibrated. \nNote: You may improve the result "
                             "by adding more markers.");
    case kMsgNotOptimal:
        return qvMessageText(id,
                             "Cameras were not optimally calibrated. \nDo you want to install them anyway?");
    case kMsgWithoutConstraints:
        return qvMessageText(id,
                             "Cameras have been successfully calibrated. \nWarning: Calibration constraints "
                             "were not used in the calibration !!!. \nPlease check that your constraints "
                             "are consistent with the given coordinate system.");
    case kMsgSurveyAlignment:
        return qvMessageText(
            id, "Creation of a coordinate system from survey Data succeeded. \nWarning: existing "
                "objects may have moved.");
    case kMsgCalibrated:
        return qvMessageText(id, "Cameras have been successfully calibrated.");
    case kMsgResidualFigures:
        return qvMessageText(id, "Reprojection error: %s pixels RMS over %d markers, %s pixels mean.");
    case kMsgLargestResiduals:
        return qvMessageText(id, "Largest residuals: %s.");
    case kMsgShotsLeftOut:
        return qvMessageText(id, "Not calibrated: %s. Add markers of points that the calibrated "
                                 "photographs show to these photographs.");
    case kMsgConstraintsNotApplied:
        return qvMessageText(id, "The planar and right-angle constraints were not applied: they need a "
                                 "coordinate system. Define the coordinate system (origin and axes), then "
                                 "calibrate again.");
    case kMsgNotCalibrated:
        return qvMessageText(id, "The cameras could not be calibrated; nothing was changed.");
    case kMsgTooFewShots:
        return qvMessageText(id, "A calibration needs at least 2 photographs; the project has %d. Load "
                                 "more photographs of the scene.");
    case kMsgTooFewPoints:
        return qvMessageText(id, "A calibration needs at least 2 photographs with 8 points each; %d points "
                                 "are used for calibration. Mark more points in the photographs.");
    case kMsgTooFewMarkers:
        return qvMessageText(id, "A calibration needs at least 2 photographs with 7 markers or more; add "
                                 "markers to %s.");
    case kMsgOnOneLine:
        return qvMessageText(id, "The points are nearly on one line: no camera can be found from them. "
                                 "Mark points spread over the scene, not along one edge.");
    case kMsgShotOnOneLine:
        return qvMessageText(id, "The markers of %s lie nearly on one line; add markers spread over that "
                                 "photograph.");
    case kMsgNoBaseline:
        return qvMessageText(id, "The photographs %s and %s could not be placed from their common markers: "
                                 "they may share no baseline (taken from one place, or turned about one "
                                 "point), or their points lie nearly on one line or plane. Use photographs "
                                 "taken from different places, and mark more points spread over the scene "
                                 "in both.");
    case kMsgShotNotPlaced:
        return qvMessageText(id, "%s could not be placed from its markers; add markers to it, of points "
                                 "that other photographs show, spread over the photograph.");
    case kMsgNoStartPair:
        return qvMessageText(id, "No two photographs share enough markers to start from; mark at least 8 "
                                 "of the same points in two photographs.");
    case kMsgTooFewObservations:
        return qvMessageText(id, "Too few markers for the unknowns: a calibration needs at least 2 "
                                 "photographs with 8 points each. Add markers.");
    case kMsgNoConvergence:
        return qvMessageText(id, "The calibration did not converge: the cameras found do not reproject the "
                                 "markers. Check the markers for points placed on the wrong corner, or add "
                                 "markers.");
    case kMsgNoResiduals:
        return qvMessageText(id, "The calibration gave no residual (mean residual -1): no point is seen by "
                                 "two calibrated photographs. Mark the same points in the photographs.");
    case kMsgCancelled:
        return qvMessageText(id, "The calibration was cancelled.");
    case kMsgFailureCode:
        return qvMessageText(id, "The calibration failed (code %d). Check the markers, or add markers to the "
                                 "photographs.");
    case kMsgPureRotation:
        return qvMessageText(id, "The photographs share no baseline: they were taken from one place (turned "
                                 "about one point), so the depths cannot be found. Take photographs from "
                                 "different places.");
    // Shown as it stands, not through qvFormatMessage, so its single percent sign is no
    // placeholder. The figures follow on a line of their own, from kMsgPrecision.
    case kMsgNotDetermined:
        return qvMessageText(id, "The markers do not determine the cameras precisely: their positions could "
                                 "be off by more than 5 % of the distance between them, or their directions "
                                 "by more than 1 degree. Mark more points, spread over the scene, in every "
                                 "photograph, and place the markers exactly on them.");
    case kMsgPrecision:
        return qvMessageText(id, "Cameras determined to about %s %% of their spread and %s degrees of their "
                                 "direction.");
    case kMsgShotDisagrees:
        return qvMessageText(id,
                             "Not calibrated: %s. Most of its markers disagree with the other photographs: "
                             "check that the photograph is not mirrored and that its markers are on the "
                             "right points.");
    case kMsgLocatorLeftOut:
        return qvMessageText(id, "%s was left out: its markers disagree by %s px in %s.");
    case kMsgMarkerLeftOut:
        return qvMessageText(id,
                             "The marker of %s in %s was left out: it is %s px off where the other markers "
                             "put the point.");
    case kMsgMoreLeftOut:
        return qvMessageText(id, "%d more markers were left out.");
    case kMsgSwapped:
        return qvMessageText(id,
                             "The markers of %s and %s in %s seem swapped: each fits where the other's point "
                             "is seen. Exchange them.");
    case kMsgFocalTooLong:
        return qvMessageText(id, "The focal length of %s looks about %d %% too long: the markers fit about %s mm. "
                                 "Type that, or set the camera device's focal to \"Constant\" to have it "
                                 "estimated.");
    case kMsgFocalTooShort:
        return qvMessageText(id, "The focal length of %s looks about %d %% too short: the markers fit about %s "
                                 "mm. Type that, or set the camera device's focal to \"Constant\" to have it "
                                 "estimated.");
    case kMsgWrongSide:
        return qvMessageText(id,
                             "The cameras found for %s have points behind them or a negative focal length: "
                             "no photograph shows that. Check that these photographs are not mirrored and "
                             "that their markers are on the right points.");
    default:
        return qvMessageText(id, "");
    }
}

// Clears the calibrating flag however the operation ends.
class CalibratingScope {
public:
    explicit CalibratingScope(CsgKernel& kernel) : m_kernel(kernel) { m_kernel.SetCalibrating(true); }
    // Sets the flag to false, not to its former value: scopes must not nest, or the inner one
    // would end the outer one's protection.
    ~CalibratingScope() { m_kernel.SetCalibrating(false); }
    // A copy would clear the flag at its own end, while the first scope is still running.
    CalibratingScope(const CalibratingScope&) = delete;
    CalibratingScope& operator=(const CalibratingScope&) = delete;

private:
    CsgKernel& m_kernel;
};

// The presence of one relation of any kind is enough. Calibrate asks this before it spends another
// run without constraints.
bool HasGeometricConstraint(CqvDatabase* database) {
    CqvMapIterator<CqvGeometricConstraint*> it = database->GetGeometricConstraintIterator();
    it.First();
    return !it.IsDone();
}

// The last run put the solution onto survey points (not onto user axes).
bool AlignedToSurveyPoints(const CsgCalibrator& calibrator) {
    // The progress is static and belongs to the last run of any calibrator, so this has to be
    // asked before another run overwrites it.
    const CydDProgressInfo& progress = CsgCalibrator::GetLastProgress();
    return calibrator.HadSurveyRelations() && progress.m_alignmentSucceeded && !progress.m_coordSystemApplied;
}

// The kinds that ApplyWorldSpaceTransform moves. A plain group is not among them, so its children
// are moved one by one. A null entity gives false, as dynamic_cast passes null through.
bool IsMovedKind(const CqvEntity* entity) {
    return dynamic_cast<const CsgCamera*>(entity) != nullptr ||
           dynamic_cast<const CsgLocator*>(entity) != nullptr ||
           dynamic_cast<const CsgMesh*>(entity) != nullptr;
}

// A placed object inside a moved one moves with it.
bool HasMovedAncestor(const CsgTransformed* object) {
    // Starts at the parent, so the object's own kind does not matter, and climbs to the top: a
    // mesh in a plain group inside a moved mesh is found too.
    for (const CsgGroup* parent = object->GetParent(); parent != nullptr; parent = parent->GetParent())
        if (IsMovedKind(parent))
            return true;
    return false;
}

// Takes the id of the scene entity, with -1 for none, and reads the position held by the
// CqvLocator behind it. Every gap on the way (no database, no such entity, another kind, no
// locator) ends in the fallback.
CqvVect3<double> LocatorPosition(CqvDatabase* database, int entityId, const CqvVect3<double>& fallback) {
    if (database == nullptr || entityId == -1)
        return fallback;
    const auto* object = dynamic_cast<const CsgLocator*>(database->GetEntity(entityId));
    const CqvLocator* locator = object != nullptr ? object->GetLocator() : nullptr;
    return locator != nullptr ? CqvVect3<double>(locator->m_x, locator->m_y, locator->m_z) : fallback;
}


// The count of decimals is passed through the star in the format: Fixed(12.3456, 2) gives 12.35.
CqvString Fixed(double value, int digits) {
    CqvString text;
    text.Format("%.*f", digits, value);
    return text;
}

CqvString Quoted(const CqvString& name) {
    return CqvString("\"") + name + CqvString("\"");
}

// An id without a shot, such as the -1 of an unknown start pair, becomes a question mark, so a
// message never has a hole where a name belongs.
CqvString ShotName(CqvDatabase* database, std::int32_t shotId) {
    const CqvShot* shot = database != nullptr ? database->GetShot(shotId) : nullptr;
    return shot != nullptr ? Quoted(shot->GetName()) : CqvString("?");
}

CqvString NameList(CqvDatabase* database, const std::vector<std::int32_t>& shots) {
    CqvString text;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        if (i > 0)
            text += CqvString(", ");
        text += ShotName(database, shots[i]);
    }
    return text;
}

// The ids come in the iterator's order with null entries skipped. The database must not be null.
std::vector<std::int32_t> ShotIds(CqvDatabase* database) {
    std::vector<std::int32_t> ids;
    CqvMapIterator<CqvShot*> it = database->GetShotIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (const CqvShot* shot = it.GetCurrent())
            ids.push_back(shot->GetId());
    return ids;
}

// The marker positions of a shot.
std::vector<CqvVect2<double>> ShotMarkers(CqvDatabase* database, std::int32_t shotId) {
    // Keeps the positions only and drops which locator each belongs to, since the line test needs
    // nothing but their spread.
    std::vector<CqvVect2<double>> out;
    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    for (auto r = markers.SliceAlongDim3(kMarkerLayer, kMarkerFrame, shotId, 0); r.IsMatching(); r.Next())
        out.emplace_back(r.GetItem()->x, r.GetItem()->y);
    return out;
}

// Three or more positions whose spread across their main direction is a
// small share of the spread along it.
bool NearlyOnOneLine(const std::vector<CqvVect2<double>>& p) {
    // One or two positions lie on a line whatever they are, so they would prove nothing about the
    // photograph.
    if (p.size() < 3)
        return false;
    double mx = 0.0, my = 0.0;
    for (const CqvVect2<double>& q : p) {
        mx += q.x;
        my += q.y;
    }
    mx /= static_cast<double>(p.size());
    my /= static_cast<double>(p.size());
    // The sums of squares and products about the mean point. They are not divided by the count,
    // which would cancel in the ratio below anyway.
    double xx = 0.0, xy = 0.0, yy = 0.0;
    for (const CqvVect2<double>& q : p) {
        xx += (q.x - mx) * (q.x - mx);
        xy += (q.x - mx) * (q.y - my);
        yy += (q.y - my) * (q.y - my);
    }
    // The spreads along and across the main direction are the two eigenvalues of the matrix (xx,
    // xy; xy, yy), which are half + root and half - root. The corners of a 100 by 1 rectangle give
    // xx = 10000, yy = 1 and xy = 0, so 10000 along and 1 across. The square root of their ratio
    // is 0.01, below kLineSpread: nearly a line. A 100 by 3 rectangle gives 0.03 and passes.
    const double half = 0.5 * (xx + yy);
    const double root = std::sqrt(0.25 * (xx - yy) * (xx - yy) + xy * xy);
    // Rounding can leave half - root a little below zero, and the square root below would then be
    // NaN.
    const double along = half + root, across = std::max(0.0, half - root);
    // When all positions coincide, along is zero; the test comes first so that nothing is divided
    // by it, and the answer is false.
    return along > 0.0 && std::sqrt(across / along) < kLineSpread;
}

// An empty line is dropped, so callers can pass a text that may have nothing to say without asking
// first. The line break goes between lines only, never before the first.
void AddLine(CqvString& text, const CqvString& line) {
    if (line.IsEmpty())
        return;
    if (!text.IsEmpty())
        text += CqvString("\n");
    text += line;
}

} // namespace

// Mode 0 is the run the user asked for: it retries, asks about a doubtful result and explains a
// failure.
void CsgKernel::CalibrateFromCommand() {
    Calibrate(0);
}

// Mode 1 follows an edit: it makes a single run and installs a good result without asking, and a
// poor one is dropped without a word.
void CsgKernel::CalibrateAfterEdit() {
    Calibrate(1);
}

std::unique_ptr<CsgCalibrator> CsgKernel::CreateCalibrator() const {
    // A factory that is not set and one that returns null both end in the plain calibrator, so
    // callers get a valid pointer in every case.
    if (m_calibratorFactory)
        if (std::unique_ptr<CsgCalibrator> calibrator = m_calibratorFactory())
            return calibrator;
    return std::make_unique<CsgCalibrator>();
}

namespace {

// What the document offers a calibration.
struct CalibrationData {
    int shots = 0;
    // Counted over the scene's locator entities, whatever number of markers each has.
    int computedLocators = 0;
    // Shots with at least the fewest markers, and those with fewer.
    int shotsWithMarkers = 0;
    // Kept by id so that FailureText can name the photographs that need more markers.
    std::vector<std::int32_t> shortShots;
    // All three conditions must hold. Ten shots with 6 markers each fail, as none reaches 7; two
    // shots with 7 markers each and 8 computed locators pass.
    bool Enough() const {
        return shots >= kMinimumShots && computedLocators >= kMinimumComputedLocators &&
               shotsWithMarkers >= kMinimumShots;
    }
};

CalibrationData CountCalibrationData(CqvDatabase* database) {
    CalibrationData data;
    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    CqvMapIterator<CqvShot*> shotIt = database->GetShotIterator();
    for (shotIt.First(); !shotIt.IsDone(); shotIt.Next()) {
        const CqvShot* shot = shotIt.GetCurrent();
        if (shot == nullptr)
            continue;
        ++data.shots;
        int count = 0;
        // Counting stops at the seventh marker, since only reaching the minimum matters; count is
        // therefore no total.
        for (auto r = markers.SliceAlongDim3(kMarkerLayer, kMarkerFrame, shot->GetId(), 0);
             r.IsMatching() && count < kMinimumMarkersPerShot; r.Next())
            ++count;
        if (count >= kMinimumMarkersPerShot)
            ++data.shotsWithMarkers;
        else
            data.shortShots.push_back(shot->GetId());
    }
    // Locators are found among all entities by their type, and only those whose IsComputed holds
    // are counted.
    CqvMapIterator<CqvEntity*> entities = database->GetEntityIterator();
    for (entities.First(); !entities.IsDone(); entities.Next())
        if (const auto* locator = dynamic_cast<const CsgLocator*>(entities.GetCurrent()))
            if (locator->IsComputed())
                ++data.computedLocators;
    return data;
}

// Why the document does not calibrate: the conditions it fails, then the
// run's answer when there was a run.
// How precisely the run determined the cameras; empty when it did not
// judge.
CqvString PrecisionText(const CsgCalibrator::Precision& precision) {
    // Only centre is compared with the mark for a run that was not judged. A NaN or infinite
    // figure of either kind also gives an empty text, which AddLine then leaves out.
    if (precision.centre == CqvCalibDriver::kNotJudged || !std::isfinite(precision.centre) ||
        !std::isfinite(precision.turn))
        return CqvString();
    // centre is a share and is shown in percent, turn is shown as it is. Small figures get a
    // second decimal so that they do not shrink to 0.0: a centre of 0.0004 reads 0.04 and one of
    // 0.012 reads 1.2.
    return qvFormatMessage(CalibrationText(kMsgPrecision),
                           {Fixed(100.0 * precision.centre, precision.centre < 0.001 ? 2 : 1),
                            Fixed(precision.turn, precision.turn < 0.1 ? 2 : 1)});
}

// The fixed focal lengths the markers disagree with, off by a share rounded
// to 5 %.
CqvString FocalMismatchText(CqvDatabase* database, const std::vector<CsgFocalMismatch>& mismatches) {
    CqvString text;
    for (const CsgFocalMismatch& m : mismatches) {
        // Positive when the fixed length is longer than the fitted one, which picks the wording.
        // fitted is above zero, as FindFocalMismatches skips a device without a positive mean.
        const double share = m.fixed / m.fitted - 1.0;
        // Twenty steps of 5 % make up the whole. A fixed 50 mm against a fitted 35 mm is a share
        // of 0.43, times 20 is 8.6, rounded 9, shown as 45. A named device is at least a tenth
        // off, so the figure does not fall to 0.
        const auto percent = static_cast<std::int64_t>(5.0 * std::round(20.0 * std::fabs(share)));
        AddLine(text, qvFormatMessage(CalibrationText(share > 0.0 ? kMsgFocalTooLong : kMsgFocalTooShort),
                                      {NameList(database, m.shots), percent, Fixed(m.fitted, 1)}));
    }
    return text;
}

// A hint that knows the cause stands for the run's generic answer.
CqvString FailureText(CqvDatabase* database, const CsgCalibrator* calibrator, bool ran, std::int32_t code,
                      const CsgCalibrator::Precision& precision, const CqvString& hint = CqvString()) {
    // Collects what the document itself lacks first. The run's hint or code is used only while
    // this text is still empty, because a shortage of shots, points or markers explains the
    // failure better than the code that follows from it. The database must not be null; the
    // calibrator may be.
    CqvString text;
    const CalibrationData data = CountCalibrationData(database);
    if (data.shots < kMinimumShots)
        AddLine(text, qvFormatMessage(CalibrationText(kMsgTooFewShots), {std::int64_t{data.shots}}));
    if (data.computedLocators < kMinimumComputedLocators)
        AddLine(text,
                qvFormatMessage(CalibrationText(kMsgTooFewPoints), {std::int64_t{data.computedLocators}}));
    // Left out when there are too few shots at all: the line above has then said what is needed
    // first.
    if (data.shots >= kMinimumShots && data.shotsWithMarkers < kMinimumShots)
        AddLine(text, qvFormatMessage(CalibrationText(kMsgTooFewMarkers), {NameList(database, data.shortShots)}));

    std::vector<std::int32_t> onLine;
    int marked = 0;
    for (const std::int32_t shot : ShotIds(database)) {
        const std::vector<CqvVect2<double>> markers = ShotMarkers(database, shot);
        // Adds 1 for a shot with three markers or more, the same limit below which NearlyOnOneLine
        // refuses to judge. marked is thus the number of shots that could be found on a line.
        marked += markers.size() >= 3;
        if (NearlyOnOneLine(markers))
            onLine.push_back(shot);
    }
    // When every shot that could be judged is on a line, the scene's points are blamed once
    // instead of each photograph. The test for marked above zero is needed because 0 == 0 would
    // blame the points of a document without markers.
    if (marked > 0 && static_cast<int>(onLine.size()) == marked)
        AddLine(text, CalibrationText(kMsgOnOneLine));
    else
        for (const std::int32_t shot : onLine)
            AddLine(text, qvFormatMessage(CalibrationText(kMsgShotOnOneLine), {ShotName(database, shot)}));

    // Only a run can have a hint, and a lack found in the document goes before it.
    if (ran && text.IsEmpty() && !hint.IsEmpty()) {
        AddLine(text, hint);
    } else if (ran && text.IsEmpty()) {
        // Without a calibrator the pair is -1 and -1, which ShotName turns into question marks.
        const std::pair<std::int32_t, std::int32_t> start =
            calibrator != nullptr ? calibrator->GetStartShots() : std::pair<std::int32_t, std::int32_t>(-1, -1);
        const std::vector<std::int32_t> unplaced =
            calibrator != nullptr ? calibrator->GetUnplacedShots() : std::vector<std::int32_t>();
        switch (code) {
        // The run itself succeeded but its mean was negative, which means that it gave no usable
        // residual.
        case 0:
            AddLine(text, CalibrationText(kMsgNoResiduals));
            break;
        case 1:
        case 3:
            AddLine(text, qvFormatMessage(CalibrationText(kMsgNoBaseline),
                                          {ShotName(database, start.first), ShotName(database, start.second)}));
            break;
        case 4:
        case kRunShotNotAdded:
            // The shots that could not be added are named when the calibrator knows them;
            // otherwise the start pair is the best lead there is.
            if (!unplaced.empty())
                AddLine(text, qvFormatMessage(CalibrationText(kMsgShotNotPlaced), {NameList(database, unplaced)}));
            else
                AddLine(text, qvFormatMessage(CalibrationText(kMsgNoBaseline), {ShotName(database, start.first),
                                                                                 ShotName(database, start.second)}));
            break;
        case kRunCancelled:
            AddLine(text, CalibrationText(kMsgCancelled));
            break;
        case kRunSameStartShots:
        case kRunStartShotNotUsed:
            AddLine(text, CalibrationText(kMsgNoStartPair));
            break;
        case kRunTooFewObservations:
            AddLine(text, CalibrationText(kMsgTooFewObservations));
            break;
        case CsgCalibrator::kNotReprojected:
            AddLine(text, CalibrationText(kMsgNoConvergence));
            break;
        case kRunNoBaseline:
            AddLine(text, CalibrationText(kMsgPureRotation));
            break;
        case kRunNotDetermined:
            AddLine(text, CalibrationText(kMsgNotDetermined));
            // The figures show how far off the result was. Calibrate reads the precision after a
            // failed run too, so they are at hand here.
            AddLine(text, PrecisionText(precision));
            break;
        case kRunWrongSide:
            AddLine(text, qvFormatMessage(
                              CalibrationText(kMsgWrongSide),
                              {NameList(database, calibrator != nullptr ? calibrator->GetWrongSideShots()
                                                                        : std::vector<std::int32_t>())}));
            break;
        default:
            // A code without a text of its own is shown as a number, so it is not lost on the
            // user.
            AddLine(text, qvFormatMessage(CalibrationText(kMsgFailureCode), {std::int64_t{code}}));
            break;
        }
    }
    // The heading says that nothing was changed, so this text fits only where nothing is
    // installed, as in both calls from Calibrate.
    return CalibrationText(kMsgNotCalibrated) + CqvString("\n") + text;
}

// One entry of the nested residual map laid flat, so that markers of different locators can be
// sorted together by length in pixels.
struct MarkerResidual {
    double length;
    // The id of the scene entity, as LocatorName looks it up, not the id under which the marker
    // database keeps the locator's markers.
    std::int32_t locator;
    std::int32_t shot;
};

CqvString LocatorName(CqvDatabase* database, std::int32_t id) {
    const auto* locator = dynamic_cast<const CsgLocator*>(database->GetEntity(id));
    return locator != nullptr ? Quoted(locator->GetName()) : CqvString("?");
}

// Whether the markers of two locators in a shot each fit where the other's
// point is seen.
bool FitWhenExchanged(CqvDatabase* database, const CsgCalibrator::Cameras& cameras,
                      const CsgCalibrator::Points& points, std::int32_t shot, std::int32_t a,
                      std::int32_t b) {
    // Sees the point of a against the marker of b and the point of b against the marker of a. Both
    // must fit: one marker that happens to lie near another's point is not an exchange. Anything
    // that cannot be looked up counts as not exchanged.
    const auto camera = cameras.find(shot);
    const auto pa = points.find(a), pb = points.find(b);
    const auto* la = dynamic_cast<const CsgLocator*>(database->GetEntity(a));
    const auto* lb = dynamic_cast<const CsgLocator*>(database->GetEntity(b));
    if (camera == cameras.end() || pa == points.end() || pb == points.end() || la == nullptr || lb == nullptr)
        return false;
    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    // Points and residuals are keyed by entity id, markers by locator id; GetLocatorId leads from
    // one to the other.
    const CqvMarker* ma = markers.Find(kMarkerLayer, kMarkerFrame, shot, la->GetLocatorId());
    const CqvMarker* mb = markers.Find(kMarkerLayer, kMarkerFrame, shot, lb->GetLocatorId());
    if (ma == nullptr || mb == nullptr)
        return false;
    // NaN fits nowhere: a comparison with it is false.
    return CsgCalibrator::ReprojectionError(camera->second, pa->second, CqvVect2<double>(mb->x, mb->y)) <=
               CsgCalibrator::kReprojectionBound &&
           CsgCalibrator::ReprojectionError(camera->second, pb->second, CqvVect2<double>(ma->x, ma->y)) <=
               CsgCalibrator::kReprojectionBound;
}

// The figures of an installed run: RMS, mean and the largest residuals, the
// shots it left out, and the locators and markers it left out and why.
CqvString FiguresText(CqvDatabase* database, const CsgCalibrator* calibrator,
                      const CsgCalibrator::Points& points, const CsgCalibrator::Cameras& cameras,
                      const CsgCalibrator::Residuals& residuals) {
    std::vector<MarkerResidual> all;
    double squares = 0.0, sum = 0.0;
    for (const auto& [id, byShot] : residuals)
        for (const auto& [shot, length] : byShot) {
            all.push_back({length, id, shot});
            squares += length * length;
            sum += length;
        }
    CqvString text;
    // Without residuals there are no figures, and the notes on shots and markers left out are
    // dropped with them.
    if (all.empty())
        return text;
    const double n = static_cast<double>(all.size());
    // The root mean square stresses large residuals, the mean does not: lengths of 1, 1 and 4
    // pixels give 2.45 and 2.00, so a gap between the two figures points to a few bad markers.
    text = qvFormatMessage(CalibrationText(kMsgResidualFigures),
                           {Fixed(std::sqrt(squares / n), 2), std::int64_t{static_cast<std::int64_t>(all.size())},
                            Fixed(sum / n, 2)});
    // Longest first, equal lengths by locator id, so the same result is not worded differently
    // from run to run. The order relies on lengths that are numbers; Calibrate turns a mean that
    // is not finite into a failure before it gets here.
    std::sort(all.begin(), all.end(), [](const MarkerResidual& a, const MarkerResidual& b) {
        return a.length > b.length || (a.length == b.length && a.locator < b.locator);
    });
    CqvString worst;
    for (std::size_t i = 0; i < std::min(kWorstShown, all.size()); ++i) {
        if (i > 0)
            worst += CqvString(", ");
        worst += LocatorName(database, all[i].locator) + CqvString(" in ") + ShotName(database, all[i].shot) +
                 CqvString(" ") + Fixed(all[i].length, 2) + CqvString(" px");
    }
    AddLine(text, qvFormatMessage(CalibrationText(kMsgLargestResiduals), {worst}));
    const std::vector<std::int32_t> disagreeing =
        calibrator != nullptr ? calibrator->GetDisagreeingShots() : std::vector<std::int32_t>();
    // Shots without a camera that the calibrator did not find in disagreement. The two groups get
    // different advice: more markers for these, a check for mirrored photographs or wrong points
    // for the others.
    std::vector<std::int32_t> left;
    for (const std::int32_t shot : ShotIds(database))
        if (cameras.count(shot) == 0 &&
            std::find(disagreeing.begin(), disagreeing.end(), shot) == disagreeing.end())
            left.push_back(shot);
    for (const std::int32_t shot : disagreeing)
        AddLine(text, qvFormatMessage(CalibrationText(kMsgShotDisagrees), {ShotName(database, shot)}));
    if (!left.empty())
        AddLine(text, qvFormatMessage(CalibrationText(kMsgShotsLeftOut), {NameList(database, left)}));
    if (calibrator == nullptr)
        return text;
    // Locators left out, then single markers on calibrated shots, the worst
    // first; the rest counted.
    std::size_t shown = 0, more = 0;
    for (const CsgCalibrator::LeftOutLocator& l : calibrator->GetLeftOutLocators()) {
        // shown runs on through the marker loop below, so the limit of 5 holds for locators and
        // single markers together. With 4 locators and 3 markers, the 4 locators and the first
        // marker are named and more ends at 2. Lines about swapped markers do not count.
        if (shown++ >= kLeftOutShown) {
            ++more;
            continue;
        }
        // A negative distance is shown as 0.
        AddLine(text, qvFormatMessage(CalibrationText(kMsgLocatorLeftOut),
                                      {LocatorName(database, l.locator), Fixed(std::max(l.pixels, 0.0), 0),
                                       ShotName(database, l.shot)}));
    }
    std::vector<MarkerResidual> markers;
    for (const auto& [locator, shot] : calibrator->GetLeftOutMarkers()) {
        // A shot without a camera has been named above as a whole; its single markers would add
        // nothing.
        if (cameras.count(shot) == 0)
            continue;
        // Without a residual there is no distance to report.
        const auto byShot = residuals.find(locator);
        if (byShot == residuals.end())
            continue;
        const auto length = byShot->second.find(shot);
        // One left out early that the final cameras reproject is no news.
        if (length == byShot->second.end() || !(length->second > CsgCalibrator::kReprojectionBound))
            continue;
        markers.push_back({length->second, locator, shot});
    }
    std::sort(markers.begin(), markers.end(),
              [](const MarkerResidual& a, const MarkerResidual& b) { return a.length > b.length; });
    // Two markers of one photograph that each fit where the other is were
    // swapped.
    std::vector<bool> swapped(markers.size(), false);
    // Each marker is paired once at most: the inner loop ends as soon as i has found its partner,
    // and partners already taken are skipped. The list is sorted, so the worst markers look for a
    // partner first.
    for (std::size_t i = 0; i < markers.size(); ++i)
        for (std::size_t j = i + 1; j < markers.size() && !swapped[i]; ++j)
            if (!swapped[j] && markers[i].shot == markers[j].shot &&
                FitWhenExchanged(database, cameras, points, markers[i].shot, markers[i].locator,
                                 markers[j].locator)) {
                swapped[i] = swapped[j] = true;
                AddLine(text, qvFormatMessage(CalibrationText(kMsgSwapped),
                                              {LocatorName(database, markers[i].locator),
                                               LocatorName(database, markers[j].locator),
                                               ShotName(database, markers[i].shot)}));
            }
    for (std::size_t i = 0; i < markers.size(); ++i) {
        // Already told in the line about its pair.
        if (swapped[i])
            continue;
        const MarkerResidual& m = markers[i];
        if (shown++ >= kLeftOutShown) {
            ++more;
            continue;
        }
        AddLine(text, qvFormatMessage(CalibrationText(kMsgMarkerLeftOut),
                                      {LocatorName(database, m.locator), ShotName(database, m.shot),
                                       Fixed(m.length, 0)}));
    }
    if (more > 0)
        AddLine(text, qvFormatMessage(CalibrationText(kMsgMoreLeftOut),
                                      {std::int64_t{static_cast<std::int64_t>(more)}}));
    return text;
}

// Relations that only a user coordinate system lets the run apply.
bool HasFrameConstraints(CqvDatabase* database) {
    // Only right-angle and shared-coordinate relations count here; others do not lead to the note
    // that constraints were not applied.
    CqvMapIterator<CqvGeometricConstraint*> it = database->GetGeometricConstraintIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (const auto* constraint = dynamic_cast<const CqvPointConstraint*>(it.GetCurrent()))
            if (constraint->GetKind() == CqvPointConstraint::kRightAngle ||
                constraint->GetKind() == CqvPointConstraint::kSharedCoordinate)
                return true;
    return false;
}

} // namespace

// Counts the whole document anew at each call, so the answer follows every edit, at the cost of a
// pass over all shots and entities.
bool CsgKernel::CanCalibrate() {
    CqvDatabase* database = GetDatabase();
    return database != nullptr && CountCalibrationData(database).Enough();
}

// Each marker weighs the same, not each locator: residuals of 1 and 1 for one locator and 4 for
// another give 2, not 2.5. With no residual the answer is -1, which no length can be, so callers
// read a negative mean as no result.
double CsgKernel::MeanResidual(const CsgCalibrator::Residuals& residuals) {
    double sum = 0.0;
    std::size_t count = 0;
    for (const auto& [id, byShot] : residuals)
        for (const auto& [shot, length] : byShot) {
            sum += length;
            ++count;
        }
    return count == 0 ? -1.0 : sum / static_cast<double>(count);
}

void CsgKernel::PromptCalibration(const CqvString& text, bool question, std::int32_t& answer) {
    CqvMessagePromptNotifier prompt(
        text, question ? CqvMessagePromptNotifier::kIconQuestion : CqvMessagePromptNotifier::kIconInformation,
        question ? CqvMessagePromptNotifier::kButtonsYesNo : CqvMessagePromptNotifier::kButtonsOk);
    Publish(prompt);
    // Read right after Publish, so whoever shows the box must have put the answer into the
    // notifier by then. For a plain message the callers ignore it.
    answer = prompt.GetAnswer();
}

// Runs the calibration, judges it by its mean residual and its precision, and installs it or
// leaves the document's cameras alone. A negative m stands for no result throughout. Mode 0 tries
// other start focal lengths, then a run without constraints, looks for a wrong fixed focal length,
// asks about a doubtful result and ends with a message. Mode 1 takes one run and accepts it only
// when it is good and precise. points, cameras, residuals, code and precision are shared by all
// runs and must belong to the same run when they are installed.
void CsgKernel::Calibrate(std::int32_t mode) {
    // Lives to the end of the function, so the flag also covers the boxes and the installation.
    CalibratingScope calibrating(*this);
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    if (!CanCalibrate()) {
        // The command was asked for: the user learns what is missing.
        if (mode == 0) {
            // No run has taken place, so the calibrator is null and the text tells only what the
            // document lacks. After an edit the function leaves in silence, since a half-marked
            // project is normal then.
            std::int32_t ok = 0;
            PromptCalibration(FailureText(database, nullptr, false, 0, kNotJudged), false, ok);
        }
        return;
    }
    std::unique_ptr<CsgCalibrator> calibrator = CreateCalibrator();
    calibrator->SetWorldSpace(m_worldSpace);

    // The threshold is compared in whole pixels.
    const CqvPreferences* preferences = GetPreferences();
    // A preference of 2.9 counts as 2, so a mean of 2.5 pixels is already poor. Without
    // preferences the value of a fresh CqvPreferences is used.
    const double threshold = std::trunc(preferences != nullptr ? preferences->GetHighResidual()
                                                               : CqvPreferences().GetHighResidual());
    // A mean that is no number counts as no result.
    auto mean = [](const CsgCalibrator::Residuals& r) {
        const double m = MeanResidual(r);
        return std::isfinite(m) ? m : -1.0;
    };
    // A mean equal to the threshold still passes; a negative one stands for no result and is poor
    // too.
    auto poor = [threshold](double m) { return m < 0.0 || threshold < m; };

    CsgCalibrator::Points points;
    CsgCalibrator::Cameras cameras;
    CsgCalibrator::Residuals residuals;
    std::int32_t code = 0;
    CsgCalibrator::Precision precision{CqvCalibDriver::kNotJudged, CqvCalibDriver::kNotJudged};
    bool withConstraints = true;
    // Runs with the given factor on the start focal length and leaves everything it found in the
    // shared variables, so the results of the run before are gone unless they were copied. Returns
    // the mean residual, or -1 when the run failed.
    auto run = [&](double factor, bool constraints) {
        points.clear();
        cameras.clear();
        residuals.clear();
        withConstraints = constraints;
        code = calibrator->Calibrate(&points, &cameras, &residuals, nullptr, database, factor, constraints);
        // Read before the code is looked at, because a run refused for its precision has figures
        // that FailureText shows.
        precision = calibrator->GetPrecision();
        // A failed run installs nothing, whatever it handed back.
        if (code != 0) {
            points.clear();
            cameras.clear();
            residuals.clear();
            return -1.0;
        }
        return mean(residuals);
    };

    double m = run(1.0, true);
    // A cancelled run is not tried again, nor one that found the photographs
    // taken from one place: its cameras reprojected the markers, so they do
    // not fix a baseline, and one that another start finds (by a focal
    // length several times the truth, the points far off) is not theirs.
    // Otherwise a longer and a shorter start are tried (a start already too
    // long only goes further off with a longer one), and of the runs that
    // calibrated the one of the smallest mean residual is kept; when none
    // did, the first run's answer (from the start as given) tells why.
    if (mode == 0 && poor(m) && code != kRunCancelled && code != kRunNoBaseline) {
        // Starts as a copy of the first run, since each later run clears the shared containers.
        // Its mean is -1 when the first run failed, and then any run with a result replaces it.
        struct Kept {
            CsgCalibrator::Points points;
            CsgCalibrator::Cameras cameras;
            CsgCalibrator::Residuals residuals;
            CsgCalibrator::Precision precision;
            double mean = -1.0;
        } best{points, cameras, residuals, precision, m};
        // Kept because the retries overwrite code and precision.
        const std::int32_t firstCode = code;
        const CsgCalibrator::Precision firstPrecision = precision;
        bool oneplace = false;
        for (const double factor : {kLongerStart, 1.0 / kLongerStart}) {
            const double tried = run(factor, true);
            if (code == kRunCancelled)
                break;
            if (code == kRunNoBaseline) {
                oneplace = true;
                break;
            }
            // Only a smaller mean replaces the best: 4.0 first, then 3.2 is taken and 3.6 after it
            // is not.
            if (tried >= 0.0 && (best.mean < 0.0 || tried < best.mean))
                best = Kept{points, cameras, residuals, precision, tried};
            // A result within the threshold is good enough, so the shorter start is then not
            // tried.
            if (!poor(best.mean))
                break;
        }
        if (oneplace) {
            m = -1.0;
        } else if (code != kRunCancelled && best.mean >= 0.0) {
            // The shared variables hold the last run, which may be worse or have failed, so the
            // kept one is moved back and code is set to match it.
            points = std::move(best.points);
            cameras = std::move(best.cameras);
            residuals = std::move(best.residuals);
            precision = best.precision;
            m = best.mean;
            code = 0;
        } else if (code != kRunCancelled) {
            m = -1.0;
            code = firstCode;
            precision = firstPrecision;
        }
    }
    bool withoutConstraints = false;
    if (mode == 0 && poor(m) && code != kRunCancelled && HasGeometricConstraint(database)) {
        // The relations may be what spoils the fit, so one run goes without them.
        // withoutConstraints is set only when that run is good, and then picks the text that warns
        // the user.
        m = run(1.0, false);
        withoutConstraints = !poor(m);
    }

    const bool survey = AlignedToSurveyPoints(*calibrator);
    // The run's figure of its precision decides: a precise result is a
    // success, an imprecise one is the user's choice (the engine refuses
    // what the markers do not determine).
    const bool precise = CqvCalibDriver::JudgePrecision(precision.centre, precision.turn) ==
                         CqvCalibDriver::Precision::kPrecise;
    // Markers that do not all fit a fixed focal length: whether it is the cause.
    bool large = false;
    // Written as a negated comparison so that a NaN length also counts as large.
    for (const auto& [id, byShot] : residuals)
        for (const auto& [shot, length] : byShot)
            large = large || !(length <= CsgCalibrator::kReprojectionBound);
    CqvString focalHint;
    // The check can cost three more calibrations, so it is made only when something points to a
    // wrong focal length: no result, a poor or imprecise one, a marker beyond the bound, a shot
    // without a camera or a locator left out.
    if (mode == 0 && code != kRunCancelled &&
        (m < 0.0 || threshold < m || !precise || large || cameras.size() < ShotIds(database).size() ||
         !calibrator->GetLeftOutLocators().empty()))
        focalHint = FocalMismatchText(
            database, FindFocalMismatches(database, m_worldSpace, m < 0.0, cameras, residuals, threshold));
    bool install = false;
    if (mode == 0) {
        // Yes from the start, so a result that is within the threshold and precise is installed
        // without a question.
        std::int32_t answer = CqvMessagePromptNotifier::kYes;
        if (m >= 0.0 && (threshold < m || !precise)) {
            CqvString text = CalibrationText(kMsgNotOptimal);
            // The focal length comes first among the added lines: it names a cause the user can
            // act on, the figures after it only describe the result.
            AddLine(text, focalHint);
            AddLine(text, PrecisionText(precision));
            AddLine(text, FiguresText(database, calibrator.get(), points, cameras, residuals));
            PromptCalibration(text, true, answer);
        }
        install = m >= 0.0 && answer == CqvMessagePromptNotifier::kYes;
        std::int32_t ok = 0;
        if (install) {
            // Every outcome ends in a note of what was installed.
            CqvString text = CalibrationText(withoutConstraints ? kMsgWithoutConstraints : kMsgCalibrated);
            AddLine(text, focalHint);
            AddLine(text, PrecisionText(precision));
            AddLine(text, FiguresText(database, calibrator.get(), points, cameras, residuals));
            // The progress still belongs to the command's own runs, because FindFocalMismatches
            // puts it back after its trial runs. Without a coordinate system applied, right-angle
            // and shared-coordinate relations had no effect, and the user is told so.
            if (withConstraints && HasFrameConstraints(database) &&
                !CsgCalibrator::GetLastProgress().m_coordSystemApplied)
                AddLine(text, CalibrationText(kMsgConstraintsNotApplied));
            PromptCalibration(text, false, ok);
            if (survey)
                PromptCalibration(CalibrationText(kMsgSurveyAlignment), false, ok);
        } else if (m < 0.0) {
            // Reached only when there is no result. A user who answered No to the question above
            // gets no further message.
            PromptCalibration(FailureText(database, calibrator.get(), true, code, precision, focalHint),
                              false, ok);
        }
    } else if (mode == 1) {
        // Nobody is asked after an edit, so both tests must pass; otherwise the cameras stay as
        // they are.
        install = !poor(m) && precise;
        if (install) {
            std::int32_t ok = 0;
            // The first calibration after an edit is announced once. Later ones are installed
            // without a word, unless the survey points have set the coordinate system and objects
            // may have moved.
            if (m_announceFirstCalibration) {
                m_announceFirstCalibration = false;
                CqvString text = CalibrationText(kMsgCalibratedFirst);
                if (survey) {
                    text += CqvString("\n\n");
                    text += CalibrationText(kMsgSurveyAlignment);
                }
                // The user is clicking markers: a notice with the figures, no box.
                AddLine(text, PrecisionText(precision));
                AddLine(text, FiguresText(database, calibrator.get(), points, cameras, residuals));
                CqvMessageNoticeNotifier notice(text);
                Publish(notice);
            } else if (survey) {
                PromptCalibration(CalibrationText(kMsgSurveyAlignment), false, ok);
            }
        }
    }
    // Comes after all messages, so the document is still untouched while the user reads them and
    // decides.
    if (install)
        InstallCalibration(points, cameras, residuals);
}

void CsgKernel::InstallCalibration(const CsgCalibrator::Points& points, const CsgCalibrator::Cameras& cameras,
                                   const CsgCalibrator::Residuals& residuals) {
    // The action and the selection made again after it go into one action group. Begin and end
    // must stay paired, so no return may come between them.
    BeginActionGroup(CqvString(""));
    // Read before the action and set again after it, so the user's selection outlives the
    // installation.
    CqvCollection<CqvEntity*> selected;
    if (m_scene != nullptr)
        m_scene->GetSelectedEntities(selected);
    // Every run has a frame of its own: a shot it did not compute keeps no
    // camera of an earlier one.
    std::set<std::int32_t> stale;
    // With shots 1, 2 and 3 and cameras for 1 and 2, shot 3 is stale.
    if (CqvDatabase* database = GetDatabase())
        for (const std::int32_t shot : ShotIds(database))
            if (cameras.count(shot) == 0)
                stale.insert(shot);
    PerformAction(new CsgCalibrateAction(points, cameras, residuals, GetDatabase(), stale), false);
    // With nothing selected before, the selection is left alone.
    if (m_scene != nullptr && selected.GetCount() > 0)
        m_scene->SelectEntities(selected, true);
    EndActionGroup();
}

// Hands out the quality report held in m_calibrationQuality and renews it only when it is marked
// as out of date. While a calibration is going on, or without a database, the caller gets the
// report as it last was.
void CsgKernel::RecalibrateCameras(CydDQualityReport& quality) {
    CqvDatabase* database = GetDatabase();
    if (m_needsRecalibration && !m_calibrating && database != nullptr) {
        std::unique_ptr<CsgCalibrator> calibrator = CreateCalibrator();
        calibrator->SetWorldSpace(m_worldSpace);
        // The null outputs mean that the points, cameras and residuals are not handed back; this
        // run is made for its quality report.
        calibrator->Calibrate(nullptr, nullptr, nullptr, &m_calibrationQuality, database, 1.0, true);
        CqvMarkerDatabase& markers = database->GetMarkerDatabase();
        // Counts the shots that are not null in the iterator's order. Scores are filed under this
        // running number, not under the shot's id.
        std::int32_t ordinal = 0;
        CqvMapIterator<CqvShot*> shots = database->GetShotIterator();
        for (shots.First(); !shots.IsDone(); shots.Next()) {
            CqvShot* shot = shots.GetCurrent();
            if (shot == nullptr)
                continue;
            // An uncalibrated shot has no residual to ask for; 10000 stands in and brings its
            // score to 0 below.
            const double r = shot->GetCamera().IsCalibrated()
                                 ? markers.GetMeanResidualOfShot(kMarkerLayer, kMarkerFrame, shot->GetId())
                                 : kUncalibratedResidual;
            // Each pixel of mean residual costs 20 points: 0 gives 100, 1.5 gives 70, and 5 or
            // more gives 0.
            const double score = std::clamp(100.0 - 20.0 * r, 0.0, 100.0);
            // A NaN passes through clamp unchanged, so it is turned into 0 here.
            m_calibrationQuality.m_shots[ordinal++].m_residualScore = std::isfinite(score) ? score : 0.0;
        }
        // Lowered last, when the report and its scores are complete.
        m_needsRecalibration = false;
    }
    // The caller may pass the kernel's own report, which then needs no copying.
    if (&quality != &m_calibrationQuality)
        quality = m_calibrationQuality;
}

// Moves the cameras, locators and meshes of the scene into the coordinate system given by
// transform and scale, or back out of it when inverse is set. Shots are moved in the database and
// objects through their own transform, both by the same rule, so photographs and scene stay in
// register. At the end the coordinate system's transform is reset, as its effect is now in the
// positions.
void CsgKernel::ApplyWorldSpaceTransform(CsgScene* scene, CsgWorldSpace* worldSpace,
                                         CsgTransformParams transform, double scale, bool inverse) {
    if (scene == nullptr || worldSpace == nullptr)
        return;
    // The inverse divides by it: only a length ratio can be applied.
    if (!std::isfinite(scale) || !(scale > 0.0))
        return;
    using Vect = CsgTransformParams::Vect;
    const Vect t0 = transform.GetTranslation();
    const Vect angles = transform.GetRotation();
    // The rotation is built from the angles and taken apart again by the matching pair of
    // functions; another angle order in one of them would turn objects and shots differently.
    const CqvMatrix33 r = RotationFromEulerAngles1(angles);
    const CqvMatrix33 rt = Transpose3x3(r);
    // Objects are turned by angles, shots by matrices, so the opposite turn is needed in both
    // forms.
    const Vect inverseAngles = EulerAnglesFromRotation1(rt);
    const double k = inverse ? 1.0 / scale : scale;
    // Multiplied into the factor already there, so moves add up: two moves by 2 make 4, and an
    // inverse move by 2 brings it back to 2.
    worldSpace->MultiplyScaleFactor(k);

    // Forward, p becomes scale * rt * (p - t0); inverse, it becomes r * p / scale + t0, which
    // undoes exactly that. With scale 2, no rotation and t0 = (1, 0, 0), the point (3, 0, 0) goes
    // to (4, 0, 0), and the inverse gives 4 / 2 + 1 = 3 again.
    auto move = [&](const Vect& p) {
        if (inverse) {
            const Vect q = r.Transform(p);
            return Vect(q.x / scale + t0.x, q.y / scale + t0.y, q.z / scale + t0.z);
        }
        const Vect q = rt.Transform(Vect(p.x - t0.x, p.y - t0.y, p.z - t0.z));
        return Vect(scale * q.x, scale * q.y, scale * q.z);
    };

    CqvDatabase* database = GetDatabase();
    if (database != nullptr) {
        // Points and camera centres are turned by rt, so the camera matrix takes r on its right:
        // rc * r * rt * (p - c) is again rc * (p - c). What a photograph sees then changes by the
        // scale only and the markers still fit. Inverse, the two swap roles.
        const CqvMatrix33& turn = inverse ? rt : r;
        CqvMapIterator<CqvShot*> shots = database->GetShotIterator();
        for (shots.First(); !shots.IsDone(); shots.Next()) {
            CqvShot* shot = shots.GetCurrent();
            if (shot == nullptr)
                continue;
            // Every frame: a sequence moves as a whole.
            for (auto& [frame, parameters] : shot->GetCamera()) {
                parameters.m_position = move(parameters.m_position);
                const std::array<double, 9>& m = parameters.m_rotation;
                // The nine numbers are read and written back row by row; both sides must keep this
                // order.
                const CqvMatrix33 rc(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
                const CqvMatrix33 moved = rc * turn;
                parameters.m_rotation = {moved.a00, moved.a01, moved.a02, moved.a10, moved.a11,
                                         moved.a12, moved.a20, moved.a21, moved.a22};
            }
        }
    }

    CqvMapIterator<CqvEntity*> entities;
    scene->GetEntities(entities);
    for (entities.First(); !entities.IsDone(); entities.Next()) {
        CqvEntity* entity = entities.GetCurrent();
        if (!IsMovedKind(entity))
            continue;
        auto* object = dynamic_cast<CsgTransformed*>(entity);
        // Moving it as well would apply the change twice, once through its parent and once here.
        if (object == nullptr || HasMovedAncestor(object))
            continue;
        auto* mesh = dynamic_cast<CsgMesh*>(object);
        auto* locator = dynamic_cast<CsgLocator*>(object);
        const bool isCamera = dynamic_cast<CsgCamera*>(object) != nullptr;
        CsgTransformParams& p = object->GetTransformParams();
        // Copied before anything is changed: both the mesh's pivot and the new translation are
        // worked out from the old one.
        const Vect t = p.GetTranslation();
        Vect rotationPivot, scalingPivot;
        if (mesh != nullptr) {
            // The user's pivots of a mesh are put aside, because Rotate and Scale below use a
            // temporary one. They are given back at the end of the step.
            rotationPivot = p.GetRotationPivot();
            const Vect offset = p.GetScalingPivotOffset();
            scalingPivot = Vect(-offset.x, -offset.y, -offset.z);
            // The local point that the old transform takes to the translation. It has to be
            // computed before SetTranslation, which would change the answer.
            const Vect q = p.InverseTransformPoint(t);
            p.SetRotationPivot(q);
            p.SetScalingPivot(q);
        }
        const Vect moved = move(t);
        p.SetTranslation(moved);
        // The CqvLocator keeps its own copy of the position. It must follow here, because
        // LocatorPosition reads it further down to measure the scale distance.
        if (CqvLocator* shown = locator != nullptr ? locator->GetLocator() : nullptr) {
            shown->m_x = moved.x;
            shown->m_y = moved.y;
            shown->m_z = moved.z;
            shown->m_hasPosition = true;
        }
        // Same direction as move: forward turns by the inverse angles, inverse by the angles
        // themselves.
        p.Rotate(inverse ? angles : inverseAngles);
        // A camera is moved and turned but not resized; locators and meshes grow by the same
        // factor as the distances between them.
        if (!isCamera)
            p.Scale(Vect(k, k, k));
        if (mesh != nullptr) {
            p.SetRotationPivot(rotationPivot);
            p.SetScalingPivot(scalingPivot);
        }
    }

    if (worldSpace->IsScaleDefined()) {
        int first = -1, second = -1;
        // Without an orientation the getter hides the points the object holds.
        if (!worldSpace->GetScalePoints(first, second)) {
            first = worldSpace->m_scalePoints[0];
            second = worldSpace->m_scalePoints[1];
        }
        // Read after the loop, so the distance is measured between the moved points. When neither
        // can be found, the fallbacks lie one unit apart and the distance is 1.
        const Vect a = LocatorPosition(database, first, Vect(0.0, 0.0, 0.0));
        const Vect b = LocatorPosition(database, second, Vect(1.0, 0.0, 0.0));
        const Vect d(b.x - a.x, b.y - a.y, b.z - a.z);
        worldSpace->SetScaleDistance(std::sqrt(d.Dot(d)));
    }
    // The positions now contain the transform; left in place it would be applied a second time by
    // the next move. Its values were read at the top, so the reset does not touch this one.
    worldSpace->GetTransformParams().Reset();
    CsgWorldSpaceChangedNotifier changed;
    Publish(changed);
    // Takes the distance just measured when a scale is defined, and otherwise the one the
    // coordinate system already held.
    worldSpace->SetReferenceDistance(worldSpace->GetScaleDistance());
    for (const std::int32_t id : kWorldSpaceNotices)
        NotifyDataChanged(id, kAllAspects);
}

void CsgKernel::ValidateWorldSpace() {
    PerformAction(new CsgValidateWorldSpaceAction(this), false);
}
