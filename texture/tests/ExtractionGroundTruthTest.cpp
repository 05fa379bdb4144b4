// A cube whose colours are a known function of the surface point,
// photographed by three calibrated cameras through a ray caster: the
// gathered textures must give the function back.
#include "texture/CqvTextureExtractor.h"

#include "PatchFixtures.h"
#include "ShotFixtures.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CqvTxVisibility_Itf.h"
#include "texture/CtxShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

const V3 kBlackCentre(1.0, 0.5, 0.5);

// Red, green, blue of the surface at p; a black disk on the face x = 1.
std::array<double, 3> SurfaceColour(const V3& p) {
    const V3 d = p - kBlackCentre;
    if (std::abs(p.x - 1.0) < 1e-9 && d.Dot(d) < 0.15 * 0.15)
        return {0, 0, 0};
    // The channels stay within 48 to 208, 48 to 208 and 40 to 160, so rounding to a byte cannot
    // overflow and only the disk is black.
    return {128 + 80 * std::sin(2.5 * p.x + 1.3 * p.y), 128 + 80 * std::cos(1.7 * p.z - 2.0 * p.x),
            100 + 60 * std::sin(3.0 * p.y + p.z)};
}

// Entry distance of the ray o + t d into the unit cube, or -1.
double HitCube(const V3& o, const V3& d) {
    // Clips the ray against the three pairs of planes: the entry is the largest near distance, the
    // exit the smallest far one. From (3, 0.5, 0.5) along (-1, 0, 0) only x counts: a = 3 and b =
    // 2 are swapped, giving an entry at 2.
    double t0 = -1e300, t1 = 1e300;
    const double os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to the planes would divide by zero; it misses if it starts outside them
        // and is not limited by them otherwise.
        if (std::abs(ds[k]) < 1e-15) {
            if (os[k] < 0 || os[k] > 1)
                return -1;
            continue;
        }
        double a = (0 - os[k]) / ds[k], b = (1 - os[k]) / ds[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    // An origin inside the cube, or a cube behind it, gives a t0 that is not positive and counts
    // as a miss.
    return t0 <= t1 && t0 > 0 ? t0 : -1;
}

struct CameraSetup {
    V3 eye;
    // Aim this far to the side of the cube, so it lies where distortion is strong.
    double aside;
    double distortion;
    int conversion; // 10 colour, 2 RGBA photographs
};

constexpr int kWidth = 400, kHeight = 300;
constexpr double kFocal = 350, kCx = 200, kCy = 150;

// Renders the cube as the camera sees it: each pixel's ray through the
// model's radial term, inverted exactly by its undistortion.
CqvImageT<CqvColor> Render(const CqvCameraParameters& camera) {
    CqvImageT<CqvColor> image(kWidth, kHeight, true);
    const auto& r = camera.m_rotation;
    for (int row = 0; row < kHeight; ++row)
        for (int c = 0; c < kWidth; ++c) {
            const double dx = (c - kCx) / kFocal, dy = (row - kCy) / kFocal;
            const double s = 1 + camera.m_distortion * (dx * dx + dy * dy);
            const double xn = dx * s, yn = dy * s;
            // Multiplies (xn, yn, 1) by the transposed rotation, whose rows are the camera's axes
            // in world space. The result is not of unit length, which does no harm since t is only
            // used to scale this same dir.
            const V3 dir(xn * r[0] + yn * r[3] + r[6], xn * r[1] + yn * r[4] + r[7],
                         xn * r[2] + yn * r[5] + r[8]);
            const double t = HitCube(camera.m_position, dir);
            if (t < 0) {
                image[row][c] = CqvColor(60, 60, 60);
                continue;
            }
            const auto colour = SurfaceColour(camera.m_position + dir * t);
            image[row][c] = CqvColor(static_cast<unsigned char>(colour[0] + 0.5),
                                     static_cast<unsigned char>(colour[1] + 0.5),
                                     static_cast<unsigned char>(colour[2] + 0.5));
        }
    return image;
}

// Exact visibility: the point is the first surface on the ray from the
// current shot's centre.
class RayVisibility final : public CqvTxVisibility_Itf {
public:
    bool IsVisible(const V3& p, const CqvTxFace3D_Itf*, const CqvVect2<double>&) override {
        // Relies on GetDirectionToCamera returning the full vector to the centre, not a unit one.
        // The ray itself is then given unit length, so that t is a distance: a nearer surface
        // makes it shorter than length by more than the tolerance.
        const V3 centre = p + m_shot->GetDirectionToCamera(p);
        const V3 d = p - centre;
        const double length = std::sqrt(d.Dot(d));
        const double t = HitCube(centre, d * (1.0 / length));
        return t > 0 && std::abs(t - length) < 1e-7;
    }
    void BeginShot(CqvTxShot_Itf* shot) override { m_shot = shot; }
    void EndShot(CqvTxShot_Itf*) override { m_shot = nullptr; }
    void Prepare(const CqvCollection<std::uint32_t>&) override {}

private:
    // Borrowed, and set only between BeginShot and EndShot; IsVisible dereferences it.
    CqvTxShot_Itf* m_shot = nullptr;
};

class GroundTruth : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // Together the eyes see all six faces, and y = 0, x = 0 and z = 0 are each seen by one
        // camera alone, the first, second and third in turn. Moving an eye can leave a face
        // without colour.
        const CameraSetup setups[] = {{V3(3.0, -2.0, 2.5), 0.0, 0.0, 10},
                                    {V3(-2.0, 2.5, 2.0), 0.0, 0.0, 2},
                                    {V3(2.0, 3.0, -2.0), 1.1, 0.25, 10}};
        int n = 0;
        for (const CameraSetup& setup : setups) {
            const V3 centre(0.5, 0.5, 0.5), up(0, 0, 1);
            // A first, centred aim is made only for its first row, the camera's sideways axis; the
            // real aim is then shifted along it by aside.
            const auto towards = txtest::LookAt(setup.eye, centre, up);
            const V3 side(towards[0], towards[1], towards[2]);
            CqvCameraParameters camera(kCx, kCy, kFocal, setup.distortion,
                                       txtest::LookAt(setup.eye, centre + side * setup.aside, up));
            // Must come before Render, which casts its rays from m_position.
            camera.m_position = setup.eye;
            m_eyes.push_back(setup.eye);
            m_documents.push_back(std::make_unique<CqvShot>());
            ASSERT_TRUE(txtest::MakeShot(*m_documents.back(), m_folder, "shot" + std::to_string(n++) + ".ppm",
                                         Render(camera), camera, setup.conversion));
            m_shots.push_back(std::make_unique<CtxShot>(m_documents.back().get()));
            m_shotList.Add(m_shots.back().get());
        }
        txtest::Cube(m_mesh);
    }

    // Members are destroyed in reverse order, so the shots go before the documents they point to,
    // and the folder goes last.
    txtest::TempFolder m_folder;
    std::vector<V3> m_eyes;
    std::vector<std::unique_ptr<CqvShot>> m_documents;
    std::vector<std::unique_ptr<CtxShot>> m_shots;
    CqvCollection<CqvTxShot_Itf*> m_shotList;
    txtest::Mesh m_mesh;
};

TEST_P(GroundTruth, TexturesGiveTheSurfaceColoursBack) {
    const int mode = GetParam();
    double error = 0;
    int compared = 0, black = 0;
    for (int side = 0; side < 6; ++side) {
        CqvTxUVPatch patch(&m_mesh.mesh);
        ASSERT_TRUE(patch.Build(m_mesh.FacesAt({side}), false));
        int width = 0, height = 0, status = -5;
        patch.Layout(40, width, height, false, false, 0.0, 0, status);
        ASSERT_EQ(status, 0);
        ASSERT_GT(width, 8);
        ASSERT_GT(height, 8);
        CqvCollection<CqvTxFace3D_Itf*> faces;
        for (int f = 0; f < patch.Faces().GetCount(); ++f)
            faces.Add(patch.Faces()[f]);

        RayVisibility visibility;
        CqvTextureExtractor extractor;
        extractor.SetShots(m_shotList);
        extractor.SetFaces(faces);
        extractor.SetVisibility(&visibility);
        extractor.SetSize(width, height);
        extractor.SetShotMode(mode);
        ASSERT_EQ(mode == 2 ? extractor.ExtractPerTexel() : extractor.ExtractBlended(), 0);
        std::unique_ptr<CqvImageT<CqvColor>> texture(extractor.GetImage());
        ASSERT_NE(texture, nullptr);
        for (const auto& shot : m_shots)
            EXPECT_FALSE(shot->IsImageLocked());

        // Interior texels: the centre inside a triangle and away from the
        // cube's edges, where photographs blend in the background.
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                // Takes the first face that holds the texel and then breaks off, so no texel is
                // counted twice.
                for (int f = 0; f < faces.GetCount(); ++f) {
                    CqvCollection<CqvVect2<double>> uv;
                    CqvCollection<V3> points;
                    faces[f]->GetPointsUV(uv);
                    faces[f]->GetPoints3D(points);
                    double x[3], y[3];
                    for (int k = 0; k < 3; ++k)
                        x[k] = width * uv[k].x, y[k] = height * uv[k].y;
                    double a, b;
                    if (CqvTextureExtractor::ClassifyTexel(i, j, x, y) != 0 ||
                        !CqvTextureExtractor::GetSamplePoint(0, i, j, x, y, a, b))
                        continue;
                    // a and b weigh the second and third corners; a = b = 0.25 leaves 0.5 for the
                    // first.
                    const V3 p = points[0] + (points[1] - points[0]) * a + (points[2] - points[0]) * b;
                    const double c[3] = {p.x, p.y, p.z};
                    // Each coordinate must lie on a face plane or between 0.08 and 0.92: (1, 0.5,
                    // 0.5) passes, (1, 0.5, 0.95) does not.
                    bool interior = true;
                    for (double v : c)
                        interior = interior && (v < 1e-9 || v > 1 - 1e-9 || (v > 0.08 && v < 0.92));
                    if (!interior)
                        break;
                    // Texel row j = 0 is the last row of the image.
                    const CqvColor got = (*texture)[height - 1 - j][i];
                    const auto want = SurfaceColour(p);
                    const V3 d = p - kBlackCentre;
                    // Only the inner 0.1 of the 0.15 disk is checked, away from the rim where a
                    // sample can mix in the surrounding colour. Black is expected as 1, not 0.
                    if (std::abs(p.x - 1) < 1e-9 && d.Dot(d) < 0.1 * 0.1) {
                        EXPECT_EQ(got.red, 1);
                        EXPECT_EQ(got.green, 1);
                        EXPECT_EQ(got.blue, 1);
                        ++black;
                    }
                    error += std::abs(got.red - want[0]) + std::abs(got.green - want[1]) +
                             std::abs(got.blue - want[2]);
                    compared += 3;
                    break;
                }
            }
    }
    // Asks for more than 400 texels per side on average, 7200 channel values in all, so that the
    // mean cannot pass on next to nothing or divide by zero.
    ASSERT_GT(compared, 3 * 6 * 400);
    EXPECT_GT(black, 20);
    const double mean = error / compared;
    std::cout << "[ texture  ] mode " << mode << ": mean absolute error " << mean << " over " << compared / 3
              << " texels\n";
    // Bounding the mean and not the maximum leaves room for texels on the disk's rim, where a
    // small shift changes the colour a lot.
    EXPECT_LE(mean, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, GroundTruth, testing::Values(0, 1, 2));

} // namespace
