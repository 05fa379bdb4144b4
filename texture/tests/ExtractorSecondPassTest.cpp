// The best-shot mode's second pass against a plain loop over shots, faces
// and texels: every texel the two passes colour has exactly the colour of
// the plain sums, including those where the other shots' small weights
// move a channel, on one thread and on several.
#include "texture/CqvTextureExtractor.h"

#include "texture/tests/ExtractorFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using txtest::FakeFace;
using txtest::Sheet;
using txtest::SheetShot;
using txtest::StripedVisibility;
using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;
using X = CqvTextureExtractor;

// The weight and the three channel sums of a texel, as 32-bit floats.
using Sums = std::array<float, 4>;

// One gathering pass as a plain loop: for each shot, each face of the list
// that the pass takes, each texel of its bounds not yet sampled by that
// shot, sampled on the face and added with its weight.
void PlainPass(std::vector<Sums>& texels, int width, int height, const Sheet& sheet,
               const std::vector<int>& faces, const std::vector<std::array<int, 3>>& best,
               const std::vector<SheetShot*>& shots, CqvTxVisibility_Itf& visibility, bool firstPass) {
    for (int s = 0; s < static_cast<int>(shots.size()); ++s) {
        SheetShot& shot = *shots[static_cast<std::size_t>(s)];
        visibility.BeginShot(&shot);
        std::vector<bool> done(texels.size(), false);
        for (int f : faces) {
            const FakeFace& face = *sheet.faces[static_cast<std::size_t>(f)];
            float w[3];
            for (int k = 0; k < 3; ++k)
                w[k] = best[static_cast<std::size_t>(f)][static_cast<std::size_t>(k)] == s ? 1.0f : 0.0f;
            const bool any = w[0] != 0.0f || w[1] != 0.0f || w[2] != 0.0f;
            if (firstPass != any)
                continue;
            double x[3], y[3];
            for (int k = 0; k < 3; ++k) {
                x[k] = width * face.coordinates[static_cast<std::size_t>(k)].x;
                y[k] = height * face.coordinates[static_cast<std::size_t>(k)].y;
            }
            X::TexelBounds b;
            double a0, b0;
            if (!X::GetTexelBounds(x, y, width, height, b) || !X::GetSamplePoint(0, 0, 0, x, y, a0, b0))
                continue;
            const V3 p0 = face.points[0], e1 = face.points[1] - p0, e2 = face.points[2] - p0;
            for (int j = b.minY; j <= b.maxY; ++j)
                for (int i = b.minX; i <= b.maxX; ++i) {
                    const std::size_t at = static_cast<std::size_t>(j) * width + i;
                    const int cls = X::ClassifyTexel(i, j, x, y);
                    double a, c;
                    if (done[at] || cls < 0 || !X::GetSamplePoint(cls, i, j, x, y, a, c))
                        continue;
                    const V3 p = p0 + e1 * a + e2 * c;
                    V2 q;
                    if (!shot.Project(p, q, true) || !visibility.IsVisible(p, &face, q))
                        continue;
                    const float weight =
                        firstPass ? static_cast<float>((1.0 - a - c) * w[0] + a * w[1] + c * w[2]) : 1e-5f;
                    if (shot.HasDistortion())
                        shot.Project(p, q, false);
                    CqvRGBA colour = shot.SampleColor(q);
                    if (colour.blue == 0 && colour.green == 0 && colour.red == 0)
                        colour.blue = colour.green = colour.red = 1;
                    Sums& t = texels[at];
                    t[0] += weight;
                    t[1] += colour.blue * weight;
                    t[2] += colour.green * weight;
                    t[3] += colour.red * weight;
                    done[at] = true;
                }
        }
        visibility.EndShot(&shot);
    }
}

CqvColor ColourOf(const Sums& t) {
    CqvColor c;
    for (int k = 0; k < 3; ++k)
        c[k] =
            static_cast<unsigned char>(std::clamp(t[static_cast<std::size_t>(k) + 1] / t[0], 0.0f, 255.0f));
    return c;
}

TEST(ExtractorSecondPass, ColoursEveryTexelAsThePlainPassesDo) {
    // Overhead cameras of one focal length; the visibility hides a different
    // part of the sheet from every shot, so that some texels lose their best
    // shots and keep only a little weight or none.
    constexpr SheetShot::Look kLook{800.0, 0.0, 17.0};
    constexpr StripedVisibility::Stripes kStripes{2.3, 1.7, 1.9, 1.0, 0.4};
    constexpr Sheet::Shape kShape{0.25, 1.3, 1.1, 0.03, 0.94};
    const Sheet sheet(14, kShape);
    std::vector<std::unique_ptr<SheetShot>> owned;
    std::vector<SheetShot*> shots;
    CqvCollection<CqvTxShot_Itf*> shotList;
    // Overhead cameras spread over the sheet: the best shot changes from
    // corner to corner, and many shots may add to one texel.
    for (int s = 0; s < 9; ++s) {
        const V3 centre(0.4 + 1.6 * (s % 3) + 0.3 * (s / 3), 0.5 + 1.5 * (s / 3), 3.0 + 0.2 * s);
        owned.push_back(std::make_unique<SheetShot>(s, centre, s == 4, kLook));
        shots.push_back(owned.back().get());
        shotList.Add(owned.back().get());
    }
    const int width = 181, height = 173;

    X weights;
    weights.SetShots(shotList);
    weights.SetFaces(sheet.list);
    std::vector<std::array<int, 3>> best(sheet.faces.size());
    std::vector<int> all;
    for (int f = 0; f < static_cast<int>(sheet.faces.size()); ++f) {
        all.push_back(f);
        for (int k = 0; k < 3; ++k) {
            X::WeightMap map;
            weights.ComputeVertexWeights(f, k, map);
            best[static_cast<std::size_t>(f)][static_cast<std::size_t>(k)] =
                map.empty() ? -1 : map.begin()->second;
        }
    }

    StripedVisibility plainVisibility(kStripes);
    std::vector<Sums> first(static_cast<std::size_t>(width) * height, Sums{0, 0, 0, 0});
    PlainPass(first, width, height, sheet, all, best, shots, plainVisibility, true);
    // The faces with a texel that no best shot coloured.
    std::vector<int> second;
    for (int f : all) {
        const FakeFace& face = *sheet.faces[static_cast<std::size_t>(f)];
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = width * face.coordinates[static_cast<std::size_t>(k)].x;
            y[k] = height * face.coordinates[static_cast<std::size_t>(k)].y;
        }
        X::TexelBounds b;
        ASSERT_TRUE(X::GetTexelBounds(x, y, width, height, b));
        bool joins = false;
        for (int j = b.minY; j <= b.maxY && !joins; ++j)
            for (int i = b.minX; i <= b.maxX && !joins; ++i)
                joins = X::ClassifyTexel(i, j, x, y) != -1 &&
                        first[static_cast<std::size_t>(j) * width + i][0] <= 1e-10f;
        if (joins)
            second.push_back(f);
    }
    std::vector<Sums> both = first;
    PlainPass(both, width, height, sheet, second, best, shots, plainVisibility, false);

    // The fixture must show the fault: the second pass reaches texels the
    // best shots coloured and moves a channel of some of them.
    int moved = 0;
    for (std::size_t at = 0; at < both.size(); ++at)
        if (first[at][0] > 0.0f) {
            const CqvColor a = ColourOf(first[at]), b = ColourOf(both[at]);
            moved += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
        }
    ASSERT_FALSE(second.empty());
    ASSERT_GT(moved, 0);

    for (int threads : {1, 3}) {
        StripedVisibility visibility(kStripes);
        X extractor;
        extractor.SetShots(shotList);
        extractor.SetFaces(sheet.list);
        extractor.SetVisibility(&visibility);
        extractor.SetSize(width, height);
        extractor.SetShotMode(0);
        extractor.SetThreadCount(threads);
        ASSERT_EQ(extractor.ExtractBlended(), 0);
        std::unique_ptr<CqvImageT<CqvColor>> image(extractor.GetImage());
        ASSERT_NE(image, nullptr);
        int wrong = 0;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                const Sums& t = both[static_cast<std::size_t>(j) * width + i];
                if (!(t[0] > 0.0f))
                    continue;
                const CqvColor expected = ColourOf(t), got = (*image)[height - 1 - j][i];
                const bool same = got[0] == expected[0] && got[1] == expected[1] && got[2] == expected[2];
                wrong += same ? 0 : 1;
                EXPECT_TRUE(same || wrong > 5)
                    << "texel " << i << ", " << j << " on " << threads << " threads";
            }
        EXPECT_EQ(wrong, 0) << threads << " threads";
    }
}

} // namespace
