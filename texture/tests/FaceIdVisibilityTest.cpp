// The CPU face-id frames against the OpenGL ones drawn with the flat
// drawer, and the id-buffer questions on a scene small enough to reason about.
#include "texture/CtxFaceIdVisibility.h"

#include "GLShotFixtures.h"
#include "MeshObjectFixtures.h"
#include "ShotFixtures.h"
#include "support/GLTestUtil.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxPoint2D.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxShot.h"
#include "texture/CtxTextureExtractor.h"

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

constexpr int kWidth = 240, kHeight = 180;

// The pixel that sees world point p, without distortion.
std::pair<int, int> PixelOf(const CqvDisto1Camera& camera, const V3& p) {
    const CqvMatrix34& m = camera.GetProjectionMatrix();
    const V3 v(m.a00 * p.x + m.a01 * p.y + m.a02 * p.z + m.a03,
               m.a10 * p.x + m.a11 * p.y + m.a12 * p.z + m.a13,
               m.a20 * p.x + m.a21 * p.y + m.a22 * p.z + m.a23);
    const CqvPoint2d q = camera.CameraToImage(v);
    return {static_cast<int>(q.x), static_cast<int>(q.y)};
}

struct Scene {
    Scene() {
        // A cube in front of a wider grid, and a tilted strip crossing it.
        txtest::Cube(front);
        txtest::Grid(back, 8, 8, 0.5);
        for (int i = 0; i < 4; ++i) {
            strip.Vertex(-1.0 + i, -0.5, 0.2 + 0.3 * i);
            strip.Vertex(-1.0 + i, 1.5, 0.2 + 0.3 * i);
        }
        for (int i = 0; i < 3; ++i)
            strip.Face({2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1});
        txtest::Place(back, V3(-1.5, -1.5, -1.0));
        CqvImageT<CqvColor> black(kWidth, kHeight, true);
        const V3 target(0.5, 0.5, 0.2);
        // Far views from three sides, and one so close to the grid that
        // its triangles cross the near plane.
        const V3 eyes[4] = {V3(4, -5, 6), V3(-3, 2, 5), V3(0.6, 0.4, 7), V3(2.0, -1.6, -0.98)};
        for (int s = 0; s < 4; ++s) {
            const V3 look = s == 3 ? V3(-1.0, 1.5, -1.0) : target;
            CqvCameraParameters camera(kWidth / 2.0, kHeight / 2.0, 200.0, 0.0,
                                       txtest::LookAt(eyes[s], look, V3(0, 0, 1)));
            camera.m_position = eyes[s];
            shots.push_back(std::make_unique<CqvShot>());
            txtest::MakeShot(*shots.back(), folder, "s" + std::to_string(s) + ".ppm", black, camera);
        }
    }
    std::vector<CsgMesh*> Objects() { return {&front.object, &back.object, &strip.object}; }

    txtest::TempFolder folder;
    txtest::MeshObject front, back, strip;
    std::vector<std::unique_ptr<CqvShot>> shots;
};

TEST(FaceIdVisibility, FramesAgreeWithOpenGL) {
    TF_REQUIRE_GL();
    Scene scene;
    CtxFaceIdVisibility cpu(scene.Objects());
    txtest::GLVisibilityManager gl(scene.Objects());
    for (std::size_t s = 0; s < scene.shots.size(); ++s) {
        CqvShot* shot = scene.shots[s].get();
        ASSERT_TRUE(cpu.PrepareShot(shot, kWidth, kHeight, 0));
        ASSERT_TRUE(gl.PrepareShot(shot, kWidth, kHeight, 0));
        int backgroundDiffers = 0, faceMissing = 0, covered = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                backgroundDiffers += cpu.IsBackground(shot, x, y) != gl.IsBackground(shot, x, y);
                const CqvFace* face = cpu.GetFaceAt(shot, x, y);
                if (face == nullptr)
                    continue;
                ++covered;
                faceMissing += !gl.IsFaceVisible(shot, const_cast<CqvFace*>(face), x, y);
            }
        // Only pixels on silhouettes and faces seen edge-on may round differently.
        EXPECT_GT(covered, kWidth * kHeight / 10) << "shot " << s;
        EXPECT_LE(backgroundDiffers, kWidth * kHeight / 200) << "shot " << s;
        EXPECT_LE(faceMissing, covered / 100) << "shot " << s;
        EXPECT_TRUE(cpu.ReleaseShot(shot));
        EXPECT_TRUE(gl.ReleaseShot(shot));
    }
}

TEST(FaceIdVisibility, AnswersLikeAnIdBuffer) {
    Scene scene;
    txtest::MeshObject& cube = scene.front;
    // Depth decides, not the drawing order.
    CtxFaceIdVisibility visibility({&scene.strip.object, &cube.object});
    CtxFaceIdVisibility reversed({&cube.object, &scene.strip.object});
    CqvShot* top = scene.shots[2].get();
    EXPECT_EQ(visibility.GetBuffer(top), nullptr);
    EXPECT_FALSE(visibility.ReleaseShot(top));
    ASSERT_TRUE(visibility.PrepareShot(top, kWidth, kHeight, 0));
    EXPECT_FALSE(visibility.PrepareShot(top, kWidth, kHeight, 0)) << "already prepared";
    ASSERT_NE(visibility.GetBuffer(top), nullptr);
    ASSERT_TRUE(reversed.PrepareShot(top, kWidth, kHeight, 0));
    int differ = 0, covered = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            covered += visibility.GetFaceAt(top, x, y) != nullptr;
            differ += visibility.GetFaceAt(top, x, y) != reversed.GetFaceAt(top, x, y);
        }
    EXPECT_GT(covered, 1000);
    EXPECT_EQ(differ, 0);

    CqvDisto1Camera camera = txtest::ShotCamera(top);
    const auto [x, y] = PixelOf(camera, V3(0.5, 0.5, 1.0));
    CqvFace* lid = const_cast<CqvFace*>(visibility.GetFaceAt(top, x, y));
    ASSERT_NE(lid, nullptr);
    EXPECT_TRUE(visibility.IsFaceVisible(top, lid, x, y));
    EXPECT_TRUE(visibility.IsFaceVisibleInBuffer(kWidth, kHeight, visibility.GetBuffer(top), lid, x, y));
    EXPECT_FALSE(visibility.IsBackground(top, x, y));
    EXPECT_TRUE(visibility.IsBackground(top, 0, 0));
    CqvCollection<CqvVertex*> corners;
    lid->GetVertices(corners);
    const auto [cx, cy] = PixelOf(camera, V3(corners[0]->x, corners[0]->y, corners[0]->z));
    EXPECT_TRUE(visibility.IsVertexVisible(top, corners[0], cx, cy));
    EXPECT_FALSE(visibility.IsVertexVisible(top, corners[0], 0, 0)) << "far from the corner";

    // Outside the image nothing is visible, and the buffer form keeps its own bounds.
    for (const auto& [px, py] :
         std::vector<std::pair<int, int>>{{-1, 5}, {5, -1}, {kWidth, 5}, {5, kHeight}}) {
        EXPECT_FALSE(visibility.IsFaceVisible(top, lid, px, py));
        EXPECT_FALSE(visibility.IsBackground(top, px, py));
        EXPECT_EQ(visibility.GetFaceAt(top, px, py), nullptr);
    }
    EXPECT_FALSE(visibility.IsFaceVisibleInBuffer(x, kHeight, visibility.GetBuffer(top), lid, x, y));
    EXPECT_FALSE(visibility.IsFaceVisibleInBuffer(kWidth, kHeight, nullptr, lid, x, y));
    EXPECT_TRUE(visibility.ReleaseShot(top));
    EXPECT_FALSE(visibility.IsFaceVisible(top, lid, x, y)) << "released";

    // The gathering's protocol: a shot rendered between BeginShot and EndShot.
    txtest::MeshObject& owner = cube.PositionOf(lid) >= 0 ? cube : scene.strip;
    CqvTxUVPatch patch(&owner.object.GetTopoMesh());
    CqvCollection<CqvFace*> faces;
    faces.Add(lid);
    ASSERT_TRUE(patch.Build(faces, false));
    CtxShot shot(top);
    visibility.BeginShot(&shot);
    EXPECT_TRUE(
        visibility.IsVisible(V3(0.5, 0.5, 1.0), patch.Faces()[0], CqvVect2<double>(x + 0.5, y + 0.5)));
    EXPECT_FALSE(visibility.IsVisible(V3(0.5, 0.5, 1.0), patch.Faces()[0], CqvVect2<double>(-5.0, y + 0.5)));
    visibility.EndShot(&shot);
    EXPECT_EQ(visibility.GetBuffer(top), nullptr);
    EXPECT_FALSE(
        visibility.IsVisible(V3(0.5, 0.5, 1.0), patch.Faces()[0], CqvVect2<double>(x + 0.5, y + 0.5)));
}

// The batch question answers each position as the single one does, for a
// face in the frame, one of another object and one the frames do not hold.
TEST(FaceIdVisibility, BatchesAnswerAsSingleQuestionsDo) {
    Scene scene;
    CtxFaceIdVisibility visibility({&scene.front.object, &scene.back.object});
    CqvTxUVPatch cube(&scene.front.object.GetTopoMesh()), strip(&scene.strip.object.GetTopoMesh());
    ASSERT_TRUE(cube.Build(scene.front.object.GetFaces().ToCollection(), false));
    ASSERT_TRUE(strip.Build(scene.strip.object.GetFaces().ToCollection(), false));
    std::vector<CqvVect2<double>> at;
    for (double x = -4.5; x < kWidth + 4; x += 3.25)
        for (double y = -4.5; y < kHeight + 4; y += 2.75)
            at.emplace_back(x, y);
    at.emplace_back(std::nan(""), 5.0);
    at.emplace_back(5.0, 1e300);
    const int n = static_cast<int>(at.size());
    const std::vector<V3> points(at.size(), V3(0.5, 0.5, 1.0));
    std::vector<unsigned char> seen(at.size()), keyed(at.size());
    // Keys asked at the first shot hold for every later one.
    std::map<const CqvTxFace2D*, std::uint32_t> keys;
    for (const auto& shot : scene.shots) {
        CtxShot ctx(shot.get());
        // Before BeginShot no shot is current: nothing is visible.
        visibility.AreVisible(cube.Faces()[0], points.data(), at.data(), n, seen.data());
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 0);
        if (!keys.empty()) {
            visibility.AreVisibleByKey(keys[cube.Faces()[0]], cube.Faces()[0], points.data(), at.data(), n,
                                       keyed.data());
            EXPECT_EQ(std::count(keyed.begin(), keyed.end(), 1), 0);
        }
        visibility.BeginShot(&ctx);
        if (keys.empty())
            for (const CqvTxUVPatch* patch : {&cube, &strip})
                for (int f = 0; f < patch->Faces().GetCount(); ++f)
                    keys[patch->Faces()[f]] = visibility.GetFaceKey(patch->Faces()[f]);
        EXPECT_EQ(keys[strip.Faces()[0]], 0u) << "the strip is not in the frames";
        int visible = 0;
        for (const CqvTxUVPatch* patch : {&cube, &strip})
            for (int f = 0; f < patch->Faces().GetCount(); ++f) {
                const CqvTxFace2D* face = patch->Faces()[f];
                visibility.AreVisible(face, points.data(), at.data(), n, seen.data());
                visibility.AreVisibleByKey(keys[face], face, points.data(), at.data(), n, keyed.data());
                EXPECT_EQ(keyed, seen) << f;
                for (int k = 0; k < n; ++k) {
                    const bool one = visibility.IsVisible(points[k], face, at[k]);
                    EXPECT_EQ(seen[k] != 0, one) << f << " at " << at[k].x << ", " << at[k].y;
                    visible += one;
                    if (patch == &strip) {
                        EXPECT_FALSE(one) << "the strip is not in the frames";
                    }
                }
            }
        EXPECT_GT(visible, 0);
        visibility.EndShot(&ctx);
    }
}

// A face the frame draws nowhere is not seen at any position, and the
// gathering may leave it out; every face it draws may be seen. Batches of
// neighbouring positions (whole blocks of one face among them) answer as
// single questions, beside the cube's silhouette over the grid too.
// An extraction takes its faces' keys before the first shot is prepared:
// they must be the keys a shot's questions use, not 0 ("no key"), which
// leaves every face to be asked about even where no shot draws it.
TEST(FaceIdVisibility, KeysAskedBeforeAnyShotAreTheOnesShotsUse) {
    Scene scene;
    CtxFaceIdVisibility visibility({&scene.front.object, &scene.back.object});
    CqvTxUVPatch cube(&scene.front.object.GetTopoMesh());
    ASSERT_TRUE(cube.Build(scene.front.object.GetFaces().ToCollection(), false));
    std::vector<std::uint32_t> early;
    for (int f = 0; f < cube.Faces().GetCount(); ++f)
        early.push_back(visibility.GetFaceKey(cube.Faces()[f]));
    CtxShot ctx(scene.shots.front().get());
    visibility.BeginShot(&ctx);
    bool ruledOut = false;
    for (int f = 0; f < cube.Faces().GetCount(); ++f) {
        ASSERT_NE(early[static_cast<std::size_t>(f)], 0u) << "face " << f;
        EXPECT_EQ(visibility.GetFaceKey(cube.Faces()[f]), early[static_cast<std::size_t>(f)]) << "face " << f;
        ruledOut = ruledOut || !visibility.MaySeeKey(early[static_cast<std::size_t>(f)]);
    }
    visibility.EndShot(&ctx);
    // The cube's far sides are drawn nowhere in the shot.
    EXPECT_TRUE(ruledOut);
}

TEST(FaceIdVisibility, FacesDrawnNowhereMayNotBeSeen) {
    Scene scene;
    CtxFaceIdVisibility visibility({&scene.front.object, &scene.back.object});
    CqvTxUVPatch cube(&scene.front.object.GetTopoMesh()), grid(&scene.back.object.GetTopoMesh());
    ASSERT_TRUE(cube.Build(scene.front.object.GetFaces().ToCollection(), false));
    ASSERT_TRUE(grid.Build(scene.back.object.GetFaces().ToCollection(), false));
    std::vector<CqvVect2<double>> at;
    for (int y = -2; y < kHeight + 2; ++y)
        for (int x = -2; x < kWidth + 2; ++x)
            at.emplace_back(x + 0.5, y + 0.5);
    const int n = static_cast<int>(at.size());
    const std::vector<V3> points(at.size(), V3(0.5, 0.5, 1.0));
    std::vector<unsigned char> seen(at.size());
    int hidden = 0, drawn = 0, seenPoints = 0, hiddenPoints = 0;
    for (const auto& shot : scene.shots) {
        CtxShot ctx(shot.get());
        visibility.BeginShot(&ctx);
        for (int f = 0; f < cube.Faces().GetCount(); ++f) {
            const CqvTxFace2D* face = cube.Faces()[f];
            const std::uint32_t key = visibility.GetFaceKey(face);
            ASSERT_NE(key, 0u);
            bool shown = false;
            for (int y = 0; y < kHeight && !shown; ++y)
                for (int x = 0; x < kWidth && !shown; ++x)
                    shown = visibility.GetFaceAt(shot.get(), x, y) == face->GetFace();
            EXPECT_EQ(visibility.MaySeeKey(key), shown) << "face " << f;
            visibility.AreVisibleByKey(key, face, points.data(), at.data(), n, seen.data());
            if (!shown) {
                EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 0) << "face " << f;
            }
            (shown ? drawn : hidden) += 1;
        }
        // Points of every face, dense enough to fill whole pixel blocks.
        for (const CqvTxUVPatch* patch : {&cube, &grid})
            for (int f = 0; f < patch->Faces().GetCount(); ++f) {
                const CqvTxFace2D* face = patch->Faces()[f];
                const V3 p0 = face->GetVertexPosition(0), p1 = face->GetVertexPosition(1),
                         p2 = face->GetVertexPosition(2);
                std::vector<V3> on;
                std::vector<CqvVect2<double>> where;
                constexpr int kSteps = 150;
                for (int u = 0; u <= kSteps; ++u)
                    for (int v = 0; u + v <= kSteps; ++v) {
                        on.push_back(p0 + (p1 - p0) * (double(u) / kSteps) + (p2 - p0) * (double(v) / kSteps));
                        where.emplace_back();
                        ctx.Project(on.back(), where.back(), true);
                    }
                std::vector<unsigned char> batch(on.size());
                visibility.AreVisibleByKey(visibility.GetFaceKey(face), face, on.data(), where.data(),
                                           static_cast<int>(on.size()), batch.data());
                int differ = 0;
                for (std::size_t k = 0; k < on.size(); ++k) {
                    const bool one = visibility.IsVisible(on[k], face, where[k]);
                    differ += (batch[k] != 0) != one;
                    (one ? seenPoints : hiddenPoints) += 1;
                }
                EXPECT_EQ(differ, 0) << "face " << f;
            }
        visibility.EndShot(&ctx);
        // With no shot current nothing is ruled out.
        EXPECT_TRUE(visibility.MaySeeKey(visibility.GetFaceKey(cube.Faces()[0])));
    }
    // The cube's far sides are hidden from every shot, its near sides drawn.
    EXPECT_GT(hidden, 0);
    EXPECT_GT(drawn, 0);
    EXPECT_GT(seenPoints, 0);
    EXPECT_GT(hiddenPoints, 0);
}

// Whether the segment from p to eye crosses the unit cube.
bool CubeBetween(const V3& p, const V3& eye) {
    double t0 = 0.0, t1 = 1.0;
    const double o[3] = {p.x, p.y, p.z}, d[3] = {eye.x - p.x, eye.y - p.y, eye.z - p.z};
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-15) {
            if (o[k] < 0.0 || o[k] > 1.0)
                return false;
            continue;
        }
        double a = -o[k] / d[k], b = (1.0 - o[k]) / d[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t0 < t1;
}

// Points of the cube and of the grid behind it, asked with and without the
// band along the outline of a neighbouring face. One more shot sees the
// cube's top at a grazing angle across its edge with a side seen squarely:
// the side's plane crosses the lines of sight of the top's points beside
// the edge, although the side hides none of them. Without the band those
// points are seen; the cube's band over the grid holds in both ways, and
// no point behind the cube is ever seen.
TEST(FaceIdVisibility, WithoutTheNeighboursBandANeighbourHidesOnlyOnTheLineOfSight) {
    Scene scene;
    const V3 low(4.0, 0.5, 1.3);
    CqvCameraParameters camera(kWidth / 2.0, kHeight / 2.0, 200.0, 0.0,
                               txtest::LookAt(low, V3(0.5, 0.5, 0.8), V3(0, 0.25, 1)));
    camera.m_position = low;
    scene.shots.push_back(std::make_unique<CqvShot>());
    ASSERT_TRUE(txtest::MakeShot(*scene.shots.back(), scene.folder, "low.ppm",
                                 CqvImageT<CqvColor>(kWidth, kHeight, true), camera));
    CtxFaceIdVisibility visibility({&scene.front.object, &scene.back.object});
    CqvTxUVPatch cube(&scene.front.object.GetTopoMesh()), grid(&scene.back.object.GetTopoMesh());
    ASSERT_TRUE(cube.Build(scene.front.object.GetFaces().ToCollection(), false));
    ASSERT_TRUE(grid.Build(scene.back.object.GetFaces().ToCollection(), false));
    int hidden = 0, seenHidden = 0, onCube = 0, missedOnCube = 0, band = 0;
    for (std::size_t s : {0, 1, 2, 4}) {
        CtxShot ctx(scene.shots[s].get());
        V3 eye;
        ASSERT_TRUE(ctx.GetCentre(eye));
        visibility.BeginShot(&ctx);
        for (const CqvTxUVPatch* patch : {&cube, &grid})
            for (int f = 0; f < patch->Faces().GetCount(); ++f) {
                const CqvTxFace2D* face = patch->Faces()[f];
                const V3 p0 = face->GetVertexPosition(0), p1 = face->GetVertexPosition(1),
                         p2 = face->GetVertexPosition(2);
                constexpr int kSteps = 60;
                for (int u = 1; u < kSteps; ++u)
                    for (int v = 1; u + v < kSteps; ++v) {
                        const V3 p = p0 + (p1 - p0) * (double(u) / kSteps) + (p2 - p0) * (double(v) / kSteps);
                        CqvVect2<double> q;
                        // Only shots in front of a face colour it.
                        if (!((eye - p).Dot(face->GetNormal()) > 0.0) || !ctx.Project(p, q, true) ||
                            q.x < 4 || q.y < 4 || q.x > kWidth - 5 || q.y > kHeight - 5)
                            continue;
                        // The cube is convex and the grid lies below it.
                        const bool behind = patch == &grid && CubeBetween(p, eye);
                        visibility.SetNeighbourBand(false);
                        const bool open = visibility.IsVisible(p, face, q);
                        visibility.SetNeighbourBand(true);
                        const bool banded = visibility.IsVisible(p, face, q);
                        EXPECT_FALSE(banded && !open) << "the band only hides more";
                        hidden += behind;
                        seenHidden += open && behind;
                        if (patch == &cube && !behind) {
                            ++onCube;
                            missedOnCube += !open;
                            band += open && !banded;
                        }
                    }
            }
        visibility.EndShot(&ctx);
    }
    EXPECT_GT(hidden, 1000);
    EXPECT_EQ(seenHidden, 0) << "of " << hidden << " points hidden";
    EXPECT_GT(onCube, 1000);
    // Only points on a face's rasterised edges may be missed.
    EXPECT_LE(missedOnCube, onCube / 100) << "of " << onCube << " points seen on the cube";
    EXPECT_GT(band, 100);
}

// Every pixel's face, to compare two frames of one shot.
std::vector<const CqvFace*> FacesOf(CtxFaceIdVisibility& visibility, CqvShot* shot) {
    std::vector<const CqvFace*> faces;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            faces.push_back(visibility.GetFaceAt(shot, x, y));
    return faces;
}

// A face is seen at a position only where the window around its pixel
// shows it, and always where its pixel and the eight around show it alone
// (nothing there can stand in front of it): in drawn frames and in kept
// ones, whole pixel blocks of other faces or of background included.
TEST(FaceIdVisibility, TheWindowDecidesWhereOnlyOneFaceIsNear) {
    Scene scene;
    CtxFaceIdVisibility visibility({&scene.front.object, &scene.back.object});
    CqvTxUVPatch cube(&scene.front.object.GetTopoMesh());
    ASSERT_TRUE(cube.Build(scene.front.object.GetFaces().ToCollection(), false));
    int outside = 0, alone = 0;
    for (int round = 0; round < 2; ++round)
        for (const auto& shot : scene.shots) {
            CtxShot ctx(shot.get());
            visibility.BeginShot(&ctx);
            const std::vector<const CqvFace*> drawn = FacesOf(visibility, shot.get());
            // The cube's faces, beside one another, the grid and background.
            for (int f = 0; f < cube.Faces().GetCount(); ++f) {
                const CqvTxFace2D* face = cube.Faces()[f];
                const V3 centre =
                    (face->GetVertexPosition(0) + face->GetVertexPosition(1) + face->GetVertexPosition(2)) *
                    (1.0 / 3.0);
                // Pixels showing the face from x - before to x + after, and
                // the pixels there.
                const auto count = [&](int x, int y, int before, int after, int& pixels) {
                    int n = 0;
                    pixels = 0;
                    for (int r = std::max(y - before, 0); r <= std::min(y + after, kHeight - 1); ++r)
                        for (int c = std::max(x - before, 0); c <= std::min(x + after, kWidth - 1); ++c) {
                            n += drawn[static_cast<std::size_t>(r) * kWidth + c] == face->GetFace() ? 1 : 0;
                            ++pixels;
                        }
                    return n;
                };
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x) {
                        const bool seen =
                            visibility.IsVisible(centre, face, CqvVect2<double>(x + 0.5, y + 0.5));
                        int pixels = 0;
                        if (count(x, y, 3, 2, pixels) == 0) {
                            EXPECT_FALSE(seen)
                                << "round " << round << " face " << f << " at " << x << ", " << y;
                            ++outside;
                        }
                        if (count(x, y, 1, 1, pixels) == pixels) {
                            EXPECT_TRUE(seen)
                                << "round " << round << " face " << f << " at " << x << ", " << y;
                            ++alone;
                        }
                    }
            }
            visibility.EndShot(&ctx);
        }
    EXPECT_EQ(visibility.GetRenderCount(), static_cast<int>(scene.shots.size())) << "the second round kept";
    EXPECT_GT(outside, 0);
    EXPECT_GT(alone, 0);
}

TEST(FaceIdVisibility, KeptFramesAnswerAsDrawnOnes) {
    Scene scene;
    CtxFaceIdVisibility visibility(scene.Objects());
    // Budget 0: every preparation draws again.
    CtxFaceIdVisibility drawing(scene.Objects());
    drawing.SetKeptFrameBudget(0);
    std::vector<std::vector<const CqvFace*>> first;
    for (const auto& shot : scene.shots) {
        ASSERT_TRUE(visibility.PrepareShot(shot.get(), kWidth, kHeight, 0));
        first.push_back(FacesOf(visibility, shot.get()));
        EXPECT_TRUE(visibility.ReleaseShot(shot.get()));
    }
    EXPECT_EQ(visibility.GetRenderCount(), 4);
    EXPECT_GT(visibility.GetKeptFrameBytes(), 0u);
    // Prepared again, in another order: the kept frames, not drawn again.
    for (std::size_t s = scene.shots.size(); s-- > 0;) {
        CqvShot* shot = scene.shots[s].get();
        ASSERT_TRUE(visibility.PrepareShot(shot, kWidth, kHeight, 0));
        EXPECT_EQ(FacesOf(visibility, shot), first[s]) << "shot " << s;
        EXPECT_TRUE(visibility.ReleaseShot(shot));
        ASSERT_TRUE(drawing.PrepareShot(shot, kWidth, kHeight, 0));
        EXPECT_EQ(FacesOf(drawing, shot), first[s]) << "shot " << s;
        EXPECT_TRUE(drawing.ReleaseShot(shot));
        ASSERT_TRUE(drawing.PrepareShot(shot, kWidth, kHeight, 0));
        EXPECT_EQ(FacesOf(drawing, shot), first[s]) << "shot " << s;
        EXPECT_TRUE(drawing.ReleaseShot(shot));
    }
    EXPECT_EQ(visibility.GetRenderCount(), 4);
    EXPECT_EQ(drawing.GetRenderCount(), 8);
    EXPECT_EQ(drawing.GetKeptFrameBytes(), 0u);

    // Another size, or a moved camera, is drawn anew.
    CqvShot* shot = scene.shots[0].get();
    ASSERT_TRUE(visibility.PrepareShot(shot, kWidth / 2, kHeight / 2, 0));
    EXPECT_TRUE(visibility.ReleaseShot(shot));
    EXPECT_EQ(visibility.GetRenderCount(), 5);
    const V3 eye(-4, -5, 6);
    CqvCameraParameters moved(kWidth / 2.0, kHeight / 2.0, 200.0, 0.0,
                              txtest::LookAt(eye, V3(0.5, 0.5, 0.2), V3(0, 0, 1)));
    moved.m_position = eye;
    ASSERT_TRUE(shot->GetCamera().SetParameters(moved, -1));
    ASSERT_TRUE(visibility.PrepareShot(shot, kWidth, kHeight, 0));
    EXPECT_EQ(visibility.GetRenderCount(), 6);
    const std::vector<const CqvFace*> seen = FacesOf(visibility, shot);
    EXPECT_NE(seen, first[0]);
    EXPECT_TRUE(visibility.ReleaseShot(shot));
    ASSERT_TRUE(drawing.PrepareShot(shot, kWidth, kHeight, 0));
    EXPECT_EQ(FacesOf(drawing, shot), seen);
    EXPECT_TRUE(drawing.ReleaseShot(shot));

    visibility.SetKeptFrameBudget(0);
    EXPECT_EQ(visibility.GetKeptFrameBytes(), 0u);
}

// Budgets that hold every frame as it is, only their coded forms, or
// nothing: a frame prepared again answers as the drawn one, and is drawn
// again only when nothing of it was kept.
TEST(FaceIdVisibility, FramesKeptWholeOrCodedAnswerAsDrawnOnes) {
    constexpr std::size_t kWhole = std::size_t(kWidth) * kHeight * sizeof(std::uint32_t);
    struct Case {
        const char* name;
        std::size_t budget;
        int renders; // after both rounds
    } cases[] = {
        {"whole", std::size_t(64) << 20, 4},
        {"coded", kWhole / 2, 4},
        {"none", 0, 8},
    };
    Scene scene;
    CtxFaceIdVisibility drawing(scene.Objects());
    drawing.SetKeptFrameBudget(0);
    std::vector<std::vector<const CqvFace*>> drawn;
    for (const auto& shot : scene.shots) {
        ASSERT_TRUE(drawing.PrepareShot(shot.get(), kWidth, kHeight, 0));
        drawn.push_back(FacesOf(drawing, shot.get()));
        EXPECT_TRUE(drawing.ReleaseShot(shot.get()));
    }
    for (const Case& c : cases) {
        CtxFaceIdVisibility visibility(scene.Objects());
        visibility.SetKeptFrameBudget(c.budget);
        for (int round = 0; round < 2; ++round)
            for (std::size_t k = 0; k < scene.shots.size(); ++k) {
                // The second round in the other order.
                const std::size_t s = round == 0 ? k : scene.shots.size() - 1 - k;
                CqvShot* shot = scene.shots[s].get();
                ASSERT_TRUE(visibility.PrepareShot(shot, kWidth, kHeight, 0)) << c.name;
                EXPECT_EQ(FacesOf(visibility, shot), drawn[s])
                    << c.name << " round " << round << " shot " << s;
                EXPECT_TRUE(visibility.ReleaseShot(shot)) << c.name;
                EXPECT_LE(visibility.GetKeptFrameBytes(), c.budget) << c.name;
            }
        EXPECT_EQ(visibility.GetRenderCount(), c.renders) << c.name;
        if (c.budget > 0) {
            EXPECT_GT(visibility.GetKeptFrameBytes(), 0u) << c.name;
        }
    }
}

TEST(FaceIdVisibility, FramesAreTheSameForEveryThreadCount) {
    Scene scene;
    std::vector<std::vector<const CqvFace*>> one;
    for (int threads : {1, 2, 3, 5, 16}) {
        CtxFaceIdVisibility visibility(scene.Objects());
        visibility.SetThreadCount(threads);
        for (std::size_t s = 0; s < scene.shots.size(); ++s) {
            CqvShot* shot = scene.shots[s].get();
            ASSERT_TRUE(visibility.PrepareShot(shot, kWidth, kHeight, 0));
            if (threads == 1)
                one.push_back(FacesOf(visibility, shot));
            else
                EXPECT_EQ(FacesOf(visibility, shot), one[s]) << threads << " threads, shot " << s;
            EXPECT_TRUE(visibility.ReleaseShot(shot));
        }
    }
}

// A grid seen square on, its corners on pixel centres: every edge runs
// through pixels exactly, and which triangle draws such a pixel is the
// edge's owner's, not the one drawn first. The grid covers its square in
// pixels once, half open, whatever the order of its faces, on any number
// of threads (rows drawn a few at a time or one by one).
TEST(FaceIdVisibility, EdgesThroughPixelCentresBelongToOneTriangle) {
    constexpr int kCells = 8, kCellPixels = 16;
    constexpr double kStep = 0.25;
    // Distance 2 and focal 128: a corner i steps from the centre lies 16 i
    // pixels from the principal point, all in exact arithmetic.
    const V3 centre(1.0, 1.0, 0.0), eye(1.0, 1.0, 2.0);
    CqvCameraParameters camera(kWidth / 2.0, kHeight / 2.0, 128.0, 0.0,
                               txtest::LookAt(eye, centre, V3(0, 1, 0)));
    camera.m_position = eye;
    txtest::TempFolder folder;
    CqvShot shot;
    ASSERT_TRUE(
        txtest::MakeShot(shot, folder, "square.ppm", CqvImageT<CqvColor>(kWidth, kHeight, true), camera));
    // The same grid with its faces in order and in reverse.
    txtest::MeshObject ordered, reversed;
    txtest::Grid(ordered, kCells, kCells, kStep);
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i)
            reversed.Vertex(i * kStep, j * kStep, 0.0);
    for (int f = kCells * kCells; f-- > 0;) {
        const int a = (f / kCells) * (kCells + 1) + f % kCells;
        reversed.Face({a, a + 1, a + kCells + 2, a + kCells + 1});
    }
    // Per pixel the grid cell drawn there, -1 for none.
    const auto cells = [&](txtest::MeshObject& mesh, bool backwards, int threads) {
        CtxFaceIdVisibility visibility({&mesh.object});
        visibility.SetThreadCount(threads);
        std::vector<int> out;
        if (!visibility.PrepareShot(&shot, kWidth, kHeight, 0))
            return out;
        std::map<const CqvFace*, int> index;
        CqvEntityList<CqvFace>& faces = mesh.object.GetFaces();
        for (int f = 0; f < faces.GetCount(); ++f)
            index[faces[f]] = backwards ? faces.GetCount() - 1 - f : f;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const CqvFace* face = visibility.GetFaceAt(&shot, x, y);
                out.push_back(face != nullptr ? index.at(face) : -1);
            }
        return out;
    };
    const std::vector<int> one = cells(ordered, false, 1);
    ASSERT_EQ(one.size(), static_cast<std::size_t>(kWidth * kHeight));
    int drawn = 0;
    for (const int c : one)
        drawn += c >= 0;
    EXPECT_EQ(drawn, kCells * kCellPixels * kCells * kCellPixels);
    for (const int threads : {1, 2, 3})
        for (const bool backwards : {false, true}) {
            const std::vector<int> other = cells(backwards ? reversed : ordered, backwards, threads);
            int differ = 0;
            for (std::size_t k = 0; k < one.size() && k < other.size(); ++k)
                differ += other[k] != one[k];
            EXPECT_EQ(other.size(), one.size());
            EXPECT_EQ(differ, 0) << threads << " threads, faces " << (backwards ? "reversed" : "in order");
        }
}

// A frame's blocks and drawn faces, as the frame's ids give them pixel by
// pixel: the blocks of one id with their ring, the blocks of one id, and
// the faces some pixel shows, at the frame's edges and inside it.
TEST(FaceIdVisibility, BlocksAndDrawnFacesFollowTheIds) {
    Scene scene;
    CtxFaceIdVisibility visibility(scene.Objects());
    // A width that leaves a partial column of blocks.
    for (const int width : {kWidth, kWidth - 3}) {
        for (const auto& shot : scene.shots) {
            ASSERT_TRUE(visibility.PrepareShot(shot.get(), width, kHeight, 0));
            const auto* frame =
                dynamic_cast<const CtxFaceIdVisibility::Frame*>(visibility.GetBuffer(shot.get()));
            ASSERT_NE(frame, nullptr);
            constexpr int kBlock = 1 << CtxFaceIdVisibility::Frame::kBlockShift;
            const int columns = (width + kBlock - 1) / kBlock, rows = (kHeight + kBlock - 1) / kBlock;
            ASSERT_EQ(frame->uniform.size(), static_cast<std::size_t>(columns * rows));
            ASSERT_EQ(frame->solid.size(), frame->uniform.size());
            // Every id in the rectangle, or none.
            const auto only = [&](int x0, int y0, int x1, int y1) -> std::uint32_t {
                const std::uint32_t id = frame->IdAt(x0, y0);
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        if (frame->IdAt(x, y) != id)
                            return CtxFaceIdVisibility::Frame::kMixed;
                return id;
            };
            int wrong = 0, uniform = 0, solid = 0;
            for (int by = 0; by < rows; ++by)
                for (int bx = 0; bx < columns; ++bx) {
                    const int x0 = bx * kBlock, y0 = by * kBlock;
                    const int x1 = std::min(x0 + kBlock, width) - 1, y1 = std::min(y0 + kBlock, kHeight) - 1;
                    const std::uint32_t inner = only(x0, y0, x1, y1);
                    const std::uint32_t ring =
                        only(std::max(x0 - 1, 0), std::max(y0 - 1, 0), std::min(x1 + 1, width - 1),
                             std::min(y1 + 1, kHeight - 1));
                    const std::size_t at = static_cast<std::size_t>(by * columns + bx);
                    wrong += frame->solid[at] != inner;
                    wrong += frame->uniform[at] != (ring == CtxFaceIdVisibility::Frame::kMixed ? 0u : ring);
                    uniform += frame->uniform[at] != 0;
                    solid += inner != CtxFaceIdVisibility::Frame::kMixed;
                }
            EXPECT_EQ(wrong, 0) << "width " << width;
            EXPECT_GT(uniform, 0);
            EXPECT_LT(solid, columns * rows);
            std::vector<unsigned char> drawn(frame->drawn.size(), 0);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < width; ++x)
                    if (frame->IdAt(x, y) < drawn.size())
                        drawn[frame->IdAt(x, y)] = 1;
            EXPECT_EQ(frame->drawn, drawn) << "width " << width;
            EXPECT_TRUE(visibility.ReleaseShot(shot.get()));
        }
    }
}

// The visibility pass of the extractor asks the frames from several threads
// on a large patch: every point's and face's projections as one thread's.
TEST(FaceIdVisibility, ExtractorPassOnThreadsAnswersAsOnOne) {
    Scene scene;
    txtest::MeshObject grid;
    txtest::Grid(grid, 60, 60, 0.05);
    txtest::Place(grid, V3(-1.0, -1.0, 0.1));
    CqvCollection<CqvShot*> shots;
    for (const auto& shot : scene.shots) {
        // Shots are told apart by their ids.
        shot->SetId(shots.GetCount() + 1);
        shots.Add(shot.get());
    }
    CqvCollection<CqvCollection<CqvFace*>> lists;
    lists.Add(grid.object.GetFaces().ToCollection());
    std::vector<std::vector<TxShotMap<V3>>> points, faces;
    std::vector<std::vector<int>> cornerShots;
    std::size_t seen = 0;
    for (int threads : {1, 4}) {
        CtxFaceIdVisibility visibility({&scene.front.object, &grid.object});
        CtxTextureExtractor extractor;
        extractor.SetShots(shots);
        extractor.SetVisibility(&visibility);
        extractor.SetThreadCount(threads);
        extractor.SetPartition(&grid.object, lists);
        const CqvTxUVPatch* patch = extractor.SelectPatch(0);
        ASSERT_NE(patch, nullptr);
        ASSERT_GT(patch->Points().GetCount() + patch->Faces().GetCount(), 4096);
        points.emplace_back();
        faces.emplace_back();
        for (int i = 0; i < patch->Points().GetCount(); ++i)
            points.back().push_back(patch->Points()[i]->shotProjections);
        for (int i = 0; i < patch->Faces().GetCount(); ++i) {
            faces.back().push_back(patch->Faces()[i]->shotProjections);
            for (const auto& [shot, projection] : patch->Faces()[i]->shotProjections)
                seen += threads == 1 && projection.z != 0.0;
        }
        // The corner shots chosen from these projections, also on threads.
        int width = 0, height = 0, status = 0;
        extractor.ExtractPatch(0, width, height, status);
        cornerShots.emplace_back();
        for (int i = 0; i < patch->Faces().GetCount(); ++i)
            for (int k = 0; k < 3; ++k)
                cornerShots.back().push_back(patch->Faces()[i]->cornerShots[k]);
    }
    EXPECT_EQ(cornerShots[1], cornerShots[0]);
    EXPECT_GT(std::count_if(cornerShots[0].begin(), cornerShots[0].end(), [](int s) { return s >= 0; }),
              1000);
    // Some faces seen, some hidden by the cube or outside.
    EXPECT_GT(seen, 1000u);
    EXPECT_LT(seen, 4 * faces[0].size());
    const auto same = [](const std::vector<TxShotMap<V3>>& a, const std::vector<TxShotMap<V3>>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].size() != b[i].size())
                return false;
            for (auto x = a[i].begin(), y = b[i].begin(); x != a[i].end(); ++x, ++y)
                if (x->first != y->first || x->second.x != y->second.x || x->second.y != y->second.y ||
                    x->second.z != y->second.z)
                    return false;
        }
        return true;
    };
    EXPECT_TRUE(same(points[1], points[0]));
    EXPECT_TRUE(same(faces[1], faces[0]));
}

} // namespace
