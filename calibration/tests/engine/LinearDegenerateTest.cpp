// Degenerate inputs of every linear estimator: false, nothing written, no
// NaN, no crash.
#include "calibration/engine/ImageTransformFit.h"
#include "calibration/engine/PoseOrthoScaled.h"
#include "calibration/engine/ProjectionMatrixEstimation.h"
#include "calibration/engine/RelativeOrientation.h"
#include "calibration/engine/SimilarityTransform.h"
#include "calibration/engine/Triangulation.h"
#include "calibration/tests/LinearTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

// The value is exact in binary, so an untouched output compares equal with no tolerance.
constexpr double kSentinel = 1234.5;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

CqvMthMatrix Sentinel(int rows, int columns) {
    CqvMthMatrix m(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            m.At(r, c) = kSentinel;
    return m;
}

// The comparison is exact on purpose. A NaN written by an estimator also counts as a change,
// because NaN differs from every value.
bool AllSentinel(const CqvMthMatrix& m) {
    for (int r = 0; r < m.GetRows(); ++r)
        for (int c = 0; c < m.GetColumns(); ++c)
            if (m.At(r, c) != kSentinel)
                return false;
    return true;
}

// Taking the array by reference lets N be deduced, so the whole array is checked without passing a
// length.
template <std::size_t N> bool AllSentinel(const double (&values)[N]) {
    for (double v : values)
        if (v != kSentinel)
            return false;
    return true;
}

// A well-spread resection set: world points of a box and their images by a
// pixel camera, edited per case.
struct ResectionCase {
    std::vector<V3> image, world;
    ResectionCase() {
        const CqvMatrix33 r = RotationAbout(V3(0.1, 1, 0.2), 0.3);
        // The centre lies ten units behind the box along z, so every point has a positive depth
        // and the division by xc.z is well defined.
        const V3 centre(0.5, -0.2, -10.0);
        for (const V3& x : {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 1, 0), V3(1, 0, 1),
                            V3(0, 1, 1), V3(1, 1, 1), V3(0.5, 0.2, 0.7)}) {
            const V3 xc = r.Transform(x - centre);
            image.emplace_back(800.0 * xc.x / xc.z + 320.0, 800.0 * xc.y / xc.z + 240.0, 1.0);
            world.push_back(x);
        }
    }
    // Answers true when the estimator misbehaved: it reported success or changed p. The table at
    // the end expects false from every case.
    bool Run() const {
        CqvMthMatrix p = Sentinel(3, 4);
        const bool ok = EstimateProjectionMatrix(image, world, p);
        return ok || !AllSentinel(p) ? true : false;
    }
};

// Twelve rays per view from fixed sine and cosine formulas, so each run sees the same data. Depths
// lie between 5 and 7, and the second view is turned by 0.2 and shifted by one unit in x. Rays are
// scaled to z = 1. Unedited, this is an ordinary solvable pair, and each case spoils one aspect of
// it.
struct PairCase {
    std::vector<V3> first, second;
    PairCase() {
        const CqvMatrix33 r = RotationAbout(V3(0, 1, 0), 0.2);
        for (int i = 0; i < 12; ++i) {
            const V3 x(std::sin(1.3 * i), std::cos(2.1 * i), 6.0 + std::sin(0.7 * i));
            const V3 y = r.Transform(x) + V3(1, 0, 0);
            first.push_back(x.Divide(x.z));
            second.push_back(y.Divide(y.z));
        }
    }
    bool Run() const {
        double r[9];
        std::fill(std::begin(r), std::end(r), kSentinel);
        V3 t(kSentinel, kSentinel, kSentinel);
        const bool ok = EstimateRelativeOrientation(first, second, r, t);
        return ok || !AllSentinel(r) || t.x != kSentinel;
    }
};

bool PoseRun(const std::vector<V2>& image, const std::vector<V3>& world) {
    CqvMthMatrix p = Sentinel(3, 4);
    // The left side of || is evaluated first, so p is inspected only after the estimator has run
    // and answered false.
    return EstimatePoseOrthoScaled(image, world, p) || !AllSentinel(p);
}

bool SimilarityRun(const std::vector<V3>& p, const std::vector<V3>& q) {
    double t[16];
    std::fill(std::begin(t), std::end(t), kSentinel);
    return EstimateSimilarityTransform(p, q, t) || !AllSentinel(t);
}

bool TriangulateRun(const std::deque<CqvMthMatrix>& cameras, const std::map<int, V2>& seen,
                    const std::vector<int>& indices) {
    CqvMthVector x(4);
    for (int i = 0; i < 4; ++i)
        x[i] = kSentinel;
    const bool ok = TriangulateObservations(cameras, seen, indices, x, {false, false, false}, {0, 0, 0});
    // The first and last components stand in for the whole vector when looking for a write.
    return ok || x[0] != kSentinel || x[3] != kSentinel;
}

// Builds the camera [I | (tx, 0, 0)], whose centre is (-tx, 0, 0). Only four entries are set here;
// the others keep what the allocation gave them and have to be zero for the matrix to have this
// form.
CqvMthMatrix Shifted(double tx) {
    CqvMthMatrix p = CqvMthMatrix::Adopt(mthMatAlloc(3, 4, 1));
    p.At(0, 0) = p.At(1, 1) = p.At(2, 2) = 1.0;
    p.At(0, 3) = tx;
    return p;
}

// Each run builds its own inputs and outputs, so cases share no state and can be reordered or
// removed freely. The name is what identifies a failing case in the output.
struct DegenerateCase {
    const char* name;
    // True when the estimator answered true or wrote its output.
    std::function<bool()> run;
};

} // namespace

TEST(LinearEstimators, DegenerateInputsAnswerFalseAndWriteNothing) {
    const std::vector<DegenerateCase> cases = {
        {"resection: five pairs",
         [] {
             ResectionCase c;
             // Five pairs give ten equations, one short of the eleven unknowns of a projection
             // matrix up to scale.
             c.image.resize(5);
             c.world.resize(5);
             return c.Run();
         }},
        {"resection: collinear world points",
         [] {
             ResectionCase c;
             for (std::size_t i = 0; i < c.world.size(); ++i)
                 c.world[i] = V3(1.0 * i, 2.0 * i, -0.5 * i);
             return c.Run();
         }},
        {"resection: coplanar world points",
         [] {
             ResectionCase c;
             for (auto& x : c.world)
                 x.z = 0.5 * x.x - 0.25 * x.y + 2.0;
             return c.Run();
         }},
        {"resection: coincident image points",
         [] {
             ResectionCase c;
             for (auto& m : c.image)
                 m = V3(100, 100, 1);
             return c.Run();
         }},
        {"resection: fewer world points than image points",
         [] {
             ResectionCase c;
             // Nine images meet seven world points. Seven pairs would be enough by number, so it
             // is the mismatch that has to be refused.
             c.world.resize(7);
             return c.Run();
         }},
        {"resection: a NaN world point",
         [] {
             ResectionCase c;
             c.world[3].y = kNaN;
             return c.Run();
         }},
        {"resection: a zero ray",
         [] {
             ResectionCase c;
             // A zero vector has no direction and cannot be scaled to z = 1, although the number
             // of pairs is unchanged.
             c.image[2] = V3(0, 0, 0);
             return c.Run();
         }},
        {"pose: three points",
         [] {
             return PoseRun({V2(0, 0), V2(0.1, 0), V2(0, 0.1)}, {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)});
         }},
        {"pose: collinear points",
         [] {
             // The images are exactly 0.1 times the world x, so the data are consistent and only
             // the geometry is at fault: the turn about the line stays open.
             return PoseRun({V2(0, 0), V2(0.1, 0), V2(0.2, 0), V2(0.3, 0)},
                            {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)});
         }},
        {"pose: coincident points",
         [] {
             return PoseRun({V2(0, 0), V2(0.1, 0), V2(0.2, 0), V2(0.3, 0)},
                            {V3(1, 1, 1), V3(1, 1, 1), V3(1, 1, 1), V3(1, 1, 1)});
         }},
        {"pose: all image points at the reference",
         [] {
             // The world points span space properly here; it is the image that has no extent,
             // which leaves no scale to recover.
             return PoseRun({V2(0.1, 0.1), V2(0.1, 0.1), V2(0.1, 0.1), V2(0.1, 0.1)},
                            {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)});
         }},
        {"pair: six pairs",
         [] {
             PairCase c;
             c.first.resize(6);
             return c.Run();
         }},
        {"pair: every ray with z = 0",
         [] {
             // x and y are kept, so the rays still have directions, but none can be brought to z =
             // 1.
             PairCase c;
             for (auto& v : c.first)
                 v = V3(v.x, v.y, 0.0);
             for (auto& v : c.second)
                 v = V3(v.x, v.y, 0.0);
             return c.Run();
         }},
        {"pair: coincident rays",
         [] {
             PairCase c;
             // Twelve copies of one pair carry no more information than a single pair, so a check
             // on the count alone would let this through.
             for (std::size_t i = 0; i < c.first.size(); ++i)
                 c.first[i] = c.second[i] = V3(0.1, 0.2, 1.0);
             return c.Run();
         }},
        {"pair: an infinite ray",
         [] {
             PairCase c;
             c.second[4].x = kInfinity;
             return c.Run();
         }},
        {"triangulation: no view", [] { return TriangulateRun({Shifted(0)}, {}, {}); }},
        {"triangulation: one view",
         [] {
             // One view gives two equations for the three unknown coordinates.
             return TriangulateRun({Shifted(0)}, {{0, V2(0.1, 0.2)}}, {0});
         }},
        {"triangulation: a point at infinity",
         [] {
             // The cameras are one unit apart and share an orientation, so equal observations mean
             // parallel rays, which meet only at infinity.
             return TriangulateRun({Shifted(0), Shifted(-1)}, {{0, V2(0.1, 0.2)}, {1, V2(0.1, 0.2)}}, {0, 1});
         }},
        {"triangulation: a NaN observation",
         [] {
             return TriangulateRun({Shifted(0), Shifted(-1)}, {{0, V2(kNaN, 0.2)}, {1, V2(0.1, 0.2)}},
                                   {0, 1});
         }},
        {"triangulation: cameras and observations differ in count",
         [] {
             // Two cameras but one observation; the counts must agree before any point is
             // computed.
             const std::vector<CqvDisto1Camera> cameras(2);
             V3 x(kSentinel, kSentinel, kSentinel);
             return TriangulatePointFromCameras(cameras, {{0, V2(0, 0)}}, x) || x.x != kSentinel;
         }},
        {"triangulation: the facade's parallel views",
         [] {
             // Both cameras have the identity rotation and see the same pixel, so the viewing
             // directions agree while the centres differ by one unit in x.
             const std::vector<CqvDisto1Camera> cameras = {
                 CqvDisto1Camera(V3(0, 0, 0), CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1), 500, 1, 320, 240, 0),
                 CqvDisto1Camera(V3(1, 0, 0), CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1), 500, 1, 320, 240, 0)};
             V3 x(kSentinel, kSentinel, kSentinel);
             return TriangulatePointFromCameras(cameras, {{3, V2(400, 250)}, {5, V2(400, 250)}}, x) ||
                    x.x != kSentinel;
         }},
        {"similarity: no point", [] { return SimilarityRun({}, {}); }},
        {"similarity: one point", [] { return SimilarityRun({V3(1, 2, 3)}, {V3(4, 5, 6)}); }},
        {"similarity: collinear points",
         [] {
             // The sources lie on the line through (1, 1, 1), so the rotation about it is
             // undetermined even though the targets are not collinear.
             return SimilarityRun({V3(0, 0, 0), V3(1, 1, 1), V3(2, 2, 2)},
                                  {V3(0, 0, 0), V3(1, 0, 0), V3(5, 0, 1)});
         }},
        {"similarity: coincident points",
         [] {
             // Sources without any spread leave the scale undefined.
             return SimilarityRun({V3(1, 1, 1), V3(1, 1, 1), V3(1, 1, 1)},
                                  {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)});
         }},
        {"similarity: fewer targets",
         [] {
             return SimilarityRun({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}, {V3(0, 0, 0)});
         }},
        {"similarity: a point at infinity",
         [] {
             // The first three pairs match exactly and would be solvable alone, so the refusal
             // must come from the infinite fourth point.
             return SimilarityRun({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(kInfinity, 0, 0)},
                                  {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(2, 0, 0)});
         }},
        {"direction pairs: one pair",
         [] {
             double r[9];
             std::fill(std::begin(r), std::end(r), kSentinel);
             // One direction pair leaves the rotation about that direction free.
             return RotationFromDirectionPairs(std::vector<V3>{V3(1, 0, 0)}, std::vector<V3>{V3(0, 1, 0)},
                                               r) ||
                    !AllSentinel(r);
         }},
        {"direction pairs: parallel sources",
         [] {
             double r[9];
             std::fill(std::begin(r), std::end(r), kSentinel);
             // All three sources lie along the x axis, two of them opposed, so the count is
             // sufficient but there is still only one independent direction.
             return RotationFromDirectionPairs(std::vector<V3>{V3(1, 0, 0), V3(-1, 0, 0), V3(1, 0, 0)},
                                               std::vector<V3>{V3(0, 1, 0), V3(0, -1, 0), V3(0, 0, 1)}, r) ||
                    !AllSentinel(r);
         }},
        {"2-D fit: two pairs for the affine kind",
         [] {
             // This call returns its result by value, so there is no output to watch and the flag
             // alone decides.
             return FitImageTransform({{1, V2(0, 0)}, {2, V2(1, 0)}}, {{1, V2(3, 0)}, {2, V2(4, 1)}}, 2)
                 .fitted;
         }},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure.
    for (const auto& c : cases)
        EXPECT_FALSE(c.run()) << c.name;
}
