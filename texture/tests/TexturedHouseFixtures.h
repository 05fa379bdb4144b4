// A textured house of two boxes and ten photographs of it drawn off screen
// from known cameras: the ground truth of the whole texturing run. The
// surface colour is a known smooth function of the point, so any texel of
// an extracted texture can be compared with what the photographs showed.
#pragma once

#include "ShotFixtures.h"

#include "foundation/cameras/CqvCameraParameters.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "gl/CqvglPixmap.h"
#include "platform/gl/CpfGLDevice.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace house {

using V3 = CqvVect3<double>;
using V2 = CqvVect2<double>;

constexpr int kWidth = 320, kHeight = 240;
constexpr double kFocal = 300.0;
constexpr int kShots = 10;

struct Box {
    V3 lo, hi;
};

// The main body and a lower annex against its x = 3 wall.
inline const std::array<Box, 2>& Boxes() {
    static const std::array<Box, 2> boxes = {Box{V3(0.0, 0.0, 0.0), V3(3.0, 2.0, 2.0)},
                                             Box{V3(3.0, 0.4, 0.0), V3(4.4, 1.6, 1.3)}};
    return boxes;
}

inline V3 Corner(const Box& b, int k) {
    return V3((k & 1) ? b.hi.x : b.lo.x, (k & 2) ? b.hi.y : b.lo.y, (k & 4) ? b.hi.z : b.lo.z);
}

// Corner numbers of the six faces, counter-clockwise seen from outside.
inline const std::array<std::array<int, 4>, 6>& BoxFaces() {
    static const std::array<std::array<int, 4>, 6> faces = {
        {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}};
    return faces;
}

inline V3 FaceNormal(const Box& b, int face) {
    const auto& f = BoxFaces()[static_cast<std::size_t>(face)];
    const V3 a = Corner(b, f[0]), c = Corner(b, f[1]), d = Corner(b, f[3]);
    V3 n = (c - a).Cross(d - a);
    return n * (1.0 / std::sqrt(n.Dot(n)));
}

// Red, green and blue of the surface at p: smooth, and different along
// every axis, so that a texture on the wrong face or turned shows.
inline std::array<double, 3> SourceColour(const V3& p) {
    return {128 + 70 * std::sin(1.3 * p.x + 0.9 * p.y + 0.4 * p.z),
            128 + 70 * std::cos(1.1 * p.y - 1.4 * p.z + 0.5 * p.x),
            110 + 60 * std::sin(1.7 * p.z + 0.8 * p.x - 0.6 * p.y)};
}

inline V3 Centre() {
    return V3(2.2, 1.0, 0.8);
}

// Ten cameras around the house at two heights, all aimed near its middle.
inline CqvCameraParameters Camera(int shot) {
    const double a = 2 * std::numbers::pi * shot / kShots + 0.3;
    const double height = shot % 2 == 0 ? 1.6 : 3.8;
    const V3 eye = Centre() + V3(7.5 * std::cos(a), 7.0 * std::sin(a), height);
    const V3 target = Centre() + V3(0.2 * std::sin(3.0 * shot), 0.15 * std::cos(2.0 * shot), 0.0);
    CqvCameraParameters p(kWidth / 2.0, kHeight / 2.0, kFocal, 0.0, txtest::LookAt(eye, target, V3(0, 0, 1)));
    p.m_position = eye;
    p.m_calibrated = true;
    return p;
}

inline V2 Project(const CqvCameraParameters& p, const V3& x) {
    const CqvDisto1Camera camera = p.GetDisto1Camera();
    const CqvPoint2d q = camera.ProjectDirection(x - camera.GetCenter());
    return V2(q.x, q.y);
}

// Whether the open segment from a to b passes through the inside of the box.
inline bool SegmentEntersBox(const V3& a, const V3& b, const Box& box) {
    double t0 = 0.0, t1 = 1.0;
    const double o[3] = {a.x, a.y, a.z}, d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double lo[3] = {box.lo.x, box.lo.y, box.lo.z}, hi[3] = {box.hi.x, box.hi.y, box.hi.z};
    constexpr double kSkin = 1e-7;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-15) {
            if (o[k] <= lo[k] + kSkin || o[k] >= hi[k] - kSkin)
                return false;
            continue;
        }
        double ta = (lo[k] + kSkin - o[k]) / d[k], tb = (hi[k] - kSkin - o[k]) / d[k];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    return t0 < t1;
}

// Whether the camera sees the surface point p: inside the picture by a
// margin, and nothing of the house between.
inline bool Sees(const CqvCameraParameters& camera, const V3& p, double margin = 2.0) {
    const V3 c = camera.m_position;
    const V3 towards = c - p;
    const V3 r(camera.m_rotation[6], camera.m_rotation[7], camera.m_rotation[8]);
    if ((p - c).Dot(r) <= 0.1)
        return false;
    const V2 q = Project(camera, p);
    if (q.x < margin || q.y < margin || q.x > kWidth - 1 - margin || q.y > kHeight - 1 - margin)
        return false;
    const V3 nearP = p + towards * (1e-6 / std::sqrt(towards.Dot(towards)));
    for (const Box& box : Boxes())
        if (SegmentEntersBox(c, nearP, box))
            return false;
    return true;
}

// The house as the camera sees it, each face textured with the source
// colours at 96 x 96 texels, on a grey ground.
inline CqvImageT<CqvColor> Render(const CqvCameraParameters& camera) {
    constexpr int kTexels = 96;
    CqvglPixmap pixmap;
    CqvImageT<CqvColor> out(kWidth, kHeight, true);
    if (!pixmap.Attach(kWidth, kHeight, nullptr) || !pixmap.MakeCurrent())
        return out;
    const CqvDisto1Camera pinhole = camera.GetDisto1Camera();
    const CqvMatrix23 k = pinhole.GetIntrinsic();
    const double nearZ = 0.5, farZ = 60.0;
    const double a = -(farZ + nearZ) / (farZ - nearZ), b = -2 * farZ * nearZ / (farZ - nearZ);
    // Pixel (c, r) centred on image position (c, r); eye space looks down -z.
    const double cx = k.a02 + 0.5, cy = k.a12 + 0.5;
    // clang-format off
    const double projection[16] = {2 * k.a00 / kWidth, 0, 0, 0,
                                   0, 2 * k.a11 / kHeight, 0, 0,
                                   1 - 2 * cx / kWidth, -(1 - 2 * cy / kHeight), a, -1,
                                   0, 0, b, 0};
    // clang-format on
    const CqvMatrix34& p = pinhole.GetProjectionMatrix();
    const double modelview[16] = {p.a00, -p.a10, -p.a20, 0, p.a01, -p.a11, -p.a21, 0,
                                  p.a02, -p.a12, -p.a22, 0, p.a03, -p.a13, -p.a23, 1};
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelview);
    glClearColor(0.35f, 0.35f, 0.35f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<unsigned char> texels(static_cast<std::size_t>(kTexels) * kTexels * 3);
    for (const Box& box : Boxes())
        for (const auto& face : BoxFaces()) {
            const V3 c0 = Corner(box, face[0]), c1 = Corner(box, face[1]), c3 = Corner(box, face[3]);
            for (int j = 0; j < kTexels; ++j)
                for (int i = 0; i < kTexels; ++i) {
                    const V3 q = c0 + (c1 - c0) * ((i + 0.5) / kTexels) + (c3 - c0) * ((j + 0.5) / kTexels);
                    const auto colour = SourceColour(q);
                    for (int ch = 0; ch < 3; ++ch)
                        texels[(static_cast<std::size_t>(j) * kTexels + i) * 3 + ch] =
                            static_cast<unsigned char>(std::clamp(colour[static_cast<std::size_t>(ch)] + 0.5, 0.0, 255.0));
                }
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kTexels, kTexels, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
            const double st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            glBegin(GL_QUADS);
            for (int c = 0; c < 4; ++c) {
                const V3 v = Corner(box, face[static_cast<std::size_t>(c)]);
                glTexCoord2d(st[c][0], st[c][1]);
                glVertex3d(v.x, v.y, v.z);
            }
            glEnd();
            glDeleteTextures(1, &name);
        }
    glFinish();
    if (pixmap.SwapBuffers() && pixmap.GetImage() != nullptr)
        out = *pixmap.GetImage();
    return out;
}

} // namespace house
