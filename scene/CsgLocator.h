// The scene object of a document locator: a placed object whose frame origin
// is the locator's 3D point. The locator and its markers stay in the
// document's database, which each object keeps; the object refers to the
// locator by id.
#pragma once

#include "scene/CsgTransformed.h"

#include <cstdint>

class CqvDatabase;
class CqvLocator;
class CqvMarker;
class CsgCamera;

class CsgLocator : public CsgTransformed {
public:
    static constexpr std::int32_t kNameMessage = 15000000;
    // Marker keys: the layer of the user's markers and the single frame.
    static constexpr int kMarkerLayer = 4;
    static constexpr int kMarkerFrame = 0;

    explicit CsgLocator(CqvDatabase* database);

    bool TracksHover() const override { return false; }
    bool IsPickableGeometry() const override { return true; }

    CqvDatabase* GetDatabase() const { return m_database; }
    std::int32_t GetLocatorId() const { return m_locatorId; }
    void SetLocatorId(std::int32_t id) { m_locatorId = id; }
    // Null for id -1 or a locator the database does not hold.
    CqvLocator* GetLocator() const;
    // The database locator's name; "NoName" without one.
    CqvString GetName() const;
    // Types 1 and 3.
    bool IsComputed() const;
    // False when the database locator has no 3D position; otherwise the
    // object's origin (also without database locator).
    bool GetPosition(Vect& out) const;
    Vect GetPositionVector() const { return Vect(); }

    bool HasMarkers() const;
    // Null for shot -1 or without marker there.
    CqvMarker* GetMarkerInShot(std::int32_t shotId) const;
    // Null when the camera does not follow its shot.
    CqvMarker* GetMarkerInCameraShot(const CsgCamera* camera) const;
    // The marker of the camera's shot on the camera's image window, in this
    // object's frame or in the camera's; false without such a marker.
    bool GetMarkerPointInLocalSpace(Vect& out, const CsgCamera* camera) const;
    bool GetMarkerPointInCameraSpace(Vect& out, const CsgCamera* camera) const;

    // (value - low) / (high - low) from low on, else 0.
    static double Ramp(double value, double low, double high);

private:
    bool GetMarkerPointInWorld(Vect& out, const CsgCamera* camera) const;

    std::int32_t m_locatorId = -1;
    CqvDatabase* m_database;
};
