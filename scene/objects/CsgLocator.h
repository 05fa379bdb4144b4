// The scene object of a document locator: a placed object whose frame origin
// is the locator's 3D point. The locator and its markers stay in the
// document's database, which each object keeps; the object refers to the
// locator by id.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"
#include "scene/graph/CsgTransformed.h"

#include <cstdint>

class CqvDatabase;
class CqvLocator;
class CqvMarker;
class CsgCamera;
class CsgDrawContext;
class CsgMaterial;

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

    // The point and the name label, in the locator material, or in the
    // selected colour in the selection material when selected. A view locked
    // to a shot shows the label at the shot's marker when the point has no
    // usable position there.
    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    void DrawHover(CsgDrawContext& context) override;
    // Hit when the projected point, or else the marker point (not in pick
    // mode 10), lies closer than the pick size; the hit is the world
    // position, the component the entity id. Mode 11 takes only locators
    // with markers; modes 4, 5, 6 and 8 never hit.
    bool PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                int& component) override;
    // The point or else the marker point inside the rectangle (edges
    // included); every mode but 11 without markers.
    bool SelectInRect(const CqvRect& rect, CsgDrawContext& context, int& pickMode,
                      CqvCollection<int>& indices) override;

    // The point can be shown: it has a position, and the view camera does
    // not follow an uncalibrated shot.
    bool IsPositionUsable(const CsgDrawContext& context) const;

private:
    bool GetMarkerPointInWorld(Vect& out, const CsgCamera* camera) const;

    std::int32_t m_locatorId = -1;
    CqvDatabase* m_database;
};
