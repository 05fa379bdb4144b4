/*
 * Ties a scene object to a locator in the document's database by id, looking the locator and its
 * markers up again on each call instead of keeping pointers. Without a database or a found locator
 * the queries fall back to null, false or a default name. The marker queries build on each other:
 * the camera yields a shot, the shot a marker, the marker a world point, and that point is then
 * turned into the object's or the camera's frame.
 */
#include "scene/objects/CsgLocator.h"

#include "database/document/CqvDatabase.h"
#include "foundation/text/CqvMessageServer.h"
#include "scene/graph/CsgCamera.h"

CsgLocator::CsgLocator(CqvDatabase* database) : m_database(database) {
    CqvString name = "Locator";
    CqvMessageServer::GetInstance().FindMessage(kNameMessage, name);
    SetName(name);
    SetHideable(true);
}

CqvLocator* CsgLocator::GetLocator() const {
    if (m_database == nullptr || m_locatorId == -1)
        return nullptr;
    return m_database->GetLocator(m_locatorId);
}

CqvString CsgLocator::GetName() const {
    const CqvLocator* locator = GetLocator();
    // The name set in the constructor is not used here, even when no locator is found.
    return locator != nullptr ? locator->GetName() : CqvString("NoName");
}

bool CsgLocator::IsComputed() const {
    const CqvLocator* locator = GetLocator();
    return locator != nullptr && (locator->m_type == 1 || locator->m_type == 3);
}

bool CsgLocator::GetPosition(Vect& out) const {
    const CqvLocator* locator = GetLocator();
    if (locator != nullptr && !locator->m_hasPosition)
        return false;
    out = Vect();
    return true;
}

bool CsgLocator::HasMarkers() const {
    if (m_database == nullptr)
        return false;
    // Layer, frame and locator are fixed while the shot dimension stays open, so a marker in
    // whichever shot is enough.
    return m_database->GetMarkerDatabase()
        .SliceAlongDim2(kMarkerLayer, kMarkerFrame, 0, m_locatorId)
        .IsMatching();
}

CqvMarker* CsgLocator::GetMarkerInShot(std::int32_t shotId) const {
    if (m_database == nullptr || shotId == -1)
        return nullptr;
    CqvMarkerDatabase& markers = m_database->GetMarkerDatabase();
    if (!markers.Contains(kMarkerLayer, kMarkerFrame, shotId, m_locatorId))
        return nullptr;
    return markers.Find(kMarkerLayer, kMarkerFrame, shotId, m_locatorId);
}

CqvMarker* CsgLocator::GetMarkerInCameraShot(const CsgCamera* camera) const {
    if (camera == nullptr || !camera->IsLocked())
        return nullptr;
    return GetMarkerInShot(camera->GetShotId());
}

bool CsgLocator::GetMarkerPointInWorld(Vect& out, const CsgCamera* camera) const {
    const CqvMarker* marker = GetMarkerInCameraShot(camera);
    if (marker == nullptr)
        return false;
    out = camera->ImageToWorld(CqvPoint2d(marker->x, marker->y));
    return true;
}

bool CsgLocator::GetMarkerPointInLocalSpace(Vect& out, const CsgCamera* camera) const {
    Vect world;
    if (!GetMarkerPointInWorld(world, camera))
        return false;
    out = WorldToLocal(world);
    return true;
}

bool CsgLocator::GetMarkerPointInCameraSpace(Vect& out, const CsgCamera* camera) const {
    Vect world;
    if (!GetMarkerPointInWorld(world, camera))
        return false;
    out = camera->WorldToLocal(world);
    return true;
}

double CsgLocator::Ramp(double value, double low, double high) {
    // There is no upper cap: with low 2 and high 6, a value of 5 gives 0.75 and 10 gives 2.
    return value >= low ? (value - low) / (high - low) : 0.0;
}
