/*
 * Checks a least-squares fit of a 2-D transform between two images on three levels: residual sums
 * over whole scenes, small point maps worked out by hand, and the affine and projective solvers
 * called directly. The fit takes two maps keyed by point id and works on the ids they share, so
 * the cases vary the common ids as well as the coordinates. A separate flag tells a perfect fit
 * from no fit, since both leave the sums at zero.
 */
#include "calibration/engine/ImageTransformFit.h"
#include "calibration/tests/LinearReferences.h"
#include "calibration/tests/SyntheticScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

using V2 = CqvVect2<double>;
using PointMap = std::map<int, V2>;

// The divide by w.z lets one helper serve both kinds of matrix: an affine last row (0, 0, 1) makes
// w.z exactly 1. For the projective matrix below, w.z stays between about 0.98 and 1.01 on the
// points used, so it never comes near zero.
V2 Apply(const CqvMatrix33& h, const V2& p) {
    const CqvVect3<double> w = h.Transform(CqvVect3<double>(p.x, p.y, 1.0));
    return V2(w.x / w.z, w.y / w.z);
}

} // namespace

// numpy's lstsq over the same rows on the scenes' common observations.
TEST(ImageTransformFit, SumsMatchNumpyLeastSquaresOnTheScenes) {
    const auto references = ReferencesOf("fit");
    // Without this count an empty reference list would let the loop below pass without testing
    // anything.
    ASSERT_EQ(references.size(), 32u);
    for (const auto& ref : references) {
        const bool noisy = ref.keys[0] != 0;
        const int a = ref.keys[1], b = ref.keys[2];
        const unsigned kind = static_cast<unsigned>(ref.keys[3]);
        SCOPED_TRACE(ref.scene + " noisy " + std::to_string(noisy) + " shots " + std::to_string(a) + "," +
                     std::to_string(b) + " kind " + std::to_string(kind));
        const SyntheticScene scene = SyntheticScene::Load(ref.scene);
        const ImageTransformResidual r =
            FitImageTransform(scene.Pixels(a, noisy), scene.Pixels(b, noisy), kind);
        ASSERT_TRUE(r.fitted);
        // The absolute term keeps the bound usable when the reference sum is itself almost zero,
        // where a purely relative bound would shrink to nothing.
        EXPECT_NEAR(r.sx, ref.values[0], 1e-7 * ref.values[0] + 1e-9);
        EXPECT_NEAR(r.sy, ref.values[1], 1e-7 * ref.values[1] + 1e-9);
    }
}

TEST(ImageTransformFit, WorkedCases) {
    const PointMap three = {{1, V2(0, 0)}, {2, V2(10, 0)}, {5, V2(0, 10)}};
    // q = A p + t with A = [1.5 0.2; -0.3 0.9], t = (4, -7).
    const auto affine = [](const V2& p) {
        return V2(1.5 * p.x + 0.2 * p.y + 4.0, -0.3 * p.x + 0.9 * p.y - 7.0);
    };
    PointMap mapped;
    for (const auto& [id, p] : three)
        mapped.emplace(id, affine(p));

    ImageTransformResidual exact = FitImageTransform(three, mapped, 2);
    EXPECT_TRUE(exact.fitted);
    EXPECT_NEAR(exact.sx, 0.0, 1e-18);
    EXPECT_NEAR(exact.sy, 0.0, 1e-18);

    PointMap four = three, mappedFour = mapped;
    // Moving one corner of the square by 3 in x cannot be absorbed by an affine map. Least squares
    // spreads it as 0.75 on each of the four points, whose squares add up to 2.25, above the bound
    // of 1. The y targets are still exactly affine, so sy stays at zero.
    four.emplace(9, V2(10, 10));
    mappedFour.emplace(9, V2(affine(V2(10, 10)).x + 3.0, affine(V2(10, 10)).y));
    const ImageTransformResidual off = FitImageTransform(four, mappedFour, 2);
    EXPECT_TRUE(off.fitted);
    EXPECT_GT(off.sx, 1.0);
    EXPECT_NEAR(off.sy, 0.0, 1e-18);

    // Two common ids are too few for the affine kind: the same sums as an
    // exact fit, told apart by the flag.
    const PointMap two = {{1, V2(0, 0)}, {2, V2(10, 0)}};
    const ImageTransformResidual tooFew = FitImageTransform(two, mapped, 2);
    EXPECT_FALSE(tooFew.fitted);
    EXPECT_EQ(tooFew.sx, 0.0);
    EXPECT_EQ(tooFew.sy, 0.0);

    // A single common id is enough for kind 0, and one pair leaves no residual.
    const ImageTransformResidual one = FitImageTransform({{3, V2(1, 2)}}, {{3, V2(5, -1)}}, 0);
    EXPECT_TRUE(one.fitted);
    EXPECT_EQ(one.sx, 0.0);
    EXPECT_EQ(one.sy, 0.0);

    for (unsigned kind = 0; kind < 5; ++kind) {
        // Both maps hold a point, but under different ids, so there is nothing to pair for any
        // kind.
        const ImageTransformResidual none = FitImageTransform({{1, V2(0, 0)}}, {{2, V2(0, 0)}}, kind);
        EXPECT_FALSE(none.fitted) << kind;
        EXPECT_EQ(none.sx, 0.0);
    }
    // The same three pairs that kind 2 fits exactly are refused for kind 4.
    EXPECT_FALSE(FitImageTransform(three, mapped, 4).fitted);
}

TEST(ImageTransformFit, SolversRecoverTheirTransform) {
    const CqvMatrix33 affine(1.1, -0.2, 30.0, 0.15, 0.95, -12.0, 0.0, 0.0, 1.0);
    const CqvMatrix33 projective(1.1, -0.2, 30.0, 0.15, 0.95, -12.0, 1e-4, -2e-4, 1.0);
    const std::vector<V2> points = {V2(0, 0), V2(100, 5), V2(7, 90), V2(120, 130), V2(60, 40), V2(-30, 70)};
    for (const auto& [h, projectiveKind] : {std::pair{affine, false}, std::pair{projective, true}}) {
        std::vector<ImagePointPair> pairs;
        for (const V2& p : points)
            pairs.emplace_back(p, Apply(h, p));
        CqvMatrix33 fitted;
        ASSERT_TRUE(projectiveKind ? FitProjective2D(pairs, fitted) : FitAffine2D(pairs, fitted));
        const double got[9] = {fitted.a00, fitted.a01, fitted.a02, fitted.a10, fitted.a11,
                               fitted.a12, fitted.a20, fitted.a21, fitted.a22};
        // A projective matrix is only defined up to scale, so comparing entry by entry also
        // requires the solver to return it with a22 = 1, as h has.
        const double want[9] = {h.a00, h.a01, h.a02, h.a10, h.a11, h.a12, h.a20, h.a21, h.a22};
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-9 * (1.0 + std::fabs(want[i]))) << i;
        // Too few pairs: h untouched.
        CqvMatrix33 untouched(9, 9, 9, 9, 9, 9, 9, 9, 9);
        const std::span<const ImagePointPair> few(pairs.data(), projectiveKind ? 3 : 2);
        EXPECT_FALSE(projectiveKind ? FitProjective2D(few, untouched) : FitAffine2D(few, untouched));
        EXPECT_EQ(untouched.a00, 9.0);
        EXPECT_EQ(untouched.a22, 9.0);
    }
}

TEST(ImageTransformFit, InPlaceSumAndDifference) {
    V2 a(1.5, -2.0);
    Add2D(a, V2(0.5, 4.0));
    EXPECT_EQ(a.x, 2.0);
    EXPECT_EQ(a.y, 2.0);
    Subtract2D(a, V2(3.0, -1.0));
    EXPECT_EQ(a.x, -1.0);
    EXPECT_EQ(a.y, 3.0);
}
