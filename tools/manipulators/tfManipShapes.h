// The handle shapes of the transform manipulators, drawn in the
// manipulator's frame (unit length = the manipulator's size on screen).
#pragma once

#include "foundation/geometry/CqvVect3.h"

namespace tfmanip {

using Vect = CqvVect3<double>;

struct Rgb {
    unsigned char r, g, b;
};

constexpr Rgb kAxisColour[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
constexpr Rgb kCentreColour{0, 255, 255};
constexpr Rgb kHighlightColour{255, 255, 0};
constexpr Rgb kGhostColour{150, 150, 150};
constexpr float kThinLineWidth = 1.0f;
constexpr float kLineWidth = 1.7f;
constexpr double kCubeSize = 0.1;
constexpr double kSphereRadius = 0.1;
constexpr double kConeRadius = 1.0 / 14.0;
constexpr double kConeLength = 1.0 / 7.0;

void SetColour(const Rgb& colour);
void DrawLine(const Vect& a, const Vect& b);
// A solid cone with its base centred at base, pointing along the unit axis.
void DrawCone(const Vect& base, const Vect& axis, double radius, double length);
void DrawCube(const Vect& centre, double size);
void DrawSphere(const Vect& centre, double radius);
// The unit circle about axis 0 (x), 1 (y) or 2 (z), in 30 steps.
void DrawRing(int axis);
// Two passes: hidden parts stippled and thin, then visible parts solid. The
// callback draws the ghost (first pass only when asked) and the handles.
template <class F> void DrawTwoPasses(F draw);

} // namespace tfmanip

#include <GL/gl.h>

template <class F> void tfmanip::DrawTwoPasses(F draw) {
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_LINE_STIPPLE);
    glEnable(GL_POLYGON_STIPPLE);
    glLineStipple(1, 0x3333);
    static const GLubyte pattern[128] = {
        0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55,
        0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55,
        0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55,
        0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55,
        0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55,
        0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55,
        0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55,
        0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0xAA, 0x55, 0x55, 0x55, 0x55};
    glPolygonStipple(pattern);
    glLineWidth(kThinLineWidth);
    draw(true);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_POLYGON_STIPPLE);
    glLineWidth(kLineWidth);
    draw(false);
    glPopAttrib();
}
