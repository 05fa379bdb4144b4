/*
 * Answers data requests about the selected locator or constraint and turns edits of locators,
 * markers and constraints into performed actions. A marker edit opens an action group, performs
 * its action, then either runs the whole calibration or re-triangulates the touched locator before
 * the group closes, so the follow-up belongs to the same step. Callers pass entity ids, while the
 * marker store is keyed by locator ids; GetLocator and GetMarker bridge the two. The value
 * requests share m_currentShot: reading the shot list sets it, and the marker position and
 * residual are then read for that shot.
 */
#include "shots/CqvLocatorKernel.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "database/elements/ElementIds.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/preferences/CqvPreferences.h"
#include "scene/kernel/CsgCalibrator.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/graph/CsgUpdateLocatorNotifier.h"
#include "shots/CqvLocatorActions.h"
#include "shots/CqvLocatorNotifiers.h"

#include <vector>

namespace {

// Indexed from 0, as the share axis list is. The axis of a constraint counts from 1, so its
// readers subtract 1: axis 2 gives "Share Y".
const char* const kShareTexts[] = {"Share X", "Share Y", "Share Z"};

} // namespace

CqvLocatorKernel::~CqvLocatorKernel() = default;

void CqvLocatorKernel::RegisterIds() {
    RegisterIdRanges(21000000, 21000001, 21000002, 21000020, 21000021, 21000022);
}

void CqvLocatorKernel::SetActionValue(CqvDataControl& request) {
    (void)request.GetId();
}

void CqvLocatorKernel::GetActionValue(CqvDataControl& request) {
    (void)request.GetId();
}

// Gives null for an empty selection, for two or more selected entities, and for a single entity
// that is not a locator, so callers need only the one null test.
CsgLocator* CqvLocatorKernel::SelectedLocator() {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || !database->HasSelection(kEntityKind))
        return nullptr;
    CqvDequeIterator<std::int32_t> it = database->GetSelection(kEntityKind);
    it.First();
    if (it.IsDone())
        return nullptr;
    // The id is copied before the iterator moves on; the step after it only finds out whether a
    // second entity is selected.
    const std::int32_t id = *it.GetCurrent();
    it.Next();
    if (!it.IsDone())
        return nullptr;
    return GetLocator(id);
}

// Unlike SelectedLocator, this accepts a selection of several and takes the first. The cast gives
// null when that first one is a geometric constraint of another class.
CqvPointConstraint* CqvLocatorKernel::SelectedConstraint() {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || !database->HasSelection(kGeometricConstraintKind))
        return nullptr;
    CqvDequeIterator<std::int32_t> it = database->GetSelection(kGeometricConstraintKind);
    it.First();
    if (it.IsDone())
        return nullptr;
    return dynamic_cast<CqvPointConstraint*>(database->GetGeometricConstraint(*it.GetCurrent()));
}

// The database and the locator must both exist; GetValue tests them before it calls. A request
// whose marker is missing keeps the value it came with.
void CqvLocatorKernel::GetLocatorValue(CqvDataControl& request, CsgLocator* locator) {
    CqvDatabase* database = GetDatabase();
    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    switch (request.GetId()) {
    case kMarkerXYId:
        // Param 0 asks for x, any other param for y. The marker is the one in m_currentShot, so
        // the answer changes with the current shot.
        if (const CqvMarker* marker = GetMarker(m_currentShot, locator->GetId()))
            request.SetDouble(request.GetParam() == 0 ? marker->x : marker->y);
        break;
    case kMeanResidualId:
        request.SetDouble(
            markers.GetMeanResidualOfLocator(kMarkerLayer, kMarkerFrame, locator->GetLocatorId()));
        // The field is enabled only when the scene object has locator data behind it.
        request.SetEnabled(locator->GetLocator() != nullptr);
        request.SetReadOnly(true);
        break;
    case kResidualId:
        if (const CqvMarker* marker = GetMarker(m_currentShot, locator->GetId()))
            request.SetDouble(marker->residual);
        request.SetReadOnly(true);
        break;
    case kShotListId: {
        // Leaves before the list is cleared, so without locator data the request keeps its items
        // and the current shot stays as it was.
        if (locator->GetLocator() == nullptr)
            break;
        request.ClearItems();
        bool first = true;
        // The third key is the one left open: the slice runs over the shots that hold a marker of
        // this locator in the fixed layer and frame. The 0 only fills the place of the shot key.
        for (auto r = markers.SliceAlongDim2(kMarkerLayer, kMarkerFrame, 0, locator->GetLocatorId());
             r.IsMatching(); r.Next()) {
            // Keys count from 0 in the order layer, frame, shot, locator, so key 2 is the shot.
            const std::int32_t shotId = r.GetKey(2);
            // Reading the list also chooses the current shot: the first shot found replaces
            // m_currentShot, without a notification. A locator with no markers leaves the old shot
            // in place.
            if (first)
                m_currentShot = shotId;
            first = false;
            const CqvShot* shot = database->GetShot(shotId);
            // The shot id is the item's key, so it can come back through kCurrentShotId. A shot
            // that is not in the database still gets a row, with an empty name.
            request.SetItemText(shotId, shot != nullptr ? shot->GetName() : CqvString());
        }
        break;
    }
    case kCalibrationLocatorId:
        request.SetBool(locator->IsComputed());
        break;
    default:
        break;
    }
}

void CqvLocatorKernel::GetValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    if (GetDatabase() == nullptr)
        return;
    // The six ids from 21000003 to 21000008 depend on the selected locator. With no single locator
    // selected they return here and leave the request unchanged.
    if (id >= kMarkerXYId && id <= kCalibrationLocatorId) {
        if (id == kCurrentShotId) {
            // The pointer carries the shot id itself, not an address; SetValue casts it back the
            // same way. It must not be dereferenced.
            if (SelectedLocator() != nullptr)
                request.SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(m_currentShot)));
            return;
        }
        if (CsgLocator* locator = SelectedLocator())
            GetLocatorValue(request, locator);
        return;
    }
    // Looked up once for all the remaining ids and null when no point constraint is selected, so
    // each case that uses it has to test it.
    CqvPointConstraint* constraint = SelectedConstraint();
    switch (id) {
    case kRecalibrateId:
        request.SetBool(m_recalibrate);
        break;
    case kShareAxisId:
        request.SetPointer(reinterpret_cast<void*>(m_shareAxis));
        break;
    case kShareAxisListId:
        request.ClearItems();
        for (int i = 0; i < 3; ++i)
            request.SetItemText(i, kShareTexts[i]);
        break;
    case kValue12Id:
        request.SetDouble(m_value12);
        break;
    case kConstraintNameId:
        if (constraint != nullptr)
            request.SetString(constraint->GetName());
        break;
    case kConstraintKindId:
        if (constraint != nullptr)
            request.SetString(GetConstraintKindText(*constraint));
        break;
    case kSurveyXId:
    case kSurveyXId + 1:
    case kSurveyZId: {
        // The three coordinate ids are consecutive, which makes the difference the axis: 21000015
        // gives 0, 21000016 gives 1 and 21000017 gives 2.
        const int axis = id - kSurveyXId;
        // With no constraint selected the fields show the coordinates held in m_survey, and stay
        // open for input. SetValue stores to the same array in that case.
        if (constraint == nullptr) {
            request.SetDouble(m_survey[axis]);
            request.SetEnabled(true);
            request.SetVisible(true);
            break;
        }
        double vector[3] = {0.0, 0.0, 0.0};
        switch (constraint->GetKind()) {
        case CqvPointConstraint::kSurveyPoint: {
            const CqvVect3<double>& p = constraint->GetSurveyPoint();
            vector[0] = p.x;
            vector[1] = p.y;
            vector[2] = p.z;
            break;
        }
        // A shared coordinate is given as a unit vector: axis 3 makes (0, 0, 1). An axis outside 1
        // to 3 leaves the zeros, which also keeps the index inside the array.
        case CqvPointConstraint::kSharedCoordinate:
            if (constraint->GetAxis() >= 1 && constraint->GetAxis() <= 3)
                vector[constraint->GetAxis() - 1] = 1.0;
            break;
        // The single value goes into the first component; the other two stay 0.
        case CqvPointConstraint::kRightAngle:
            vector[0] = constraint->GetValue();
            break;
        default:
            break;
        }
        // Only a survey point can be edited by coordinate, so for the other kinds the fields get
        // their value but are disabled and hidden.
        const bool survey = constraint->GetKind() == CqvPointConstraint::kSurveyPoint;
        request.SetDouble(vector[axis]);
        request.SetEnabled(survey);
        request.SetVisible(survey);
        break;
    }
    case kConstraintLocatorsId:
        if (constraint != nullptr) {
            request.ClearItems();
            const std::vector<int>& ids = constraint->GetLocatorIds();
            // Rows are keyed by position in the constraint, not by locator id. A locator that
            // cannot be found gives an empty row, so the rows after it keep their positions.
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const CsgLocator* locator = GetLocator(ids[i]);
                request.SetItemText(static_cast<std::int32_t>(i),
                                    locator != nullptr ? locator->GetName() : CqvString());
            }
        }
        break;
    default:
        break;
    }
}

void CqvLocatorKernel::SetValue(CqvDataControl& request) {
    const std::int32_t id = request.GetId();
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    switch (id) {
    case kCurrentShotId:
        // The shot is stored only while one locator is selected. Position and residual are both
        // read for m_currentShot, so both have to be announced when it changes.
        if (SelectedLocator() != nullptr) {
            m_currentShot = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(request.GetPointer()));
            NotifyDataChanged(kMarkerXYId, CqvDataControl::kAspectAll);
            NotifyDataChanged(kResidualId, CqvDataControl::kAspectAll);
        }
        break;
    case kCalibrationLocatorId:
        // The flag is kept as a type number in the locator data, 3 for true and 2 for false. An
        // object without data is left alone.
        if (CsgLocator* locator = SelectedLocator())
            if (CqvLocator* data = locator->GetLocator())
                data->m_type = request.GetBool() ? 3 : 2;
        break;
    case kRecalibrateId:
        m_recalibrate = request.GetBool();
        break;
    case kShareAxisId:
        m_shareAxis = reinterpret_cast<std::intptr_t>(request.GetPointer());
        break;
    case kValue12Id:
        m_value12 = request.GetDouble();
        break;
    case kConstraintNameId:
        // Works on the selected id rather than on SelectedConstraint, because the rename goes
        // through the main kernel by element id. With several selected, the first is renamed.
        if (database->HasSelection(kGeometricConstraintKind)) {
            CqvDequeIterator<std::int32_t> it = database->GetSelection(kGeometricConstraintKind);
            it.First();
            if (!it.IsDone() && GetMainKernel() != nullptr)
                GetMainKernel()->RenameElement(*it.GetCurrent(), request.GetString());
        }
        break;
    case kSurveyXId:
    case kSurveyXId + 1:
    case kSurveyZId: {
        const int axis = id - kSurveyXId;
        CqvPointConstraint* constraint = SelectedConstraint();
        if (constraint != nullptr && constraint->GetKind() == CqvPointConstraint::kSurveyPoint) {
            // The setter takes all three coordinates, so the point is copied, one coordinate is
            // replaced and the whole is written back. Setting y to 5 on (1, 2, 3) writes (1, 5,
            // 3).
            CqvVect3<double> p = constraint->GetSurveyPoint();
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = request.GetDouble();
            constraint->SetSurveyPoint(p.x, p.y, p.z);
        } else {
            // Reached with no constraint selected, and also for one of another kind, whose
            // coordinates cannot be set: the value then goes to m_survey and the constraint stays
            // unchanged.
            m_survey[axis] = request.GetDouble();
        }
        break;
    }
    default:
        break;
    }
}

// A shared coordinate whose axis lies outside 1 to 3 falls through to "UNDEF", as an unknown kind
// does, instead of reading past the text table.
CqvString CqvLocatorKernel::GetConstraintKindText(const CqvPointConstraint& constraint) {
    switch (constraint.GetKind()) {
    case CqvPointConstraint::kRightAngle:
        return CqvString("Right Angle");
    case CqvPointConstraint::kSharedCoordinate:
        if (constraint.GetAxis() >= 1 && constraint.GetAxis() <= 3)
            return CqvString(kShareTexts[constraint.GetAxis() - 1]);
        break;
    case CqvPointConstraint::kSurveyPoint:
        return CqvString("Survey (X,Y,Z)");
    default:
        break;
    }
    return CqvString("UNDEF");
}

// Constraints.

std::int32_t CqvLocatorKernel::AddGeometricConstraint(CqvPointConstraint* constraint) {
    BeginActionGroup(CqvString(""));
    // The action starts as owner of the constraint and with id -1. The real id exists only after
    // it is performed, so it is read from the action afterwards.
    auto* action = new CqvAddGeometricConstraintAction(constraint);
    PerformAction(action, false);
    // The manager keeps the action in its history; it was performed at once.
    const std::int32_t id = GetDatabase() != nullptr ? action->GetConstraintId() : -1;
    EndActionGroup();
    return id;
}

// Id -1 lets the database choose a new id; any other id puts the constraint under exactly that id,
// so that references to it stay valid. On failure the result is -1 and nothing is published.
std::int32_t CqvLocatorKernel::InsertPointConstraint(CqvPointConstraint* constraint, std::int32_t id) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || constraint == nullptr)
        return -1;
    std::int32_t result = id;
    if (id == -1)
        result = database->AddGeometricConstraint(constraint, false);
    else if (!database->InsertGeometricConstraint(constraint, id, true))
        result = -1;
    if (result == -1)
        return -1;
    CqvAddPointConstraintNotifier notifier;
    notifier.GetIds().insert(result);
    CqvPublisher::Publish(notifier);
    return result;
}

// Pass false for recalibrate when several constraints go at once and the caller calibrates after
// the last, as DeleteMarkers does. Otherwise the calibration runs inside the same group as the
// deletion.
void CqvLocatorKernel::DeleteGeometricConstraint(std::int32_t id, bool recalibrate) {
    BeginActionGroup(CqvString(""));
    PerformAction(new CqvDeleteGeometricConstraintAction(id), false);
    if (ProgressiveCalibration() && recalibrate)
        RunCalibration();
    EndActionGroup();
}

CqvPointConstraint* CqvLocatorKernel::RemovePointConstraint(std::int32_t id) {
    CqvDatabase* database = GetDatabase();
    // The class is tested before anything is removed, so an id that belongs to another sort of
    // geometric constraint leaves the database untouched. The static cast below relies on this
    // test.
    if (database == nullptr ||
        dynamic_cast<CqvPointConstraint*>(database->GetGeometricConstraint(id)) == nullptr)
        return nullptr;
    auto* constraint = static_cast<CqvPointConstraint*>(database->RemoveGeometricConstraint(id, true));
    CqvRemovePointConstraintNotifier notifier;
    notifier.GetIds().insert(id);
    CqvPublisher::Publish(notifier);
    return constraint;
}

// Adds to the set without clearing it first. The ids it collects are constraint ids, while the
// ones it is given are locator ids as the constraints store them.
void CqvLocatorKernel::FindRightAngleConstraints(const std::set<std::int32_t>& locatorIds,
                                                 std::set<std::int32_t>& out) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    CqvMapIterator<CqvGeometricConstraint*> it = database->GetGeometricConstraintIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        const auto* constraint = dynamic_cast<const CqvPointConstraint*>(it.GetCurrent());
        if (constraint == nullptr || constraint->GetKind() != CqvPointConstraint::kRightAngle)
            continue;
        const std::vector<int>& ids = constraint->GetLocatorIds();
        // Looks at no more than the first three locators, and one match is enough: with ids 4, 7,
        // 9 and 7 in the set, the loop stops at the second.
        for (std::size_t i = 0; i < ids.size() && i < 3; ++i)
            if (locatorIds.count(ids[i]) != 0) {
                out.insert(constraint->GetId());
                break;
            }
    }
}

// Locators and markers.

CsgLocator* CqvLocatorKernel::GetLocator(std::int32_t entityId) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr || entityId == -1)
        return nullptr;
    // An id that belongs to an entity of another class gives null, just as an unused id does.
    return dynamic_cast<CsgLocator*>(database->GetEntity(entityId));
}

// Takes the entity id of the scene object and looks up by the locator id of its data. The result
// points into the marker store, so writing through it changes the document.
CqvMarker* CqvLocatorKernel::GetMarker(std::int32_t shotId, std::int32_t entityId) {
    const CsgLocator* locator = GetLocator(entityId);
    if (locator == nullptr || shotId == -1)
        return nullptr;
    CqvMarkerDatabase& markers = GetDatabase()->GetMarkerDatabase();
    return markers.Find(kMarkerLayer, kMarkerFrame, shotId, locator->GetLocatorId());
}

std::int32_t CqvLocatorKernel::AddLocator(const CqvVect3<double>& position) {
    auto* action = new CmdbAddLocatorAction(position);
    // Without a database the action is never handed over, so it has to be deleted here. Once
    // performed it belongs to the action manager and is only read.
    if (GetDatabase() == nullptr) {
        delete action;
        return -1;
    }
    PerformAction(action, false);
    return action->GetEntityId();
}

std::int32_t CqvLocatorKernel::AddLocatorWithMarker(const CqvVect2<double>& position, std::int32_t shotId,
                                                    bool calibration) {
    auto* action = new CmdbAddLocatorAction(position, shotId, calibration);
    if (GetDatabase() == nullptr) {
        delete action;
        return -1;
    }
    PerformAction(action, false);
    return action->GetEntityId();
}

void CqvLocatorKernel::AddLocatorFromMarkers(const CqvVect2<double>& position, std::int32_t shotId,
                                             const std::map<int, CqvVect2<int>>& matches) {
    if (GetDatabase() == nullptr)
        return;
    BeginActionGroup(CqvString(" "));
    auto* action = new CmdbAddLocatorAction(position, shotId, false);
    PerformAction(action, false);
    // The new locator has no id until the action has run, and each marker added below needs it.
    const std::int32_t entityId = action->GetEntityId();
    // The keys are shot indexes, not ids: index 5 becomes shot id 16777221, which is 1 << 24 with
    // 5 in the low 24 bits.
    for (const auto& [index, match] : matches)
        PerformAction(
            new CmdbAddMarkerAction(CqvVect2<double>(match.x, match.y), ShotIdFromIndex(index), entityId),
            false);
    // Triangulated once, after the last marker is in, so that the point rests on all the matches.
    // A failure is ignored: the locator and its markers stay.
    Retriangulate(entityId);
    EndActionGroup();
}

void CqvLocatorKernel::AddMarker(const CqvVect2<double>& position, std::int32_t shotId,
                                 std::int32_t entityId) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    // A second marker of the locator in the shot would replace the first.
    if (GetMarker(shotId, entityId) != nullptr)
        return;
    const CsgLocator* locator = GetLocator(entityId);
    const bool calibration = locator != nullptr && locator->IsComputed();
    // A computed locator takes part in the calibration, so its new marker calls for a whole run.
    // In the other cases only the locator's own point is renewed, and only if the shot is
    // calibrated.
    if (ProgressiveCalibration() && calibration) {
        BeginActionGroup(CqvString("Add Marker"));
        PerformAction(new CmdbAddMarkerAction(position, shotId, entityId), false);
        RunCalibration();
        EndActionGroup();
    } else if (database->GetShot(shotId) != nullptr) {
        BeginActionGroup(CqvString(" "));
        PerformAction(new CmdbAddMarkerAction(position, shotId, entityId), false);
        if (ShotIsCalibrated(shotId))
            Retriangulate(entityId);
        EndActionGroup();
    }
    if (calibration)
        InvalidateCalibration();
}

void CqvLocatorKernel::MoveMarker(const CqvVect2<double>& position, std::int32_t shotId,
                                  std::int32_t entityId) {
    if (GetDatabase() == nullptr)
        return;
    const CsgLocator* locator = GetLocator(entityId);
    const bool calibration = locator != nullptr && locator->IsComputed();
    BeginActionGroup(CqvString(""));
    PerformAction(new CmdbMoveMarkerAction(position, shotId, entityId), false);
    // With progressive calibration off, even a computed locator is just re-triangulated, provided
    // the shot is calibrated.
    if (ProgressiveCalibration() && calibration)
        RunCalibration();
    else if (ShotIsCalibrated(shotId))
        Retriangulate(entityId);
    EndActionGroup();
    if (calibration)
        InvalidateCalibration();
    // Sent after the recalculation, so that a page reading back gets the new residual along with
    // the new position.
    NotifyDataChanged(kMarkerXYId, CqvDataControl::kAspectAll);
    NotifyDataChanged(kResidualId, CqvDataControl::kAspectAll);
}

// Writes straight into the store and performs no action, so by itself it cannot be undone. The
// returned position is what a caller needs to put the marker back.
CqvVect2<double> CqvLocatorKernel::SetMarkerPosition(const CqvVect2<double>& position, std::int32_t shotId,
                                                     std::int32_t entityId) {
    CqvMarker* marker = GetMarker(shotId, entityId);
    if (marker == nullptr)
        return CqvVect2<double>(0.0, 0.0);
    const CqvVect2<double> old(marker->x, marker->y);
    marker->x = position.x;
    marker->y = position.y;
    NotifyDataChanged(kMarkerXYId, CqvDataControl::kAspectAll);
    NotifyDataChanged(kResidualId, CqvDataControl::kAspectAll);
    return old;
}

void CqvLocatorKernel::DeleteMarkers(const CqvCollection<CsgLocator*>& locators, std::int32_t shotId) {
    CqvDatabase* database = GetDatabase();
    if (database == nullptr)
        return;
    BeginActionGroup(CqvString(""));
    // Ids are collected as numbers before the delete action runs, since that action can take
    // locators out of the database. The set also drops duplicates, so each locator is
    // re-triangulated at most once.
    std::set<std::int32_t> ids;
    bool noted = false;
    for (int i = 0; i < locators.GetCount(); ++i) {
        if (locators[i] == nullptr)
            continue;
        ids.insert(locators[i]->GetId());
        noted = noted || locators[i]->IsComputed();
    }
    if (!ids.empty()) {
        std::set<std::int32_t> constraints;
        FindRightAngleConstraints(ids, constraints);
        // Losing a right-angle constraint affects the calibration even when none of the given
        // locators is computed.
        if (!constraints.empty())
            noted = true;
        // False holds back the calibration for each constraint; one run below covers them together
        // with the markers.
        for (std::int32_t id : constraints)
            DeleteGeometricConstraint(id, false);
    }
    PerformAction(new CmdbDeleteMarkersAction(*this, locators, shotId), false);
    if (ProgressiveCalibration() && noted) {
        // This run replaces the re-triangulation below. That one needs a single calibrated shot,
        // so shot id -1, which DeleteSelectedMarkers passes, skips it.
        RunCalibration();
    } else if (shotId != -1 && ShotIsCalibrated(shotId)) {
        // A locator that was removed with its markers is no longer found, and Retriangulate then
        // returns false without changing anything.
        for (std::int32_t id : ids)
            Retriangulate(id);
    }
    if (noted)
        InvalidateCalibration();
    EndActionGroup();
}

void CqvLocatorKernel::DeleteSelectedMarkers(const CqvCollection<CsgLocator*>& locators) {
    // Tested before the group opens, so an empty selection leaves no empty group behind.
    if (locators.GetCount() == 0)
        return;
    // Puts a named group around the unnamed one that DeleteMarkers opens.
    BeginActionGroup(CqvString("Delete Markers"));
    DeleteMarkers(locators, -1);
    EndActionGroup();
}

std::int32_t CqvLocatorKernel::InsertLocator(CsgLocator* locator, bool select, bool recursive,
                                             std::int32_t id) {
    // Insertion goes through the scene kernel, so without one the result is -1 and the locator is
    // not touched.
    if (m_sceneKernel == nullptr)
        return -1;
    return m_sceneKernel->InsertEntity(locator, select, recursive, id);
}

void CqvLocatorKernel::TransferMarkers(int currentShot, const CqvVect2<double>& position,
                                       const CqvMarkerTransfer::ShotMap& shots,
                                       CqvMarkerTransfer::MatchMap& out) {
    CqvMarkerTransfer transfer(GetDatabase());
    transfer.TransferMarkers(currentShot, position.x, position.y, shots, out);
}

// The point is stored twice, in the locator data by the action and in the scene object by its
// transform. Both must be set together, or the drawn locator and the document disagree.
bool CqvLocatorKernel::Retriangulate(std::int32_t entityId) {
    CsgLocator* object = GetLocator(entityId);
    CqvLocator* locator = object != nullptr ? object->GetLocator() : nullptr;
    if (locator == nullptr)
        return false;
    CsgCalibrator calibrator;
    CqvVect3<double> point;
    // Runs before the first action, so a failed triangulation leaves the data, the transform and
    // the history as they were. It takes the id of the locator data, not the entity id.
    if (!calibrator.TriangulatePoint(point, locator->GetId(), GetDatabase()))
        return false;
    // The point joins the caller's undo step, as the transform does.
    PerformAction(new CmdbSetLocatorPointAction(entityId, point), false);
    CsgTransformParams transform;
    transform.SetTranslation(point);
    // Undoable in the caller's group; without a scene kernel there is no history to join.
    if (m_sceneKernel != nullptr)
        m_sceneKernel->SetGlobalTransform(object, transform);
    else
        object->GetTransformParams() = transform;
    // Published last, when data and transform already agree, so a subscriber reads the new point
    // from either.
    CsgUpdateLocatorNotifier notifier;
    notifier.GetIds().insert(entityId);
    CqvPublisher::Publish(notifier);
    return true;
}

// Counts as off when there are no preferences.
bool CqvLocatorKernel::ProgressiveCalibration() {
    const CqvPreferences* preferences = GetPreferences();
    return preferences != nullptr && preferences->GetProgressiveCalibration();
}

// A missing database or an unknown shot, including id -1, counts as not calibrated, so callers
// need not test for it.
bool CqvLocatorKernel::ShotIsCalibrated(std::int32_t shotId) {
    CqvDatabase* database = GetDatabase();
    CqvShot* shot = database != nullptr ? database->GetShot(shotId) : nullptr;
    return shot != nullptr && shot->GetCamera().IsCalibrated();
}

// An installed calibration takes precedence over the scene kernel's. With neither, the edit stands
// and no calibration follows.
void CqvLocatorKernel::RunCalibration() {
    if (m_calibrate)
        m_calibrate();
    else if (m_sceneKernel != nullptr)
        m_sceneKernel->CalibrateAfterEdit();
}

void CqvLocatorKernel::InvalidateCalibration() {
    if (m_sceneKernel != nullptr)
        m_sceneKernel->InvalidateCalibration();
}
