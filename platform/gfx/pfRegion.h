// Regions of the device contexts are QRegions. A polygon region holds the
// pixels whose centres lie inside the polygon under its fill rule, the way the
// window system scan-converts polygons.
#pragma once

#include <QPoint>
#include <QRegion>

// winding: non-zero rule; otherwise alternate (even-odd). Fewer than three
// points give an empty region.
QRegion pfPolygonRegion(const QPoint* points, int count, bool winding);
