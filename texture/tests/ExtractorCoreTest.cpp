#include "texture/CqvTextureExtractor.h"

#include "texture/tests/ExtractorFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using txtest::FakeFace;
using txtest::FakeShot;
using txtest::FakeVisibility;
using X = CqvTextureExtractor;

TEST(ExtractorCore, ClassifiesTexelsAgainstEachEdgeInBothOrientations) {
    // Edges on half-texel lines, the third slightly tilted so that it
    // cuts texel sides between their corners.
    const double ccwX[3] = {0.5, 8.5, 0.5}, ccwY[3] = {0.5, 0.5, 8.6};
    const double cwX[3] = {0.5, 0.5, 8.5}, cwY[3] = {0.5, 8.6, 0.5};
    struct Case {
        int i, j, ccw, cw;
    } cases[] = {
        {2, 2, 0, 0},                                       // inside
        {10, 10, -1, -1}, {-3, 3, -1, -1}, {3, -4, -1, -1}, // outside
        {2, 0, 1, 3},                                       // on y = 0.5
        {4, 4, 2, 2},                                       // on the diagonal
        {0, 3, 3, 1},                                       // on x = 0.5
    };
    // An edge through two texel corners only crosses no side strictly.
    const double x[3] = {0.5, 8.5, 0.5}, y[3] = {0.5, 0.5, 8.5};
    EXPECT_EQ(X::ClassifyTexel(4, 4, x, y), -1);
    EXPECT_EQ(X::ClassifyTexel(3, 3, x, y), 0);
    for (const Case& c : cases) {
        EXPECT_EQ(X::ClassifyTexel(c.i, c.j, ccwX, ccwY), c.ccw) << c.i << ", " << c.j;
        EXPECT_EQ(X::ClassifyTexel(c.i, c.j, cwX, cwY), c.cw) << c.i << ", " << c.j;
    }
}

TEST(ExtractorCore, SamplePointsOfBorderTexelsLieOnTheEdge) {
    const double x[3] = {0.5, 8.5, 0.5}, y[3] = {0.5, 0.5, 8.5};
    struct Case {
        int cls, i, j;
        double a, b;
    } cases[] = {
        {0, 2, 2, 0.25, 0.25}, {1, 2, 0, 0.25, 0.0}, {1, 9, 0, 1.0, 0.0},   {1, -2, 0, 0.0, 0.0},
        {2, 4, 4, 0.5, 0.5},   {2, 8, 0, 1.0, 0.0},  {3, 0, 3, 0.0, 0.375}, {3, 0, 9, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        double a = -1, b = -1;
        ASSERT_TRUE(X::GetSamplePoint(c.cls, c.i, c.j, x, y, a, b));
        EXPECT_DOUBLE_EQ(a, c.a) << c.cls << " " << c.i << ", " << c.j;
        EXPECT_DOUBLE_EQ(b, c.b) << c.cls << " " << c.i << ", " << c.j;
    }
    const double lineX[3] = {0, 1, 2}, lineY[3] = {0, 1, 2};
    double a, b;
    EXPECT_FALSE(X::GetSamplePoint(0, 0, 0, lineX, lineY, a, b));
}

TEST(ExtractorCore, TexelBoundsGrowByOneAndStayInsideTheTexture) {
    struct Case {
        double x[3], y[3];
        int minX, maxX, minY, maxY;
    } cases[] = {
        {{1.7, 5.2, 3.0}, {2.0, 2.5, 6.9}, 1, 6, 1, 7}, // a smallest X of 1.7 starts at column 1
        {{2.3, 5.2, 3.0}, {0.2, 2.5, 6.9}, 1, 6, 0, 7},
        {{0.0, 9.9, 3.0}, {3.0, 3.5, 9.99}, 0, 9, 2, 9},
        {{-3.5, 12.0, 5.0}, {-0.5, 11.0, 3.0}, 0, 9, 0, 9}, // outside [0, 1): clamped
        {{-1e300, 1e300, 5.0}, {1e300, 3.0, 3.0}, 0, 9, 2, 9},
    };
    for (const Case& c : cases) {
        X::TexelBounds b;
        ASSERT_TRUE(X::GetTexelBounds(c.x, c.y, 10, 10, b));
        EXPECT_EQ(b.minX, c.minX) << c.x[0];
        EXPECT_EQ(b.maxX, c.maxX) << c.x[0];
        EXPECT_EQ(b.minY, c.minY) << c.x[0];
        EXPECT_EQ(b.maxY, c.maxY) << c.x[0];
    }
    const double bad[3] = {1.0, NAN, 2.0}, good[3] = {1.0, 2.0, 3.0};
    X::TexelBounds b;
    EXPECT_FALSE(X::GetTexelBounds(bad, good, 10, 10, b));
    EXPECT_FALSE(X::GetTexelBounds(good, bad, 10, 10, b));
    EXPECT_GT(b.minX, b.maxX) << "an empty box";
}

// A unit triangle in z = 0 facing +z.
FakeFace Flat() {
    return FakeFace({CqvVect3<double>(0, 0, 0), CqvVect3<double>(1, 0, 0), CqvVect3<double>(0, 1, 0)},
                    {CqvVect2<double>(0.1, 0.1), CqvVect2<double>(0.9, 0.1), CqvVect2<double>(0.1, 0.9)});
}

double Sum(const X::WeightMap& map) {
    double s = 0;
    for (const auto& [w, shot] : map)
        s += w;
    return s;
}

TEST(ExtractorCore, VertexWeightsNudgeEqualKeysAndLiftNegativeOnes) {
    FakeFace face = Flat();
    FakeShot above(CqvVect3<double>(0, 0, 10), 100), twin(CqvVect3<double>(0, 0, 10), 100),
        behind(CqvVect3<double>(0, 0, -5), 100), far(CqvVect3<double>(0, 0, 20), 100);
    X extractor;
    extractor.SetShots(CqvCollection<CqvTxShot_Itf*>());
    CqvCollection<CqvTxShot_Itf*> shots;
    for (CqvTxShot_Itf* s : {static_cast<CqvTxShot_Itf*>(&above), static_cast<CqvTxShot_Itf*>(&behind),
                             static_cast<CqvTxShot_Itf*>(&twin), static_cast<CqvTxShot_Itf*>(&far)})
        shots.Add(s);
    extractor.SetShots(shots);
    CqvCollection<CqvTxFace3D_Itf*> faces;
    faces.Add(&face);
    extractor.SetFaces(faces);

    X::WeightMap map;
    testing::internal::CaptureStdout();
    extractor.ComputeVertexWeights(0, 0, map);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Shot 1 is behind the current face\n");
    ASSERT_EQ(map.size(), 3u) << "equal raw weights keep two keys, the shot behind none";
    auto it = map.begin();
    EXPECT_EQ(it->second, 0);
    EXPECT_EQ((++it)->second, 2);
    EXPECT_EQ((++it)->second, 3);
    EXPECT_NEAR(Sum(map), 1.0, 1e-12);
    // Raw 10, 10 * 0.999999 and 5.
    EXPECT_NEAR(map.begin()->first, 10 / (10 + 9.99999 + 5), 1e-12);

    // A corner normal turned away from one camera gives it a negative raw
    // weight: every weight is lifted above 0 and they still sum to 1.
    const double s = std::sqrt(0.5);
    face.corners[1] = CqvVect3<double>(s, 0, s);
    FakeShot side(CqvVect3<double>(-10, 0, 1), 100);
    CqvCollection<CqvTxShot_Itf*> two;
    two.Add(&above);
    two.Add(&side);
    extractor.SetShots(two);
    map.clear();
    extractor.ComputeVertexWeights(0, 1, map);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->second, 0);
    EXPECT_GT(std::prev(map.end())->first, 0.0);
    EXPECT_LT(std::prev(map.end())->first, 1e-9);
    EXPECT_NEAR(Sum(map), 1.0, 1e-9);
}

TEST(ExtractorCore, SharpeningKeepsTheLeadingShare) {
    X::WeightMap map{{0.5, 1}, {0.5 * 0.999999, 2}, {0.0, 3}};
    map[1.0] = 0;
    X::WeightMap untouched = map;
    X::SharpenWeights(untouched, 0.0);
    EXPECT_EQ(untouched, map);
    X::SharpenWeights(map, 0.1);
    ASSERT_EQ(map.size(), 4u);
    EXPECT_NEAR(Sum(map), 1.0, 1e-12);
    auto it = map.begin();
    EXPECT_EQ(it->second, 0);
    const double lead = it->first;
    ++it;
    EXPECT_EQ(it->second, 1);
    EXPECT_NEAR(it->first / lead, std::exp(-12.5), 1e-8); // about 4e-6
    EXPECT_NEAR(it->first / lead, 4e-6, 0.5e-6);
}

TEST(ExtractorCore, TexelWeightDigits) {
    struct Case {
        double w;
        int d1, d2;
    } cases[] = {{0.456, 4, 6}, {0.455, 4, 5}, {0.99, 9, 9},  {1.0, 9, 9}, {0.989, 9, 9},
                 {0.0, 0, 0},   {0.007, 0, 1}, {0.096, 0, 9}, {0.5, 5, 0}};
    for (const Case& c : cases) {
        int d1 = -1, d2 = -1;
        X::GetWeightDigits(c.w, d1, d2);
        EXPECT_EQ(d1, c.d1) << c.w;
        EXPECT_EQ(d2, c.d2) << c.w;
    }
}

TEST(ExtractorCore, BorderFillingCopiesFromTheSameColumnOrRow) {
    // One coloured texel at (2, 2) of a 5 x 5 texture.
    CqvImageT<CqvColor> image(5, 5, true);
    std::vector<float> w(25, 0.0f);
    w[2 * 5 + 2] = 1.0f;
    const auto texel = [&](int i, int j) -> CqvColor& { return image[4 - j][i]; };
    texel(2, 2) = CqvColor(200, 10, 20);
    X::FillBorders(image, w, 2, true);
    X::FillBorders(image, w, 2, false);
    struct Case {
        int i, j;
        bool filled;
    } cases[] = {{2, 0, true},  {2, 4, true},  {0, 2, true}, {4, 2, true},
                 {1, 1, false}, {3, 3, false}, {0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(texel(c.i, c.j).red == 200, c.filled) << c.i << ", " << c.j;
}

TEST(ExtractorCore, ListPositionsOutsideRaise) {
    X extractor;
    EXPECT_THROW(extractor.GetShot(0), std::out_of_range);
    EXPECT_THROW(extractor.GetFace(-1), std::out_of_range);
}

// Two triangles sharing the diagonal of a square laid out over 16 x 16 texels.
struct Square {
    Square()
        : lower({CqvVect3<double>(0, 0, 0), CqvVect3<double>(4, 0, 0), CqvVect3<double>(4, 4, 0)},
                {CqvVect2<double>(0, 0), CqvVect2<double>(0.5, 0), CqvVect2<double>(0.5, 0.5)}),
          upper({CqvVect3<double>(0, 0, 0), CqvVect3<double>(4, 4, 0), CqvVect3<double>(0, 4, 0)},
                {CqvVect2<double>(0, 0), CqvVect2<double>(0.5, 0.5), CqvVect2<double>(0, 0.5)}) {
        faces.Add(&lower);
        faces.Add(&upper);
    }
    FakeFace lower, upper;
    CqvCollection<CqvTxFace3D_Itf*> faces;
};

TEST(ExtractorCore, EachShotSamplesATexelOnceInEveryMode) {
    Square square;
    // The union of the texels the two faces reach.
    std::set<std::pair<int, int>> reached;
    for (const FakeFace* f : {&square.lower, &square.upper}) {
        double x[3], y[3];
        for (int k = 0; k < 3; ++k)
            x[k] = 16 * f->coordinates[k].x, y[k] = 16 * f->coordinates[k].y;
        X::TexelBounds b;
        ASSERT_TRUE(X::GetTexelBounds(x, y, 16, 16, b));
        for (int j = b.minY; j <= b.maxY; ++j)
            for (int i = b.minX; i <= b.maxX; ++i)
                if (X::ClassifyTexel(i, j, x, y) != -1)
                    reached.insert({i, j});
    }
    for (int mode : {0, 1, 2}) {
        FakeShot a(CqvVect3<double>(1, 1, 10), 100), b(CqvVect3<double>(3, 3, 8), 120);
        CqvCollection<CqvTxShot_Itf*> shots;
        shots.Add(&a);
        shots.Add(&b);
        FakeVisibility visibility;
        X extractor;
        extractor.SetShots(shots);
        extractor.SetFaces(square.faces);
        extractor.SetVisibility(&visibility);
        extractor.SetSize(16, 16);
        extractor.SetShotMode(mode);
        ASSERT_EQ(mode == 2 ? extractor.ExtractPerTexel() : extractor.ExtractBlended(), 0);
        std::unique_ptr<CqvImageT<CqvColor>> image(extractor.GetImage());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(visibility.prepared, 1);
        EXPECT_EQ(visibility.begun, visibility.ended);
        EXPECT_EQ(a.locks, a.unlocks);
        // Mode 1 and 2 give both shots weight everywhere: one sample each
        // per reached texel. Mode 0 samples each texel once with its best
        // shot, or in a second pass.
        if (mode != 0) {
            EXPECT_EQ(a.samples, static_cast<int>(reached.size())) << mode;
            EXPECT_EQ(b.samples, static_cast<int>(reached.size())) << mode;
        }
        // Every sample is (200, 100, 50): the texels reached carry it.
        for (const auto& [i, j] : reached) {
            const CqvColor c = (*image)[15 - j][i];
            EXPECT_NEAR(c.red, 200, 1) << mode << " " << i << ", " << j;
            EXPECT_NEAR(c.blue, 50, 1) << mode << " " << i << ", " << j;
        }
        // The rest of the texture stays black except for border filling.
        EXPECT_EQ((*image)[0][15].red, 0);
    }
}

// Faces are classified once and their texels read by every shot; faces
// whose bounds are too wide to keep so are classified at every visit. Both
// reach each texel once per shot and colour it from its own sample point.
TEST(ExtractorCore, NarrowAndVeryWideFacesReachEachTexelOncePerShot) {
    Square square;
    // A colour that changes within a texel's width even in the wide texture.
    const auto colour = [](const CqvVect2<double>& q) {
        return CqvRGBA(static_cast<unsigned char>(static_cast<long long>(q.x * 10007) % 200 + 20),
                       static_cast<unsigned char>(static_cast<long long>(q.y * 10) % 200 + 20), 50, 255);
    };
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{16, 16}, {70000, 6}}) {
        // Each texel's expected colour, from the first face that reaches it.
        std::map<std::pair<int, int>, CqvRGBA> expected;
        for (const FakeFace* f : {&square.lower, &square.upper}) {
            double x[3], y[3];
            for (int k = 0; k < 3; ++k)
                x[k] = width * f->coordinates[k].x, y[k] = height * f->coordinates[k].y;
            X::TexelBounds b;
            ASSERT_TRUE(X::GetTexelBounds(x, y, width, height, b));
            for (int j = b.minY; j <= b.maxY; ++j)
                for (int i = b.minX; i <= b.maxX; ++i) {
                    double u, v;
                    const int cls = X::ClassifyTexel(i, j, x, y);
                    if (cls == -1 || expected.count({i, j}) != 0 || !X::GetSamplePoint(cls, i, j, x, y, u, v))
                        continue;
                    const CqvVect3<double> p =
                        f->points[0] + (f->points[1] - f->points[0]) * u + (f->points[2] - f->points[0]) * v;
                    expected[{i, j}] = colour(CqvVect2<double>(10 * p.x + 100, 10 * p.y + 100));
                }
        }
        for (int mode : {1, 2}) {
            FakeShot a(CqvVect3<double>(1, 1, 10), 100), b(CqvVect3<double>(3, 3, 8), 120);
            a.colour = b.colour = colour;
            CqvCollection<CqvTxShot_Itf*> shots;
            shots.Add(&a);
            shots.Add(&b);
            FakeVisibility visibility;
            X extractor;
            extractor.SetShots(shots);
            extractor.SetFaces(square.faces);
            extractor.SetVisibility(&visibility);
            extractor.SetSize(width, height);
            extractor.SetShotMode(mode);
            ASSERT_EQ(mode == 2 ? extractor.ExtractPerTexel() : extractor.ExtractBlended(), 0);
            std::unique_ptr<CqvImageT<CqvColor>> image(extractor.GetImage());
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(a.samples, static_cast<int>(expected.size())) << width << " " << mode;
            EXPECT_EQ(b.samples, static_cast<int>(expected.size())) << width << " " << mode;
            EXPECT_EQ(visibility.queries.size(), 2 * expected.size()) << width << " " << mode;
            int wrong = 0;
            for (const auto& [texel, c] : expected) {
                const CqvColor got = (*image)[height - 1 - texel.second][texel.first];
                wrong += std::abs(got.red - c.red) > 1 || std::abs(got.green - c.green) > 1 ||
                         std::abs(got.blue - c.blue) > 1;
            }
            EXPECT_EQ(wrong, 0) << width << " " << mode;
            EXPECT_EQ((*image)[0][width - 1].red, 0) << "beyond the faces' reach";
        }
    }
}

TEST(ExtractorCore, AShotWithoutPhotographIsPassedOver) {
    Square square;
    FakeShot missing(CqvVect3<double>(1, 1, 10), 100), good(CqvVect3<double>(3, 3, 8), 120);
    missing.usable = false;
    missing.colour = [](const CqvVect2<double>&) { return CqvRGBA(0, 0, 255, 255); };
    CqvCollection<CqvTxShot_Itf*> shots;
    shots.Add(&missing);
    shots.Add(&good);
    CqvImageT<CqvColor> image(16, 16, true);
    X extractor;
    extractor.SetShots(shots);
    extractor.SetFaces(square.faces);
    extractor.SetImage(&image);
    extractor.SetShotMode(1);
    ASSERT_EQ(extractor.ExtractBlended(), 0);
    EXPECT_EQ(missing.locks, 1) << "asked once, then the rest of its pass is passed over";
    EXPECT_EQ(missing.samples, 0);
    EXPECT_EQ(image[15 - 2][4].red, 200);
    EXPECT_EQ(image[15 - 2][4].blue, 50);
}

TEST(ExtractorCore, BlackSamplesCountAsOneAndUnreachedTexelsKeepTheirColour) {
    Square square;
    FakeShot shot(CqvVect3<double>(2, 2, 10), 100);
    shot.colour = [](const CqvVect2<double>&) { return CqvRGBA(0, 0, 0, 255); };
    CqvCollection<CqvTxShot_Itf*> shots;
    shots.Add(&shot);
    CqvImageT<CqvColor> image(16, 16, false);
    image = CqvColor(7, 8, 9);
    X extractor;
    extractor.SetShots(shots);
    extractor.SetFaces(square.faces);
    extractor.SetImage(&image);
    for (int mode : {0, 1, 2}) {
        extractor.SetShotMode(mode);
        ASSERT_EQ(mode == 2 ? extractor.ExtractPerTexel() : extractor.ExtractBlended(), 0);
        EXPECT_EQ(image[15 - 3][4].red, 1) << mode;
        EXPECT_EQ(image[15 - 3][4].blue, 1) << mode;
        EXPECT_EQ(image[0][15].red, 7) << mode;
        EXPECT_EQ(image[0][15].blue, 9) << mode;
    }
    EXPECT_EQ(extractor.GetImage(), &image);
}

// An image the extractor makes itself is black wherever no pass colours a
// texel, also when its memory held other pixels before, and wholly black
// when the extraction is cancelled.
TEST(ExtractorCore, AnImageMadeByTheExtractorIsBlackWhereNothingIsColoured) {
    struct Cancelling : X {
        bool cancel = false;
        bool ContinueOrCancel() override { return !cancel; }
    };
    // Freed blocks of the image's size, full of another colour, for the
    // image to be made in.
    const auto dirty = [] {
        constexpr std::size_t kRowBytes = (16 * 3 + 3) / 4 * 4;
        std::vector<void*> blocks;
        for (int k = 0; k < 8; ++k) {
            blocks.push_back(std::malloc(kRowBytes * 16));
            std::memset(blocks.back(), 0xa5, kRowBytes * 16);
        }
        for (void* block : blocks)
            std::free(block);
    };
    Square square;
    FakeShot shot(CqvVect3<double>(2, 2, 10), 100);
    shot.colour = [](const CqvVect2<double>&) { return CqvRGBA(40, 50, 60, 255); };
    CqvCollection<CqvTxShot_Itf*> shots;
    shots.Add(&shot);
    for (const bool cancel : {false, true})
        for (int mode : {0, 1, 2}) {
            Cancelling extractor;
            extractor.cancel = cancel;
            extractor.SetShots(shots);
            extractor.SetFaces(square.faces);
            extractor.SetSize(16, 16);
            extractor.SetShotMode(mode);
            dirty();
            const int result = mode == 2 ? extractor.ExtractPerTexel() : extractor.ExtractBlended();
            EXPECT_EQ(result, cancel ? -1 : 0) << mode;
            const std::unique_ptr<CqvImageT<CqvColor>> image(extractor.GetImage());
            ASSERT_NE(image, nullptr);
            int black = 0, coloured = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const CqvColor& c = (*image)[y][x];
                    // The shot's colour, give or take the rounding of the sums.
                    const auto near = [](int v, int want) { return std::abs(v - want) <= 1; };
                    black += c.red == 0 && c.green == 0 && c.blue == 0;
                    coloured += near(c.red, 40) && near(c.green, 50) && near(c.blue, 60);
                }
            EXPECT_EQ(black + coloured, 16 * 16) << "mode " << mode << (cancel ? ", cancelled" : "");
            EXPECT_EQ(coloured > 0, !cancel) << mode;
            EXPECT_EQ((*image)[0][15].red, 0) << mode;
        }
}

} // namespace

namespace {

TEST(ExtractorCore, PerTexelDigitsZeroStillWeighAHundredth) {
    Square square;
    // The far shot's sharpened share rounds to the digits (0, 0), the near
    // one's to (9, 9): weights 0.01 and 0.99.
    FakeShot nearShot(CqvVect3<double>(2, 2, 10), 100), farShot(CqvVect3<double>(2, 2, 1000), 100);
    nearShot.colour = [](const CqvVect2<double>&) { return CqvRGBA(100, 100, 100, 255); };
    farShot.colour = [](const CqvVect2<double>&) { return CqvRGBA(250, 250, 250, 255); };
    CqvCollection<CqvTxShot_Itf*> shots;
    shots.Add(&nearShot);
    shots.Add(&farShot);
    CqvImageT<CqvColor> image(16, 16, true);
    X extractor;
    extractor.SetShots(shots);
    extractor.SetFaces(square.faces);
    extractor.SetImage(&image);
    std::vector<unsigned char> record;
    extractor.EncodeTexelWeights(&square.lower, 0.3, 0.3, 0.4, CqvVect3<double>(2, 1, 0), 0.1, record);
    EXPECT_EQ(record, (std::vector<unsigned char>{9, 9, 0, 0}));
    ASSERT_EQ(extractor.ExtractPerTexel(), 0);
    EXPECT_EQ(farShot.samples, nearShot.samples);
    EXPECT_EQ(image[15 - 2][4].red, 101); // (0.99 * 100 + 0.01 * 250) / 1
}

} // namespace

namespace {

// The texel records are the digits of the maps ComputePointWeights and
// SharpenWeights make, ties included: two shots at one place weigh the
// same and the later one keeps the key, as do the shots behind the face.
TEST(ExtractorCore, TexelRecordsAreTheDigitsOfTheSharpenedPointWeights) {
    Square square;
    std::vector<CqvVect3<double>> few = {CqvVect3<double>(2, 2, 10), CqvVect3<double>(-3, 1, 6),
                                         CqvVect3<double>(2, 2, 10), CqvVect3<double>(5, 4, 3),
                                         CqvVect3<double>(1, 1, -4), CqvVect3<double>(0, 3, -9),
                                         CqvVect3<double>(9, -2, 20)};
    // More shots than a record keeps on the stack.
    std::vector<CqvVect3<double>> many;
    for (int s = 0; s < 40; ++s)
        many.emplace_back(std::cos(0.7 * s) * (3 + s % 5), std::sin(0.7 * s) * 4,
                          s % 4 == 3 ? -5.0 : 2.0 + s % 7);
    for (const std::vector<CqvVect3<double>>* eyes : {&few, &many}) {
        std::vector<std::unique_ptr<FakeShot>> owned;
        CqvCollection<CqvTxShot_Itf*> shots;
        for (const CqvVect3<double>& eye : *eyes) {
            owned.push_back(std::make_unique<FakeShot>(eye, 100));
            shots.Add(owned.back().get());
        }
        X extractor;
        extractor.SetShots(shots);
        extractor.SetFaces(square.faces);
        for (const auto& [c0, c1, c2] :
             {std::array<double, 3>{0.3, 0.3, 0.4}, {1.0, 0.0, 0.0}, {0.1, 0.8, 0.1}})
            for (double sigma : {0.1, 0.0, 0.5}) {
                const CqvVect3<double> p(1 + 2 * c1, 0.5 + 2 * c2, 0);
                X::WeightMap weights;
                extractor.ComputePointWeights(&square.lower, c0, c1, c2, p, weights);
                X::SharpenWeights(weights, sigma);
                std::vector<unsigned char> expected(2 * shots.GetCount(), 0);
                for (const auto& [w, s] : weights) {
                    int d1, d2;
                    X::GetWeightDigits(w, d1, d2);
                    expected[2 * s] = static_cast<unsigned char>(d1);
                    expected[2 * s + 1] = static_cast<unsigned char>(d2);
                }
                std::vector<unsigned char> record;
                extractor.EncodeTexelWeights(&square.lower, c0, c1, c2, p, sigma, record);
                EXPECT_EQ(record, expected)
                    << c0 << " " << c1 << " " << sigma << " " << eyes->size() << " shots";
            }
    }
}

// A shot whose centre and focal never change, as a document shot's: the
// weights of many points may be worked out from the kept centres at once,
// with the same values as asked shot by shot.
class CentredShot final : public CqvTxShot_Itf {
public:
    CentredShot(CqvVect3<double> c, double f) : centre(c), focal(f) {}
    int GetImageWidth() const override { return 1000; }
    int GetImageHeight() const override { return 1000; }
    CqvVect3<double> GetDirectionToCamera(const CqvVect3<double>& p) const override { return centre - p; }
    double GetFocal() const override { return focal; }
    bool GetCentre(CqvVect3<double>& c) const override {
        c = centre;
        return true;
    }
    bool Project(const CqvVect3<double>&, CqvVect2<double>& q, bool) const override {
        q = CqvVect2<double>(0, 0);
        return false;
    }
    bool HasDistortion() const override { return false; }
    CqvRGBA SampleColor(const CqvVect2<double>&) const override { return CqvRGBA(0, 0, 0, 255); }
    void LockImage() override {}
    void UnlockImage() override {}
    bool IsImageLocked() const override { return false; }

    CqvVect3<double> centre;
    double focal;
};

// Shots with kept centres weigh a point bit for bit as shots asked one by
// one do: in front, behind, at the point itself (no finite weight), twice
// the same camera, for lists of every length up to a few past four.
TEST(ExtractorCore, KeptShotCentresWeighPointsAsShotsAskedOneByOne) {
    Square square;
    const std::vector<std::pair<CqvVect3<double>, double>> cameras = {
        {{2, 2, 10}, 100},    {{-3, 1, 6}, 80}, {{1, 1, -4}, 100},  {{2, 2, 10}, 100},     {{5, 4, 3}, 250},
        {{1.8, 1.4, 0}, 100}, {{0, 3, -9}, 60}, {{9, -2, 20}, 120}, {{2.5, 0.5, 1e-9}, 90}};
    for (std::size_t count = 1; count <= cameras.size(); ++count) {
        std::vector<std::unique_ptr<CqvTxShot_Itf>> owned;
        CqvCollection<CqvTxShot_Itf*> asked, kept;
        for (std::size_t s = 0; s < count; ++s) {
            owned.push_back(std::make_unique<FakeShot>(cameras[s].first, cameras[s].second));
            asked.Add(owned.back().get());
            owned.push_back(std::make_unique<CentredShot>(cameras[s].first, cameras[s].second));
            kept.Add(owned.back().get());
        }
        X one, many;
        one.SetShots(asked);
        many.SetShots(kept);
        for (const auto& [c0, c1, c2] :
             {std::array<double, 3>{0.3, 0.3, 0.4}, {1.0, 0.0, 0.0}, {0.1, 0.8, 0.1}, {0.0, 0.1, 0.9}}) {
            const CqvVect3<double> p(1 + 2 * c1 - 0.2 * c0, 0.5 + 2 * c2, 0);
            for (const CqvVect3<double>& at : {p, CqvVect3<double>(1.8, 1.4, 0)}) {
                X::WeightMap expected, weights;
                one.ComputePointWeights(&square.lower, c0, c1, c2, at, expected);
                many.ComputePointWeights(&square.lower, c0, c1, c2, at, weights);
                ASSERT_EQ(weights.size(), expected.size()) << count << " shots";
                for (auto e = expected.begin(), w = weights.begin(); e != expected.end(); ++e, ++w) {
                    EXPECT_EQ(std::memcmp(&e->first, &w->first, sizeof(double)), 0) << count << " shots";
                    EXPECT_EQ(e->second, w->second) << count << " shots";
                }
                std::vector<unsigned char> expectedRecord, record;
                one.EncodeTexelWeights(&square.lower, c0, c1, c2, at, 0.1, expectedRecord);
                many.EncodeTexelWeights(&square.lower, c0, c1, c2, at, 0.1, record);
                EXPECT_EQ(record, expectedRecord) << count << " shots";
            }
        }
    }
}

} // namespace

namespace {

// In per-texel mode a texel inside one face takes each shot's sample at the
// weight its own record gives that shot, the sums kept in float in shot order.
// With flat faces and with corners whose normals lean apart, so that the
// normal a texel's weights are taken along changes across the face.
TEST(ExtractorCore, PerTexelColoursFollowEachTexelsOwnRecord) {
    for (const bool bent : {false, true}) {
        SCOPED_TRACE(bent ? "bent corners" : "flat corners");
        constexpr int kSize = 32;
        // Two faces apart in the texture, whose texels' records differ.
        FakeFace left({CqvVect3<double>(0, 0, 0), CqvVect3<double>(4, 0, 0), CqvVect3<double>(4, 4, 0)},
                      {CqvVect2<double>(0, 0), CqvVect2<double>(0.5, 0), CqvVect2<double>(0.5, 0.5)}),
            right({CqvVect3<double>(5, 1, 0), CqvVect3<double>(9, 1, 0), CqvVect3<double>(9, 5, 0)},
                  {CqvVect2<double>(0.5, 0.5), CqvVect2<double>(1, 0.5), CqvVect2<double>(1, 1)});
        if (bent)
            for (FakeFace* f : {&left, &right})
                for (int k = 0; k < 3; ++k) {
                    const CqvVect3<double> n(0.6 * (k - 1), k == 1 ? 0.7 : -0.3, 1.0);
                    f->corners[static_cast<std::size_t>(k)] = n * (1.0 / std::sqrt(n.Dot(n)));
                }
        CqvCollection<CqvTxFace3D_Itf*> faces;
        faces.Add(&left);
        faces.Add(&right);
        FakeShot a(CqvVect3<double>(1, 1, 10), 100), b(CqvVect3<double>(3, 3, 8), 120),
            c(CqvVect3<double>(6, -2, 5), 90);
        const std::array<CqvRGBA, 3> colours = {CqvRGBA(200, 20, 20, 255), CqvRGBA(20, 200, 20, 255),
                                                CqvRGBA(20, 20, 200, 255)};
        const std::array<FakeShot*, 3> owned = {&a, &b, &c};
        CqvCollection<CqvTxShot_Itf*> shots;
        for (std::size_t s = 0; s < owned.size(); ++s) {
            owned[s]->colour = [colour = colours[s]](const CqvVect2<double>&) { return colour; };
            shots.Add(owned[s]);
        }
        X extractor;
        extractor.SetShots(shots);
        extractor.SetFaces(faces);
        extractor.SetSize(kSize, kSize);
        ASSERT_EQ(extractor.ExtractPerTexel(), 0);
        std::unique_ptr<CqvImageT<CqvColor>> image(extractor.GetImage());
        ASSERT_NE(image, nullptr);
        int checked = 0;
        for (const auto& [face, other] : {std::pair{&left, &right}, {&right, &left}}) {
            // Only texels the other face does not reach: one both reach may
            // take a shot through the other face's record.
            double ox[3], oy[3];
            for (int k = 0; k < 3; ++k)
                ox[k] = kSize * other->coordinates[k].x, oy[k] = kSize * other->coordinates[k].y;
            checked += txtest::ExpectPerTexelColours(extractor, *face, *image, kSize, colours, [&](int i, int j) {
                return X::ClassifyTexel(i, j, ox, oy) == -1;
            });
        }
        EXPECT_GT(checked, 100);
    }
}

} // namespace
