// Shared by the OpenGL tests: skip without EGL, and read pixels of a pixmap.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "image/model/CqvColor.h"
#include "platform/gl/CpfGLDevice.h"
#include "gl/CqvglPixmap.h"

#define TF_REQUIRE_GL()                                                                                  \
    do {                                                                                                 \
        if (!CpfGLDevice::IsAvailable()) GTEST_SKIP() << "no EGL display with desktop OpenGL here";      \
    } while (0)

// Pixel (x, y) of a pixmap's image with y counted from the bottom, as OpenGL does.
inline CqvColor PixelAt(const CqvglPixmap& pixmap, int x, int y) {
    if (x < 0 || y < 0 || x >= pixmap.GetWidth() || y >= pixmap.GetHeight()) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") lies outside the image";
        return CqvColor(1, 2, 3);
    }
    return (*pixmap.GetImage())[pixmap.GetHeight() - 1 - y][x];
}

inline bool Near(const CqvColor& c, int r, int g, int b, int tolerance = 2) {
    return std::abs(c.red - r) <= tolerance && std::abs(c.green - g) <= tolerance &&
           std::abs(c.blue - b) <= tolerance;
}
