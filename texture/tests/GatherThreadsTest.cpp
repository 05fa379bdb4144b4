// The colour gathering on several threads gives the image of one thread,
// byte for byte, in every shot mode.
#include "texture/CqvTextureExtractor.h"

#include "texture/tests/ExtractorFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using txtest::FakeFace;
using txtest::Sheet;
using txtest::SheetShot;
using txtest::StripedVisibility;
using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

TEST(GatherThreads, EveryThreadCountGivesTheImageOfOne) {
    // Cameras of focal lengths apart; the visibility hides a different part
    // of the sheet from every shot.
    constexpr SheetShot::Look kLook{500.0, 40.0, 0.0};
    constexpr StripedVisibility::Stripes kStripes{3.0, 1.0, 2.0, 0.0, 0.5};
    constexpr Sheet::Shape kShape{0.3, 1.7, 1.3, 0.02, 0.96};
    Sheet sheet(23, kShape);
    std::vector<std::unique_ptr<SheetShot>> shots;
    CqvCollection<CqvTxShot_Itf*> shotList;
    for (int s = 0; s < 5; ++s) {
        const double a = 1.3 * s;
        shots.push_back(
            std::make_unique<SheetShot>(s, V3(2 + 3 * std::cos(a), 2 + 3 * std::sin(a), 6.0), s == 3, kLook));
        shotList.Add(shots.back().get());
    }
    // One shot below the sheet: every corner's weights write a line about it.
    shots.push_back(std::make_unique<SheetShot>(5, V3(2, 2, -6.0), false, kLook));
    shotList.Add(shots.back().get());
    // Rows enough for several blocks per worker, faces across block edges.
    const int width = 301, height = 290;
    for (int mode : {0, 1, 2}) {
        std::vector<std::unique_ptr<CqvImageT<CqvColor>>> images;
        std::vector<std::string> lines;
        for (int threads : {1, 2, 3, 7, 16}) {
            StripedVisibility visibility(kStripes);
            CqvTextureExtractor extractor;
            extractor.SetShots(shotList);
            extractor.SetFaces(sheet.list);
            extractor.SetVisibility(&visibility);
            extractor.SetSize(width, height);
            extractor.SetShotMode(mode);
            extractor.SetThreadCount(threads);
            testing::internal::CaptureStdout();
            const int result = mode == 2 ? extractor.ExtractPerTexel() : extractor.ExtractBlended();
            lines.push_back(testing::internal::GetCapturedStdout());
            ASSERT_EQ(result, 0);
            images.emplace_back(extractor.GetImage());
            ASSERT_NE(images.back(), nullptr);
        }
        const CqvImageT<CqvColor>& one = *images.front();
        int coloured = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                coloured += one[y][x].red != 0 || one[y][x].green != 0 || one[y][x].blue != 0;
        EXPECT_GT(coloured, width * height * 8 / 10) << mode;
        // The lines about the shot behind come in the order of one thread.
        if (mode != 2) {
            EXPECT_NE(lines.front().find("Shot 5 is behind the current face\n"), std::string::npos) << mode;
        }
        for (std::size_t k = 1; k < lines.size(); ++k)
            EXPECT_EQ(lines[k], lines.front()) << "mode " << mode << ", run " << k;
        for (std::size_t k = 1; k < images.size(); ++k) {
            int differ = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < 3; ++c)
                        differ += (*images[k])[y][x][c] != one[y][x][c];
            EXPECT_EQ(differ, 0) << "mode " << mode << ", run " << k;
        }
    }
}

} // namespace
