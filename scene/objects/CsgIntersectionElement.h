// One candidate or result of a hit test in a 3D view: the world point hit,
// what was hit (object, mesh element and its kind), and for a point the user
// clicks in several calibrated photographs, the image observations from
// which the point is triangulated. Copies are deep; the database is shared.
#pragma once

#include "foundation/geometry/CqvPoint2d.h"
#include "foundation/geometry/CqvVect3.h"

#include <cstdint>
#include <map>

class CqvDatabase;

class CsgIntersectionElement {
public:
    using Vect = CqvVect3<double>;

    // Element kinds.
    static constexpr std::int32_t kNoElement = 0;
    static constexpr std::int32_t kVertex = 1;
    static constexpr std::int32_t kEdge = 2;
    static constexpr std::int32_t kFace = 4;
    static constexpr std::int32_t kLocator = 8;
    // Snap kinds.
    static constexpr std::int32_t kOnElement = 1;
    static constexpr std::int32_t kSnapped = 2;

    CsgIntersectionElement();
    explicit CsgIntersectionElement(const Vect& position);
    CsgIntersectionElement(const Vect& position, std::int32_t objectId, std::int32_t elementKind,
                           std::int32_t elementIndex);
    CsgIntersectionElement(const CsgIntersectionElement&) = default;
    CsgIntersectionElement& operator=(const CsgIntersectionElement&) = default;
    virtual ~CsgIntersectionElement() = default;

    // The four values and snap kind 1; database and observations stay.
    void Set(const Vect& position, std::int32_t objectId, std::int32_t elementKind,
             std::int32_t elementIndex);
    // No object, element or database; position and observations stay.
    void Reset();
    // Reset, then the shot's observation (replacing one of the same shot).
    void AddObservation(CqvDatabase* database, std::int32_t shotId, const CqvPoint2d& imagePoint);
    // The position from the observations of the two smallest shot ids, or,
    // with exactly three, from the third's ray against each of the others.
    // Nothing changes when no usable pair of rays meets.
    void Triangulate();
    // The point of ray A closest to ray B; false for a missing or frameless
    // shot and for rays parallel within 1e-10 of the plane test.
    bool IntersectRays(std::int32_t shotA, std::int32_t shotB, const CqvPoint2d& pointA,
                       const CqvPoint2d& pointB, Vect& out) const;

    const Vect& GetPosition() const { return m_position; }
    void SetPosition(const Vect& p) { m_position = p; }
    std::int32_t GetObjectId() const { return m_objectId; }
    std::int32_t GetElementIndex() const { return m_elementIndex; }
    std::int32_t GetElementKind() const { return m_elementKind; }
    std::int32_t GetSnapKind() const { return m_snapKind; }
    void SetSnapKind(std::int32_t kind) { m_snapKind = kind; }
    CqvDatabase* GetDatabase() const { return m_database; }
    const std::map<std::int32_t, CqvPoint2d>& GetObservations() const { return m_observations; }

private:
    Vect m_position;
    std::int32_t m_objectId = -1;
    std::int32_t m_elementIndex = -1;
    std::int32_t m_elementKind = kNoElement;
    std::int32_t m_snapKind = kOnElement;
    CqvDatabase* m_database = nullptr;
    std::map<std::int32_t, CqvPoint2d> m_observations;
};
