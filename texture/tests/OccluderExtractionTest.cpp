// A grey wall with a red box standing in front of it, photographed by ray
// casting from cameras that see the box hide different parts of the wall:
// the wall's texture, extracted with the CPU face-id frames, must take no
// red from the box, not even in a band along the box's outline.
#include "texture/CtxTextureExtractor.h"

#include "MeshObjectFixtures.h"
#include "ShotFixtures.h"
#include "texture/CqvTextureExtractor.h"
#include "texture/CtxFaceIdVisibility.h"
#include "texture/CtxSimpleMeshPartitioner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

constexpr int kWidth = 320, kHeight = 240;
constexpr double kFocal = 300, kCx = 160, kCy = 120;
// The wall: 2 x 2 in the plane z = 0; the box: 0.6 wide, 0.4 to 1.0 in
// front of it.
constexpr double kWallSide = 2.0, kBoxSide = 0.6;
const V3 kBoxPlace(0.7, 0.7, 0.4);

// The wall's grey varies slowly, so that a red tint stands out.
CqvColor WallColour(const V3& p) {
    const auto grey = static_cast<unsigned char>(150 + 40 * std::sin(2.0 * p.x + 1.3 * p.y));
    CqvColor c;
    c.red = c.green = c.blue = grey;
    return c;
}

CqvColor BoxColour() {
    CqvColor c;
    c.red = 230;
    c.green = 20;
    c.blue = 20;
    return c;
}

// Entry distance of the ray o + t d into the box, or -1.
double HitBox(const V3& o, const V3& d) {
    double t0 = -1e300, t1 = 1e300;
    const double os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const double lo[3] = {kBoxPlace.x, kBoxPlace.y, kBoxPlace.z};
    for (int k = 0; k < 3; ++k) {
        if (std::abs(ds[k]) < 1e-15) {
            if (os[k] < lo[k] || os[k] > lo[k] + kBoxSide)
                return -1;
            continue;
        }
        double a = (lo[k] - os[k]) / ds[k], b = (lo[k] + kBoxSide - os[k]) / ds[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t0 <= t1 && t0 > 0 ? t0 : -1;
}

bool Reddish(const CqvColor& c) {
    return c.red > c.green + 25;
}

class Occluder : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        txtest::Grid(m_wall, 4, 4, kWallSide / 4);
        txtest::Cube(m_box, kBoxSide);
        m_box.object.GetTransformParams().SetTranslation(kBoxPlace);
        CtxTextureExtractor::TakeWorldMatrix(&m_wall.object);
        CtxTextureExtractor::TakeWorldMatrix(&m_box.object);
        const V3 target(1.0, 1.0, 0.0);
        // Oblique views from four sides and one straight on: each hides its
        // own part of the wall behind the box.
        const V3 eyes[5] = {V3(1.0, 1.0, 3.2), V3(-1.0, 0.6, 2.6), V3(3.0, 1.4, 2.6), V3(1.3, -1.0, 2.6),
                            V3(0.7, 3.0, 2.6)};
        for (int s = 0; s < 5; ++s) {
            const std::array<double, 9> r = txtest::LookAt(eyes[s], target, V3(0, 1, 0));
            CqvCameraParameters camera(kCx, kCy, kFocal, 0.0, r);
            camera.m_position = eyes[s];
            CqvImageT<CqvColor> photograph(kWidth, kHeight, true);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const double cx = (x - kCx) / kFocal, cy = (y - kCy) / kFocal;
                    const V3 d(r[0] * cx + r[3] * cy + r[6], r[1] * cx + r[4] * cy + r[7],
                               r[2] * cx + r[5] * cy + r[8]);
                    const double box = HitBox(eyes[s], d);
                    const double wall = d.z < 0 ? -eyes[s].z / d.z : -1;
                    const V3 onWall = eyes[s] + d * wall;
                    if (box > 0)
                        photograph[y][x] = BoxColour();
                    else if (wall > 0 && onWall.x >= 0 && onWall.x <= kWallSide && onWall.y >= 0 &&
                             onWall.y <= kWallSide)
                        photograph[y][x] = WallColour(onWall);
                }
            m_shots.push_back(std::make_unique<CqvShot>());
            ASSERT_TRUE(txtest::MakeShot(*m_shots.back(), m_folder, "s" + std::to_string(s) + ".ppm",
                                         photograph, camera));
            m_shots.back()->SetId(20 + s);
            m_shotList.Add(m_shots.back().get());
        }
    }

    txtest::TempFolder m_folder;
    txtest::MeshObject m_wall, m_box;
    std::vector<std::unique_ptr<CqvShot>> m_shots;
    CqvCollection<CqvShot*> m_shotList;
};

TEST_P(Occluder, NoTexelOfTheWallTakesTheBoxsColour) {
    CtxFaceIdVisibility visibility({&m_wall.object, &m_box.object});
    CtxExtractTextureData data;
    data.visibility = &visibility;
    data.shotMode = GetParam();
    data.sizeType = CtxExtractTextureData::kSizeLow;
    for (int i = 0; i < m_shotList.GetCount(); ++i)
        data.shotIds.insert(m_shotList[i]->GetId());
    data.estimatedArea =
        static_cast<int>(CtxTextureExtractor::EstimateTextureArea(&m_wall.object, m_shotList));
    data.faceCount = m_wall.object.GetFaceCount();
    data.progressStep = 1 + data.faceCount / 10;

    CtxTextureExtractor extractor;
    extractor.SetData(data);
    extractor.SetShots(m_shotList);
    extractor.SetVisibility(&visibility);
    extractor.ReleasePatch();
    CtxSimpleMeshPartitioner partitioner(&m_wall.object);
    ASSERT_TRUE(partitioner.PartitionGreedy(data.degreesPerTexture));
    ASSERT_EQ(partitioner.GetPatches().GetCount(), 1);
    extractor.CreatePatches(&m_wall.object, partitioner.GetPatches());
    int width = 0, height = 0, status = 0;
    extractor.UnfoldPatch(&m_wall.object, data, 0, width, height, status);
    ASSERT_EQ(status, 0);
    extractor.SetImage(new CqvImageT<CqvColor>(width, height, true));
    ASSERT_EQ(extractor.GatherColours(), 0);
    const std::unique_ptr<CqvImageT<CqvColor>> texture(extractor.TakeImage());
    extractor.ReleasePatch();
    ASSERT_NE(texture, nullptr);

    int red = 0, grey = 0;
    for (int j = 0; j < texture->GetHeight(); ++j)
        for (int i = 0; i < texture->GetWidth(); ++i) {
            const CqvColor c = (*texture)[j][i];
            red += Reddish(c);
            grey += !Reddish(c) && c.red > 60;
        }
    // Most of the wall is seen by some shot.
    EXPECT_GT(grey, texture->GetWidth() * texture->GetHeight() / 2);
    EXPECT_EQ(red, 0) << "of " << texture->GetWidth() * texture->GetHeight() << " texels";
}

INSTANTIATE_TEST_SUITE_P(Modes, Occluder, testing::Values(0, 1, 2));

} // namespace
