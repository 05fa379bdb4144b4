/*
 * Paints the whole picture by arithmetic into a canvas of integer colours, then hands it back as
 * packed bytes. Make owns the canvas and passes it to three painters, one per band from top to
 * bottom. Colours are opaque, so whatever is drawn later covers what was there, and the order of
 * calls decides the result both inside a painter and between them. Nothing is kept between calls
 * and the tile shades come from a fixed hash, so the same pixels come out each time.
 */
#include "app/shell/tfSplashPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace tfSplashPicture {

namespace {

// Channels are int, not bytes, so that adding a negative shade or taking a difference in Mix
// cannot wrap; Make narrows them at the end.
struct Rgb {
    int r, g, b;
};

// Pixels are stored row by row from the top and start out black. Set drops points outside the
// picture, so shapes may overhang its edge; Get has no such check and needs coordinates in range.
class Canvas {
public:
    Canvas() : m_pixels(static_cast<std::size_t>(kWidth) * kHeight) {}

    void Set(int x, int y, Rgb c) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            m_pixels[static_cast<std::size_t>(y) * kWidth + x] = c;
    }
    Rgb Get(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * kWidth + x]; }

    // A convex polygon, corners in either turning order.
    template <std::size_t N> void FillConvex(const std::array<std::pair<double, double>, N>& p, Rgb c) {
        double top = p[0].second, bottom = p[0].second, left = p[0].first, right = p[0].first;
        for (const auto& [x, y] : p) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // The box is rounded outwards and the test at each pixel's centre decides. For a tile from
        // 0 to 25 the loop also visits column 25, but its centre 25.5 is outside, so columns 0 to
        // 24 are filled and neighbouring tiles do not overlap.
        for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y)
            for (int x = static_cast<int>(std::floor(left)); x <= static_cast<int>(std::ceil(right)); ++x)
                if (Inside(p, x + 0.5, y + 0.5))
                    Set(x, y, c);
    }

    // Bresenham's line, both ends included. From (0,0) to (3,1), err starts at 3 - 1 = 2 and the
    // points are (0,0), (1,0), (2,1), (3,1). The loop ends only on meeting the end point exactly,
    // which whole-number steps guarantee.
    void Line(int x0, int y0, int x1, int y1, Rgb c) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Set(x0, y0, c);
            if (x0 == x1 && y0 == y1)
                break;
            // Both tests must use the err from before either step, hence the copy; when both pass,
            // the line moves diagonally.
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

private:
    template <std::size_t N>
    static bool Inside(const std::array<std::pair<double, double>, N>& p, double x, double y) {
        // The point is inside when it lies on the same side of each edge, whichever side that is,
        // so the turning order does not matter.
        int sign = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const auto& [ax, ay] = p[i];
            const auto& [bx, by] = p[(i + 1) % N];
            const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
            const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            // A point exactly on an edge's line takes no side, so borders count as inside. Two
            // triangles sharing a diagonal both claim its pixels, and the later one keeps them.
            if (s == 0)
                continue;
            if (sign == 0)
                sign = s;
            else if (s != sign)
                return false;
        }
        return true;
    }

    std::vector<Rgb> m_pixels;
};

Rgb Mix(Rgb a, Rgb b, double t) {
    // Values of t beyond the ends give the end colours; the hills in Photograph rely on this.
    t = std::clamp(t, 0.0, 1.0);
    return Rgb{static_cast<int>(std::lround(a.r + (b.r - a.r) * t)),
               static_cast<int>(std::lround(a.g + (b.g - a.g) * t)),
               static_cast<int>(std::lround(a.b + (b.b - a.b) * t))};
}

// A small fixed hash, so the tiles vary without any random state.
int Shade(int i, int j) {
    // Unsigned arithmetic, because these products may overflow, which is defined as wrapping here
    // but undefined for int.
    unsigned h = static_cast<unsigned>(i) * 73856093u ^ static_cast<unsigned>(j) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The remainder 0 to 40 becomes a shade from -20 to 20.
    return static_cast<int>(h % 41u) - 20;
}

// Tiles of two triangles each, in shades of the base colour.
void Tiles(Canvas& canvas, int left, int top, int columns, int rows, int size, Rgb base) {
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const double x0 = left + i * size, y0 = top + j * size, x1 = x0 + size, y1 = y0 + size;
            // Rows 2j and 2j + 1 of the hash give the two halves of a tile separate shades.
            const int s1 = Shade(i, 2 * j), s2 = Shade(i, 2 * j + 1);
            canvas.FillConvex(std::array<std::pair<double, double>, 3>{{{x0, y0}, {x1, y0}, {x0, y1}}},
                              Rgb{base.r + s1, base.g + s1, base.b + s1});
            canvas.FillConvex(std::array<std::pair<double, double>, 3>{{{x1, y0}, {x1, y1}, {x0, y1}}},
                              Rgb{base.r + s2, base.g + s2, base.b + s2});
        }
}

void TitleBand(Canvas& canvas) {
    // 19 tiles of 25 fill the width of 475 exactly, and 3 rows of them cover picture rows 0 to 74.
    Tiles(canvas, 0, 0, 19, 3, 25, Rgb{24, 92, 118});
    // A lighter diagonal of tiles across the band.
    for (int i = 0; i < 19; ++i) {
        // Steps down one row every two columns and starts again at the top: columns 0 and 1 use
        // row 0, 4 and 5 row 2, 6 row 0 again.
        const int j = (i / 2) % 3;
        const double x0 = i * 25.0, y0 = j * 25.0;
        canvas.FillConvex(std::array<std::pair<double, double>, 3>{{{x0, y0}, {x0 + 25, y0}, {x0, y0 + 25}}},
                          Rgb{70 + Shade(i, j) / 2, 160, 176});
    }
    // Drawn after the tiles because row 74 belongs to them; row 75 is the last before the
    // photograph.
    for (int x = 0; x < kWidth; ++x) {
        canvas.Set(x, 74, Rgb{232, 140, 48});
        canvas.Set(x, 75, Rgb{232, 140, 48});
    }
}

void Photograph(Canvas& canvas) {
    const Rgb zenith{16, 24, 58}, horizon{150, 88, 60}, groundNear{30, 34, 28}, groundFar{52, 56, 44};
    constexpr int kHorizon = 178;
    for (int y = kBandTop; y < kBandBottom; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Rgb c;
            if (y < kHorizon)
                c = Mix(zenith, horizon, static_cast<double>(y - kBandTop) / (kHorizon - kBandTop));
            else
                c = Mix(groundFar, groundNear, static_cast<double>(y - kHorizon) / (kBandBottom - kHorizon));
            // Distant hills against the sky.
            const double hill = 166 + 9 * std::sin(x * 0.021) + 5 * std::sin(x * 0.057 + 1.0);
            // The ridge lies between rows 152 and 180, so where it dips below the horizon no hill
            // shows. Its colour stops changing 12 rows under the ridge.
            if (y < kHorizon && y >= hill)
                c = Mix(Rgb{44, 40, 60}, Rgb{58, 50, 62}, (y - hill) / 12.0);
            canvas.Set(x, y, c);
        }

    // A building in two-point perspective: left wall, front wall, then the
    // model's edges traced over the photograph.
    using P = std::pair<double, double>;
    // Corners are whole numbers, so the casts to int for the lines below lose nothing.
    const P groundLeft{196, 214}, groundCorner{252, 222}, groundRight{376, 210};
    const P roofLeft{196, 136}, roofCorner{252, 124}, roofRight{376, 140};
    canvas.FillConvex(std::array<P, 4>{{groundLeft, groundCorner, roofCorner, roofLeft}}, Rgb{40, 40, 50});
    canvas.FillConvex(std::array<P, 4>{{groundCorner, groundRight, roofRight, roofCorner}}, Rgb{62, 58, 66});
    // Lit windows on the front wall, placed along its perspective.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            const double u0 = 0.08 + col * 0.185, u1 = u0 + 0.09;
            const double v0 = 0.18 + row * 0.26, v1 = v0 + 0.14;
            // Maps wall fractions to the picture: u runs from the near corner to the right, v from
            // roof to ground. For u = v = 0.5 the ground point is (314,216), the roof point
            // (314,132), and the result (314,174).
            auto at = [&](double u, double v) {
                const double bx = groundCorner.first + (groundRight.first - groundCorner.first) * u;
                const double by = groundCorner.second + (groundRight.second - groundCorner.second) * u;
                const double tx = roofCorner.first + (roofRight.first - roofCorner.first) * u;
                const double ty = roofCorner.second + (roofRight.second - roofCorner.second) * u;
                return P{tx + (bx - tx) * v, ty + (by - ty) * v};
            };
            const Rgb light = (row + col) % 3 == 0 ? Rgb{90, 84, 70} : Rgb{196, 160, 82};
            canvas.FillConvex(std::array<P, 4>{{at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)}}, light);
        }
    const Rgb edge{70, 196, 128};
    const std::array<std::pair<P, P>, 7> edges{{{groundLeft, groundCorner},
                                                {groundCorner, groundRight},
                                                {roofLeft, roofCorner},
                                                {roofCorner, roofRight},
                                                {groundLeft, roofLeft},
                                                {groundCorner, roofCorner},
                                                {groundRight, roofRight}}};
    for (const auto& [a, b] : edges)
        canvas.Line(static_cast<int>(a.first), static_cast<int>(a.second), static_cast<int>(b.first),
                    static_cast<int>(b.second), edge);
    // The marker crosses of the calibration on the corners.
    for (const P& p : {groundLeft, groundCorner, groundRight, roofLeft, roofCorner, roofRight}) {
        // The cross at groundCorner reaches row 226, one below this band; WhiteBand paints over
        // that pixel because it runs afterwards.
        const int x = static_cast<int>(p.first), y = static_cast<int>(p.second);
        canvas.Line(x - 4, y, x + 4, y, Rgb{200, 120, 40});
        canvas.Line(x, y - 4, x, y + 4, Rgb{200, 120, 40});
    }

    // Must stay last, so that the limit also covers the windows, edges and crosses.
    for (int y = kBandTop; y < kBandBottom; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = canvas.Get(x, y);
            canvas.Set(x, y,
                       Rgb{std::min(c.r, kBandBrightest), std::min(c.g, kBandBrightest),
                           std::min(c.b, kBandBrightest)});
        }
}

void WhiteBand(Canvas& canvas) {
    for (int y = kBandBottom; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            canvas.Set(x, y, Rgb{255, 255, 255});
    // A small tiled mark left of the text lines.
    using P = std::pair<double, double>;
    const Rgb tones[4] = {{24, 92, 118}, {70, 160, 176}, {232, 140, 48}, {40, 120, 140}};
    const P centre{62, 264};
    // Quarter turns from the centre make a diamond reaching 30 pixels each way. Since y grows
    // downwards, the tones go lower right, lower left, upper left, upper right.
    for (int k = 0; k < 4; ++k) {
        const double a0 = k * 1.5707963267948966, a1 = a0 + 1.5707963267948966;
        canvas.FillConvex(
            std::array<P, 3>{{centre,
                              {centre.first + 30 * std::cos(a0), centre.second + 30 * std::sin(a0)},
                              {centre.first + 30 * std::cos(a1), centre.second + 30 * std::sin(a1)}}},
            tones[k]);
    }
}

} // namespace

CpfResourceBitmap Make() {
    Canvas canvas;
    TitleBand(canvas);
    Photograph(canvas);
    WhiteBand(canvas);
    CpfResourceBitmap bitmap;
    bitmap.width = kWidth;
    bitmap.height = kHeight;
    bitmap.bgr.reserve(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = canvas.Get(x, y);
            // Blue goes first, as the bitmap's bytes are in BGR order, with no padding between
            // rows. Clamping comes before the cast, which would otherwise turn 256 into 0.
            bitmap.bgr.push_back(static_cast<std::uint8_t>(std::clamp(c.b, 0, 255)));
            bitmap.bgr.push_back(static_cast<std::uint8_t>(std::clamp(c.g, 0, 255)));
            bitmap.bgr.push_back(static_cast<std::uint8_t>(std::clamp(c.r, 0, 255)));
        }
    return bitmap;
}

void Register() {
    // The lookup comes first, so the picture is drawn only when the id is not found.
    if (CpfResourceTable::FindBitmap(kResourceId) == nullptr)
        CpfResourceTable::AddBitmap(kResourceId, Make());
}

} // namespace tfSplashPicture
