#include "calibration/engine/StartFocal.h"

#include "calibration/engine/CqvMthMatrix.h"
#include "calibration/engine/CqvMthVector.h"
#include "calibration/engine/HomographyOrientation.h"
#include "calibration/engine/PoseOrthoScaled.h"
#include "calibration/engine/PoseRefinement.h"
#include "calibration/engine/RelativeOrientation.h"
#include "calibration/engine/Triangulation.h"
#include "foundation/geometry/CqvVect3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

// The views posed against the pair's markers besides the pair: the ones that
// see most of them tell the focal length; more only cost time.
constexpr std::size_t kSearchViews = 4;
// The fewest markers a view is posed from.
constexpr std::size_t kViewMarkers = 6;
// The markers of the pair that take part: more tell no more about the focal
// length and cost time at each scale.
constexpr std::size_t kSearchMarkers = 40;
constexpr int kGridSteps = 24;
constexpr int kGoldenSteps = 10;
// As the pair orientation judges markers on one plane.
constexpr double kPlanarFit = 3.0;

struct Other {
    const FocalSearchView* view;
    std::vector<int> ids;
};

class FocalCost {
public:
    FocalCost(const FocalSearchView& a, const FocalSearchView& b, std::vector<int> common,
              std::vector<Other> others, double outlier)
        : m_a(a), m_b(b), m_common(std::move(common)), m_others(std::move(others)), m_cap(outlier * outlier) {
        m_count = 2 * m_common.size();
        for (const Other& o : m_others)
            m_count += o.ids.size();
        DecidePlanar();
    }

    double operator()(double s) const {
        std::vector<V3> raysA, raysB;
        for (int id : m_common) {
            const V2& p = m_a.points.at(id);
            const V2& q = m_b.points.at(id);
            raysA.emplace_back(p.x / s, p.y / s, 1.0);
            raysB.emplace_back(q.x / s, q.y / s, 1.0);
        }
        double r[9];
        V3 t;
        // Markers on one plane (a board, a facade) leave the essential
        // matrix open; their homography fixes the motion. Either motion is
        // refined on every pair: the linear estimates suffer where most
        // markers lie on a wall.
        const bool oriented = m_planar ? OrientationFromHomography(raysA, raysB, r, t)
                                       : EstimateRelativeOrientation(raysA, raysB, r, t, nullptr, false);
        if (!oriented)
            return std::numeric_limits<double>::infinity();
        RefineRelativeOrientation(raysA, raysB, r, t);
        return OfMotion(s, r, t, raysA, raysB);
    }

    // Whether a homography explains the pair's markers as well as an
    // essential matrix. Both are fitted to the rays as they are: a change
    // of the focal length maps a homography onto a homography and an
    // epipolar geometry onto an epipolar geometry, so the answer holds at
    // every scale.
    void DecidePlanar() {
        std::vector<V3> raysA, raysB;
        for (int id : m_common) {
            const V2& p = m_a.points.at(id);
            const V2& q = m_b.points.at(id);
            raysA.emplace_back(p.x, p.y, 1.0);
            raysB.emplace_back(q.x, q.y, 1.0);
        }
        double r[9], h[9];
        V3 t;
        double epipolar = std::numeric_limits<double>::infinity();
        const bool essential =
            raysA.size() >= 7 && EstimateRelativeOrientation(raysA, raysB, r, t, &epipolar);
        m_planar = EstimateHomography(raysA, raysB, h) &&
                   (!essential || HomographyTransferRms(h, raysA, raysB) <= kPlanarFit * epipolar + 1e-6);
    }

private:
    double Capped(double pixels) const { return std::min(pixels * pixels, m_cap); }

    double OfMotion(double s, const double r[9], const V3& t, const std::vector<V3>& raysA,
                    const std::vector<V3>& raysB) const {
        CqvMthMatrix p1(3, 4), p2(3, 4);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) {
                p1.At(i, j) = i == j ? 1.0 : 0.0;
                p2.At(i, j) = j < 3 ? r[3 * i + j] : (i == 0 ? t.x : i == 1 ? t.y : t.z);
            }
        double sum = 0.0;
        std::map<int, V3> placed;
        for (std::size_t k = 0; k < m_common.size(); ++k) {
            const V2 ma(raysA[k].x, raysA[k].y), mb(raysB[k].x, raysB[k].y);
            CqvMthVector x;
            bool ok = TriangulateTwoViews(p1, p2, ma, mb, x) && std::fabs(x[3]) > 1e-12;
            V3 inA, inB;
            if (ok) {
                inA = V3(x[0] / x[3], x[1] / x[3], x[2] / x[3]);
                inB = V3(r[0] * inA.x + r[1] * inA.y + r[2] * inA.z + t.x,
                         r[3] * inA.x + r[4] * inA.y + r[5] * inA.z + t.y,
                         r[6] * inA.x + r[7] * inA.y + r[8] * inA.z + t.z);
                ok = inA.z > 0.0 && inB.z > 0.0 && std::isfinite(inA.x + inA.y + inA.z);
            }
            if (!ok) {
                sum += 2.0 * m_cap;
                continue;
            }
            const double ea = std::hypot(inA.x / inA.z - ma.x, inA.y / inA.z - ma.y) * s * m_a.pixels;
            const double eb = std::hypot(inB.x / inB.z - mb.x, inB.y / inB.z - mb.y) * s * m_b.pixels;
            sum += Capped(ea) + Capped(eb);
            placed.emplace(m_common[k], inA);
        }
        for (const Other& o : m_others) {
            std::vector<V2> image;
            std::vector<V3> world;
            for (int id : o.ids) {
                const auto p = placed.find(id);
                if (p == placed.end())
                    continue;
                const V2& m = o.view->points.at(id);
                image.emplace_back(m.x / s, m.y / s);
                world.push_back(p->second);
            }
            const double pixels = s * o.view->pixels;
            CqvMthMatrix pose;
            bool posed = image.size() >= kViewMarkers &&
                         (PoseFromPlane(image, world, pose) || EstimatePoseOrthoScaled(image, world, pose));
            if (posed) {
                // Least squares first (the linear pose may be far), then with
                // the gross outliers out.
                RefinePose(image, world, std::numeric_limits<double>::max(), pose);
                RefinePose(image, world, std::sqrt(m_cap) / pixels, pose);
            }
            // The markers of the view that were not placed or posed count in
            // full.
            double viewSum = static_cast<double>(o.ids.size() - (posed ? image.size() : 0)) * m_cap;
            for (std::size_t i = 0; posed && i < image.size(); ++i) {
                const V3& w = world[i];
                double c[3];
                for (int row = 0; row < 3; ++row)
                    c[row] = pose.At(row, 0) * w.x + pose.At(row, 1) * w.y + pose.At(row, 2) * w.z +
                             pose.At(row, 3);
                const double e = c[2] > 0.0 ? std::hypot(c[0] / c[2] - image[i].x, c[1] / c[2] - image[i].y)
                                            : std::numeric_limits<double>::infinity();
                viewSum += std::isfinite(e) ? Capped(e * pixels) : m_cap;
            }
            sum += viewSum;
        }
        return m_count ? sum / static_cast<double>(m_count) : std::numeric_limits<double>::infinity();
    }

    const FocalSearchView& m_a;
    const FocalSearchView& m_b;
    std::vector<int> m_common;
    std::vector<Other> m_others;
    double m_cap;
    std::size_t m_count = 0;
    bool m_planar = false;
};

} // namespace

FocalSearchResult SearchStartFocal(const FocalSearchView& a, const FocalSearchView& b,
                                   std::span<const FocalSearchView> others, double lowest, double highest,
                                   double outlier) {
    FocalSearchResult result;
    std::vector<int> common;
    for (const auto& [id, p] : a.points)
        if (b.points.count(id))
            common.push_back(id);
    if (common.size() < kViewMarkers || !(lowest > 0.0) || !(highest > lowest) || !(outlier > 0.0))
        return result;
    if (common.size() > kSearchMarkers) {
        // Spread over the whole set, in id order.
        std::vector<int> picked;
        for (std::size_t i = 0; i < kSearchMarkers; ++i)
            picked.push_back(common[i * common.size() / kSearchMarkers]);
        common = std::move(picked);
    }
    std::vector<Other> seeing;
    for (const FocalSearchView& view : others) {
        Other o{&view, {}};
        for (int id : common)
            if (view.points.count(id))
                o.ids.push_back(id);
        if (o.ids.size() >= kViewMarkers)
            seeing.push_back(std::move(o));
    }
    std::stable_sort(seeing.begin(), seeing.end(),
                     [](const Other& x, const Other& y) { return x.ids.size() > y.ids.size(); });
    if (seeing.size() > kSearchViews)
        seeing.resize(kSearchViews);
    const FocalCost cost(a, b, std::move(common), std::move(seeing), outlier);

    result.startCost = cost(1.0);
    const double step = std::log(highest / lowest) / kGridSteps;
    int bestIndex = -1;
    double bestCost = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= kGridSteps; ++i) {
        const double c = cost(lowest * std::exp(step * i));
        if (c < bestCost) {
            bestCost = c;
            bestIndex = i;
        }
    }
    if (bestIndex < 0)
        return result;
    // Golden section over the log of the scale, between the best grid
    // point's neighbours.
    double lo = std::log(lowest) + step * std::max(0, bestIndex - 1);
    double hi = std::log(lowest) + step * std::min(kGridSteps, bestIndex + 1);
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double c1 = cost(std::exp(x1)), c2 = cost(std::exp(x2));
    for (int i = 0; i < kGoldenSteps; ++i) {
        if (c1 < c2) {
            hi = x2;
            x2 = x1;
            c2 = c1;
            x1 = hi - g * (hi - lo);
            c1 = cost(std::exp(x1));
        } else {
            lo = x1;
            x1 = x2;
            c1 = c2;
            x2 = lo + g * (hi - lo);
            c2 = cost(std::exp(x2));
        }
    }
    double scale = lowest * std::exp(step * bestIndex);
    if (std::min(c1, c2) < bestCost) {
        bestCost = std::min(c1, c2);
        scale = std::exp(c1 < c2 ? x1 : x2);
    }
    result.scale = scale;
    result.cost = bestCost;
    result.found = std::isfinite(bestCost);
    return result;
}
