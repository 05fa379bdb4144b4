// The rubber band drawn with OpenGL, off screen: a dotted outline in window
// coordinates (y downward) over the viewport, inverting what lies under it, so
// that drawing it again restores the picture; every OpenGL state it touches
// is put back, and nothing is drawn without a viewport.
#include "toolkit/core/CqvToolRectTracker.h"

#include "platform/gl/CpfGLDevice.h"
#include "gl/CqvglPixmap.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const bool g_software = [] {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    return true;
}();

constexpr int kWidth = 24, kHeight = 16;

// A tracker whose rectangles the test sets directly.
class Band : public CqvToolRectTracker {
public:
    void Set(const CqvRect& rect, const CqvRect& view) {
        rectangle = rect;
        viewport = view;
    }
};

class RectTrackerGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(kWidth, kHeight, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        glViewport(0, 0, kWidth, kHeight);
        // Columns of different colours, so an inverted pixel tells where it is.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (int x = 0; x < kWidth; ++x) {
            glColor3ub(static_cast<GLubyte>(x * 10), static_cast<GLubyte>(200 - x * 5), 60);
            glRecti(x, 0, x + 1, kHeight);
        }
        // What the view had set up, which the band must leave as it was.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1, 1, -1, 1, 1, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(1, 2, -3);
        glColor3ub(10, 20, 30);
        glEnable(GL_LIGHTING);
        ASSERT_TRUE(pixmap.SwapBuffers());
        before = *pixmap.GetImage();
    }
    // Pixel (x, y) counted from the top, as the window counts.
    CqvColor At(const CqvImageT<CqvColor>& image, int x, int y) const { return image[y][x]; }
    CqvImageT<CqvColor> Frame() {
        EXPECT_TRUE(pixmap.SwapBuffers());
        return *pixmap.GetImage();
    }
    static bool Same(const CqvImageT<CqvColor>& a, const CqvImageT<CqvColor>& b) {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (a[y][x].red != b[y][x].red || a[y][x].green != b[y][x].green || a[y][x].blue != b[y][x].blue)
                    return false;
        return true;
    }

    CqvglPixmap pixmap;
    CqvImageT<CqvColor> before;
    Band band;
};

TEST_F(RectTrackerGLTest, DrawsAnInvertingDottedOutlineThatASecondDrawingErases) {
    const CqvRect viewport(0, 0, kWidth, kHeight);
    // Corners as a drag up and to the left leaves them: the first below and right.
    for (const CqvRect& rect : {CqvRect(3, 2, 15, 11), CqvRect(15, 11, 3, 2)}) {
        SCOPED_TRACE(rect.left);
        band.Set(rect, viewport);
        band.DrawGL(nullptr);
        const CqvImageT<CqvColor> drawn = Frame();
        int inverted = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const CqvColor was = At(before, x, y), now = At(drawn, x, y);
                if (now.red == was.red && now.green == was.green && now.blue == was.blue)
                    continue;
                ++inverted;
                EXPECT_EQ(now.red, 255 - was.red) << x << "," << y;
                EXPECT_EQ(now.green, 255 - was.green) << x << "," << y;
                EXPECT_EQ(now.blue, 255 - was.blue) << x << "," << y;
                // On the outline, counted from the top.
                const bool vertical = (x == 3 || x == 15) && y >= 2 && y <= 11;
                const bool horizontal = (y == 2 || y == 11) && x >= 3 && x <= 15;
                EXPECT_TRUE(vertical || horizontal) << x << "," << y;
            }
        // Dotted: about every other pixel of the 42 on the outline.
        EXPECT_GE(inverted, 16);
        EXPECT_LE(inverted, 28);
        // The next drawing erases it (the previous rectangle) and draws it again.
        band.DrawGL(nullptr);
        EXPECT_TRUE(Same(Frame(), drawn));
        // Emptied, the band is only erased.
        band.Set(CqvRect(), viewport);
        band.DrawGL(nullptr);
        EXPECT_TRUE(Same(Frame(), before));
    }
}

TEST_F(RectTrackerGLTest, LeavesTheOpenGLStateAsItFoundIt) {
    GLdouble projection[16], modelView[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    band.Set(CqvRect(2, 2, 8, 8), CqvRect(0, 0, kWidth, kHeight));
    band.DrawGL(nullptr);
    GLdouble projectionAfter[16], modelViewAfter[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projectionAfter);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelViewAfter);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(projectionAfter[i], projection[i]);
        EXPECT_EQ(modelViewAfter[i], modelView[i]);
    }
    GLint matrixMode = 0, polygonMode[2] = {};
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(matrixMode, GL_MODELVIEW);
    EXPECT_EQ(polygonMode[0], GL_FILL);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_LOGIC_OP));
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0], 10 / 255.0, 1e-6);
    EXPECT_NEAR(colour[2], 30 / 255.0, 1e-6);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RectTrackerGLTest, DrawsNothingWithoutAViewport) {
    band.Set(CqvRect(3, 2, 15, 11), CqvRect());
    band.DrawGL(nullptr);
    EXPECT_TRUE(Same(Frame(), before));
    // Nothing was drawn, so nothing is remembered to erase.
    EXPECT_TRUE(band.GetPreviousRectangle().IsEmpty());
}

} // namespace
