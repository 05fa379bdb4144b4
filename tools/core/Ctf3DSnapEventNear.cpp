/*
 * Moves the snap onto a given point when the two, projected to the window, lie no further apart
 * than the pick size. The hit position and constrainedPoint then change together; otherwise both
 * stay as they were.
 */
#include "tools/core/Ctf3DSnapEvent.h"

#include "scene/graph/CsgDrawContext.h"

#include <cmath>

bool Ctf3DSnapEvent::SnapToPointIfNear(const Vect& point, CsgDrawContext& context) {
    const Vect& snap = hit.GetPosition();
    const CqvPoint a = context.ProjectToWindow({point.x, point.y, point.z, 1.0});
    const CqvPoint b = context.ProjectToWindow({snap.x, snap.y, snap.z, 1.0});
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    if (std::sqrt(dx * dx + dy * dy) > context.GetPickSize())
        return false;
    hit.SetPosition(point);
    constrainedPoint = point;
    return true;
}
