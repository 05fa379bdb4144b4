// The pair orientation of markers on one plane: the homography of a pair of
// the planar scene, its decomposition checked against OpenCV's, the motion
// chosen with the markers in front of both cameras, the planar pose of one
// shot, and the spread measures that tell a line or a plane.
#include "calibration/engine/HomographyOrientation.h"
#include "calibration/tests/LinearTestSupport.h"
#include "calibration/tests/RingScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ring_facade::ArcOptions;
using ring_facade::ArcScene;
using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

// The planar scene: markers on the wall y = 0, ten shots on an arc.
ArcScene PlanarScene() {
    ArcOptions options;
    options.planar = true;
    return ArcScene(options);
}

V3 InCamera(const ArcScene& s, int shot, const V3& p) {
    return s.rotations[static_cast<std::size_t>(shot)].Transform(p -
                                                                 s.centres[static_cast<std::size_t>(shot)]);
}

// Exact rays (x/z, y/z, 1) of the markers both shots see in front of them.
void Rays(const ArcScene& s, int a, int b, std::vector<V3>& first, std::vector<V3>& second) {
    for (const V3& p : s.points) {
        const V3 pa = InCamera(s, a, p), pb = InCamera(s, b, p);
        if (pa.z <= 0.1 || pb.z <= 0.1)
            continue;
        first.emplace_back(pa.x / pa.z, pa.y / pa.z, 1.0);
        second.emplace_back(pb.x / pb.z, pb.y / pb.z, 1.0);
    }
}

// The true motion from shot a to shot b: R = Rb Ra^T and the direction of
// t = Rb (Ca - Cb).
void TrueMotion(const ArcScene& s, int a, int b, CqvMatrix33& r, V3& t) {
    const CqvMatrix33& ra = s.rotations[static_cast<std::size_t>(a)];
    const CqvMatrix33& rb = s.rotations[static_cast<std::size_t>(b)];
    r = rb * Transpose3x3(ra);
    t = rb.Transform(s.centres[static_cast<std::size_t>(a)] - s.centres[static_cast<std::size_t>(b)]);
    t = t * (1.0 / std::sqrt(t.Dot(t)));
}

struct Reference {
    int a = 0, b = 0;
    double h[9] = {};
    std::vector<HomographyMotion> solutions;
};

std::vector<Reference> LoadReferences() {
    const std::string path = std::string(TF_TEST_DATA_DIR) + "/homography_references.txt";
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<Reference> result;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "pair") {
            Reference r;
            fields >> r.a >> r.b;
            for (double& v : r.h)
                fields >> v;
            result.push_back(r);
        } else if (kind == "solution" && !result.empty()) {
            int a, b;
            HomographyMotion m;
            fields >> a >> b;
            for (double& v : m.r)
                fields >> v;
            fields >> m.t.x >> m.t.y >> m.t.z >> m.n.x >> m.n.y >> m.n.z;
            result.back().solutions.push_back(m);
        }
    }
    return result;
}

bool SameMotion(const HomographyMotion& x, const HomographyMotion& y, double tolerance) {
    for (int i = 0; i < 9; ++i)
        if (std::fabs(x.r[i] - y.r[i]) > tolerance)
            return false;
    return Distance(x.t, y.t) <= tolerance && Distance(x.n, y.n) <= tolerance;
}

const int kPairs[][2] = {{0, 1}, {3, 5}, {2, 7}, {8, 9}};

} // namespace

// OpenCV 4.6's decomposeHomographyMat of the same pairs' homographies
// (data/make_homography_references.py over data/homography_pairs.txt, which
// this test writes when TF_WRITE_HOMOGRAPHY_PAIRS names a file): the same
// four motions, and the chosen one is the true motion.
TEST(HomographyOrientation, DecompositionMatchesOpenCv) {
    const ArcScene scene = PlanarScene();
    if (const char* out = std::getenv("TF_WRITE_HOMOGRAPHY_PAIRS")) {
        FILE* f = std::fopen(out, "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "# homographies of the planar test scene's pairs, camera-plane coordinates\n");
        for (const auto& pair : kPairs) {
            std::vector<V3> first, second;
            Rays(scene, pair[0], pair[1], first, second);
            double h[9];
            ASSERT_TRUE(EstimateHomography(first, second, h));
            std::fprintf(f, "pair %d %d", pair[0], pair[1]);
            for (double v : h)
                std::fprintf(f, " %.17g", v);
            std::fprintf(f, "\n");
        }
        std::fclose(f);
    }
    const std::vector<Reference> references = LoadReferences();
    ASSERT_EQ(references.size(), std::size(kPairs));
    for (const Reference& ref : references) {
        SCOPED_TRACE("pair " + std::to_string(ref.a) + " " + std::to_string(ref.b));
        std::vector<V3> first, second;
        Rays(scene, ref.a, ref.b, first, second);
        ASSERT_GE(first.size(), 20u);
        // The reference was made from this pair's homography.
        double h[9];
        ASSERT_TRUE(EstimateHomography(first, second, h));
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(h[i], ref.h[i], 1e-9);
        EXPECT_LT(HomographyTransferRms(h, first, second), 1e-9);

        const std::vector<HomographyMotion> ours = DecomposeHomography(ref.h);
        ASSERT_EQ(ours.size(), 4u);
        ASSERT_EQ(ref.solutions.size(), 4u);
        for (const HomographyMotion& theirs : ref.solutions) {
            int matches = 0;
            for (const HomographyMotion& m : ours)
                matches += SameMotion(m, theirs, 1e-7);
            EXPECT_EQ(matches, 1);
        }

        double r[9];
        V3 t;
        ASSERT_TRUE(OrientationFromHomography(first, second, r, t));
        CqvMatrix33 trueR;
        V3 trueT;
        TrueMotion(scene, ref.a, ref.b, trueR, trueT);
        EXPECT_LT(RotationAngleBetween(Matrix33Of(r), trueR), 1e-8);
        EXPECT_LT(Distance(t, trueT), 1e-8);
    }
}

TEST(HomographyOrientation, PlanarPoseAndSpreads) {
    const ArcScene scene = PlanarScene();
    for (int shot : {0, 4, 9}) {
        SCOPED_TRACE(shot);
        std::vector<V2> image;
        std::vector<V3> world;
        for (const V3& p : scene.points) {
            const V3 c = InCamera(scene, shot, p);
            image.emplace_back(c.x / c.z, c.y / c.z);
            world.push_back(p);
        }
        CqvMthMatrix pose;
        ASSERT_TRUE(PoseFromPlane(image, world, pose));
        const CqvMatrix33& truth = scene.rotations[static_cast<std::size_t>(shot)];
        EXPECT_LT(RotationAngleBetween(Matrix33Of(pose), truth), 1e-8);
        const V3 t(pose.At(0, 3), pose.At(1, 3), pose.At(2, 3));
        EXPECT_LT(Distance(t, truth.Transform(scene.centres[static_cast<std::size_t>(shot)]) * -1.0), 1e-8);

        // Markers off the plane, or on one line: no planar pose.
        std::vector<V3> lifted = world;
        for (std::size_t i = 0; i < lifted.size(); i += 2)
            lifted[i].y += 0.5;
        EXPECT_FALSE(PoseFromPlane(image, lifted, pose));
    }
    const std::vector<V3> line = {V3(0, 0, 0), V3(1, 1, 1), V3(2, 2, 2.001), V3(3, 3, 3)};
    EXPECT_LT(SpatialSpreadRatio(line), kCollinearSpread);
    EXPECT_GT(SpatialSpreadRatio(scene.points), 0.1);
    const std::vector<V3> rays = {V3(0, 0, 1), V3(0.1, 0.1, 1), V3(0.2, 0.2005, 1), V3(0.6, 0.6, 2)};
    EXPECT_LT(PlanarSpreadRatio(rays), kCollinearSpread);
    EXPECT_EQ(PlanarSpreadRatio(std::vector<V3>{V3(0, 0, 1), V3(1, 0, 1)}), 0.0);
    // A rotation alone has no translation to find.
    const double rotation[9] = {0.8, -0.6, 0, 0.6, 0.8, 0, 0, 0, 1};
    EXPECT_TRUE(DecomposeHomography(rotation).empty());
}
