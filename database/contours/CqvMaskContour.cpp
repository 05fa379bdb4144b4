/*
 * Turns the contours filed for a frame into a grey mask image. Contours are kept by frame and then
 * by id, and GetMaskImage walks one frame's map, painting each 2-D polygon through
 * CqvPolygon2D::Fill as its fill mode asks. An outside fill first goes through BuildOutside, which
 * splices the image border into a temporary copy of the outline. GetMaskImage dereferences the
 * filed pointers, so a contour must be removed here before it is deleted elsewhere.
 */
#include "database/contours/CqvMaskContour.h"

#include "database/contours/CqvPolygon2D.h"
#include "image/model/CqvImageT.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

using Node = CqvContourNode<CqvVect2<double>>;

// The clamp comes before the cast because converting an out-of-range double to int is undefined.
// At 1e9 the difference of two results is at most 2e9 and still fits in an int. NaN would pass
// through the clamp, so BuildOutside rejects non-finite nodes first.
int Trunc(double v) {
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

// The contour with a detour around the whole image frame from its first node
// that lies on its own bounding box, so that the even-odd fill paints the
// image outside the contour. False (nothing to draw) when no node lies on the
// box.
bool BuildOutside(const CqvPolygon2D& contour, int width, int height, CqvPolygon2D& outside) {
    const auto& nodes = contour.GetNodeArray();
    if (nodes.empty())
        return false;
    for (const Node& n : nodes)
        if (!std::isfinite(n.x) || !std::isfinite(n.y))
            return false;
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (const Node& n : nodes) {
        left = std::min(left, Trunc(n.x));
        right = std::max(right, Trunc(n.x));
        top = std::min(top, Trunc(n.y));
        bottom = std::max(bottom, Trunc(n.y));
    }
    // Box edges in the order top, right, bottom, left, each from its start corner.
    const double edges[4][4] = {{double(left), double(top), double(right - left), 0.0},
                                {double(right), double(top), 0.0, double(bottom - top)},
                                {double(right), double(bottom), double(left - right), 0.0},
                                {double(left), double(bottom), 0.0, double(top - bottom)}};
    const Node* anchor = nullptr;
    int side = -1;
    for (const Node& n : nodes) {
        const double x = Trunc(n.x), y = Trunc(n.y);
        for (int e = 0; e < 4 && side < 0; ++e) {
            // Zero when the node lies on the edge's line; the coordinates are whole numbers here,
            // so the tolerance admits no near misses. The line is enough, as no node lies beyond
            // the box.
            const double cross = edges[e][2] * (y - edges[e][1]) - edges[e][3] * (x - edges[e][0]);
            if (cross * cross <= 1e-10) {
                anchor = &n;
                side = e;
            }
        }
        if (side >= 0)
            break;
    }
    if (!anchor)
        return false;

    const double w = width, h = height;
    const bool topOrLeft = side == 0 || side == 3;
    const double detour[5][2] = {{topOrLeft ? 0 : w, topOrLeft ? 0 : h},
                                 {topOrLeft ? w : 0, topOrLeft ? 0 : h},
                                 {topOrLeft ? w : 0, topOrLeft ? h : 0},
                                 {topOrLeft ? 0 : w, topOrLeft ? h : 0},
                                 {topOrLeft ? 0 : w, topOrLeft ? 0 : h}};
    // The border is entered and left along the same segment, whose two crossings on a row coincide
    // and cancel. For a square from (10,10) to (20,20) in a 100 by 50 image, row 15 crosses at 0,
    // 10, 20 and 100 and paints columns 0 to 9 and 20 to 99; row 5 crosses at 0, 5, 5 and 100 and
    // is painted whole.
    for (const Node& n : nodes) {
        outside.AppendNode(n.x, n.y);
        if (n.x == anchor->x && n.y == anchor->y) {
            for (const auto& p : detour)
                outside.AppendNode(p[0], p[1]);
            outside.AppendNode(n.x, n.y);
        }
    }
    return true;
}

} // namespace

void CqvMaskContour::AddContour(CqvContour* contour, int contourId, int frame) {
    m_frames[frame][contourId] = contour;
}

void CqvMaskContour::RemoveContour(int contourId, int frame) {
    m_frames[frame].erase(contourId);
}

const CqvMaskContour::ContourMap& CqvMaskContour::FindFrameContours(int frame) const {
    static const ContourMap none;
    const auto found = m_frames.find(frame);
    return found == m_frames.end() ? none : found->second;
}

CqvImage* CqvMaskContour::GetMaskImage(int frame) {
    std::unique_ptr<CqvImage> image;
    int fillValue = 0;
    if (m_bitsPerChannel == 8) {
        image = std::make_unique<CqvImageT<CqvGrayT<unsigned char>>>(m_width, m_height, true);
        fillValue = 255;
    } else if (m_bitsPerChannel == 16) {
        image = std::make_unique<CqvImageT<CqvGrayT<unsigned short>>>(m_width, m_height, true);
        fillValue = 65535;
    } else {
        return nullptr;
    }
    const auto found = m_frames.find(frame);
    if (found == m_frames.end())
        return image.release();
    // Fills write the fill value and never clear a pixel, so the mask is the union of what the
    // contours paint.
    for (const auto& [id, contour] : found->second) {
        auto* polygon = dynamic_cast<CqvPolygon2D*>(contour);
        if (!polygon)
            continue;
        if (polygon->GetFillMode() == 0) {
            polygon->SetFillValue(fillValue);
            polygon->Fill(*image, false, nullptr);
        } else if (polygon->GetFillMode() == 2) {
            CqvPolygon2D outside;
            if (BuildOutside(*polygon, m_width, m_height, outside)) {
                outside.SetFillValue(fillValue);
                outside.Fill(*image, false, nullptr);
            }
        }
    }
    return image.release();
}
