/*
 * Adds, deletes, moves and positions locators, their per-shot markers and point constraints as
 * steps that can be undone. An action reaches its CqvLocatorKernel through GetKernel and does
 * nothing when that yields null. A locator or constraint belongs either to the database or to the
 * action: m_owned, or m_done for deletions, flips as it passes across, and the destructors free
 * what the action holds at that moment. Objects go back under their old ids, so actions that store
 * just an id find them again. Mostly Do records what Undo puts back; the marker deletion records
 * it in its constructor.
 */
#include "shots/CqvLocatorActions.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvPointConstraint.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgUpdateLocatorNotifier.h"
#include "shots/CqvLocatorKernel.h"

#include <algorithm>

namespace {

// Set, Remove and the slice below must name the same layer and frame, or an Undo would miss the
// marker that Do stored.
constexpr int kLayer = CqvLocatorKernel::kMarkerLayer;
constexpr int kFrame = CqvLocatorKernel::kMarkerFrame;

// Null when the kernel or its scene kernel is missing, so callers can treat the selection as
// optional and still carry out the database change.
CsgScene* SceneOf(CqvLocatorKernel* kernel) {
    return kernel != nullptr && kernel->GetSceneKernel() != nullptr ? kernel->GetSceneKernel()->GetScene()
                                                                    : nullptr;
}

} // namespace

// Null for a missing handler as well as for one of another kernel type; the two cases look the
// same to callers.
CqvLocatorKernel* CqvLocatorKernelAction::GetKernel() const {
    return dynamic_cast<CqvLocatorKernel*>(GetHandler());
}

// Point constraints.

CqvGeometricConstraintAction::~CqvGeometricConstraintAction() {
    if (m_owned)
        delete m_constraint;
}

// The action must own the constraint on entry. It gives up ownership once the kernel returns an
// id; on -1 it stays the owner, so the destructor still frees the constraint and a following
// Remove does nothing.
void CqvGeometricConstraintAction::Insert(std::int32_t id) {
    CqvLocatorKernel* kernel = GetKernel();
    if (kernel == nullptr || !m_owned || m_constraint == nullptr)
        return;
    const std::int32_t inserted = kernel->InsertPointConstraint(m_constraint, id);
    if (inserted != -1) {
        m_id = inserted;
        m_owned = false;
    }
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CqvGeometricConstraintAction::Remove() {
    CqvLocatorKernel* kernel = GetKernel();
    if (kernel == nullptr || m_owned)
        return;
    // Looked up by id, so a deletion needs no pointer beforehand: m_constraint is filled here from
    // what the kernel hands over. On null the ownership flag stays as it was, and a later Insert
    // does nothing.
    if (CqvPointConstraint* constraint = kernel->RemovePointConstraint(m_id)) {
        m_constraint = constraint;
        m_owned = true;
    }
    kernel->NotifyDataChanged(CsgKernel::kSceneChangedId, CsgKernel::kAllAspects);
}

void CqvAddGeometricConstraintAction::Do() {
    // -1 asks for a new id, which Insert keeps in m_id; Redo passes that id back in, so the
    // constraint returns under the number it had.
    Insert(-1);
}

void CqvAddGeometricConstraintAction::Undo() {
    Remove();
}

void CqvAddGeometricConstraintAction::Redo() {
    Insert(m_id);
}

void CqvDeleteGeometricConstraintAction::Do() {
    Remove();
}

void CqvDeleteGeometricConstraintAction::Undo() {
    Insert(m_id);
}

void CqvDeleteGeometricConstraintAction::Redo() {
    Do();
}

// Locators and markers.

CqvLocatorKernel* CsgLocatorAction::GetKernel() const {
    return dynamic_cast<CqvLocatorKernel*>(GetHandler());
}

// Also used for marker changes on an entity that itself stays in the database: a new marker is
// announced as an added entity, a deleted one as a removed entity.
void CsgLocatorAction::PublishEntities(bool added, const std::vector<std::int32_t>& ids) {
    if (added) {
        CsgAddEntityNotifier notifier;
        notifier.GetIds().insert(ids.begin(), ids.end());
        Publish(notifier);
    } else {
        CsgRemoveEntityNotifier notifier;
        notifier.GetIds().insert(ids.begin(), ids.end());
        Publish(notifier);
    }
}

CmdbAddLocatorAction::CmdbAddLocatorAction(const CqvVect3<double>& position) : m_position(position) {}

// The locator starts from a marker in one shot instead of a point in space. m_withMarker then
// makes Do, Undo and Redo store or remove that marker, and Do leaves the locator's position fields
// alone.
CmdbAddLocatorAction::CmdbAddLocatorAction(const CqvVect2<double>& marker, std::int32_t shotId,
                                           bool calibration)
    : m_marker(marker), m_shotId(shotId), m_calibration(calibration), m_withMarker(true) {}

CmdbAddLocatorAction::~CmdbAddLocatorAction() {
    if (m_owned) {
        delete m_object;
        delete m_locator;
    }
}

CqvString CmdbAddLocatorAction::Label() const {
    return CqvString("Add Locator");
}

// Needs a kernel with a database and a locator that has its id; the callers check the first two
// before they call. The marker is filed under the locator's id, not under the entity's.
void CmdbAddLocatorAction::StoreMarker() {
    CqvMarkerDatabase& markers = GetKernel()->GetDatabase()->GetMarkerDatabase();
    CqvMarker marker(m_marker.x, m_marker.y);
    marker.residual = 0.0;
    markers.Set(marker, kLayer, kFrame, m_shotId, m_locator->GetId());
    markers.Sort();
}

void CmdbAddLocatorAction::RemoveMarker() {
    CqvMarkerDatabase& markers = GetKernel()->GetDatabase()->GetMarkerDatabase();
    markers.Remove(kLayer, kFrame, m_shotId, m_locator->GetId());
    markers.Sort();
}

// Swaps the stored selection for the new locator; RestoreSelection is its exact reverse. Without a
// scene both do nothing.
void CmdbAddLocatorAction::SelectLocator() {
    CsgScene* scene = SceneOf(GetKernel());
    if (scene == nullptr)
        return;
    scene->DeselectEntities(m_selection, false);
    scene->SelectEntity(m_object, true);
}

void CmdbAddLocatorAction::RestoreSelection() {
    CsgScene* scene = SceneOf(GetKernel());
    if (scene == nullptr)
        return;
    scene->DeselectEntity(m_object, false);
    scene->SelectEntities(m_selection, true);
}

void CmdbAddLocatorAction::Do() {
    CqvLocatorKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    // A second Do is ignored even after a failed first one, because m_locator stays set; otherwise
    // the first pair of objects would be lost.
    if (database == nullptr || m_locator != nullptr)
        return;
    m_locator = new CqvLocator();
    m_locator->m_type = m_calibration ? 3 : 2;
    m_locator->SetName(CqvString("Locator"));
    m_object = new CsgLocator(database);
    m_object->SetName(CqvString("Locator_sg"));
    m_owned = true;
    // SetLocatorId and StoreMarker below read the locator's id, so the database has to take the
    // locator first. On failure m_owned is still true and the destructor frees both objects.
    if (database->AddLocator(m_locator, true) == -1)
        return;
    m_object->SetLocatorId(m_locator->GetId());
    if (m_withMarker) {
        StoreMarker();
    } else {
        m_object->GetTransformParams().SetTranslation(m_position);
        m_locator->m_hasPosition = true;
        m_locator->m_x = m_position.x;
        m_locator->m_y = m_position.y;
        m_locator->m_z = m_position.z;
    }
    m_entityId = kernel->InsertLocator(m_object, false, false, -1);
    // With m_entityId at -1 and m_owned still true, Undo and Redo both return at once.
    if (m_entityId == -1) {
        // Nothing else holds the locator: take it back out.
        if (m_withMarker)
            RemoveMarker();
        database->RemoveLocator(m_locator->GetId(), true);
        return;
    }
    m_owned = false;
    if (CsgScene* scene = SceneOf(kernel)) {
        // Read before SelectLocator clears it. Redo does not read it again, so each Undo brings
        // back the selection found here. These are plain pointers: the entities must still exist
        // when Undo runs.
        m_selection = CqvCollection<CqvEntity*>();
        scene->GetSelectedEntities(m_selection);
    }
    SelectLocator();
}

void CmdbAddLocatorAction::Undo() {
    CqvLocatorKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    if (database == nullptr || m_owned || m_locator == nullptr)
        return;
    // Done while the entity is still in the database, so that it is no longer selected when it is
    // taken out.
    RestoreSelection();
    database->RemoveLocator(m_locator->GetId(), true);
    database->RemoveEntity(m_entityId, true);
    // Both objects are out of the database now and the action must free them unless Redo gives
    // them back. Their ids stay in use: RemoveMarker below and Redo still read the locator's id
    // after its removal.
    m_owned = true;
    PublishEntities(false, {m_entityId});
    if (m_withMarker)
        RemoveMarker();
}

void CmdbAddLocatorAction::Redo() {
    CqvLocatorKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    if (database == nullptr || !m_owned || m_locator == nullptr || m_entityId == -1)
        return;
    if (!database->InsertLocator(m_locator, m_locator->GetId(), true))
        return;
    // Both objects go in or neither does: if the entity is refused, the locator comes out again
    // and m_owned stays true for the pair.
    if (!database->InsertEntity(m_object, m_entityId, true)) {
        database->RemoveLocator(m_locator->GetId(), true);
        return;
    }
    m_owned = false;
    PublishEntities(true, {m_entityId});
    if (m_withMarker)
        StoreMarker();
    SelectLocator();
}

CqvString CmdbAddMarkerAction::Label() const {
    return CqvString("Add Marker");
}

// Two ids are at work: the kernel's lookups take the entity id, while the marker database is keyed
// by the locator id that the entity refers to. An entity without a locator id gets no marker.
void CmdbAddMarkerAction::Do() {
    CqvLocatorKernel* kernel = GetKernel();
    const CsgLocator* locator = kernel != nullptr ? kernel->GetLocator(m_entityId) : nullptr;
    if (locator == nullptr || locator->GetLocatorId() == -1)
        return;
    CqvMarkerDatabase& markers = kernel->GetDatabase()->GetMarkerDatabase();
    // Cleared first, so that a repeated Do cannot keep a marker from an earlier run. The existing
    // marker is copied before Set takes its place: with one at (10, 20) and a new one at (30, 40),
    // Undo writes (10, 20) back; with none before, Undo removes the entry.
    m_replaced.reset();
    if (const CqvMarker* existing = kernel->GetMarker(m_shotId, m_entityId))
        m_replaced = *existing;
    CqvMarker marker(m_position.x, m_position.y);
    marker.residual = 0.0;
    markers.Set(marker, kLayer, kFrame, m_shotId, locator->GetLocatorId());
    markers.Sort();
    PublishEntities(true, {m_entityId});
}

void CmdbAddMarkerAction::Undo() {
    CqvLocatorKernel* kernel = GetKernel();
    const CsgLocator* locator = kernel != nullptr ? kernel->GetLocator(m_entityId) : nullptr;
    if (locator == nullptr || locator->GetLocatorId() == -1)
        return;
    CqvMarkerDatabase& markers = kernel->GetDatabase()->GetMarkerDatabase();
    if (m_replaced) {
        markers.Set(*m_replaced, kLayer, kFrame, m_shotId, locator->GetLocatorId());
        markers.Sort();
        // The shot still has a marker for this locator, so the notice is the one for an addition,
        // as in Do.
        PublishEntities(true, {m_entityId});
        return;
    }
    markers.Remove(kLayer, kFrame, m_shotId, locator->GetLocatorId());
    markers.Sort();
    PublishEntities(false, {m_entityId});
}

CqvString CmdbMoveMarkerAction::Label() const {
    return CqvString("Move Marker");
}

// SetMarkerPosition hands back the value kept for Undo. Undo and Redo drop its result, so m_old
// stays what the first Do found.
void CmdbMoveMarkerAction::Do() {
    if (CqvLocatorKernel* kernel = GetKernel())
        m_old = kernel->SetMarkerPosition(m_new, m_shotId, m_entityId);
}

void CmdbMoveMarkerAction::Undo() {
    if (CqvLocatorKernel* kernel = GetKernel())
        kernel->SetMarkerPosition(m_old, m_shotId, m_entityId);
}

void CmdbMoveMarkerAction::Redo() {
    if (CqvLocatorKernel* kernel = GetKernel())
        kernel->SetMarkerPosition(m_new, m_shotId, m_entityId);
}

CqvString CmdbSetLocatorPointAction::Label() const {
    return CqvString("Triangulate Locator");
}

// Writes the position flag along with the coordinates, so Undo can also return a locator to having
// no position. Nothing is written or published when the entity has no locator.
void CmdbSetLocatorPointAction::Put(const Point& point) {
    CqvLocatorKernel* kernel = GetKernel();
    CsgLocator* object = kernel != nullptr ? kernel->GetLocator(m_entityId) : nullptr;
    CqvLocator* locator = object != nullptr ? object->GetLocator() : nullptr;
    if (locator == nullptr)
        return;
    locator->m_hasPosition = point.has;
    locator->m_x = point.at.x;
    locator->m_y = point.at.y;
    locator->m_z = point.at.z;
    CsgUpdateLocatorNotifier notifier;
    notifier.GetIds().insert(m_entityId);
    CqvPublisher::Publish(notifier);
}

void CmdbSetLocatorPointAction::Do() {
    CqvLocatorKernel* kernel = GetKernel();
    CsgLocator* object = kernel != nullptr ? kernel->GetLocator(m_entityId) : nullptr;
    // Must be read before Put overwrites it. For a locator never positioned, m_old.has is false:
    // Do sets the flag to true and Undo sets it back to false.
    if (const CqvLocator* locator = object != nullptr ? object->GetLocator() : nullptr)
        m_old = Point{locator->m_hasPosition, CqvVect3<double>(locator->m_x, locator->m_y, locator->m_z)};
    Put(Point{true, m_new});
}

void CmdbSetLocatorPointAction::Undo() {
    Put(m_old);
}

void CmdbSetLocatorPointAction::Redo() {
    Put(Point{true, m_new});
}

// Collects all that Do and Undo need while the objects are still in the database. A shotId of -1
// means every shot, and then the locators go too.
CmdbDeleteMarkersAction::CmdbDeleteMarkersAction(CqvLocatorKernel& kernel,
                                                 const CqvCollection<CsgLocator*>& locators,
                                                 std::int32_t shotId)
    : m_shotId(shotId) {
    CqvDatabase* database = kernel.GetDatabase();
    if (database == nullptr)
        return;
    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    for (int i = 0; i < locators.GetCount(); ++i) {
        CsgLocator* object = locators[i];
        // A locator listed twice would be freed twice.
        if (object == nullptr || std::any_of(m_records.begin(), m_records.end(),
                                             [object](const Record& r) { return r.object == object; }))
            continue;
        Record record;
        record.object = object;
        record.entityId = object->GetId();
        record.locator = object->GetLocator();
        if (record.locator != nullptr) {
            record.locatorId = record.locator->GetId();
            int count = 0;
            // Walks the locator's markers over all shots; key 2 is the shot id. count takes in
            // each of them, record.markers just copies of those to be deleted.
            for (auto r = markers.SliceAlongDim2(kLayer, kFrame, 0, record.locatorId); r.IsMatching();
                 r.Next()) {
                ++count;
                if (shotId == -1 || r.GetKey(2) == shotId)
                    record.markers.emplace(r.GetKey(2), *r.GetItem());
            }
            // For a single shot the locator goes only with its last marker. With markers in shots
            // 4 and 7 and shotId 4, count is 2 and the locator stays; with one in shot 4 alone,
            // count and size are both 1 and it goes. One with no marker at all stays.
            record.removeLocator = shotId == -1 || (count == 1 && record.markers.size() == 1);
        } else {
            record.removeLocator = shotId == -1;
        }
        m_records.push_back(std::move(record));
    }
}

// While m_done is false the database holds the objects, so nothing is freed. Records that lost
// just a marker are passed over, since their locator never left the database.
CmdbDeleteMarkersAction::~CmdbDeleteMarkersAction() {
    if (!m_done)
        return;
    for (Record& record : m_records)
        if (record.removeLocator) {
            delete record.object;
            delete record.locator;
        }
}

CqvString CmdbDeleteMarkersAction::Label() const {
    return CqvString("Delete Marker");
}

void CmdbDeleteMarkersAction::Do() {
    CqvLocatorKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    // m_done makes Do and Undo alternate: a second Do in a row would act on objects already taken
    // out.
    if (database == nullptr || m_done)
        return;
    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    std::vector<std::int32_t> ids;
    for (Record& record : m_records) {
        if (record.removeLocator) {
            database->RemoveEntity(record.entityId, true);
            if (record.locator != nullptr)
                database->RemoveLocator(record.locatorId, true);
        }
        // Works from the recorded ids, so it does not matter that the locator may already be out
        // of the database. A record without a locator has no markers, and the loop does nothing.
        for (const auto& [shotId, marker] : record.markers)
            markers.Remove(kLayer, kFrame, shotId, record.locatorId);
        markers.Sort();
        // Listed even if just a marker went and the entity itself stays.
        ids.push_back(record.entityId);
    }
    m_done = true;
    PublishEntities(false, ids);
}

void CmdbDeleteMarkersAction::Undo() {
    CqvLocatorKernel* kernel = GetKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    if (database == nullptr || !m_done)
        return;
    CqvMarkerDatabase& markers = database->GetMarkerDatabase();
    std::vector<std::int32_t> ids;
    for (Record& record : m_records) {
        if (record.removeLocator) {
            // Goes back under the recorded ids, so that the marker keys written below and other
            // actions that hold these ids match again.
            database->InsertEntity(record.object, record.entityId, true);
            if (record.locator != nullptr)
                database->InsertLocator(record.locator, record.locatorId, true);
        }
        for (const auto& [shotId, marker] : record.markers)
            markers.Set(marker, kLayer, kFrame, shotId, record.locatorId);
        markers.Sort();
        ids.push_back(record.entityId);
    }
    // Ownership is back with the database; from here the destructor must leave the objects alone,
    // and Do may run again from the same records.
    m_done = false;
    PublishEntities(true, ids);
}
