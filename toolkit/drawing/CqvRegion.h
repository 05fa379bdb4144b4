// A handle to a shared region. Copies share the data; a change first makes
// the data this handle's own (copy on write).
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"

class CqvRegionData;
class QRegion;

class CqvRegion {
public:
    // An empty region; with the flag it stands for no limit at all.
    explicit CqvRegion(bool unbounded = false);
    // shape 0 the rectangle, 1 the ellipse inscribed in it.
    CqvRegion(const CqvRect& rect, int shape);
    // winding: non-zero fill rule, else alternate.
    CqvRegion(const CqvPoint* points, int count, bool winding);
    explicit CqvRegion(const QRegion& region);
    CqvRegion(const CqvRegion& other);
    CqvRegion& operator=(const CqvRegion& other);
    virtual ~CqvRegion();

    bool IsUnbounded() const;
    bool IsEmptyOrUnbounded() const;
    CqvRect GetBoundingBox() const;
    bool Contains(const CqvPoint& point) const;
    // Same shared data, or the same shape.
    bool operator==(const CqvRegion& other) const;
    bool operator!=(const CqvRegion& other) const { return !(*this == other); }

    // New regions without the unbounded flag; a flagged operand counts as its
    // empty shape.
    CqvRegion Union(const CqvRegion& other) const;
    CqvRegion Intersect(const CqvRegion& other) const;
    CqvRegion Subtract(const CqvRegion& other) const;
    CqvRegion Xor(const CqvRegion& other) const;
    void Offset(int dx, int dy);

    const QRegion& GetHandle() const;
    CqvRegionData* GetData() const { return data; }

private:
    void MakeUnique();

    CqvRegionData* data = nullptr;
};
