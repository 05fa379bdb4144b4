// Marker transfer on photographs of a random-textured box rendered with
// OpenGL from five known cameras: a new marker found in every other shot at
// its true projection, and the ways a shot can end up without a match.
#include "shots/CqvMarkerTransfer.h"

#include "foundation/cameras/CqvCameraParameters.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "gl/CqvglPixmap.h"
#include "support/GLTestUtil.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace {

using ColorImage = CqvImageT<CqvColor>;
using V3 = CqvVect3<double>;
using V2 = CqvVect2<double>;

constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kTexels = 32; // per face side
constexpr int kSmooth = 16; // texels a side of the noisy photographs' texture
constexpr double kNoise = 8.0; // their noise, grey levels

V3 Cross(const V3& a, const V3& b) {
    return V3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
V3 Unit(const V3& v) {
    return v * (1.0 / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
}

// A camera at centre looking at the origin, image rows running down world -y;
// shift moves its whole image by that many pixels.
// roll turns the camera about its axis by that many radians, zoom scales its
// focal length.
CqvDisto1Camera LookAtOrigin(const V3& centre, const V2& shift = V2(0.0, 0.0), double roll = 0.0,
                             double zoom = 1.0) {
    const V3 z = Unit(V3() - centre);
    const V3 down(0.0, -1.0, 0.0);
    const double d = down.x * z.x + down.y * z.y + down.z * z.z;
    const V3 y0 = Unit(down - z * d);
    const V3 x0 = Cross(y0, z);
    const V3 x = x0 * std::cos(roll) + y0 * std::sin(roll);
    const V3 y = y0 * std::cos(roll) - x0 * std::sin(roll);
    CqvCameraParameters p;
    p.m_focal = 700.0 * zoom;
    p.m_principalX = kW / 2.0 + 3.0 + shift.x;
    p.m_principalY = kH / 2.0 - 2.0 + shift.y;
    p.m_rotation = {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
    p.m_position = centre;
    p.m_calibrated = true;
    return p.GetDisto1Camera();
}

double DepthOf(const CqvDisto1Camera& camera, const V3& p) {
    const CqvMatrix34& m = camera.GetProjectionMatrix();
    return m.a20 * p.x + m.a21 * p.y + m.a22 * p.z + m.a23;
}

V2 ProjectPoint(const CqvDisto1Camera& camera, const V3& p) {
    const CqvPoint2d q = camera.ProjectDirection(p - camera.GetCenter());
    return V2(q.x, q.y);
}

// The unit box around the origin, each face with its own random texture.
class TexturedBox {
public:
    explicit TexturedBox(unsigned seed, int texels = kTexels) : m_texels(texels) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> byte(0, 255);
        for (auto& texture : m_textures) {
            texture.resize(static_cast<std::size_t>(texels * texels * 3));
            for (unsigned char& v : texture)
                v = static_cast<unsigned char>(byte(random));
        }
    }

    // The box as the camera sees it, drawn from the camera's own projection
    // of each corner (clip coordinates carry the depth, so texturing is
    // perspective-correct and hidden faces are removed).
    ColorImage Render(const CqvDisto1Camera& camera) const {
        CqvglPixmap pixmap;
        EXPECT_TRUE(pixmap.Attach(kW, kH, nullptr));
        EXPECT_TRUE(pixmap.MakeCurrent());
        glViewport(0, 0, kW, kH);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_TEXTURE_2D);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLuint names[6];
        glGenTextures(6, names);
        const double nearPlane = 0.5, farPlane = 50.0;
        for (int f = 0; f < 6; ++f) {
            glBindTexture(GL_TEXTURE_2D, names[f]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, m_texels, m_texels, 0, GL_RGB, GL_UNSIGNED_BYTE,
                         m_textures[static_cast<std::size_t>(f)].data());
            glBegin(GL_QUADS);
            const std::array<V3, 4> corners = Face(f);
            const double st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                const V3& p = corners[static_cast<std::size_t>(k)];
                const V2 q = ProjectPoint(camera, p);
                const double w = DepthOf(camera, p);
                // Pixel centres at integer positions.
                const double xn = 2.0 * (q.x + 0.5) / kW - 1.0;
                const double yn = 1.0 - 2.0 * (q.y + 0.5) / kH;
                const double zc = (farPlane + nearPlane) / (farPlane - nearPlane) * w -
                                  2.0 * farPlane * nearPlane / (farPlane - nearPlane);
                glTexCoord2d(st[k][0], st[k][1]);
                glVertex4d(xn * w, yn * w, zc, w);
            }
            glEnd();
        }
        glDeleteTextures(6, names);
        EXPECT_TRUE(pixmap.SwapBuffers());
        return *pixmap.GetImage();
    }

    static std::array<V3, 4> Face(int f) {
        const double h = 0.5;
        switch (f) {
        case 0: return {V3(-h, -h, -h), V3(h, -h, -h), V3(h, h, -h), V3(-h, h, -h)}; // front, z = -h
        case 1: return {V3(h, -h, h), V3(-h, -h, h), V3(-h, h, h), V3(h, h, h)};
        case 2: return {V3(-h, -h, h), V3(-h, -h, -h), V3(-h, h, -h), V3(-h, h, h)};
        case 3: return {V3(h, -h, -h), V3(h, -h, h), V3(h, h, h), V3(h, h, -h)};
        case 4: return {V3(-h, h, -h), V3(h, h, -h), V3(h, h, h), V3(-h, h, h)};
        default: return {V3(-h, -h, h), V3(h, -h, h), V3(h, -h, -h), V3(-h, -h, -h)};
        }
    }

private:
    int m_texels;
    std::array<std::vector<unsigned char>, 6> m_textures;
};

// Five shots of the box's front face from the front, reference locators on
// that face with markers at their projections plus 0.5 px noise.
class MarkerTransferBox : public ::testing::Test {
protected:
    void SetUp() override {
        TF_REQUIRE_GL();
        const V3 places[] = {
            {0.0, 0.0, -4.0}, {1.3, 0.3, -3.8}, {-1.2, -0.4, -3.8}, {0.5, -1.2, -3.9}, {-0.6, 1.1, -3.9}};
        for (const V3& c : places) {
            centres.push_back(c);
            cameras.push_back(LookAtOrigin(c));
        }
        // Drawn once for all the tests.
        static const std::vector<ColorImage> rendered = [this] {
            const TexturedBox box(23);
            std::vector<ColorImage> out;
            for (const CqvDisto1Camera& camera : cameras)
                out.push_back(box.Render(camera));
            return out;
        }();
        images = rendered;
        markers = MarkersOf(cameras);
        int id = 100;
        for (double x = -0.4; x <= 0.41; x += 0.2)
            for (double y = -0.4; y <= 0.41; y += 0.2)
                positions[id++] = V3(x, y, -0.5);
    }

    // The reference locators on the front face, marked in each shot at their
    // projections plus 0.5 px noise.
    static CqvMarkerTransfer::ReferenceMarkers MarkersOf(const std::vector<CqvDisto1Camera>& shots) {
        CqvMarkerTransfer::ReferenceMarkers out;
        std::mt19937 random(17);
        std::normal_distribution<double> noise(0.0, 0.5);
        int id = 100;
        for (double x = -0.4; x <= 0.41; x += 0.2)
            for (double y = -0.4; y <= 0.41; y += 0.2) {
                for (std::size_t i = 0; i < shots.size(); ++i) {
                    const V2 q = ProjectPoint(shots[i], V3(x, y, -0.5));
                    out[static_cast<int>(i)][id] = V2(q.x + noise(random), q.y + noise(random));
                }
                ++id;
            }
        return out;
    }

    CqvMarkerTransfer::ShotMap Shots() const {
        CqvMarkerTransfer::ShotMap shots;
        for (std::size_t i = 0; i < cameras.size(); ++i)
            shots[static_cast<int>(i)] = CqvTransferShot{&images[i], cameras[i]};
        return shots;
    }

    // Each matched shot within tolerance of the point's true projection.
    void ExpectAtProjections(const CqvMarkerTransfer::MatchMap& out, const V3& point, double tolerance) const {
        for (const auto& [shot, at] : out) {
            const V2 q = ProjectPoint(cameras[static_cast<std::size_t>(shot)], point);
            EXPECT_LE(std::hypot(at.x - q.x, at.y - q.y), tolerance)
                << "shot " << shot << " at " << at.x << "," << at.y << ", truth " << q.x << "," << q.y;
        }
    }

    std::vector<V3> centres;
    std::vector<CqvDisto1Camera> cameras;
    std::vector<ColorImage> images;
    CqvMarkerTransfer::ReferenceMarkers markers;
    CqvMarkerTransfer::ReferencePositions positions;
    const V3 point{0.13, 0.07, -0.5};
};

TEST_F(MarkerTransferBox, RenderingFollowsTheCameras) {
    // A corner of the front face lands where the camera projects it: the
    // background is grey, the face is not.
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const V2 corner = ProjectPoint(cameras[i], V3(-0.5, -0.5, -0.5));
        const V2 inside = ProjectPoint(cameras[i], V3(-0.45, -0.45, -0.5));
        const V2 outside = ProjectPoint(cameras[i], V3(-0.6, -0.6, -0.5));
        const CqvColor in = images[i](static_cast<int>(std::lround(inside.x)), static_cast<int>(std::lround(inside.y)));
        const CqvColor out =
            images[i](static_cast<int>(std::lround(outside.x)), static_cast<int>(std::lround(outside.y)));
        EXPECT_TRUE(out.red == 127 || out.red == 128) << "shot " << i << " corner " << corner.x << "," << corner.y;
        EXPECT_FALSE(in.red == 127 && in.green == 127 && in.blue == 127) << "shot " << i;
    }
}

TEST_F(MarkerTransferBox, NewMarkerIsFoundInEveryOtherShot) {
    for (int source = 0; source < 5; ++source) {
        SCOPED_TRACE("from shot " + std::to_string(source));
        CqvMarkerTransfer transfer(nullptr);
        CqvMarkerTransfer::MatchMap out;
        transfer.MatchInOtherShots(source, ProjectPoint(cameras[static_cast<std::size_t>(source)], point), Shots(), out,
                                   markers, positions);
        EXPECT_EQ(out.size(), 4u);
        EXPECT_EQ(out.count(source), 0u);
        ExpectAtProjections(out, point, 2.0);
    }
}

TEST_F(MarkerTransferBox, ShotsWithoutAMatch) {
    struct Case {
        const char* what;
        int shotWithout; // -1: every other shot matched
    } cases[] = {
        {"a shot sharing no locator with the current one", 2},
        {"one near pair: the template is not turned", -1},
        {"a shot showing something else, searched along a long segment", 3},
    };
    const V2 at = ProjectPoint(cameras[0], point);
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(cases[c].what);
        CqvMarkerTransfer::ReferenceMarkers refs = markers;
        std::vector<ColorImage> shotImages = images;
        CqvMarkerTransfer::ShotMap shots = Shots();
        CqvMarkerTransfer::ReferencePositions refPositions = positions;
        if (c == 0) {
            // Renumbered locators in shot 2: no id in common.
            std::map<int, V2> renamed;
            for (const auto& [id, q] : refs[2])
                renamed[id + 1000] = q;
            refs[2] = renamed;
        } else if (c == 1) {
            // Only one reference marker of the current shot within 100 px.
            for (auto it = refs[0].begin(); it != refs[0].end();) {
                const double d = std::hypot(it->second.x - at.x, it->second.y - at.y);
                it = (d < 100.0 && it->first != 112) ? refs[0].erase(it) : std::next(it);
            }
            int near = 0;
            for (const auto& [id, q] : refs[0])
                near += std::hypot(q.x - at.x, q.y - at.y) < 100.0;
            ASSERT_EQ(near, 1);
        } else {
            // References spread in depth along the current shot's rays, so
            // the search segments are long, and shot 3 showing noise: none of
            // its best candidates lies near the point's projection. (With all
            // references on the face the segment is a few pixels long and
            // every candidate lies near the projection.) The remaining shots
            // take any listed candidate near the projection whatever its
            // score, so a noise whose best peak happened to lie there would
            // still give a match: this seed's best lies 60 px away.
            const V3 c0 = cameras[0].GetCenter();
            for (auto& [id, p] : refPositions)
                if (id % 2 == 0)
                    p = c0 + (p - c0) * 1.4;
            std::mt19937 random(8);
            std::uniform_int_distribution<int> byte(0, 255);
            ColorImage& image = shotImages[3];
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    image[y][x] = CqvColor(static_cast<unsigned char>(byte(random)),
                                           static_cast<unsigned char>(byte(random)),
                                           static_cast<unsigned char>(byte(random)));
            shots[3].image = &shotImages[3];
        }
        CqvMarkerTransfer transfer(nullptr);
        CqvMarkerTransfer::MatchMap out;
        transfer.MatchInOtherShots(0, at, shots, out, refs, refPositions);
        for (int shot = 1; shot < 5; ++shot)
            EXPECT_EQ(out.count(shot), shot == cases[c].shotWithout ? 0u : 1u) << "shot " << shot;
        ExpectAtProjections(out, point, 2.0);
    }
}

// The best-scored match fails its back check: locators far from the point in
// the current shot but marked next to the match distort the template of the
// way back and stretch its search. The transfer moves on to the next match and
// still places the marker in every shot.
TEST_F(MarkerTransferBox, FailedBackCheckMovesOnToTheNextMatch) {
    const V2 at = ProjectPoint(cameras[0], point);
    const CqvMarkerTransfer::ShotMap shots = Shots();
    CqvMarkerTransfer transfer(nullptr);
    int best = -1;
    CqvTransferCandidate bestCandidate;
    for (int k = 1; k < 5; ++k) {
        CqvCandidateList list;
        transfer.FindCandidates(0, k, markers, images[0], images[static_cast<std::size_t>(k)], cameras[0],
                                cameras[static_cast<std::size_t>(k)], at, list, 10, positions);
        ASSERT_FALSE(list.empty());
        if (best < 0 || list.front().score < bestCandidate.score) {
            best = k;
            bestCandidate = list.front();
        }
    }
    CqvMarkerTransfer::ReferenceMarkers refs = markers;
    CqvMarkerTransfer::ReferencePositions refPositions = positions;
    const V3 far[] = {{-0.45, -0.45, -0.5}, {-0.45, 0.45, -0.5}, {0.45, -0.45, -0.5}};
    const V2 offsets[] = {{-40.0, 30.0}, {35.0, 45.0}, {20.0, -50.0}};
    for (int i = 0; i < 3; ++i) {
        const int id = 900 + i;
        // Far behind the face as the matched shot sees them: its way back
        // searches a long segment.
        const V3 c = cameras[static_cast<std::size_t>(best)].GetCenter();
        refPositions[id] = c + (far[i] - c) * 2.0;
        const V2 q = ProjectPoint(cameras[0], far[i]);
        ASSERT_GT(std::hypot(q.x - at.x, q.y - at.y), 100.0);
        refs[0][id] = q;
        refs[best][id] = V2(bestCandidate.x + offsets[i].x, bestCandidate.y + offsets[i].y);
    }
    // The forward search is unchanged, the way back finds nothing near the marker.
    CqvCandidateList forward;
    transfer.FindCandidates(0, best, refs, images[0], images[static_cast<std::size_t>(best)], cameras[0],
                            cameras[static_cast<std::size_t>(best)], at, forward, 10, refPositions);
    ASSERT_FALSE(forward.empty());
    EXPECT_EQ(forward.front().x, bestCandidate.x);
    EXPECT_EQ(forward.front().y, bestCandidate.y);
    CqvCandidateList back;
    transfer.FindCandidates(best, 0, refs, images[static_cast<std::size_t>(best)], images[0],
                            cameras[static_cast<std::size_t>(best)], cameras[0],
                            V2(bestCandidate.x, bestCandidate.y), back, 10, refPositions);
    CqvTransferCandidate confirmed;
    ASSERT_FALSE(CqvMarkerTransfer::FindBestCandidateNear(at.x, at.y, back, 10, 4.0, confirmed));

    CqvMarkerTransfer::MatchMap out;
    transfer.MatchInOtherShots(0, at, shots, out, refs, refPositions);
    EXPECT_EQ(out.size(), 4u);
    ExpectAtProjections(out, point, 2.0);
}

// Pairs of shots, the new marker at random points of the face; the
// destination shows the point, shows another box (the point is absent), or is
// calibrated 3 px across its epipolar band (the point lies off the band).
// Present, a match is right within 2.5 px (integer positions on a band sampled
// by whole pixels; 3 px on the coarse texture's broader peaks); absent or off
// the band, every match is wrong. On the fine texture (2.7 px a texel) a patch
// 3 px off is mostly another patch and its score alone mostly refuses it; on
// the coarse one (5.5 px a texel) it scores like a true match and only its
// peak, off the band, tells it apart, while another box's band holds
// look-alikes that only their number gives away. The refusals cost a few true
// matches, whose correlation the perspective between the shots lowers: under
// 2 % refused. The other shots also turned by 12 degrees and zoomed by 12 %,
// and a smooth texture (11 px a texel) under 8 grey levels of noise, where
// the noise once took 16-17 % of the true matches: at least 95 % of them
// found with a shift, 90 % turned, at most 3 % answered with the point absent.
// Each row's shares are printed.
TEST_F(MarkerTransferBox, MatchesOnlyWhatTheDestinationShows) {
    // The other shots also turned by 12 degrees about their axes (every other
    // one the other way) and zoomed in by 12 %.
    std::vector<CqvDisto1Camera> turned = cameras;
    for (std::size_t k = 1; k < turned.size(); ++k)
        turned[k] =
            LookAtOrigin(centres[k], V2(0.0, 0.0), (k % 2 ? 12.0 : -12.0) * 3.14159265358979 / 180.0, 1.12);
    const CqvMarkerTransfer::ReferenceMarkers turnedMarkers = MarkersOf(turned);
    // A smooth texture (40 px a texel) is photographed with 8 grey levels of
    // noise in each channel.
    const auto render = [](unsigned seed, int texels, const std::vector<CqvDisto1Camera>& shots) {
        const TexturedBox box(seed, texels);
        std::mt19937 random(seed);
        std::normal_distribution<double> noise(0.0, kNoise);
        const auto noisy = [&](unsigned char v) {
            return static_cast<unsigned char>(
                std::clamp(static_cast<int>(std::lround(v + noise(random))), 0, 255));
        };
        std::vector<ColorImage> out;
        for (const CqvDisto1Camera& camera : shots) {
            out.push_back(box.Render(camera));
            if (texels == kSmooth)
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        CqvColor& c = out.back()[y][x];
                        c = CqvColor(noisy(c.red), noisy(c.green), noisy(c.blue));
                    }
        }
        return out;
    };
    constexpr int kFine = 64, kCoarse = 32;
    std::map<int, std::vector<ColorImage>> shown, other, shownTurned, otherTurned;
    for (int texels : {kFine, kCoarse, kSmooth}) {
        shown[texels] = render(37, texels, cameras);
        other[texels] = render(91, texels, cameras);
        shownTurned[texels] = render(37, texels, turned);
        otherTurned[texels] = render(91, texels, turned);
    }
    // References spread in depth: bands long enough to hold other patches.
    CqvMarkerTransfer::ReferencePositions spread = positions;
    const V3 c0 = cameras[0].GetCenter();
    for (auto& [id, p] : spread)
        if (id % 2 == 0)
            p = c0 + (p - c0) * 1.2;

    enum Condition { kPresent, kAbsent, kOffBand };
    struct Case {
        const char* what;
        int texels;
        Condition condition;
        bool turn;          // the other shots turned and zoomed
        double tolerance;   // pixels from the truth a right match may lie
        double maxRefused;  // share of the trials without a right answer
        double maxAnswered; // share with a wrong answer
    } cases[] = {
        {"fine, present", kFine, kPresent, false, 2.5, 0.02, 0.0},
        {"fine, absent", kFine, kAbsent, false, 2.5, 1.0, 0.0},
        {"fine, off the band", kFine, kOffBand, false, 2.5, 1.0, 0.0},
        {"coarse, present", kCoarse, kPresent, false, 3.0, 0.02, 0.0},
        {"coarse, absent", kCoarse, kAbsent, false, 3.0, 1.0, 0.0},
        {"coarse, off the band", kCoarse, kOffBand, false, 3.0, 1.0, 0.0},
        {"fine, turned, present", kFine, kPresent, true, 2.5, 0.10, 0.0},
        {"fine, turned, absent", kFine, kAbsent, true, 2.5, 1.0, 0.03},
        {"coarse, turned, present", kCoarse, kPresent, true, 3.0, 0.10, 0.0},
        {"coarse, turned, absent", kCoarse, kAbsent, true, 3.0, 1.0, 0.03},
        {"smooth, noisy, present", kSmooth, kPresent, false, 3.0, 0.05, 0.01},
        {"smooth, noisy, absent", kSmooth, kAbsent, false, 3.0, 1.0, 0.03},
        {"smooth, noisy, turned, present", kSmooth, kPresent, true, 3.0, 0.10, 0.01},
        {"smooth, noisy, turned, absent", kSmooth, kAbsent, true, 3.0, 1.0, 0.03},
    };
    constexpr int kTrials = 400;
    std::mt19937 random(29);
    std::uniform_real_distribution<double> along(-0.38, 0.38);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ColorImage>& source = shown.at(c.texels);
        const std::vector<ColorImage>& destinations = c.condition == kAbsent
                                                          ? (c.turn ? otherTurned : other).at(c.texels)
                                                          : (c.turn ? shownTurned.at(c.texels) : source);
        const std::vector<CqvDisto1Camera>& views = c.turn ? turned : cameras;
        const CqvMarkerTransfer::ReferenceMarkers& refs = c.turn ? turnedMarkers : markers;
        int answered = 0, wrong = 0;
        for (int trial = 0; trial < kTrials; ++trial) {
            const V3 truth(along(random), along(random), -0.5);
            const std::size_t k = 1 + static_cast<std::size_t>(trial % 4);
            CqvTransferShot destination{&destinations[k], views[k]};
            if (c.condition == kOffBand) {
                const V2 a = ProjectPoint(cameras[k], c0 + (truth - c0) * 0.9);
                const V2 b = ProjectPoint(cameras[k], c0 + (truth - c0) * 1.1);
                const double length = std::hypot(b.x - a.x, b.y - a.y);
                destination.camera =
                    LookAtOrigin(centres[k], V2(-(b.y - a.y) * 3.0 / length, (b.x - a.x) * 3.0 / length));
            }
            CqvMarkerTransfer::ShotMap shots;
            shots[0] = CqvTransferShot{&source[0], cameras[0]};
            shots[static_cast<int>(k)] = destination;
            CqvMarkerTransfer transfer(nullptr);
            CqvMarkerTransfer::MatchMap out;
            transfer.MatchInOtherShots(0, ProjectPoint(cameras[0], truth), shots, out, refs, spread);
            if (out.empty())
                continue;
            ++answered;
            const V2 q = ProjectPoint(views[k], truth);
            const CqvVect2<int> at = out.begin()->second;
            wrong += c.condition != kPresent || std::hypot(at.x - q.x, at.y - q.y) > c.tolerance;
        }
        const double refused = 1.0 - double(answered) / kTrials;
        std::printf("%-32s %3d of %d answered (%5.1f %%), %3d wrong (%4.1f %%)\n", c.what, answered, kTrials,
                    100.0 * answered / kTrials, wrong, 100.0 * wrong / kTrials);
        RecordProperty(std::string(c.what) + " answered", answered);
        RecordProperty(std::string(c.what) + " wrong", wrong);
        EXPECT_LE(double(wrong) / kTrials, c.maxAnswered) << wrong << " wrong of " << answered << " answered";
        EXPECT_LE(c.condition == kPresent ? 1.0 - double(answered - wrong) / kTrials : refused, c.maxRefused)
            << answered << " of " << kTrials << " answered, " << wrong << " wrong";
    }

    const std::vector<ColorImage>& fine = shown.at(kFine);
    const std::vector<ColorImage>& fineOther = other.at(kFine);
    // A third shot without the point, picked by the projection of the point
    // that the first two fix: with the references on the face its band is a
    // few pixels long, so candidates lie at that projection whatever they show.
    int found = 0;
    for (int trial = 0; trial < 20; ++trial) {
        const V3 truth(along(random), along(random), -0.5);
        CqvMarkerTransfer::ShotMap shots;
        shots[0] = CqvTransferShot{&fine[0], cameras[0]};
        shots[1] = CqvTransferShot{&fine[1], cameras[1]};
        shots[2] = CqvTransferShot{&fineOther[2], cameras[2]};
        CqvMarkerTransfer transfer(nullptr);
        CqvMarkerTransfer::MatchMap out;
        transfer.MatchInOtherShots(0, ProjectPoint(cameras[0], truth), shots, out, markers, positions);
        found += out.count(1) == 1;
        EXPECT_EQ(out.count(2), 0u) << "trial " << trial;
    }
    EXPECT_GE(found, 19);
}

} // namespace
