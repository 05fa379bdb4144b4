/*
 * Finds one 3-D point from known cameras by stacking two linear equations per view and taking the
 * null vector of the stack. TriangulatePointFromCameras is the longest path: it turns pixels into
 * rays, renumbers the views, goes through TriangulateObservations and
 * TriangulateWithFixedCoordinates, and finally tests the angle between the rays.
 * TriangulateTwoViews is a separate short path that builds its 4 x 4 system in place. Results are
 * assembled in locals and written out at the end, and no state is kept between calls.
 */
#include "calibration/engine/Triangulation.h"

#include "foundation/geometry/CqvPoint2d.h"
#include "foundation/mth/mthSolve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool IsCamera(const CqvMthMatrix& p) {
    return !p.IsEmpty() && p.GetRows() == 3 && p.GetColumns() == 4;
}

// Tests the four values before touching out, so a NaN or infinity from a solve leaves the caller's
// vector as it was. A vector already of length 4 is reused.
bool WriteVector4(const double x[4], CqvMthVector& out) {
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(x[i]))
            return false;
    if (out.GetLength() != 4) {
        out = CqvMthVector(4);
        if (out.IsEmpty())
            return false;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = x[i];
    return true;
}

// Whether two of the camera centres are seen from the point at least one
// pixel's angle (1 / focal length in pixels of the coarsest camera, at most
// 1e-3 rad)
// apart; below that the depth along the rays is not determined by the
// observations.
bool HasParallax(std::span<const CqvDisto1Camera> cameras, const CqvVect3<double>& point) {
    // The threshold rises to the coarsest camera's pixel angle, under a cap: focal lengths of 2000
    // and 1250 give 5e-4, then 8e-4 rad, while 500 would give 2e-3 and is held at 1e-3. A zero or
    // NaN focal length takes the cap.
    double pixelAngle = 1e-6;
    std::vector<CqvVect3<double>> directions;
    for (const CqvDisto1Camera& camera : cameras) {
        const double focal = std::fabs(camera.GetIntrinsic().a00);
        pixelAngle = std::min(1e-3, std::max(pixelAngle, focal > 0.0 ? 1.0 / focal : 1e-3));
        // Column 3 of the inverse pose is the camera centre. A point lying on a centre has no
        // viewing direction, hence the length test before the division.
        const CqvVect3<double> d = camera.GetInverseMatrix().GetColumn(3) - point;
        const double length = std::sqrt(d.Dot(d));
        if (!(length > 0.0) || !std::isfinite(length))
            return false;
        directions.push_back(d * (1.0 / length));
    }
    double widest = 0.0;
    for (std::size_t i = 0; i < directions.size(); ++i)
        for (std::size_t j = i + 1; j < directions.size(); ++j) {
            const CqvVect3<double> c = directions[i].Cross(directions[j]);
            // atan2 of the cross and dot products stays accurate at tiny angles, where acos of a
            // value near 1 loses digits. With a single camera there is no pair, widest stays 0 and
            // the answer is false.
            widest = std::max(widest, std::atan2(std::sqrt(c.Dot(c)), directions[i].Dot(directions[j])));
        }
    return widest >= pixelAngle;
}

} // namespace

// The test is relative because a homogeneous vector has no fixed scale: (3, 4, 0, 1e-13) has norm
// 5 and a limit of 5e-12, so it counts as infinite. The negated comparison also catches NaN and
// the zero vector.
bool IsPointAtInfinity(const double x[4]) {
    const double norm = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3]);
    return !(std::fabs(x[3]) > 1e-12 * norm);
}

bool TriangulateTwoViews(const CqvMthMatrix& p1, const CqvMthMatrix& p2, const CqvVect2<double>& m1,
                         const CqvVect2<double>& m2, CqvMthVector& out) {
    if (!IsCamera(p1) || !IsCamera(p2))
        return false;
    CqvMthMatrix a(4, 4);
    CqvMthVector x(4);
    if (a.IsEmpty() || x.IsEmpty())
        return false;
    for (int c = 0; c < 4; ++c) {
        // With m = (x, y, 1) the rows are y P3 - P2 and P1 - x P3, Pi being the camera's i-th row.
        // Four equations meet three degrees of freedom, so rays that miss each other give a
        // compromise.
        a.At(0, c) = m1.y * p1.At(2, c) - p1.At(1, c);
        a.At(1, c) = p1.At(0, c) - m1.x * p1.At(2, c);
        a.At(2, c) = m2.y * p2.At(2, c) - p2.At(1, c);
        a.At(3, c) = p2.At(0, c) - m2.x * p2.At(2, c);
    }
    mthVect xv = x.Get();
    if (mthSolveAxEqualsZero(a.Get(), &xv, 0) < 0.0)
        return false;
    const double values[4] = {x[0], x[1], x[2], x[3]};
    return WriteVector4(values, out);
}

bool BuildTriangulationMatrix(const std::deque<CqvMthMatrix>& cameras,
                              const std::map<int, CqvVect3<double>>& observations,
                              const std::vector<int>& indices, CqvMthMatrix& a) {
    const int n = static_cast<int>(indices.size());
    if (n == 0)
        return false;
    CqvMthMatrix built(2 * n, 4);
    if (built.IsEmpty())
        return false;
    // Rows 2k and 2k + 1 belong to the k-th entry of indices, not to camera k. An index listed
    // twice adds its rows twice and so weighs double.
    for (int k = 0; k < n; ++k) {
        const int h = indices[static_cast<std::size_t>(k)];
        const auto found = observations.find(h);
        if (h < 0 || static_cast<std::size_t>(h) >= cameras.size() || found == observations.end())
            return false;
        const CqvMthMatrix& p = cameras[static_cast<std::size_t>(h)];
        if (!IsCamera(p))
            return false;
        const CqvVect3<double>& m = found->second;
        if (!std::isfinite(m.x) || !std::isfinite(m.y) || !std::isfinite(m.z))
            return false;
        for (int c = 0; c < 4; ++c) {
            // The third component of the cross product is a combination of the first two while m.z
            // is not 0, so leaving it out loses no constraint.
            const CqvVect3<double> v = m.Cross(CqvVect3<double>(p.At(0, c), p.At(1, c), p.At(2, c)));
            built.At(2 * k, c) = v.x;
            built.At(2 * k + 1, c) = v.y;
        }
    }
    a = std::move(built);
    return true;
}

bool TriangulateWithFixedCoordinates(const std::deque<CqvMthMatrix>& cameras,
                                     const std::map<int, CqvVect3<double>>& observations,
                                     const std::vector<int>& indices, CqvMthVector& out,
                                     const FixedCoordinateFlags& fixed, const FixedCoordinateValues& values) {
    CqvMthMatrix a;
    if (!BuildTriangulationMatrix(cameras, observations, indices, a))
        return false;
    const int rows = a.GetRows();
    double x[4] = {0.0, 0.0, 0.0, 1.0};
    int fixedCount = 0;
    for (int j = 0; j < 3; ++j) {
        if (!fixed[static_cast<std::size_t>(j)])
            continue;
        // Holding Z = 5, for example, adds five times the third column to the fourth, after which
        // the third no longer takes part in the solve.
        const double v = values[static_cast<std::size_t>(j)];
        x[j] = v;
        // The held coordinate moves to the constant column.
        for (int r = 0; r < rows; ++r)
            a.At(r, 3) += v * a.At(r, j);
        ++fixedCount;
    }
    // Nothing is left to solve, yet the views have been checked by building the matrix, and a
    // non-finite held value is still refused by WriteVector4.
    if (fixedCount == 3)
        return WriteVector4(x, out);

    const int free = 3 - fixedCount;
    // One view gives two rows: enough for two unknowns with one coordinate held, too few for
    // three.
    if (rows < free)
        return false;
    CqvMthMatrix b(rows, free + 1);
    CqvMthVector y(free + 1);
    if (b.IsEmpty() || y.IsEmpty())
        return false;
    int column = 0;
    // Packs the free columns to the left in X, Y, Z order with the constant column last, so y
    // holds the free coordinates followed by W.
    for (int j = 0; j < 4; ++j) {
        if (j < 3 && fixed[static_cast<std::size_t>(j)])
            continue;
        for (int r = 0; r < rows; ++r)
            b.At(r, column) = a.At(r, j);
        ++column;
    }
    mthVect yv = y.Get();
    if (mthSolveAxEqualsZero(b.Get(), &yv, 0) < 0.0)
        return false;
    double homogeneous[4] = {0.0, 0.0, 0.0, y[free]};
    for (int j = 0; j < free; ++j)
        homogeneous[j] = y[j];
    if (IsPointAtInfinity(homogeneous))
        return false;
    column = 0;
    // Reads y in the order the columns were packed. Held coordinates keep the value stored
    // earlier, and x[3] stays 1.
    for (int j = 0; j < 3; ++j)
        if (!fixed[static_cast<std::size_t>(j)])
            x[j] = y[column++] / y[free];
    return WriteVector4(x, out);
}

bool TriangulateObservations(const std::deque<CqvMthMatrix>& cameras,
                             const std::map<int, CqvVect2<double>>& observations,
                             const std::vector<int>& indices, CqvMthVector& out,
                             const FixedCoordinateFlags& fixed, const FixedCoordinateValues& values) {
    std::map<int, CqvVect3<double>> homogeneous;
    for (const auto& [key, m] : observations)
        homogeneous.emplace(key, CqvVect3<double>(m.x, m.y, 1.0));
    return TriangulateWithFixedCoordinates(cameras, homogeneous, indices, out, fixed, values);
}

namespace {

// Whether the camera's model projects its own undistorted ray back onto the
// pixel: a distortion far outside its valid range (or absurd intrinsic
// values) has no ray for the pixel, only a number.
bool ReturnsToPixel(const CqvDisto1Camera& camera, const CqvVect3<double>& ray,
                    const CqvVect2<double>& pixel) {
    if (!std::isfinite(ray.x) || !std::isfinite(ray.y) || !std::isfinite(ray.z))
        return false;
    // A NaN from the projection makes the comparison false, so it is rejected along with a ray
    // that lands elsewhere.
    const CqvPoint2d back = camera.CameraToImage(ray);
    constexpr double kPixelTolerance = 1e-3;
    return std::hypot(back.x - pixel.x, back.y - pixel.y) <= kPixelTolerance;
}

} // namespace

bool TriangulatePointFromCameras(std::span<const CqvDisto1Camera> cameras,
                                 const std::map<int, CqvVect2<double>>& observations, CqvVect3<double>& out) {
    // Cameras and observations are paired by position, so the keys serve for their order alone:
    // keys 4, 9 and 17 become views 0, 1 and 2.
    if (cameras.size() != observations.size())
        return false;
    std::deque<CqvMthMatrix> list;
    std::map<int, CqvVect2<double>> planar;
    std::vector<int> indices;
    int i = 0;
    auto observation = observations.begin();
    for (const CqvDisto1Camera& camera : cameras) {
        const CqvMatrix34& pose = camera.GetProjectionMatrix();
        CqvMthMatrix p(3, 4);
        if (p.IsEmpty())
            return false;
        for (int r = 0; r < 3; ++r) {
            const auto row = pose.GetRow(r);
            for (int c = 0; c < 4; ++c)
                p.At(r, c) = row[static_cast<std::size_t>(c)];
        }
        list.push_back(std::move(p));
        const CqvVect2<double>& pixel = observation->second;
        const CqvVect3<double> m = camera.ImageToCamera(CqvPoint2d(pixel.x, pixel.y));
        // The zero test protects the division by m.z below, and the round trip keeps a ray the
        // camera model cannot reproduce out of the linear system.
        if (m.z == 0.0 || !ReturnsToPixel(camera, m, pixel))
            return false;
        planar.emplace(i, CqvVect2<double>(m.x / m.z, m.y / m.z));
        indices.push_back(i);
        ++observation;
        ++i;
    }
    CqvMthVector x;
    if (!TriangulateObservations(list, planar, indices, x, {false, false, false}, {0.0, 0.0, 0.0}))
        return false;
    if (x[3] == 0.0)
        return false;
    const CqvVect3<double> point(x[0] / x[3], x[1] / x[3], x[2] / x[3]);
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    // Comes last because the angles are measured at the solved point; nearly parallel rays can
    // still yield finite coordinates.
    if (!HasParallax(cameras, point))
        return false;
    out = point;
    return true;
}
