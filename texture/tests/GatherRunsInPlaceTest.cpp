// Runs of inside texels that the shot passes colour in place, four at a
// time, give the bytes of the general path: runs that end within a group
// of four, leave the photograph, cross the outline of a nearer face or
// sample black pixels, and per texel, runs of texels some of which no
// earlier shot has seen.
#include "texture/CqvTextureExtractor.h"

#include "MeshObjectFixtures.h"
#include "ShotFixtures.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxFaceIdVisibility.h"
#include "texture/CtxShot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

// The document shot without its projection terms: every texel takes the
// general path, through ProjectPointsBothWays and SampleColors.
class GeneralShot : public CtxShot {
public:
    using CtxShot::CtxShot;
    const tx::PinholeTerms* GetPinholeTerms() const override { return nullptr; }
};

TEST(GatherRunsInPlace, GiveTheBytesOfTheGeneralPath) {
    constexpr int kWidth = 160, kHeight = 120;
    txtest::TempFolder folder;
    // A sheet of quads, and a small cube standing on it in front of the
    // cameras: its outline crosses the sheet's runs in every frame.
    txtest::MeshObject sheet, block;
    txtest::Grid(sheet, 5, 4, 0.25);
    txtest::Cube(block, 0.2);
    txtest::Place(block, V3(0.55, 0.4, 0.0));
    // Every channel changing its own way, and a black band.
    CqvImageT<CqvColor> photograph(kWidth, kHeight, false);
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c) {
            const bool black = r >= 50 && r < 70;
            photograph[r][c] = black ? CqvColor(0, 0, 0)
                                     : CqvColor(static_cast<unsigned char>(7 * c + 3 * r),
                                                static_cast<unsigned char>((5 * r) ^ c),
                                                static_cast<unsigned char>(11 * (c + r) + 1));
        }
    // Views from three sides; the nearest sees only part of the sheet, so
    // runs leave its photograph.
    const V3 target(0.6, 0.5, 0.0);
    const V3 eyes[3] = {V3(0.4, -0.9, 1.6), V3(1.9, 1.2, 1.4), V3(0.2, 0.9, 0.7)};
    std::vector<std::unique_ptr<CqvShot>> shots;
    for (int s = 0; s < 3; ++s) {
        CqvCameraParameters camera(kWidth / 2.0, kHeight / 2.0, 150.0 + 40.0 * s, -0.05,
                                   txtest::LookAt(eyes[s], target, V3(0, 0, 1)));
        camera.m_position = eyes[s];
        camera.m_calibrated = true;
        shots.push_back(std::make_unique<CqvShot>());
        ASSERT_TRUE(txtest::MakeShot(*shots.back(), folder, "p" + std::to_string(s) + ".ppm", photograph,
                                     camera, 2));
    }
    CqvCollection<CqvFace*> faces;
    for (int f = 0; f < sheet.object.GetFaces().GetCount(); ++f)
        faces.Add(sheet.object.GetFaces()[f]);
    CqvTxUVPatch patch(&sheet.object.GetTopoMesh());
    ASSERT_TRUE(patch.Build(faces, false));
    int width = 0, height = 0, status = 0;
    // Rows whose runs are no multiple of four long.
    patch.Layout(203, width, height, false, false, 0.0, 0, status);
    ASSERT_EQ(status, 0);
    ASSERT_GT(width * height, 20000);
    CqvCollection<CqvTxFace3D_Itf*> patchFaces;
    for (int i = 0; i < patch.Faces().GetCount(); ++i)
        patchFaces.Add(patch.Faces()[i]);

    const auto gather = [&](bool inPlace, int mode, int threads) {
        std::vector<std::unique_ptr<CtxShot>> ctx;
        CqvCollection<CqvTxShot_Itf*> list;
        for (const auto& shot : shots) {
            ctx.push_back(inPlace ? std::make_unique<CtxShot>(shot.get()) : std::make_unique<GeneralShot>(shot.get()));
            list.Add(ctx.back().get());
        }
        // Only the document shot hands out the terms the runs need.
        EXPECT_EQ(ctx.front()->GetPinholeTerms() != nullptr, inPlace);
        CtxFaceIdVisibility visibility({&sheet.object, &block.object});
        CqvTextureExtractor extractor;
        extractor.SetShots(list);
        extractor.SetFaces(patchFaces);
        extractor.SetVisibility(&visibility);
        extractor.SetSize(width, height);
        extractor.SetShotMode(mode);
        extractor.SetThreadCount(threads);
        testing::internal::CaptureStdout();
        EXPECT_EQ(mode == 2 ? extractor.ExtractPerTexel() : extractor.ExtractBlended(), 0);
        testing::internal::GetCapturedStdout();
        return std::unique_ptr<CqvImageT<CqvColor>>(extractor.GetImage());
    };
    for (int mode : {0, 1, 2})
        for (int threads : {1, 2}) {
            const auto general = gather(false, mode, threads);
            const auto inPlace = gather(true, mode, threads);
            ASSERT_NE(general, nullptr);
            ASSERT_NE(inPlace, nullptr);
            int coloured = 0, differ = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    coloured += (*general)[y][x].red != 0 || (*general)[y][x].green != 0 ||
                                (*general)[y][x].blue != 0;
                    for (int c = 0; c < 3; ++c)
                        differ += (*inPlace)[y][x][c] != (*general)[y][x][c];
                }
            EXPECT_GT(coloured, width * height / 2) << "mode " << mode;
            EXPECT_EQ(differ, 0) << "mode " << mode << ", threads " << threads;
        }
}

} // namespace
