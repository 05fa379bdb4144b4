/*
 * Checks marker transfer between shots from the bottom up: first the window and pixel helpers,
 * then candidate ranking and correlation scores, and last the search through a synthetic scene.
 * The score tests compare CorrelateCandidates with a slow double-precision correlation on random
 * images from fixed seeds. The scene tests render one textured plane through four cameras, so the
 * true position of a marker in another shot comes from projecting the same 3D point. Reference
 * markers and positions go straight into MatchInOtherShots and FindCandidates, while the last test
 * stores them in a database and lets TransferMarkers gather them.
 */
#include "shots/CqvMarkerTransfer.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "foundation/cameras/CqvCameraParameters.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvImageT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>

namespace {

using Grey8 = CqvGrayT<unsigned char>;
using GreyImage = CqvImageT<Grey8>;
using ColorImage = CqvImageT<CqvColor>;

TEST(MarkerTransferWindows, FitsOnlyStrictlyInside) {
    GreyImage image(20, 10, true);
    // The expected rule is x >= 0, y >= 0, x + w < width and y + h < height. In this 20 by 10
    // image a 9-wide window at x = 10 ends at 19 and fits, while at x = 11 it reaches 20 and is
    // refused. The rule also holds for an empty window, so (19, 9) passes.
    const struct {
        int x, y, w, h;
        bool fits;
    } cases[] = {{0, 0, 9, 9, true}, {10, 0, 9, 9, true},  {11, 0, 9, 9, false}, {0, 1, 9, 9, false},
                 {0, 0, 9, 8, true}, {-1, 0, 9, 9, false}, {0, -1, 3, 3, false}, {19, 9, 0, 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(WindowFitsImage(image, c.x, c.y, c.w, c.h), c.fits) << c.x << "," << c.y;
}

TEST(MarkerTransferWindows, ReadGreyPixelByType) {
    GreyImage grey(4, 3, true);
    // The square brackets take the row first, while ReadGreyPixel takes x first, so this pixel is
    // read back below as (2, 1).
    grey[1][2].value = 77;
    ColorImage colour(4, 3, true);
    colour[1][2] = CqvColor(255, 255, 255);
    colour[0][0] = CqvColor(100, 50, 10);
    CqvImageT<CqvGrayT<unsigned short>> wide(4, 3, true);
    // Colour is weighted to grey: (100, 50, 10) gives 29.9 + 29.35 + 1.14 = 60.39, expected as 60,
    // and white must reach the full 255. The 16-bit image is refused even at a valid position,
    // because its pixel type is not supported.
    const struct {
        const CqvImage* image;
        int x, y;
        bool ok;
        int value;
    } cases[] = {{&grey, 2, 1, true, 77},    {&grey, 4, 1, false, 0},   {&grey, -1, 0, false, 0},
                 {&colour, 2, 1, true, 255}, {&colour, 0, 0, true, 60}, {&colour, 0, 3, false, 0},
                 {&wide, 0, 0, false, 0}};
    for (const auto& c : cases) {
        unsigned char out = 0;
        EXPECT_EQ(ReadGreyPixel(*c.image, c.x, c.y, out), c.ok);
        // The output value is checked on success only; what a refused read leaves in it is not
        // part of the contract tested here.
        if (c.ok) {
            EXPECT_EQ(out, c.value) << c.x << "," << c.y;
        }
    }
}

TEST(MarkerTransferRanking, InsertKeepsScoreOrderAndTies) {
    CqvCandidateList list;
    const CqvTransferCandidate in[] = {{0.5f, 1, 0}, {0.2f, 2, 0}, {0.5f, 3, 0}, {0.9f, 4, 0}, {0.2f, 5, 0}};
    for (const auto& c : in)
        InsertRankedCandidate(list, c);
    // An equal score goes behind those already present. After 1, 2, 3 and 4 the order is 2, 1, 3,
    // 4; candidate 5 ties with 2 at 0.2 and lands right after it.
    const int order[] = {2, 5, 1, 3, 4};
    ASSERT_EQ(list.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list[static_cast<std::size_t>(i)].x, order[i]);

    CqvTransferCandidate best;
    EXPECT_TRUE(CqvMarkerTransfer::FindBestCandidateNear(3.0, 0.0, list, 5, 4.0, best));
    EXPECT_EQ(best.x, 2); // 1, 2, 3, 4, 5 lie near; 2 is the earliest lowest
    // The limit acts on the squared distance: the nearest candidate, x = 3, is 2 away, and 2 * 2 =
    // 4 is not below 4.
    EXPECT_FALSE(CqvMarkerTransfer::FindBestCandidateNear(3.0, 2.0, list, 5, 4.0, best)); // strictly closer
    // The count of 3 covers the entries 2, 5 and 1 at the head of the list. From x = 4 their
    // squared distances are 4, 1 and 9, so with a limit of 1.1 candidate 5 is the one left.
    EXPECT_TRUE(CqvMarkerTransfer::FindBestCandidateNear(4.0, 0.0, list, 3, 1.1, best));
    EXPECT_EQ(best.x, 5);
}

// Zero-mean normalised correlation in double precision.
double Reference(const std::vector<double>& t, const std::vector<double>& w) {
    // Returns the mean and the root of the summed squared deviations. That sum is not divided by
    // the pixel count, since the covariance sum in the caller is not either and the factor would
    // cancel.
    const auto stats = [](const std::vector<double>& v) {
        double mean = 0.0;
        for (double x : v)
            mean += x;
        mean /= static_cast<double>(v.size());
        double s = 0.0;
        for (double x : v)
            s += (x - mean) * (x - mean);
        return std::make_pair(mean, std::sqrt(s));
    };
    const auto [mt, st] = stats(t);
    const auto [mw, sw] = stats(w);
    double c = 0.0;
    for (std::size_t k = 0; k < t.size(); ++k)
        c += (t[k] - mt) * (w[k] - mw);
    // Maps correlation 1 to score 0, no correlation to 0.5 and -1 to 1, so lower is better.
    // Neither input may be constant, or the divisor becomes zero; a caller with flat windows must
    // handle them itself.
    return (1.0 - c / (st * sw)) / 2.0;
}

TEST(MarkerTransferScore, FourKernelsMatchTheReferenceCorrelation) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    GreyImage greyT(17, 17, true);
    ColorImage colourT(17, 17, true);
    GreyImage greyD(40, 30, true);
    ColorImage colourD(40, 30, true);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x) {
            colourT[y][x] =
                CqvColor(static_cast<unsigned char>(byte(random)), static_cast<unsigned char>(byte(random)),
                         static_cast<unsigned char>(byte(random)));
            greyT[y][x].value = static_cast<unsigned char>(byte(random));
        }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            colourD[y][x] =
                CqvColor(static_cast<unsigned char>(byte(random)), static_cast<unsigned char>(byte(random)),
                         static_cast<unsigned char>(byte(random)));
            greyD[y][x].value = static_cast<unsigned char>(byte(random));
        }
    // A window that is the template itself scores 0.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            greyD[20 + y][30 + x].value = greyT[4 + y][4 + x].value;

    // Colour pixels keep their weighted sum in double instead of the byte from ReadGreyPixel,
    // because rounding to whole grey levels would shift the reference score by more than the
    // tolerance is meant to absorb.
    const auto grey = [](const CqvImage& image, int x, int y) {
        unsigned char v = 0;
        ReadGreyPixel(image, x, y, v);
        if (image.GetType() == CqvColor::kTypeCode) {
            const CqvColor c = static_cast<const ColorImage&>(image)(x, y);
            return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
        }
        return static_cast<double>(v);
    };
    const CqvImage* templates[] = {&greyT, &colourT};
    const CqvImage* destinations[] = {&greyD, &colourD};
    // Four of the six fit a 9 by 9 window into 40 by 30. The window at (30, 20) is the extreme
    // case, ending at 39 and 29, and is also where the template was copied into the grey
    // destination.
    const CqvWindowSet positions = {{0, 0}, {5, 7}, {30, 20}, {30, 21}, {31, 20}, {12, 3}};
    for (const CqvImage* t : templates)
        for (const CqvImage* d : destinations) {
            // A fresh list for each image pair keeps the count and the order check free of
            // candidates from the previous pair.
            CqvCandidateList out;
            CorrelateCandidates(positions, *t, 4, 4, *d, 9, 9, out);
            // (31, 20) and (30, 21) touch the right and bottom borders.
            ASSERT_EQ(out.size(), 4u);
            for (std::size_t i = 1; i < out.size(); ++i)
                EXPECT_LE(out[i - 1].score, out[i].score);
            for (const CqvTransferCandidate& c : out) {
                std::vector<double> tv, wv;
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 9; ++x) {
                        tv.push_back(grey(*t, 4 + x, 4 + y));
                        wv.push_back(grey(*d, c.x + x, c.y + y));
                    }
                EXPECT_NEAR(c.score, Reference(tv, wv), 2e-5) << c.x << "," << c.y;
            }
            // The copied patch joins the grey template to the grey destination alone, so the other
            // three pairs have no window with a known score of 0.
            if (t == &greyT && d == &greyD) {
                EXPECT_EQ(out.front().x, 30);
                EXPECT_NEAR(out.front().score, 0.0f, 1e-5);
            }
        }
    CqvImageT<CqvGrayT<unsigned short>> wide(40, 30, true);
    CqvCandidateList none;
    // The positions are valid, but a template of an unsupported pixel type must yield an empty
    // list rather than scores.
    CorrelateCandidates(positions, wide, 4, 4, greyD, 9, 9, none);
    EXPECT_TRUE(none.empty());
}

// Bands of windows of both template sizes, across the image and off its
// edges, over random, flat and black-and-white parts and over a copied part:
// every score within rounding of the double-precision correlation, and
// equal scores in window order.
TEST(MarkerTransferScore, BandsMatchTheReferenceCorrelation) {
    constexpr int kW = 64, kH = 48;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto next = [&] { return static_cast<unsigned char>(byte(random)); };
    GreyImage templ(17, 17, true);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x)
            templ[y][x].value = next();
    GreyImage grey(kW, kH, true);
    ColorImage colour(kW, kH, true);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Both special areas start at row 26, leaving random pixels above and between them.
            // The flat area has no variance, and the chequer alternates between the two extreme
            // values.
            const bool flat = x < 20 && y >= 26;
            const bool chequer = x >= 44 && y >= 26;
            const unsigned char v = flat ? 77 : chequer ? ((x + y) % 2 ? 255 : 0) : next();
            grey[y][x].value = v;
            // Equal channels keep the grey level at v, since the weights add up to 1, so the flat
            // and chequered areas mean the same in both destinations.
            colour[y][x] = flat || chequer ? CqvColor(v, v, v) : CqvColor(next(), next(), next());
        }
    // Windows at (30, 2) and (30, 22) see the same pixels.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x) {
            // Rows 2 to 18 go to rows 22 to 38. The ranges do not overlap, so no source row is
            // overwritten before it is read. Columns 44 to 46 of the copy replace part of the
            // chequer.
            grey[22 + y][30 + x] = grey[2 + y][30 + x];
            colour[22 + y][30 + x] = colour[2 + y][30 + x];
        }
    CqvWindowSet positions;
    // Three adjacent rows of windows step right by one and down by one every second step. They
    // begin left of the image and run past the right border, so fitting and non-fitting windows
    // are mixed. Division truncates towards zero: k = -3 gives -1.
    for (int k = -4; k < 60; ++k)
        for (int d : {0, 1, 2})
            positions.emplace(k, k / 2 + d);
    // Row 28 lies wholly below the start of the flat area, so windows at the left see nothing but
    // the constant 77: x = 0 to 9 for size 9, and x = 0 and 3 for size 17.
    for (int x = 0; x < 48; x += 3)
        positions.emplace(x, 28);
    positions.emplace(30, 2);
    positions.emplace(30, 22);

    const auto value = [](const CqvImage& image, int x, int y) {
        if (image.GetType() == CqvColor::kTypeCode) {
            const CqvColor c = static_cast<const ColorImage&>(image)(x, y);
            return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
        }
        return static_cast<double>(static_cast<const GreyImage&>(image)(x, y).value);
    };
    struct Case {
        const char* what;
        const CqvImage* destination;
        int size;
    } cases[] = {
        {"grey 9", &grey, 9}, {"grey 17", &grey, 17}, {"colour 9", &colour, 9}, {"colour 17", &colour, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the smaller template centred in the 17 by 17 image: (17 - 9) / 2 = 4, and 0 for
        // size 17. At size 17 the template fills its whole image, so the strict border rule is
        // applied to the destination and not to the template.
        const int offset = (17 - c.size) / 2;
        CqvCandidateList out;
        CorrelateCandidates(positions, templ, offset, offset, *c.destination, c.size, c.size, out);
        std::size_t fitting = 0;
        // The expected count comes from WindowFitsImage, each true adding 1, which ties the bulk
        // scoring to the same border rule as the single-window check.
        for (const auto& [x, y] : positions)
            fitting += WindowFitsImage(*c.destination, x, y, c.size, c.size);
        ASSERT_EQ(out.size(), fitting);
        // Remembers where each window ended up in the ranked list, so that the two identical
        // windows can be compared afterwards.
        std::map<std::pair<int, int>, std::size_t> rank;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const CqvTransferCandidate& w = out[i];
            rank[{w.x, w.y}] = i;
            if (i > 0) {
                EXPECT_LE(out[i - 1].score, w.score);
            }
            std::vector<double> tv, wv;
            for (int y = 0; y < c.size; ++y)
                for (int x = 0; x < c.size; ++x) {
                    tv.push_back(templ(offset + x, offset + y).value);
                    wv.push_back(value(*c.destination, w.x + x, w.y + y));
                }
            // A flat window has zero deviation, so Reference would divide by zero. The expected
            // score is 0.5, as for no correlation. Exact comparison works because equal pixels go
            // through the same arithmetic.
            const bool flat = std::all_of(wv.begin(), wv.end(), [&](double v) { return v == wv[0]; });
            EXPECT_NEAR(w.score, flat ? 0.5 : Reference(tv, wv), 1e-5) << w.x << "," << w.y;
        }
        const std::pair<int, int> first(30, 2), copy(30, 22);
        // Both windows must be present before rank is indexed, as operator[] would insert a
        // missing key with rank 0 and hide the failure.
        ASSERT_EQ(rank.count(first) + rank.count(copy), 2u);
        // Identical pixels must give bit-identical scores wherever the window lies; a difference
        // in the last bit would decide the order instead of the tie rule.
        EXPECT_EQ(out[rank[first]].score, out[rank[copy]].score);
        EXPECT_LT(rank[first], rank[copy]);
    }

    // A window far larger than a search's, of black and white pixels, whose
    // sum of squares passes 2^31: the destination holds the template itself
    // (single-precision statistics over 67600 pixels round a little).
    GreyImage large(261, 261, true);
    for (int y = 0; y < 261; ++y)
        for (int x = 0; x < 261; ++x)
            large[y][x].value = byte(random) < 128 ? 0 : 255;
    CqvCandidateList same;
    CorrelateCandidates({{0, 0}}, large, 0, 0, large, 260, 260, same);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_NEAR(same.front().score, 0.0f, 1e-3);
}

// A plane at z = 5 with a random texture, seen by cameras on the x-y plane.
class TexturedPlane {
public:
    explicit TexturedPlane(unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> value(0.0, 255.0);
        for (double& v : m_grid)
            v = value(random);
    }
    // Interpolates bilinearly between the four surrounding grid values. The grid starts at -4 and
    // spans 300 cells of 0.03, so it reaches about 5 on both axes; beyond that the clamped indexes
    // repeat the edge values. At depth 5 with focal length 600 a cell covers about 3.6 pixels, so
    // the texture varies smoothly between pixels.
    double At(double x, double y) const {
        const double gx = (x + 4.0) / kCell;
        const double gy = (y + 4.0) / kCell;
        const int ix = static_cast<int>(std::floor(gx));
        const int iy = static_cast<int>(std::floor(gy));
        const double fx = gx - ix;
        const double fy = gy - iy;
        const auto g = [this](int i, int j) {
            i = std::clamp(i, 0, kSize - 1);
            j = std::clamp(j, 0, kSize - 1);
            return m_grid[static_cast<std::size_t>(j * kSize + i)];
        };
        return (1 - fx) * (1 - fy) * g(ix, iy) + fx * (1 - fy) * g(ix + 1, iy) +
               (1 - fx) * fy * g(ix, iy + 1) + fx * fy * g(ix + 1, iy + 1);
    }
    static constexpr double kDepth = 5.0;

private:
    static constexpr double kCell = 0.03;
    static constexpr int kSize = 300;
    std::array<double, kSize * kSize> m_grid{};
};

// The cameras differ in their centre alone. The principal point is the middle of the 320 by 240
// images made by Render.
CqvDisto1Camera MakeCamera(const CqvVect3<double>& centre) {
    CqvCameraParameters p;
    p.m_focal = 600.0;
    p.m_position = centre;
    p.m_principalX = 160.0;
    p.m_principalY = 120.0;
    p.m_calibrated = true;
    return p.GetDisto1Camera();
}

GreyImage Render(const TexturedPlane& plane, const CqvDisto1Camera& camera) {
    GreyImage image(320, 240, true);
    const CqvVect3<double> c = camera.GetCenter();
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const CqvVect3<double> r = camera.GetRayDirection(CqvPoint2d(x, y));
            // Scales the ray to where it meets the plane, so its length does not matter, but r.z
            // must not be zero.
            const double t = (TexturedPlane::kDepth - c.z) / r.z;
            image[y][x].value =
                static_cast<unsigned char>(std::clamp(plane.At(c.x + r.x * t, c.y + r.y * t), 0.0, 255.0));
        }
    return image;
}

// ProjectDirection takes a direction from the camera, so the centre is subtracted first. The tests
// use the result as ground truth.
CqvVect2<double> ProjectPoint(const CqvDisto1Camera& camera, const CqvVect3<double>& p) {
    const CqvPoint2d q = camera.ProjectDirection(p - camera.GetCenter());
    return CqvVect2<double>(q.x, q.y);
}

class MarkerTransferScene : public ::testing::Test {
protected:
    void SetUp() override {
        const CqvVect3<double> centres[] = {
            {0.0, 0.0, 0.0}, {0.6, 0.0, 0.0}, {-0.5, 0.2, 0.0}, {0.1, -0.5, 0.0}};
        for (int i = 0; i < 4; ++i) {
            cameras.push_back(MakeCamera(centres[i]));
            images.push_back(Render(plane, cameras.back()));
        }
        // Shots are numbered from 1, so shot i + 1 uses camera i. The shots hold pointers into
        // images, which is why they are filled in a second loop: a push_back may move the vector's
        // elements and leave earlier pointers dangling. Do not grow images after this point.
        for (int i = 0; i < 4; ++i)
            shots[i + 1] =
                CqvTransferShot{&images[static_cast<std::size_t>(i)], cameras[static_cast<std::size_t>(i)]};
        // Reference locators on the plane around the new point.
        std::mt19937 random(3);
        std::normal_distribution<double> noise(0.0, 0.5);
        int id = 100;
        // The bounds lie slightly above 0.3 and 0.2 so that accumulated rounding cannot drop the
        // last step. This gives 5 by 5 points with ids 100 to 124.
        for (double x = -0.3; x <= 0.31; x += 0.15)
            for (double y = -0.2; y <= 0.21; y += 0.1) {
                // Depths cycle through 5, 5.02 and 5.04 by id, so the references are not exactly
                // coplanar with the texture.
                const CqvVect3<double> p(x, y, TexturedPlane::kDepth + 0.02 * (id % 3));
                positions[id] = p;
                for (int i = 0; i < 4; ++i) {
                    const CqvVect2<double> q = ProjectPoint(cameras[static_cast<std::size_t>(i)], p);
                    markers[i + 1][id] = CqvVect2<double>(q.x + noise(random), q.y + noise(random));
                }
                ++id;
            }
    }
    TexturedPlane plane{11};
    std::vector<CqvDisto1Camera> cameras;
    std::vector<GreyImage> images;
    CqvMarkerTransfer::ShotMap shots;
    CqvMarkerTransfer::ReferenceMarkers markers;
    CqvMarkerTransfer::ReferencePositions positions;
};

TEST_F(MarkerTransferScene, NewMarkerIsFoundInEveryOtherShot) {
    const CqvVect3<double> point(0.05, 0.03, TexturedPlane::kDepth);
    const CqvVect2<double> seen = ProjectPoint(cameras[0], point);
    CqvMarkerTransfer transfer(nullptr);
    CqvMarkerTransfer::MatchMap out;
    transfer.MatchInOtherShots(1, seen, shots, out, markers, positions);
    // Shot 1 is the source and gets no match of its own, which leaves three of the four shots.
    ASSERT_EQ(out.size(), 3u);
    for (const auto& [index, match] : out) {
        const CqvVect2<double> truth = ProjectPoint(cameras[static_cast<std::size_t>(index - 1)], point);
        EXPECT_LT(std::hypot(match.x - truth.x, match.y - truth.y), 2.0) << index;
    }
}

TEST_F(MarkerTransferScene, NothingWithoutSharedLocatorsOrCurrentShot) {
    const CqvVect2<double> seen = ProjectPoint(cameras[0], CqvVect3<double>(0.0, 0.0, TexturedPlane::kDepth));
    CqvMarkerTransfer transfer(nullptr);
    CqvMarkerTransfer::MatchMap out;
    CqvMarkerTransfer::ReferenceMarkers alone;
    // With markers in shot 1 alone, no locator is seen in both the source and another shot.
    alone[1] = markers[1];
    transfer.MatchInOtherShots(1, seen, shots, out, alone, positions);
    EXPECT_TRUE(out.empty());

    CqvMarkerTransfer::ShotMap others = shots;
    others.erase(1);
    transfer.MatchInOtherShots(1, seen, others, out, markers, positions);
    EXPECT_TRUE(out.empty());

    // Reference points behind the source camera give no depth range.
    CqvMarkerTransfer::ReferencePositions behind = positions;
    // The cameras sit at z = 0 and look towards positive z, so negating z puts the points behind
    // them while their markers stay unchanged.
    for (auto& [id, p] : behind)
        p.z = -p.z;
    transfer.MatchInOtherShots(1, seen, shots, out, markers, behind);
    EXPECT_TRUE(out.empty());
}

// Markers whose fit is a hair below the identity (scale 1 + 1e-12 between
// the shots) still give a template of the source's own pixels: the match is
// exact, not a pixel off.
TEST_F(MarkerTransferScene, NearIdentitySimilarityKeepsTheTemplateExact) {
    CqvMarkerTransfer::ReferenceMarkers near;
    CqvMarkerTransfer::ReferencePositions flat;
    int id = 500;
    for (double x = -0.3; x <= 0.31; x += 0.15)
        for (double y = -0.2; y <= 0.21; y += 0.1, ++id) {
            // With all points at one depth, the two views differ by a pure shift of 600 * 0.6 / 5
            // = 72 pixels. Being a whole number, it lets source and destination pixels line up,
            // which the near-zero score below relies on.
            const CqvVect3<double> p(x, y, TexturedPlane::kDepth);
            flat[id] = p;
            near[1][id] = ProjectPoint(cameras[0], p);
            const CqvVect2<double> q = ProjectPoint(cameras[1], p);
            near[2][id] = CqvVect2<double>(q.x * (1.0 + 1e-12), q.y * (1.0 + 1e-12));
        }
    CqvMarkerTransfer transfer(nullptr);
    CqvCandidateList list;
    transfer.FindCandidates(1, 2, near, images[0], images[1], cameras[0], cameras[1], CqvVect2<double>(160.0, 120.0),
                            list, 10, flat);
    ASSERT_FALSE(list.empty());
    const CqvVect2<double> truth = ProjectPoint(cameras[1], CqvVect3<double>(0.0, 0.0, TexturedPlane::kDepth));
    // Candidates from FindCandidates carry the marker's position, so they compare directly with
    // the projected point; those from CorrelateCandidates carry the window's top left corner.
    EXPECT_EQ(list.front().x, std::lround(truth.x));
    EXPECT_EQ(list.front().y, std::lround(truth.y));
    EXPECT_LT(list.front().score, 1e-3f);
}

TEST_F(MarkerTransferScene, TemplateNearTheBorderGivesNoCandidates) {
    CqvMarkerTransfer transfer(nullptr);
    CqvCandidateList list;
    // At x = 3 even a 9-pixel template, reaching 4 pixels to each side, would start at column -1.
    transfer.FindCandidates(1, 2, markers, images[0], images[1], cameras[0], cameras[1],
                            CqvVect2<double>(3.0, 100.0), list, 10, positions);
    EXPECT_TRUE(list.empty());
    // A 17-pixel template centred on 8 needs columns 0 to 16, but this image ends at 15.
    GreyImage tiny(16, 16, true);
    transfer.FindCandidates(1, 2, markers, tiny, images[1], cameras[0], cameras[1],
                            CqvVect2<double>(8.0, 8.0), list, 10, positions);
    EXPECT_TRUE(list.empty());
}

} // namespace

namespace {

// The reference data gathered from a database: locators with a position and
// their markers, keyed by the shots' indexes; a locator without a position
// is left out even where its markers would mislead.
TEST_F(MarkerTransferScene, TransferGathersReferencesFromTheDatabase) {
    CqvDatabase database(false);
    for (const auto& [id, p] : positions) {
        auto* locator = new CqvLocator;
        locator->m_hasPosition = true;
        locator->m_x = p.x;
        locator->m_y = p.y;
        locator->m_z = p.z;
        // The database assigns its own id, which the markers must use; the scene's id serves only
        // to look up the projected positions. The test does not delete the locator after handing
        // it over.
        const std::int32_t locatorId = database.AddLocator(locator, false);
        for (const auto& [shot, seen] : markers)
            database.GetMarkerDatabase().Set(CqvMarker(seen.at(id).x, seen.at(id).y), 4, 0, (1 << 24) | shot,
                                             locatorId);
    }
    auto* unplaced = new CqvLocator;
    const std::int32_t unplacedId = database.AddLocator(unplaced, false);
    // These markers move 5 pixels right per shot at a fixed height, which does not agree with the
    // cameras, so using them would disturb the match.
    for (int shot = 1; shot <= 4; ++shot)
        database.GetMarkerDatabase().Set(CqvMarker(5.0 * shot, 7.0), 4, 0, (1 << 24) | shot, unplacedId);
    // Sorting comes after the last Set and before the transfer reads the markers; keep that order
    // when adding more.
    database.GetMarkerDatabase().Sort();

    const CqvVect3<double> point(0.05, 0.03, TexturedPlane::kDepth);
    const CqvVect2<double> seen = ProjectPoint(cameras[0], point);
    CqvMarkerTransfer transfer(&database);
    CqvMarkerTransfer::MatchMap out;
    transfer.TransferMarkers(1, seen.x, seen.y, shots, out);
    ASSERT_EQ(out.size(), 3u);
    for (const auto& [index, match] : out) {
        const CqvVect2<double> truth = ProjectPoint(cameras[static_cast<std::size_t>(index - 1)], point);
        EXPECT_LT(std::hypot(match.x - truth.x, match.y - truth.y), 2.0) << index;
    }
}

} // namespace
