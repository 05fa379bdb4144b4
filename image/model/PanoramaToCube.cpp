#include "image/model/PanoramaToCube.h"

#include "image/model/CqvImageT.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

// The constants as the stored projects and their faces were made with.
constexpr double kTwoPi = 6.28318530718;
constexpr double kHalfPi = 1.570796326795;
constexpr double kQuarterPi = 0.7853981633975;

enum Face { kFront, kRight, kBack, kLeft, kUp, kDown };

bool Reproject(const CqvImageT<CqvColor>& pano, bool cylindrical, CqvCubeFace* out[6],
               CqvImage::Tinterpolation kind) {
    const int W = pano.GetWidth();
    const int H = pano.GetHeight();
    const double R = W / kTwoPi;
    const int n = static_cast<int>(R);
    const int side = 2 * n;
    bool made = true;
    for (int k = 0; k < 6; ++k) {
        out[k] = new CqvCubeFace(side, side, true);
        if (side > 0 && out[k]->IsNull()) {
            delete out[k];
            out[k] = nullptr;
            made = false;
        }
    }
    if (!made || n == 0 || H <= 0)
        return made;

    const int q = W / 4;
    const int half = H / 2;
    // Horizontal position wrapped into the panorama: below 0 it is held at 0,
    // at W or more it comes round once.
    auto wrapX = [W](double x) {
        if (x < 0.0)
            x = 0.0;
        if (x >= W)
            x -= W;
        return x;
    };

    // Side faces: per face column u the azimuth a = atan(u / R) and what the
    // rows need of it; the four faces share every (u, v) ray but for the
    // quarter turn, so one vertical position serves four samples.
    const double quarterHalf = cylindrical ? q / 2.0 : static_cast<double>(q / 2);
    std::vector<double> xs(static_cast<std::size_t>(side));
    std::vector<double> columnScale(static_cast<std::size_t>(side));
    for (int u = -n; u < n; ++u) {
        const double t = u / R;
        const double a = std::atan(t);
        xs[static_cast<std::size_t>(u + n)] = R * a + quarterHalf;
        columnScale[static_cast<std::size_t>(u + n)] =
            cylindrical ? std::cos(a) : 1.0 / std::sqrt(1.0 + t * t);
    }
    CqvCubeFace& front = *out[kFront];
    CqvCubeFace& right = *out[kRight];
    CqvCubeFace& back = *out[kBack];
    CqvCubeFace& left = *out[kLeft];
    // A ray's offset from the middle row depends on |u| and |v| only, its sign
    // on v's: one table serves the four quadrants of all four side faces. Each
    // face is then swept row by row, as a plain resampling would.
    const std::size_t stride = static_cast<std::size_t>(n) + 1;
    std::vector<double> offsets(stride * stride);
    for (int v = 0; v <= n; ++v)
        for (int u = 0; u <= n; ++u) {
            const double scale = columnScale[static_cast<std::size_t>(n - u)];
            offsets[static_cast<std::size_t>(v) * stride + static_cast<std::size_t>(u)] =
                cylindrical ? v * scale : R * std::atan((v / R) * scale);
        }
    CqvCubeFace* sides[4] = {&front, &right, &back, &left};
    std::vector<double> faceXs(static_cast<std::size_t>(side));
    for (int f = 0; f < 4; ++f) {
        CqvCubeFace& face = *sides[f];
        for (int column = 0; column < side; ++column)
            faceXs[static_cast<std::size_t>(column)] = wrapX(xs[static_cast<std::size_t>(column)] + f * q);
        for (int row = 0; row < side; ++row) {
            const int v = row - n;
            const double* table = &offsets[static_cast<std::size_t>(v < 0 ? -v : v) * stride];
            const double sign = v < 0 ? -1.0 : 1.0;
            CqvColor* out = face[row];
            for (int column = 0; column < side; ++column) {
                const int u = column - n;
                const double y = half + sign * table[u < 0 ? -u : u];
                if (!(y >= 0.0 && y < H))
                    continue;
                out[column] = pano(faceXs[static_cast<std::size_t>(column)], y, kind);
            }
        }
    }

    // Caps: each side face fills one quadrant of the top and of the bottom.
    // Worked in small tiles, so that the samples of a tile come from a small
    // part of the panorama and its writes from a few rows of each cap.
    CqvCubeFace& top = *out[kUp];
    CqvCubeFace& bottom = *out[kDown];
    const double capHalf = static_cast<double>(q / 2);
    constexpr int kTile = 32;
    struct CapRay {
        double a, x, y1, y2;
        bool inside;
    };
    CapRay rays[kTile][kTile];
    for (int i0 = 0; i0 < n; i0 += kTile) {
        const int i1 = std::min(i0 + kTile, n);
        for (int j0 = 0; j0 < n; j0 += kTile) {
            const int j1 = std::min(j0 + kTile, n);
            for (int i = i0; i < i1; ++i) {
                for (int j = j0; j < j1; ++j) {
                    CapRay& ray = rays[i - i0][j - j0];
                    const bool centre = i == 0 && j == 0;
                    ray.a = i == 0 ? kHalfPi : std::atan(static_cast<double>(j) / i);
                    const double r = std::sqrt(static_cast<double>(i) * i + static_cast<double>(j) * j);
                    if (cylindrical) {
                        const double d = centre ? 10000.0 : R * R / r - 1.0;
                        ray.y1 = half - d;
                        ray.y2 = half + d;
                    } else if (centre) {
                        ray.y1 = 0.0;
                        ray.y2 = H - 1.0;
                    } else {
                        const double d = R * std::atan(R / r) - 1.0;
                        ray.y1 = half - d;
                        ray.y2 = half + d;
                    }
                    ray.inside = ray.y1 >= 0.0 && ray.y1 < H && ray.y2 >= 0.0 && ray.y2 < H;
                    ray.x = R * ray.a - capHalf;
                }
            }
            for (int f = 0; f < 4; ++f) {
                for (int i = i0; i < i1; ++i) {
                    for (int j = j0; j < j1; ++j) {
                        const CapRay& ray = rays[i - i0][j - j0];
                        if (!ray.inside)
                            continue;
                        double x = ray.x + f * q;
                        if (f == 0 && ray.a <= kQuarterPi)
                            x += W;
                        x = wrapX(x);
                        const CqvColor t = pano(x, ray.y1, kind);
                        const CqvColor b = pano(x, ray.y2, kind);
                        switch (f) {
                        case 0:
                            top[j + n][n - i - 1] = t;
                            bottom[n - j - 1][n - i - 1] = b;
                            break;
                        case 1:
                            top[i + n][j + n] = t;
                            bottom[n - i - 1][j + n] = b;
                            break;
                        case 2:
                            top[n - j - 1][i + n] = t;
                            bottom[j + n][i + n] = b;
                            break;
                        default:
                            top[n - i - 1][n - j - 1] = t;
                            bottom[i + n][n - j - 1] = b;
                            break;
                        }
                    }
                }
            }
        }
    }
    return true;
}

bool ToCube(const CqvImageT<CqvColor>& panorama, bool cylindrical, CqvCubeFace*& front, CqvCubeFace*& left,
            CqvCubeFace*& back, CqvCubeFace*& right, CqvCubeFace*& up, CqvCubeFace*& down,
            CqvImage::Tinterpolation kind) {
    CqvCubeFace* faces[6] = {};
    bool made = false;
    try {
        made = Reproject(panorama, cylindrical, faces, kind);
    } catch (const std::bad_alloc&) {
        // No room for the working tables: no faces.
        for (CqvCubeFace*& face : faces) {
            delete face;
            face = nullptr;
        }
    }
    front = faces[kFront];
    right = faces[kRight];
    back = faces[kBack];
    left = faces[kLeft];
    up = faces[kUp];
    down = faces[kDown];
    return made;
}

} // namespace

int CubeFaceSide(int panoramaWidth) {
    return 2 * static_cast<int>(panoramaWidth / kTwoPi);
}

bool SphericalToCube(const CqvImageT<CqvColor>& panorama, CqvCubeFace*& front, CqvCubeFace*& left,
                     CqvCubeFace*& back, CqvCubeFace*& right, CqvCubeFace*& up, CqvCubeFace*& down,
                     CqvImage::Tinterpolation kind) {
    return ToCube(panorama, false, front, left, back, right, up, down, kind);
}

bool CylindricalToCube(const CqvImageT<CqvColor>& panorama, CqvCubeFace*& front, CqvCubeFace*& left,
                       CqvCubeFace*& back, CqvCubeFace*& right, CqvCubeFace*& up, CqvCubeFace*& down,
                       CqvImage::Tinterpolation kind) {
    return ToCube(panorama, true, front, left, back, right, up, down, kind);
}
