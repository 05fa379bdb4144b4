/*
 * Turns a polygon into a pixel region one row at a time. For each row it collects where the edges
 * cross the line through the pixel centres, sorts those crossings by x, and walks them with a
 * running count that the fill rule reads as inside or outside. The inside stretches become
 * rectangles one pixel high, handed to the region together at the end.
 */
#include "platform/gfx/pfRegion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Crossing {
    double x;
    int direction;
};

} // namespace

QRegion pfPolygonRegion(const QPoint* points, int count, bool winding) {
    if (!points || count < 3)
        return QRegion();
    int minY = points[0].y(), maxY = points[0].y();
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, points[i].y());
        maxY = std::max(maxY, points[i].y());
    }
    std::vector<QRect> rects;
    std::vector<Crossing> crossings;
    // Row maxY is left out because its centre lies below the lowest point; points that all share
    // one y give an empty region.
    for (int y = minY; y < maxY; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const QPoint& a = points[i];
            const QPoint& b = points[(i + 1) % count];
            if (a.y() == b.y())
                continue;
            const bool down = a.y() < b.y();
            const double y0 = down ? a.y() : b.y();
            const double y1 = down ? b.y() : a.y();
            // Points are whole numbers and yc ends in .5, so no row passes through a vertex and no
            // crossing is counted for two edges.
            if (yc < y0 || yc >= y1)
                continue;
            const double x = a.x() + (yc - a.y()) * double(b.x() - a.x()) / double(b.y() - a.y());
            crossings.push_back({x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int wind = 0;
        const int rowStart = static_cast<int>(rects.size());
        for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
            wind += winding ? crossings[k].direction : 1;
            const bool inside = winding ? wind != 0 : (wind & 1) != 0;
            if (!inside)
                continue;
            // Pixels whose centre x + 0.5 lies in [xa, xb).
            const int first = static_cast<int>(std::ceil(crossings[k].x - 0.5));
            // Crossings at 2.5 and 5.5 give first 2 and end 5: pixels 2, 3 and 4.
            const int end = static_cast<int>(std::ceil(crossings[k + 1].x - 0.5));
            if (end <= first)
                continue;
            // QRegion::setRects requires that rectangles of one row neither overlap nor touch, so
            // adjoining stretches are merged. rowStart keeps the merge out of the row above.
            if (static_cast<int>(rects.size()) > rowStart && rects.back().right() + 1 >= first)
                rects.back().setRight(std::max(rects.back().right(), end - 1));
            else
                rects.emplace_back(first, y, end - first, 1);
        }
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}
