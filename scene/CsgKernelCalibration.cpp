// The scene kernel's calibration commands and the coordinate-system move.
#include "scene/CsgKernel.h"

#include "database/CqvDatabase.h"
#include "database/CqvLocator.h"
#include "database/CqvShot.h"
#include "foundation/CqvMatrix33.h"
#include "foundation/RotationParameters.h"
#include "kernel/CqvMessagePromptNotifier.h"
#include "kernel/CqvPreferences.h"
#include "kernel/qvMessageText.h"
#include "scene/CsgCalibrateAction.h"
#include "scene/CsgCamera.h"
#include "scene/CsgLocator.h"
#include "scene/CsgMesh.h"
#include "scene/CsgScene.h"
#include "scene/CsgValidateWorldSpaceAction.h"
#include "scene/CsgWorldSpace.h"
#include "scene/CsgWorldSpaceChangedNotifier.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs camera calibration on the document's database and moves a whole scene into another
// coordinate system. Both calibration commands end in Calibrate, which checks CanCalibrate, runs
// one calibrator up to three times into the same result containers, judges each run by its mean
// residual and hands the last result to InstallCalibration. RecalibrateCameras installs nothing:
// it refreshes a cached quality report on demand, and the calibrating flag that Calibrate holds
// keeps it from starting a run meanwhile. ApplyWorldSpaceTransform is separate and depends on
// order: database cameras, scene objects, measured scale distance, reset of the transform, then
// notices.
constexpr int kMarkerLayer = 4;
constexpr int kMarkerFrame = 0;
constexpr int kMinimumShots = 2;
constexpr int kMinimumComputedLocators = 8;
constexpr int kMinimumMarkersPerShot = 7;
// The quality of a shot whose camera is not calibrated.
constexpr double kUncalibratedResidual = 10000.0;

constexpr std::int32_t kMsgCalibratedFirst = 15100100;
constexpr std::int32_t kMsgNotOptimal = 15100101;
constexpr std::int32_t kMsgWithoutConstraints = 15100102;
constexpr std::int32_t kMsgSurveyAlignment = 15100103;

// The coordinate-system values that a move leaves with nothing to apply.
constexpr std::int32_t kWorldSpaceNotices[] = {15000555, 15000558, 15000557, 15000560, 15000559};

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
    default:
        return qvMessageText(id, "");
    }
}

// Clears the calibrating flag however the operation ends.
class CalibratingScope {
public:
    explicit CalibratingScope(CsgKernel& kernel) : m_kernel(kernel) { m_kernel.SetCalibrating(true); }
    // Sets false instead of restoring the earlier value, so scopes must not be nested: the inner
    // one would end the flag for the outer one.
    ~CalibratingScope() { m_kernel.SetCalibrating(false); }
    // A copy would clear the flag on its own destruction while the first scope is still running.
    CalibratingScope(const CalibratingScope&) = delete;
    CalibratingScope& operator=(const CalibratingScope&) = delete;

private:
    CsgKernel& m_kernel;
};

// Asks only whether the iterator has a first element. The pointer is used unchecked, so the caller
// must have ruled out a null database, as Calibrate does through CanCalibrate.
bool HasGeometricConstraint(CqvDatabase* database) {
    CqvMapIterator<CqvGeometricConstraint*> it = database->GetGeometricConstraintIterator();
    it.First();
    return !it.IsDone();
}

// The last run put the solution onto survey points (not onto user axes).
bool AlignedToSurveyPoints(const CsgCalibrator& calibrator) {
    // The progress is shared by the class, not held per calibrator, so read it after the deciding
    // run and before another one starts.
    const CydDProgressInfo& progress = CsgCalibrator::GetLastProgress();
    return calibrator.HadSurveyRelations() && progress.m_alignmentSucceeded && !progress.m_coordSystemApplied;
}

// A null entity fails all three casts and gives false, so callers need no null check of their own.
bool IsMovedKind(const CqvEntity* entity) {
    return dynamic_cast<const CsgCamera*>(entity) != nullptr ||
           dynamic_cast<const CsgLocator*>(entity) != nullptr ||
           dynamic_cast<const CsgMesh*>(entity) != nullptr;
}

// A placed object inside a moved one moves with it.
bool HasMovedAncestor(const CsgTransformed* object) {
    // Starts at the parent, never at the object itself, and climbs through groups of other kinds,
    // so a mesh in a plain group under a moved mesh is found too.
    for (const CsgGroup* parent = object->GetParent(); parent != nullptr; parent = parent->GetParent())
        if (IsMovedKind(parent))
            return true;
    return false;
}

// Reads the database locator, not the scene object's transform. The fallback covers a null
// database, id -1, an entity of another kind and an object without a database locator.
CqvVect3<double> LocatorPosition(CqvDatabase* database, int entityId, const CqvVect3<double>& fallback) {
    if (database == nullptr || entityId == -1)
        return fallback;
    const auto* object = dynamic_cast<const CsgLocator*>(database->GetEntity(entityId));
    const CqvLocator* locator = object != nullptr ? object->GetLocator() : nullptr;
    return locator != nullptr ? CqvVect3<double>(locator->m_x, locator->m_y, locator->m_z) : fallback;
}

} // namespace

// Mode 0 may retry with looser settings and asks before installing a poor result.
void CsgKernel::CalibrateFromCommand() {
    Calibrate(0);
}

// Mode 1 makes a single run and drops a poor result without a message.
void CsgKernel::CalibrateAfterEdit() {
    Calibrate(1);
}

std::unique_ptr<CsgCalibrator> CsgKernel::CreateCalibrator() const {
    // The factory may be unset or may return null; both fall through to the standard calibrator,
    // so the result is never null.
    if (m_calibratorFactory)
        if (std::unique_ptr<CsgCalibrator> calibrator = m_calibratorFactory())
            return calibrator;
    return std::make_unique<CsgCalibrator>();
}

// Needs at least two shots with seven or more markers each, and eight computed locators in the
// scene. Two shots with 7 and 6 markers fail, however many locators there are, because only one
// shot qualifies.
bool CsgKernel::CanCalibrate() {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return false;
    int shots = 0;
    int shotsWithMarkers = 0;
    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    CqvMapIterator<CqvShot*> shotIt = database->GetShotIterator();
    for (shotIt.First(); !shotIt.IsDone(); shotIt.Next()) {
        const CqvShot* shot = shotIt.GetCurrent();
        if (shot == nullptr)
            continue;
        ++shots;
        int count = 0;
        // Counting stops at the seventh marker, since more would not change the answer.
        for (auto r = markers.SliceAlongDim3(kMarkerLayer, kMarkerFrame, shot->GetId(), 0);
             r.IsMatching() && count < kMinimumMarkersPerShot; r.Next())
            ++count;
        if (count >= kMinimumMarkersPerShot)
            ++shotsWithMarkers;
    }
    if (shots < kMinimumShots)
        return false;
    int computed = 0;
    CqvMapIterator<CqvEntity*> entities = database->GetEntityIterator();
    for (entities.First(); !entities.IsDone(); entities.Next())
        if (const auto* locator = dynamic_cast<const CsgLocator*>(entities.GetCurrent()))
            if (locator->IsComputed())
                ++computed;
    return computed >= kMinimumComputedLocators && shotsWithMarkers >= kMinimumShots;
}

// Weighs each single residual equally, not each outer entry: lengths {1, 3} and {5} give 9 / 3 =
// 3. Without residuals it returns -1, which no real mean of lengths can be, and callers test for a
// negative value.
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
    // The answer is read from the same prompt object directly after publishing, so a handler has
    // to store it before Publish returns.
    answer = prompt.GetAnswer();
}

void CsgKernel::Calibrate(std::int32_t mode) {
    CalibratingScope calibrating(*this);
    // Leaves without a prompt in both modes; the scope object still resets the flag.
    if (!CanCalibrate())
        return;
    CqvDatabase* database = GetDatabase();
    std::unique_ptr<CsgCalibrator> calibrator = CreateCalibrator();
    calibrator->SetWorldSpace(m_worldSpace);

    // The threshold is compared in whole pixels.
    const CqvPreferences* preferences = GetPreferences();
    // Truncation makes the test stricter: a preference of 2.9 becomes 2, so a mean of 2.5 is
    // already poor. Default preferences stand in when there are none.
    const double threshold = std::trunc(preferences != nullptr ? preferences->GetHighResidual()
                                                               : CqvPreferences().GetHighResidual());
    // A mean that is no number counts as no result.
    auto mean = [](const CsgCalibrator::Residuals& r) {
        // Comparisons with NaN are false, so without this mapping a NaN mean would pass the poor
        // test below as a good result.
        const double m = MeanResidual(r);
        return std::isfinite(m) ? m : -1.0;
    };
    // A mean exactly on the threshold still counts as good.
    auto poor = [threshold](double m) { return m < 0.0 || threshold < m; };

    CsgCalibrator::Points points;
    CsgCalibrator::Cameras cameras;
    CsgCalibrator::Residuals residuals;
    // Emptying the containers first means they hold the latest run only, and that is what gets
    // installed, even if an earlier run had a lower mean.
    auto run = [&](double factor, bool constraints) {
        points.clear();
        cameras.clear();
        residuals.clear();
        calibrator->Calibrate(&points, &cameras, &residuals, nullptr, database, factor, constraints);
        return mean(residuals);
    };

    double m = run(1.0, true);
    if (mode == 0 && poor(m))
        m = run(1.5, true);
    // Dropping the constraints is the last resort and makes sense only if some exist. If this run
    // is poor as well, its result goes on to the question below.
    if (mode == 0 && poor(m) && HasGeometricConstraint(database)) {
        m = run(1.0, false);
        if (!poor(m)) {
            std::int32_t answer = 0;
            PromptCalibration(CalibrationText(kMsgWithoutConstraints), false, answer);
        }
    }

    // Has to follow all the runs, because it describes the latest one.
    const bool survey = AlignedToSurveyPoints(*calibrator);
    bool install = false;
    if (mode == 0) {
        // Starting from yes lets a mean within the threshold install without a question. A mean of
        // -1 raises no question either, provided the threshold is not negative, and the test on m
        // then blocks the install.
        std::int32_t answer = CqvMessagePromptNotifier::kYes;
        if (threshold < m)
            PromptCalibration(CalibrationText(kMsgNotOptimal), true, answer);
        install = m >= 0.0 && answer == CqvMessagePromptNotifier::kYes;
        if (install && survey) {
            std::int32_t ok = 0;
            PromptCalibration(CalibrationText(kMsgSurveyAlignment), false, ok);
        }
    } else if (mode == 1) {
        install = !poor(m);
        if (install) {
            std::int32_t ok = 0;
            if (m_announceFirstCalibration) {
                // Cleared by the first good run after an edit, so the notice appears once; mode 0
                // leaves the flag alone.
                m_announceFirstCalibration = false;
                CqvString text = CalibrationText(kMsgCalibratedFirst);
                if (survey) {
                    text += CqvString("\n\n");
                    text += CalibrationText(kMsgSurveyAlignment);
                }
                PromptCalibration(text, false, ok);
            } else if (survey) {
                PromptCalibration(CalibrationText(kMsgSurveyAlignment), false, ok);
            }
        }
    }
    if (install)
        InstallCalibration(points, cameras, residuals);
}

// Brackets the action and the restored selection in one group. The selection is collected before
// the action runs and set again afterwards, and an empty one is not reapplied.
void CsgKernel::InstallCalibration(const CsgCalibrator::Points& points, const CsgCalibrator::Cameras& cameras,
                                   const CsgCalibrator::Residuals& residuals) {
    BeginActionGroup(CqvString(""));
    CqvCollection<CqvEntity*> selected;
    if (m_scene != nullptr)
        m_scene->GetSelectedEntities(selected);
    PerformAction(new CsgCalibrateAction(points, cameras, residuals, GetDatabase()), false);
    if (m_scene != nullptr && selected.GetCount() > 0)
        m_scene->SelectEntities(selected, true);
    EndActionGroup();
}

// Works as a cache: a new run happens only when one is needed, no calibration is in progress and a
// database exists. Otherwise the caller gets the stored report, and the pending flag stays set for
// a later call.
void CsgKernel::RecalibrateCameras(CydDQualityReport& quality) {
    CqvDatabase* database = GetDatabase();
    if (m_needsRecalibration && !m_calibrating && database != nullptr) {
        std::unique_ptr<CsgCalibrator> calibrator = CreateCalibrator();
        calibrator->SetWorldSpace(m_worldSpace);
        // The three null outputs mean that only the quality report is collected here.
        calibrator->Calibrate(nullptr, nullptr, nullptr, &m_calibrationQuality, database, 1.0, true);
        CqvMarkerDatabase& markers = database->GetMarkerDatabase();
        std::int32_t ordinal = 0;
        CqvMapIterator<CqvShot*> shots = database->GetShotIterator();
        for (shots.First(); !shots.IsDone(); shots.Next()) {
            CqvShot* shot = shots.GetCurrent();
            if (shot == nullptr)
                continue;
            const double r = shot->GetCamera().IsCalibrated()
                                 ? markers.GetMeanResidualOfShot(kMarkerLayer, kMarkerFrame, shot->GetId())
                                 : kUncalibratedResidual;
            // Maps a residual to 0 to 100, losing 20 points per unit: 1.5 gives 70, and 5 or more
            // gives 0, as does the value for an uncalibrated camera.
            const double score = std::clamp(100.0 - 20.0 * r, 0.0, 100.0);
            // The index counts non-null shots in iteration order and is not the shot id. NaN
            // passes through clamp unchanged, hence the finite test.
            m_calibrationQuality.m_shots[ordinal++].m_residualScore = std::isfinite(score) ? score : 0.0;
        }
        m_needsRecalibration = false;
    }
    if (&quality != &m_calibrationQuality)
        quality = m_calibrationQuality;
}

// Forward maps a point p to scale * rt * (p - t0); inverse maps it to r * p / scale + t0. With no
// rotation, t0 = (1,0,0) and scale 2, the point (3,0,0) goes to (4,0,0), and the inverse brings it
// back: 4 / 2 + 1 = 3.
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
    const CqvMatrix33 r = RotationFromEulerAngles1(angles);
    const CqvMatrix33 rt = Transpose3x3(r);
    // Negating the angles would not undo a turn about several axes, so they are extracted from the
    // transposed matrix.
    const Vect inverseAngles = EulerAnglesFromRotation1(rt);
    // The factor by which lengths grow: scale 2 gives 2 forward and 0.5 inverse.
    const double k = inverse ? 1.0 / scale : scale;
    worldSpace->MultiplyScaleFactor(k);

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
        // Points turn by one matrix, so the camera rotation is multiplied on the right by its
        // transpose. Forward, (rc * r) * (rt * d) = rc * d, which keeps each point's direction as
        // seen from the camera.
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
        // A nested object already follows its moved ancestor; moving it here too would apply the
        // change twice.
        if (object == nullptr || HasMovedAncestor(object))
            continue;
        auto* mesh = dynamic_cast<CsgMesh*>(object);
        auto* locator = dynamic_cast<CsgLocator*>(object);
        const bool isCamera = dynamic_cast<CsgCamera*>(object) != nullptr;
        CsgTransformParams& p = object->GetTransformParams();
        const Vect t = p.GetTranslation();
        Vect rotationPivot, scalingPivot;
        // For a mesh, both pivots are put for a while at the local point that maps to its
        // translation, so the turn and scaling below work about that point. The old pivots are
        // saved first, and q is computed before either pivot or the translation changes.
        if (mesh != nullptr) {
            rotationPivot = p.GetRotationPivot();
            const Vect offset = p.GetScalingPivotOffset();
            scalingPivot = Vect(-offset.x, -offset.y, -offset.z);
            const Vect q = p.InverseTransformPoint(t);
            p.SetRotationPivot(q);
            p.SetScalingPivot(q);
        }
        const Vect moved = move(t);
        p.SetTranslation(moved);
        // Keeps the database locator in step with its scene object; the scale distance below is
        // measured from these coordinates.
        if (CqvLocator* shown = locator != nullptr ? locator->GetLocator() : nullptr) {
            shown->m_x = moved.x;
            shown->m_y = moved.y;
            shown->m_z = moved.z;
            shown->m_hasPosition = true;
        }
        p.Rotate(inverse ? angles : inverseAngles);
        // Cameras take only the new position and turn; locators and meshes also change size by k.
        if (!isCamera)
            p.Scale(Vect(k, k, k));
        if (mesh != nullptr) {
            p.SetRotationPivot(rotationPivot);
            p.SetScalingPivot(scalingPivot);
        }
    }

    // Measured again from the moved locators, so it must come after the loop. If neither point
    // resolves, the fallbacks (0,0,0) and (1,0,0) give a distance of 1.
    if (worldSpace->IsScaleDefined()) {
        int first = -1, second = -1;
        // Without an orientation the getter hides the points the object holds.
        if (!worldSpace->GetScalePoints(first, second)) {
            first = worldSpace->m_scalePoints[0];
            second = worldSpace->m_scalePoints[1];
        }
        const Vect a = LocatorPosition(database, first, Vect(0.0, 0.0, 0.0));
        const Vect b = LocatorPosition(database, second, Vect(1.0, 0.0, 0.0));
        const Vect d(b.x - a.x, b.y - a.y, b.z - a.z);
        worldSpace->SetScaleDistance(std::sqrt(d.Dot(d)));
    }
    // The move now sits in the cameras and objects themselves, so the pending transform goes back
    // to its initial state; keeping it would let the same move be applied again.
    worldSpace->GetTransformParams().Reset();
    CsgWorldSpaceChangedNotifier changed;
    Publish(changed);
    // Set after the publish, so handlers of that notifier still see the previous reference
    // distance, while the data notices below come after the new one.
    worldSpace->SetReferenceDistance(worldSpace->GetScaleDistance());
    for (const std::int32_t id : kWorldSpaceNotices)
        NotifyDataChanged(id, kAllAspects);
}

void CsgKernel::ValidateWorldSpace() {
    PerformAction(new CsgValidateWorldSpaceAction(this), false);
}
