/*
 * Wraps a QRegion in reference-counted data that copied handles share. The set operations leave
 * their operands alone and return new regions, while Offset changes the shape in place and
 * therefore calls MakeUnique first. An unbounded region is an empty shape with a flag, so code
 * that reads only the shape sees it as empty.
 */
#include "toolkit/drawing/CqvRegion.h"

#include "toolkit/drawing/CqvRegionData.h"

#include "platform/gfx/pfRegion.h"

#include <QRegion>

#include <vector>

namespace {

// The data owns its own heap copy of the region and starts with the reference of the handle being
// built.
CqvRegionData* Make(bool unbounded, const QRegion& region) {
    auto* data = new CqvRegionData(unbounded, new QRegion(region));
    data->Retain();
    return data;
}

} // namespace

CqvRegion::CqvRegion(bool unbounded) : data(Make(unbounded, QRegion())) {}

CqvRegion::CqvRegion(const CqvRect& rect, int shape) {
    CqvRect r = rect;
    // Comes before the emptiness test because Qt counts a rectangle with negative width or height
    // as empty.
    r.Normalize();
    const QRect q(r.left, r.top, r.Width(), r.Height());
    data =
        Make(false, q.isEmpty() ? QRegion() : QRegion(q, shape == 1 ? QRegion::Ellipse : QRegion::Rectangle));
}

// Null points or a count of 0 or less pass on an empty point list.
CqvRegion::CqvRegion(const CqvPoint* points, int count, bool winding) {
    std::vector<QPoint> q;
    if (points && count > 0)
        for (int i = 0; i < count; ++i)
            q.emplace_back(points[i].x, points[i].y);
    data = Make(false, pfPolygonRegion(q.data(), static_cast<int>(q.size()), winding));
}

CqvRegion::CqvRegion(const QRegion& region) : data(Make(false, region)) {}

CqvRegion::CqvRegion(const CqvRegion& other) : data(other.data) {
    data->Retain();
}

CqvRegion& CqvRegion::operator=(const CqvRegion& other) {
    if (data != other.data) {
        other.data->Retain();
        data->Release();
        data = other.data;
    }
    return *this;
}

CqvRegion::~CqvRegion() {
    data->Release();
}

bool CqvRegion::IsUnbounded() const {
    return data->unbounded != 0;
}

// The flag has to be asked separately, since the shape alone cannot tell "no limit" from
// "nothing".
bool CqvRegion::IsEmptyOrUnbounded() const {
    return IsUnbounded() || data->handle->boundingRect().isEmpty();
}

CqvRect CqvRegion::GetBoundingBox() const {
    const QRect r = data->handle->boundingRect();
    if (r.isEmpty())
        return CqvRect();
    // The right and bottom edges lie one past the last pixel: x 10 and width 5 give 15, where
    // QRect::right() would say 14.
    return CqvRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

// Looks at the shape only, so an unbounded region contains no point.
bool CqvRegion::Contains(const CqvPoint& point) const {
    return data->handle->contains(QPoint(point.x, point.y));
}

// Shared data settles it without comparing shapes. An unbounded region and an ordinary empty one
// are different.
bool CqvRegion::operator==(const CqvRegion& other) const {
    return data == other.data ||
           (data->unbounded == other.data->unbounded && *data->handle == *other.data->handle);
}

CqvRegion CqvRegion::Union(const CqvRegion& other) const {
    return CqvRegion(data->handle->united(*other.data->handle));
}

CqvRegion CqvRegion::Intersect(const CqvRegion& other) const {
    return CqvRegion(data->handle->intersected(*other.data->handle));
}

// The order of operands matters here: what remains is this region without the other.
CqvRegion CqvRegion::Subtract(const CqvRegion& other) const {
    return CqvRegion(data->handle->subtracted(*other.data->handle));
}

CqvRegion CqvRegion::Xor(const CqvRegion& other) const {
    return CqvRegion(data->handle->xored(*other.data->handle));
}

void CqvRegion::MakeUnique() {
    if (data->GetRefCount() <= 1)
        return;
    // The copy keeps the flag and is made before Release, because it reads the old data.
    CqvRegionData* copy = Make(data->unbounded != 0, QRegion().united(*data->handle));
    data->Release();
    data = copy;
}

void CqvRegion::Offset(int dx, int dy) {
    // Without this, every handle sharing the data would move as well.
    MakeUnique();
    data->handle->translate(dx, dy);
}

const QRegion& CqvRegion::GetHandle() const {
    return *data->handle;
}
