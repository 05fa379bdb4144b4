/*
 * Builds and draws the mark of a right angle with its corner at the second point.
 * ComputeRightAngleMark first makes up the points not yet placed, writes all three back, then
 * sizes a corner square from the leg lengths and emits four integer segments. DrawRightAngleMark
 * only feeds those segments to OpenGL, so drawing also changes the caller's coordinates.
 */
#include "tools/core/tfRightAngleMark.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// A leg no longer than this gives no direction to divide by; fixed offsets replace it.
constexpr double kTiny = 1e-10;
constexpr double kLeg = 50.0;

struct V2 {
    double x, y;
    V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
    V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
    V2 operator*(double s) const { return {x * s, y * s}; }
    double Length() const { return std::hypot(x, y); }
};

} // namespace

bool ComputeRightAngleMark(double x[3], double y[3], bool placed0, bool placed1, bool placed2,
                           RightAngleSegments& segments) {
    if (!placed0 && !placed1 && !placed2)
        return false;
    V2 p0{x[0], y[0]}, p1{x[1], y[1]}, p2{x[2], y[2]};
    // The known leg is turned by a quarter and scaled to kLeg: p0 (0, 0) and p1 (0, 50) give l =
    // (0, -50) and p2 = (50, 50). The mirrored case below turns the other way, so p1 and p2 from
    // this example give back p0 (0, 0). With all three placed no branch runs.
    if (placed0 && placed1 && !placed2) {
        const V2 l = p0 - p1;
        const double n = l.Length();
        p2 = n <= kTiny ? p1 + V2{0.0, -kLeg} : p1 + V2{-l.y, l.x} * (kLeg / n);
    } else if (!placed0 && placed1 && placed2) {
        const V2 l = p2 - p1;
        const double n = l.Length();
        p0 = n <= kTiny ? p1 + V2{0.0, -kLeg} : p1 + V2{l.y, -l.x} * (kLeg / n);
    } else if (placed0 && !placed1 && placed2) {
        const V2 d = p0 - p2;
        const double n = d.Length();
        const V2 mid = (p0 + p2) * 0.5;
        p1 = n <= kTiny ? mid + V2{kLeg, 0.0} : mid + V2{d.y, -d.x} * (kLeg / n);
    } else if (placed0 && !placed1 && !placed2) {
        p1 = p0 + V2{0.0, kLeg};
        p2 = p1 + V2{kLeg, 0.0};
    } else if (!placed0 && placed1 && !placed2) {
        p0 = p1 + V2{0.0, -kLeg};
        p2 = p1 + V2{kLeg, 0.0};
    } else if (!placed0 && !placed1 && placed2) {
        p1 = p2 - V2{kLeg, 0.0};
        p0 = p1 + V2{0.0, -kLeg};
    }
    x[0] = p0.x, y[0] = p0.y;
    x[1] = p1.x, y[1] = p1.y;
    x[2] = p2.x, y[2] = p2.y;

    const V2 l1 = p0 - p1, l2 = p2 - p1;
    const double n1 = l1.Length(), n2 = l2.Length();
    // The square takes 1/2.5 of the shorter leg, kept between 1 and 20: legs of 50 and 30 give
    // min(20, 12, 20) = 12.
    double s = std::min({n1 / 2.5, n2 / 2.5, 20.0});
    if (s < 1.0)
        s = 1.0;
    V2 u{0.0, 1.0}, w{-1.0, 0.0};
    if (n1 > kTiny && n2 > kTiny) {
        u = l1 * (s / n1);
        w = l2 * (s / n2);
    } else if (n1 <= kTiny && n2 > kTiny) {
        // A leg without length has already forced s up to 1, so this unit perpendicular matches
        // the length of w.
        u = V2{-l2.y, l2.x} * (1.0 / n2);
        w = l2 * (s / n2);
    } else if (n2 <= kTiny && n1 > kTiny) {
        u = l1 * (s / n1);
        w = V2{l1.y, -l1.x} * (1.0 / n1);
    }
    // Truncation towards zero, as an integer cast does.
    auto seg = [](V2 a, V2 b) {
        return std::array<int, 4>{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                                  static_cast<int>(b.y)};
    };
    segments[0] = seg(p0, p1);
    segments[1] = seg(p1, p2);
    // Only the two far sides are needed, because the near ones lie on the legs.
    segments[2] = seg(p1 + u, p1 + u + w);
    segments[3] = seg(p1 + u + w, p1 + w);
    return true;
}

void DrawRightAngleMark(double x[3], double y[3], bool placed0, bool placed1, bool placed2) {
    RightAngleSegments segments;
    if (!ComputeRightAngleMark(x, y, placed0, placed1, placed2, segments))
        return;
    glBegin(GL_LINES);
    for (const auto& s : segments) {
        glVertex2i(s[0], s[1]);
        glVertex2i(s[2], s[3]);
    }
    glEnd();
}
