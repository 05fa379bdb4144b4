// A face photographed by one camera only, at a grazing angle, across a
// convex edge from a face that the camera sees more squarely: the
// neighbour's plane crosses the lines of sight of the face's points beside
// the edge well in front of them, although the neighbour itself hides none
// of them. Every texel of the face that the photograph sees must still be
// coloured, in every shot mode, with the CPU face-id frames.
#include "texture/CtxTextureExtractor.h"

#include "MeshObjectFixtures.h"
#include "ShotFixtures.h"
#include "texture/CqvTextureExtractor.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxFaceIdVisibility.h"
#include "texture/CtxShot.h"
#include "texture/CtxSimpleMeshPartitioner.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

using V3 = CqvVect3<double>;

constexpr int kWidth = 320, kHeight = 240;
constexpr double kFocal = 500, kCx = 160, kCy = 120;
// The face: the unit square in the plane z = 0. Its neighbour across the
// edge x = 1 falls away by 15 degrees.
const double kDrop = std::tan(15.0 * 3.14159265358979 / 180.0);
// Low over the neighbour's side: the face is seen at n.v of about 0.1.
const V3 kEye(5.0, 0.5, 0.45);

CqvColor Colour(unsigned char r, unsigned char g, unsigned char b) {
    CqvColor c;
    c.red = r;
    c.green = g;
    c.blue = b;
    return c;
}

class GrazingView : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        for (const V3& v :
             {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(2, 0, -kDrop), V3(2, 1, -kDrop)})
            m_mesh.Vertex(v.x, v.y, v.z);
        m_face = m_mesh.Face({0, 1, 2, 3});
        m_mesh.Face({1, 4, 5, 2});
        CtxTextureExtractor::TakeWorldMatrix(&m_mesh.object);

        // Ray cast: the face orange, its neighbour blue, nothing else. The
        // camera is rolled, so that the edge runs across rows of pixels.
        const std::array<double, 9> r = txtest::LookAt(kEye, V3(0.5, 0.5, 0.0), V3(0, 0.25, 1));
        CqvCameraParameters camera(kCx, kCy, kFocal, 0.0, r);
        camera.m_position = kEye;
        CqvImageT<CqvColor> photograph(kWidth, kHeight, true);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double cx = (x - kCx) / kFocal, cy = (y - kCy) / kFocal;
                const V3 d(r[0] * cx + r[3] * cy + r[6], r[1] * cx + r[4] * cy + r[7],
                           r[2] * cx + r[5] * cy + r[8]);
                // The face's plane z = 0 and the neighbour's z = -kDrop (x - 1).
                const double onFace = d.z < 0 ? -kEye.z / d.z : -1;
                const double onNeighbour = -(kEye.z + kDrop * (kEye.x - 1)) / (d.z + kDrop * d.x);
                const V3 a = kEye + d * onFace, b = kEye + d * onNeighbour;
                if (onNeighbour > 0 && b.x >= 1 && b.x <= 2 && b.y >= 0 && b.y <= 1)
                    photograph[y][x] = Colour(40, 120, 220);
                else if (onFace > 0 && a.x >= 0 && a.x <= 1 && a.y >= 0 && a.y <= 1)
                    photograph[y][x] = Colour(230, 140, 40);
            }
        ASSERT_TRUE(txtest::MakeShot(m_shot, m_folder, "low.ppm", photograph, camera));
        m_shot.SetId(20);
        m_shotList.Add(&m_shot);
    }

    txtest::TempFolder m_folder;
    txtest::MeshObject m_mesh;
    CqvFace* m_face = nullptr;
    CqvShot m_shot;
    CqvCollection<CqvShot*> m_shotList;
};

TEST_P(GrazingView, EveryTexelThePhotographSeesIsColoured) {
    CtxFaceIdVisibility visibility({&m_mesh.object});
    CtxExtractTextureData data;
    data.visibility = &visibility;
    data.shotMode = GetParam();
    data.sizeType = CtxExtractTextureData::kSizeCustom;
    data.customSize = 512;
    data.shotIds.insert(m_shot.GetId());
    data.faceCount = m_mesh.object.GetFaceCount();
    data.progressStep = 1;

    CtxTextureExtractor extractor;
    extractor.SetData(data);
    extractor.SetShots(m_shotList);
    extractor.SetVisibility(&visibility);
    extractor.ReleasePatch();
    CtxSimpleMeshPartitioner partitioner(&m_mesh.object);
    ASSERT_TRUE(partitioner.PartitionGreedy(data.degreesPerTexture));
    extractor.CreatePatches(&m_mesh.object, partitioner.GetPatches());
    const CtxShot shot(&m_shot);
    int seen = 0, black = 0;
    for (int p = 0; p < partitioner.GetPatches().GetCount(); ++p) {
        extractor.ReleasePatch();
        int width = 0, height = 0, status = 0;
        extractor.UnfoldPatch(&m_mesh.object, data, p, width, height, status);
        ASSERT_EQ(status, 0);
        extractor.SetImage(new CqvImageT<CqvColor>(width, height, true));
        ASSERT_EQ(extractor.GatherColours(), 0);
        const std::unique_ptr<CqvImageT<CqvColor>> texture(extractor.TakeImage());
        ASSERT_NE(texture, nullptr);
        const CqvTxUVPatch& patch = *extractor.GetCurrentPatch();
        for (int f = 0; f < patch.Faces().GetCount(); ++f) {
            const CqvTxFace2D* face = patch.Faces()[f];
            if (face->GetFace() != m_face)
                continue;
            CqvCollection<CqvVect2<double>> uv;
            CqvCollection<V3> points;
            face->GetPointsUV(uv);
            face->GetPoints3D(points);
            double x[3], y[3];
            for (int k = 0; k < 3; ++k)
                x[k] = width * uv[k].x, y[k] = height * uv[k].y;
            for (int j = 0; j < height; ++j)
                for (int i = 0; i < width; ++i) {
                    double a, b;
                    if (CqvTextureExtractor::ClassifyTexel(i, j, x, y) != 0 ||
                        !CqvTextureExtractor::GetSamplePoint(0, i, j, x, y, a, b))
                        continue;
                    // In front of the camera and of the face, nothing between:
                    // seen wherever it lies well inside the photograph.
                    const V3 point = points[0] + (points[1] - points[0]) * a + (points[2] - points[0]) * b;
                    CqvVect2<double> q;
                    if (!shot.Project(point, q, false) || q.x < 2 || q.y < 2 || q.x > kWidth - 3 ||
                        q.y > kHeight - 3)
                        continue;
                    ++seen;
                    const CqvColor c = (*texture)[height - 1 - j][i];
                    black += c.red == 0 && c.green == 0 && c.blue == 0;
                }
        }
    }
    extractor.ReleasePatch();
    EXPECT_GT(seen, 2000);
    EXPECT_EQ(black, 0) << "of " << seen << " texels seen";
}

INSTANTIATE_TEST_SUITE_P(Modes, GrazingView, testing::Values(0, 1, 2));

} // namespace
