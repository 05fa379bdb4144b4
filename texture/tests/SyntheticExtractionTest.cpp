// A textured box photographed by eight known cameras through OpenGL, then
// extracted as an extraction run does it: partition, patches with their
// visibility from face-id frames, unfolding, colour gathering. Every face's
// texture must give the box's source texture back.
#include "texture/CtxTextureExtractor.h"

#include "ChartChecker.h"
#include "GLShotFixtures.h"
#include "MeshObjectFixtures.h"
#include "ShotFixtures.h"
#include "support/GLTestUtil.h"
#include "texture/CqvTextureExtractor.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxSimpleMeshPartitioner.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

constexpr int kWidth = 400, kHeight = 300, kTexels = 64;
constexpr double kFocal = 350, kCx = 200, kCy = 150;
// The box stands off the world origin, so object and world coordinates differ, and colours looked
// up without the translation would come from the wrong place.
const V3 kPlace(1.5, -0.5, 0.25);
const V3 kSize(1.0, 0.8, 0.6);
// Corners of each face in loop order, outward.
const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

// The bits of k choose the far end of x, y and z: k = 5 (binary 101) gives (1.0, 0, 0.6). The
// result is in object coordinates; callers that need the world add kPlace.
V3 Corner(int k) {
    return V3(kSize.x * (k & 1), kSize.y * ((k >> 1) & 1), kSize.z * ((k >> 2) & 1));
}

// The source texture of a face: smooth, one period or less across.
std::array<double, 3> Source(int face, double s, double t) {
    // Red and green stay within 58 to 198 and blue within 50 to 170, so nothing clips in a byte.
    // The face number shifts the phases, so a texture gathered from the wrong face shows up as an
    // error.
    const double pi = std::numbers::pi;
    return {128 + 70 * std::sin(2 * pi * s + face), 128 + 70 * std::cos(1.5 * pi * t - 0.7 * face),
            110 + 60 * std::sin(pi * (s + t) + 0.3 * face)};
}

std::vector<unsigned char> SourceTexels(int face) {
    std::vector<unsigned char> texels;
    // Rows follow t and columns s, taken at texel centres, as OpenGL expects its upload. The
    // values are positive, so adding 0.5 before the cast rounds to nearest.
    for (int j = 0; j < kTexels; ++j)
        for (int i = 0; i < kTexels; ++i)
            for (double v : Source(face, (i + 0.5) / kTexels, (j + 0.5) / kTexels))
                texels.push_back(static_cast<unsigned char>(v + 0.5));
    return texels;
}

// What OpenGL's linear filter with clamped edges reads at (s, t).
std::array<double, 3> Sample(const std::vector<unsigned char>& texels, double s, double t) {
    const auto axis = [](double v, int& a, int& b, double& f) {
        // Texel centres lie at half positions: v = 0.5 gives x = 31.5, hence texels 31 and 32 with
        // weight 0.5 each. At v = 1 the clamp gives x = 63, and both indices are 63.
        const double x = std::clamp(v * kTexels - 0.5, 0.0, kTexels - 1.0);
        a = static_cast<int>(std::floor(x));
        b = std::min(a + 1, kTexels - 1);
        f = x - a;
    };
    int i0, i1, j0, j1;
    double fx, fy;
    axis(s, i0, i1, fx);
    axis(t, j0, j1, fy);
    const auto at = [&](int i, int j, int c) {
        return texels[static_cast<std::size_t>((j * kTexels + i) * 3 + c)];
    };
    std::array<double, 3> out;
    for (int c = 0; c < 3; ++c)
        out[static_cast<std::size_t>(c)] = (1 - fy) * ((1 - fx) * at(i0, j0, c) + fx * at(i1, j0, c)) +
                                           fy * ((1 - fx) * at(i0, j1, c) + fx * at(i1, j1, c));
    return out;
}

class SyntheticExtraction : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        TF_REQUIRE_GL();
        for (int k = 0; k < 8; ++k)
            m_box.Vertex(Corner(k).x, Corner(k).y, Corner(k).z);
        // kFaces refers to vertices by number, so the corners have to be added in the order of k
        // first.
        for (const auto& f : kFaces)
            m_box.Face({f[0], f[1], f[2], f[3]});
        m_box.object.GetTransformParams().SetTranslation(kPlace);
        for (int f = 0; f < 6; ++f)
            m_texels[f] = SourceTexels(f);

        const V3 centre = kPlace + kSize * 0.5;
        // The cameras stand 45 degrees apart around the box, even ones above it and odd ones
        // below, so the top and the bottom are both photographed. The horizontal distance of 2.8
        // keeps the view off the vertical, where LookAt would divide by zero.
        for (int k = 0; k < 8; ++k) {
            const double a = std::numbers::pi / 4 * k + 0.35;
            const V3 eye = centre + V3(2.8 * std::cos(a), 2.8 * std::sin(a), k % 2 == 0 ? 1.6 : -1.6);
            CqvCameraParameters camera(kCx, kCy, kFocal, 0.0, txtest::LookAt(eye, centre, V3(0, 0, 1)));
            camera.m_position = eye;
            m_shots.push_back(std::make_unique<CqvShot>());
            CqvShot& shot = *m_shots.back();
            // The camera first, so the photograph can be drawn from it.
            shot.SetImageSize(kWidth, kHeight);
            // This camera draws the photograph and the parameters above go into the shot. Both
            // must describe the same pose and lens, or the extractor would project points to other
            // pixels than those drawn.
            const CqvDisto1Camera pinhole(
                eye,
                CqvMatrix33(camera.m_rotation[0], camera.m_rotation[1], camera.m_rotation[2],
                            camera.m_rotation[3], camera.m_rotation[4], camera.m_rotation[5],
                            camera.m_rotation[6], camera.m_rotation[7], camera.m_rotation[8]),
                kFocal, 1.0, kCx, kCy, 0.0);
            CqvImageT<CqvColor> photograph(kWidth, kHeight, true);
            ASSERT_TRUE(Photograph(pinhole, photograph));
            // Shots 0, 3 and 6 are loaded with conversion 2 and the others with 10, so one run
            // gathers colours from both kinds of image.
            ASSERT_TRUE(txtest::MakeShot(shot, m_folder, "shot" + std::to_string(k) + ".ppm", photograph,
                                         camera, k % 3 == 0 ? 2 : 10));
            // The ids run 10, 13, up to 31 and never equal a list position, so mistaking one for
            // the other cannot go unnoticed.
            shot.SetId(10 + 3 * k);
            m_shotList.Add(&shot);
        }
    }

    // The box drawn with its source textures from the camera.
    bool Photograph(const CqvDisto1Camera& camera, CqvImageT<CqvColor>& out) {
        CqvglPixmap pixmap;
        if (!pixmap.Attach(kWidth, kHeight, nullptr) || !pixmap.MakeCurrent())
            return false;
        glClearColor(60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // With lighting and dithering off and the texture replacing the fragment colour, pixels
        // carry the filtered texture values unchanged, which is what Sample computes.
        glDisable(GL_LIGHTING);
        glDisable(GL_DITHER);
        // No face culling is set up here; the depth test is what keeps the far faces from covering
        // the near ones.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        txtest::LoadPinhole(camera, kWidth, kHeight, 0.05, 100.0);
        GLuint names[6];
        glGenTextures(6, names);
        // s runs from a face's corner 0 to corner 1 and t from corner 0 to corner 3. Expected
        // measures along the same two edges, so the two must change together.
        const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int f = 0; f < 6; ++f) {
            glBindTexture(GL_TEXTURE_2D, names[f]);
            // Only level 0 is uploaded. The default minifying filter wants mipmaps and would leave
            // the texture incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Edge clamping matches the clamp in Sample; the default repeat would blend in texels
            // from the opposite edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 0x812F); // clamp to edge
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 0x812F);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, kTexels, kTexels, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         m_texels[f].data());
            glBegin(GL_QUADS);
            for (int c = 0; c < 4; ++c) {
                const V3 p = kPlace + Corner(kFaces[f][c]);
                glTexCoord2d(uv[c][0], uv[c][1]);
                glVertex3d(p.x, p.y, p.z);
            }
            glEnd();
        }
        glFinish();
        glDeleteTextures(6, names);
        if (!pixmap.SwapBuffers())
            return false;
        out = *pixmap.GetImage();
        return true;
    }

    // Source colour of the world point p on the mesh face, and whether it
    // lies away from the face's edges.
    std::array<double, 3> Expected(int face, const V3& p, bool& interior) const {
        const V3 c0 = kPlace + Corner(kFaces[face][0]), c1 = kPlace + Corner(kFaces[face][1]),
                 c3 = kPlace + Corner(kFaces[face][3]);
        // Projecting onto the two edges gives s and t because they are perpendicular. On face 0,
        // whose s runs along y, the local point (0.25, 0.4, 0) gives s = 0.4 / 0.8 = 0.5 and t =
        // 0.25.
        const double s = (p - c0).Dot(c1 - c0) / (c1 - c0).Dot(c1 - c0);
        const double t = (p - c0).Dot(c3 - c0) / (c3 - c0).Dot(c3 - c0);
        // Near an edge a photograph's pixels mix in the neighbouring face or the background. The
        // margin of 0.08 leaves out about five source texels on each side.
        interior = s > 0.08 && s < 0.92 && t > 0.08 && t < 0.92;
        return Sample(m_texels[face], s, t);
    }

    // Members are destroyed in reverse order: the list of borrowed pointers goes first, then the
    // shots it points to, and the folder with their picture files last.
    txtest::TempFolder m_folder;
    txtest::MeshObject m_box;
    std::vector<unsigned char> m_texels[6];
    std::vector<std::unique_ptr<CqvShot>> m_shots;
    CqvCollection<CqvShot*> m_shotList;
};

TEST_P(SyntheticExtraction, EveryFaceGivesItsSourceTextureBack) {
    const int mode = GetParam();
    txtest::GLVisibilityManager visibility({&m_box.object});
    CtxExtractTextureData data;
    data.visibility = &visibility;
    data.shotMode = mode;
    data.sizeType = CtxExtractTextureData::kSizeLow;
    for (int i = 0; i < m_shotList.GetCount(); ++i)
        data.shotIds.insert(m_shotList[i]->GetId());
    data.estimatedArea =
        static_cast<int>(CtxTextureExtractor::EstimateTextureArea(&m_box.object, m_shotList));
    data.faceCount = 12;
    data.progressStep = 1 + data.faceCount / 10;

    // The run's order, for one object in the objects mode.
    CtxTextureExtractor extractor;
    extractor.SetData(data);
    extractor.SetShots(m_shotList);
    extractor.SetVisibility(data.visibility);
    extractor.ReleasePatch();
    CtxTextureExtractor::TakeWorldMatrix(&m_box.object);
    CtxSimpleMeshPartitioner partitioner(&m_box.object);
    ASSERT_TRUE(partitioner.PartitionGreedy(data.degreesPerTexture));
    // Faces of a box meet at right angles, and each must become a patch of its own.
    ASSERT_EQ(partitioner.GetPatches().GetCount(), 6);
    extractor.CreatePatches(&m_box.object, partitioner.GetPatches());
    // Visibility is rendered once per shot and shared by the patches; rendering per patch and shot
    // would count 48.
    EXPECT_EQ(visibility.renders, 8);

    // Patches may come in another order than kFaces, so a texel's source face is found through its
    // mesh face pointer.
    std::map<const CqvFace*, int> faceIndex;
    for (int f = 0; f < 6; ++f)
        faceIndex[m_box.object.GetFaces()[f]] = f;
    std::map<int, std::pair<double, int>> errors; // face -> sum, channels
    for (int p = 0; p < partitioner.GetPatches().GetCount(); ++p) {
        extractor.ReleasePatch();
        int width = 0, height = 0, status = 0;
        extractor.UnfoldPatch(&m_box.object, data, p, width, height, status);
        ASSERT_EQ(status, 0);
        ASSERT_GT(width, 16);
        ASSERT_GT(height, 16);
        const CqvTxUVPatch& patch = *extractor.GetCurrentPatch();
        const txtest::ChartReport chart = txtest::CheckChart(patch);
        EXPECT_TRUE(chart.Clean()) << "patch " << p << ": " << chart.Describe();
        // The image needs the size UnfoldPatch has just reported and must be set before colours
        // are gathered. The extractor holds it until TakeImage passes it to the unique_ptr.
        extractor.SetImage(new CqvImageT<CqvColor>(width, height, true));
        ASSERT_EQ(extractor.GatherColours(), 0);
        const std::unique_ptr<CqvImageT<CqvColor>> texture(extractor.TakeImage());
        ASSERT_NE(texture, nullptr);

        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i)
                for (int f = 0; f < patch.Faces().GetCount(); ++f) {
                    const CqvTxFace2D* face = patch.Faces()[f];
                    CqvCollection<CqvVect2<double>> uv;
                    CqvCollection<V3> points;
                    face->GetPointsUV(uv);
                    face->GetPoints3D(points);
                    double x[3], y[3];
                    // Chart coordinates run from 0 to 1 and are scaled to texels here, the unit in
                    // which i and j count.
                    for (int k = 0; k < 3; ++k)
                        x[k] = width * uv[k].x, y[k] = height * uv[k].y;
                    double a, b;
                    if (CqvTextureExtractor::ClassifyTexel(i, j, x, y) != 0 ||
                        !CqvTextureExtractor::GetSamplePoint(0, i, j, x, y, a, b))
                        continue;
                    // a and b are weights along the edges from corner 0 to corners 1 and 2, so the
                    // same weights carry the sample from the chart to the surface in space.
                    const V3 point = points[0] + (points[1] - points[0]) * a + (points[2] - points[0]) * b;
                    const int index = faceIndex.at(face->GetFace());
                    bool interior = false;
                    const auto want = Expected(index, point, interior);
                    if (interior) {
                        // j counts upwards in texture space while image rows count downwards: with
                        // a height of 100, j = 0 reads row 99.
                        const CqvColor got = (*texture)[height - 1 - j][i];
                        auto& [sum, count] = errors[index];
                        sum += std::abs(got.red - want[0]) + std::abs(got.green - want[1]) +
                               std::abs(got.blue - want[2]);
                        count += 3;
                    }
                    // The first face that holds the texel settles it, so no texel is counted
                    // twice.
                    break;
                }
    }
    extractor.ReleasePatch();
    ASSERT_EQ(errors.size(), 6u);
    for (const auto& [face, error] : errors) {
        // More than 200 texels must have been compared, so a face that was barely covered cannot
        // pass on a handful of good values.
        ASSERT_GT(error.second, 3 * 200) << "face " << face;
        const double mean = error.first / error.second;
        std::cout << "[ texture  ] mode " << mode << " face " << face << ": mean absolute error " << mean
                  << " over " << error.second / 3 << " texels\n";
        // The limit is in grey levels per channel: a summed error of 1350 over 300 texels, or 900
        // channels, gives 1.5 and passes.
        EXPECT_LE(mean, 2.0) << "face " << face;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SyntheticExtraction, testing::Values(0, 1, 2));

} // namespace
