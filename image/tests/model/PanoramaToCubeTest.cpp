#include "image/model/PanoramaToCube.h"

#include "image/model/CqvImageT.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

using Panorama = CqvImageT<CqvColor>;

struct Faces {
    std::unique_ptr<CqvCubeFace> front, left, back, right, up, down;
    bool made = false;

    Faces(const Panorama& panorama, bool cylindrical) {
        CqvCubeFace *f = nullptr, *l = nullptr, *b = nullptr, *r = nullptr, *u = nullptr, *d = nullptr;
        made = cylindrical ? CylindricalToCube(panorama, f, l, b, r, u, d, CqvImage::Bilinear)
                           : SphericalToCube(panorama, f, l, b, r, u, d, CqvImage::Bilinear);
        front.reset(f), left.reset(l), back.reset(b), right.reset(r), up.reset(u), down.reset(d);
    }
    // Side faces in their turning order, then the caps.
    std::array<CqvCubeFace*, 6> All() const {
        return {front.get(), right.get(), back.get(), left.get(), up.get(), down.get()};
    }
};

bool Black(const CqvColor& c) {
    return c.red == 0 && c.green == 0 && c.blue == 0;
}

TEST(PanoramaToCube, FaceSizes) {
    struct Case {
        int width, height, side;
    } cases[] = {{2000, 1000, 636}, {4096, 2048, 1302}, {7, 4, 2}, {6, 3, 0}, {1, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CubeFaceSide(c.width), c.side) << c.width;
        Panorama panorama(c.width, c.height, true);
        for (bool cylindrical : {false, true}) {
            Faces faces(panorama, cylindrical);
            EXPECT_TRUE(faces.made);
            for (const CqvCubeFace* face : faces.All()) {
                ASSERT_NE(face, nullptr) << c.width;
                EXPECT_EQ(face->GetWidth(), c.side) << c.width;
                EXPECT_EQ(face->GetHeight(), c.side) << c.width;
            }
        }
    }
}

TEST(PanoramaToCube, CentreColumnsStartAnEighthIn) {
    // Each panorama pixel carries its column: red the low byte, green the high one.
    Panorama panorama(4096, 2048, false);
    for (int y = 0; y < 2048; ++y)
        for (int x = 0; x < 4096; ++x)
            panorama[y][x] = CqvColor(static_cast<unsigned char>(x & 255), static_cast<unsigned char>(x >> 8),
                                      static_cast<unsigned char>(1 + y % 200));
    Faces faces(panorama, false);
    ASSERT_TRUE(faces.made);
    const int n = 651;
    const int expected[4] = {512, 1536, 2560, 3584};
    for (int f = 0; f < 4; ++f) {
        const CqvCubeFace& face = *faces.All()[static_cast<std::size_t>(f)];
        ASSERT_EQ(face.GetWidth(), 2 * n);
        for (int row : {0, n / 2, n, 2 * n - 1}) {
            const CqvColor c = face[row][n];
            EXPECT_EQ(c.red + 256 * c.green, expected[f]) << "face " << f << " row " << row;
        }
    }
}

// A smooth colour over the sphere of view directions: each channel linear in
// the unit direction, kept within 28 to 228 so that black means "not written".
CqvColor Shade(double dx, double dy, double dz) {
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    dx /= len, dy /= len, dz /= len;
    auto channel = [](double v) { return static_cast<unsigned char>(std::lround(128.0 + 100.0 * v)); };
    return CqvColor(channel(0.6 * dx + 0.8 * dz), channel(dy), channel(0.48 * dx - 0.6 * dy + 0.64 * dz));
}

// The panorama's azimuth runs with the column (R pixels a radian); a spherical
// panorama's elevation runs up the rows at the same rate, a cylindrical one's
// height is the distance above the middle row on a cylinder of radius R.
Panorama Paint(int width, int height, bool cylindrical) {
    const double R = width / 6.28318530718;
    Panorama panorama(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double azimuth = x / R;
            double horizontal, up;
            if (cylindrical) {
                horizontal = R;
                up = height / 2 - y;
            } else {
                const double elevation = (height / 2 - y) / R;
                horizontal = std::cos(elevation);
                up = std::sin(elevation);
            }
            panorama[y][x] = Shade(horizontal * std::cos(azimuth), horizontal * std::sin(azimuth), up);
        }
    return panorama;
}

// The ray of a face pixel on a cube of half side R around the viewpoint: side
// face f looks at azimuth pi/4 + f pi/2 with columns turning the azimuth on
// and rows going down; the caps have the front face towards their bottom
// (up) or top (down) edge.
void Ray(int face, int column, int row, int n, double R, double& x, double& y, double& z) {
    const double u = column + 0.5 - n, v = row + 0.5 - n;
    if (face < 4) {
        const double a = kPi / 4 + face * kPi / 2;
        x = R * std::cos(a) - u * std::sin(a);
        y = R * std::sin(a) + u * std::cos(a);
        z = -v;
        return;
    }
    // The cap plane's (-u, +-v) turned back an eighth of a turn.
    const double px = -u, py = face == 4 ? v : -v;
    const double c = std::cos(-kPi / 4), s = std::sin(-kPi / 4);
    x = c * px - s * py;
    y = s * px + c * py;
    z = face == 4 ? R : -R;
}

struct Coverage {
    int written = 0, total = 0, worst = 0;
};

Coverage CompareWithTruth(const Faces& faces, int width) {
    const double R = width / 6.28318530718;
    const int n = static_cast<int>(R);
    Coverage cover;
    for (int f = 0; f < 6; ++f) {
        const CqvCubeFace& face = *faces.All()[static_cast<std::size_t>(f)];
        for (int row = 0; row < 2 * n; ++row)
            for (int column = 0; column < 2 * n; ++column) {
                ++cover.total;
                const CqvColor got = face[row][column];
                if (Black(got))
                    continue;
                ++cover.written;
                double x, y, z;
                Ray(f, column, row, n, R, x, y, z);
                const CqvColor want = Shade(x, y, z);
                for (int k = 0; k < 3; ++k) {
                    const int error = std::abs(got[k] - want[k]);
                    cover.worst = std::max(cover.worst, error);
                    if (error > 3)
                        ADD_FAILURE() << "face " << f << " pixel " << column << "," << row << " channel " << k
                                      << ": " << int(got[k]) << " against " << int(want[k]);
                }
            }
    }
    return cover;
}

TEST(PanoramaToCube, SphericalFacesShowTheSphereAtTheirRays) {
    // 100 levels a radian are 0.6 a pixel here: three levels allow for the
    // faces' half-pixel grid, the caps' one-row offset and the sampler's
    // truncating fixed point.
    const Faces faces(Paint(1024, 512, false), false);
    ASSERT_TRUE(faces.made);
    const Coverage cover = CompareWithTruth(faces, 1024);
    EXPECT_EQ(cover.written, cover.total); // the sphere covers every ray
    EXPECT_LE(cover.worst, 3);
}

TEST(PanoramaToCube, CylindricalFacesShowTheCylinderAndLeaveTheCapCentresBlack) {
    const Faces faces(Paint(1024, 512, true), true);
    ASSERT_TRUE(faces.made);
    const Coverage cover = CompareWithTruth(faces, 1024);
    EXPECT_LE(cover.worst, 3);
    const int n = 162;
    for (int f = 0; f < 4; ++f) // the cylinder is taller than the side faces
        for (int row = 0; row < 2 * n; row += 7)
            for (int column = 0; column < 2 * n; column += 5)
                EXPECT_FALSE(Black((*faces.All()[static_cast<std::size_t>(f)])[row][column])) << f;
    for (CqvCubeFace* cap : {faces.up.get(), faces.down.get()}) {
        int written = 0;
        for (int row = 0; row < 2 * n; ++row)
            for (int column = 0; column < 2 * n; ++column) {
                const double r = std::hypot(row + 0.5 - n, column + 0.5 - n);
                const bool black = Black((*cap)[row][column]);
                written += !black;
                // Rays within R^2 / (H/2) of the centre pass over the top of the cylinder.
                if (r < 95.0) {
                    EXPECT_TRUE(black) << column << "," << row;
                }
                if (r > 112.0) {
                    EXPECT_FALSE(black) << column << "," << row;
                }
            }
        EXPECT_GT(written, 0);
    }
    EXPECT_LT(cover.written, cover.total);
}

} // namespace
