#include "calibration/engine/PoseRefinement.h"
#include "calibration/tests/LinearTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

// A shot 8 m from markers in a shell 3 m deep that fill a wide view.
struct DeepView {
    CqvMatrix33 r = RotationAbout(V3(0.2, 1.0, 0.1), 0.3);
    V3 centre = V3(0.4, -0.2, -8.0);
    std::vector<V3> world;
    std::vector<V2> image;

    explicit DeepView(int markers) {
        std::mt19937 random(20261219u);
        std::uniform_real_distribution<double> across(-0.5, 0.5), depth(0.0, 3.0);
        while (static_cast<int>(world.size()) < markers) {
            const double z = 8.0 + depth(random);
            const V3 inCamera(across(random) * z, across(random) * z, z);
            world.push_back(Transpose3x3(r).Transform(inCamera) + centre);
            image.emplace_back(inCamera.x / inCamera.z, inCamera.y / inCamera.z);
        }
    }
    // [R | -R C] of a rotation and centre.
    static CqvMthMatrix PoseOf(const CqvMatrix33& r, const V3& c) {
        CqvMthMatrix p(3, 4);
        const V3 t = r.Transform(c) * -1.0;
        const double m[3][4] = {{r.a00, r.a01, r.a02, t.x}, {r.a10, r.a11, r.a12, t.y}, {r.a20, r.a21, r.a22, t.z}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                p.At(i, j) = m[i][j];
        return p;
    }
};

V3 CentreOf(const CqvMthMatrix& p) {
    return Transpose3x3(Matrix33Of(p)).Transform(V3(p.At(0, 3), p.At(1, 3), p.At(2, 3))) * -1.0;
}

} // namespace

// From a rough start (a few degrees, a few decimetres off) to the true pose,
// with markers moved far off their images (0.05: 50 px at 1000 px) left out
// by the limit of 20 px.
TEST(PoseRefinement, ReachesTheTruePoseFromARoughStart) {
    struct Case {
        const char* name;
        double turn, shift;
        int movedEvery;
    };
    for (const Case& c : {Case{"close start", 0.003, 0.02, 0}, Case{"rough start", 0.01, 0.1, 0},
                          Case{"rough start, outliers", 0.01, 0.1, 7}}) {
        SCOPED_TRACE(c.name);
        DeepView view(120);
        if (c.movedEvery > 0)
            for (std::size_t i = 0; i < view.image.size(); i += static_cast<std::size_t>(c.movedEvery))
                view.image[i].x += 0.05;
        const CqvMatrix33 startR = RotationAbout(V3(1.0, -0.3, 0.5), c.turn) * view.r;
        CqvMthMatrix pose = DeepView::PoseOf(startR, view.centre + V3(c.shift, -c.shift, c.shift));
        ASSERT_TRUE(RefinePose(view.image, view.world, 0.02, pose));
        EXPECT_LT(RotationAngleBetween(Matrix33Of(pose), view.r), 1e-9);
        EXPECT_LT(Distance(CentreOf(pose), view.centre), 1e-8);
        EXPECT_NEAR(Determinant3x3(Matrix33Of(pose)), 1.0, 1e-12);
    }
}

// Too few points within the limit: no pose, the start left as it was.
TEST(PoseRefinement, FewerThanSixPointsWithinTheLimitLeaveThePose) {
    struct Case {
        const char* name;
        int markers;
        double shift;
    };
    for (const Case& c : {Case{"five markers", 5, 0.0}, Case{"start far off", 120, 3.0}}) {
        SCOPED_TRACE(c.name);
        DeepView view(c.markers);
        const CqvMthMatrix start = DeepView::PoseOf(view.r, view.centre + V3(c.shift, 0.0, 0.0));
        CqvMthMatrix pose = start;
        EXPECT_FALSE(RefinePose(view.image, view.world, 0.02, pose));
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(pose.At(i / 4, i % 4), start.At(i / 4, i % 4)) << i;
    }
}
