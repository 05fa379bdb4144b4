// An off-screen view for the drawing tests: a pixmap port on Mesa's software
// renderer, the default camera (at (0, 0, 10) looking down -z, ten pixels a
// unit at z = 0 on a 100 x 100 view) and a drawing context over both.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "support/GLTestUtil.h"

class SceneGLFixture : public ::testing::Test {
protected:
    using Vect = CsgDrawContext::Vect;

    void SetUp() override {
        if (!CpfGLDevice::IsAvailable()) GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        LoadCamera();
    }

    // The camera's matrices loaded as OpenGL takes them, the view cleared.
    void LoadCamera() {
        const CqvMatrix4 view = camera.GetInverseWorldMatrix();
        const CqvMatrix4 projection = camera.GetProjectionMatrix();
        double v[16], p[16];
        for (int i = 0; i < 16; ++i) {
            v[i] = view(i % 4, i / 4);
            p[i] = projection(i % 4, i / 4);
        }
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(p);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(v);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Window position (bottom left origin) of a world point by GLU from the
    // camera's matrices alone, independent of the drawing context.
    static void GluProject(const Vect& world, double& x, double& y) {
        double modelview[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        double z = 0.0;
        gluProject(world.x, world.y, world.z, modelview, projection, viewport, &x, &y, &z);
    }

    // The pixel (bottom left origin) read straight from the frame buffer.
    static CqvColor ReadPixel(int x, int y) {
        unsigned char rgb[3] = {1, 2, 3};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return CqvColor(rgb[0], rgb[1], rgb[2]);
    }
    static float ReadDepth(int x, int y) {
        float depth = -1.0f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }
    static bool Enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }
    static float GetFloat(GLenum name) {
        float v = -1.0f;
        glGetFloatv(name, &v);
        return v;
    }
    static int GetInt(GLenum name) {
        GLint v = -1;
        glGetIntegerv(name, &v);
        return v;
    }

    static constexpr int w = 100, h = 100;
    CqvglPixmap pixmap;
    CsgCamera camera;
    CsgDrawContext context{&camera};
};
