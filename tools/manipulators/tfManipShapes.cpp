/*
 * Draws simple lines and solids in OpenGL immediate mode, under whatever matrix, line and polygon
 * state is current. Nothing here saves or restores state, so the colour set last applies to the
 * shapes that follow. No normals are sent, which suits drawing without lighting.
 */
#include "tools/manipulators/tfManipShapes.h"

#include <cmath>

namespace tfmanip {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kConeSegments = 10;
constexpr int kRingSegments = 30;

void Vertex(const Vect& v) {
    glVertex3d(v.x, v.y, v.z);
}
} // namespace

void SetColour(const Rgb& colour) {
    glColor3ub(colour.r, colour.g, colour.b);
}

void DrawLine(const Vect& a, const Vect& b) {
    glBegin(GL_LINES);
    Vertex(a);
    Vertex(b);
    glEnd();
}

void DrawCone(const Vect& base, const Vect& axis, double radius, double length) {
    // Two unit vectors across the axis.
    const Vect helper = std::fabs(axis.x) < 0.9 ? Vect(1.0, 0.0, 0.0) : Vect(0.0, 1.0, 0.0);
    // The helper switches to y for an axis near x, as the cross product of parallel vectors is
    // zero and the next line would divide by it.
    Vect u = axis.Cross(helper);
    u *= 1.0 / std::sqrt(u.Dot(u));
    const Vect v = axis.Cross(u);
    const Vect apex = base + axis * length;
    glBegin(GL_TRIANGLE_FAN);
    Vertex(apex);
    for (int i = 0; i <= kConeSegments; ++i) {
        const double t = 2.0 * kPi * i / kConeSegments;
        Vertex(base + u * (radius * std::cos(t)) + v * (radius * std::sin(t)));
    }
    glEnd();
    glBegin(GL_TRIANGLE_FAN);
    Vertex(base);
    // Runs backwards so that the base faces away from the cone, wound counterclockwise from
    // outside as the side is.
    for (int i = kConeSegments; i >= 0; --i) {
        const double t = 2.0 * kPi * i / kConeSegments;
        Vertex(base + u * (radius * std::cos(t)) + v * (radius * std::sin(t)));
    }
    glEnd();
}

void DrawCube(const Vect& c, double size) {
    const double h = size / 2.0;
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    Vect corners[8];
    // Bits 4, 2 and 1 of the index pick the positive x, y and z side: corner 5 is (+, -, +). The
    // face table relies on this numbering to wind each face counterclockwise seen from outside.
    for (int i = 0; i < 8; ++i)
        corners[i] = Vect(c.x + ((i & 4) ? h : -h), c.y + ((i & 2) ? h : -h), c.z + ((i & 1) ? h : -h));
    glBegin(GL_QUADS);
    for (const auto& face : faces)
        for (int k : face)
            Vertex(corners[k]);
    glEnd();
}

void DrawSphere(const Vect& c, double radius) {
    constexpr int kSegments = 10;
    for (int i = 0; i < kSegments; ++i) {
        const double a0 = kPi * i / kSegments - kPi / 2.0;
        const double a1 = kPi * (i + 1) / kSegments - kPi / 2.0;
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j <= kSegments; ++j) {
            const double b = 2.0 * kPi * j / kSegments;
            Vertex(c + Vect(std::cos(a0) * std::cos(b), std::cos(a0) * std::sin(b), std::sin(a0)) * radius);
            Vertex(c + Vect(std::cos(a1) * std::cos(b), std::cos(a1) * std::sin(b), std::sin(a1)) * radius);
        }
        glEnd();
    }
}

void DrawRing(int axis) {
    glBegin(GL_LINE_LOOP);
    // Stops one short of the full turn, since a line loop closes itself; the points lie 12 degrees
    // apart.
    for (int i = 0; i < kRingSegments; ++i) {
        const double t = 2.0 * kPi * i / kRingSegments;
        const double c = std::cos(t), s = std::sin(t);
        if (axis == 0)
            Vertex(Vect(0.0, c, s));
        else if (axis == 1)
            Vertex(Vect(c, 0.0, s));
        else
            Vertex(Vect(c, s, 0.0));
    }
    glEnd();
}

} // namespace tfmanip
