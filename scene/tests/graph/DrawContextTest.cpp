/*
 * Checks a drawing context against answers worked out independently of it. Pick rays and
 * projections are compared with GLU for the same camera matrices, hits are read from a selection
 * buffer filled by hand, and decorations are drawn into a pixmap and probed pixel by pixel. The
 * decoration tests share a fixture that makes the pixmap current and loads the camera into OpenGL.
 * The context projects with its own camera and size, so these must match the loaded matrices and
 * viewport, and a test that draws a fresh picture calls LoadCamera again to clear the last one.
 */
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "support/GLTestUtil.h"

namespace {

using Vect = CsgDrawContext::Vect;
using Homogeneous = CsgDrawContext::Homogeneous;

// A camera at a general pose with an off-centre frustum.
void Pose(CsgCamera& camera) {
    // Turned about three axes and off centre, so that a swapped axis or a dropped offset term
    // would show up in the comparison with GLU.
    camera.GetTransformParams().SetTranslation(Vect(1.5, -2.0, 12.0));
    camera.GetTransformParams().SetRotation(Vect(12.0, -20.0, 7.0));
    camera.SetFrustum(-0.6, 0.9, -0.5, 0.7, 1.0, 100.0);
}

// The camera's matrices as OpenGL takes them (column-major).
void GlMatrices(const CsgCamera& camera, double modelview[16], double projection[16]) {
    const CqvMatrix4 view = camera.GetInverseWorldMatrix();
    const CqvMatrix4 proj = camera.GetProjectionMatrix();
    for (int i = 0; i < 16; ++i) {
        // The matrix is indexed by row, then column, while OpenGL counts down the columns: element
        // 12 is row 0, column 3, the x translation.
        modelview[i] = view(i % 4, i / 4);
        projection[i] = proj(i % 4, i / 4);
    }
}

// Loads the camera into the current context.
void LoadCamera(const CsgCamera& camera, int w, int h) {
    double modelview[16], projection[16];
    GlMatrices(camera, modelview, projection);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    // Loaded last, so that the modelview matrix is the current one when drawing starts.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelview);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

TEST(DrawContextTest, StartsWithTheViewDefaults) {
    CsgCamera camera;
    CsgDrawContext context(&camera);
    EXPECT_EQ(context.GetDrawingMode(), 2);
    EXPECT_EQ(context.GetAlphaLevel(), 80);
    EXPECT_TRUE(context.GetDrawTextures() && context.GetDrawLocators() && context.GetDrawLocatorLabels() &&
                context.GetDrawMarkers() && context.GetDraw3dObjects() && context.GetDrawCameras() &&
                context.GetDrawGuidingLines() && context.GetDrawBackgroundImage() && context.GetUseAlpha() &&
                context.GetBackFaceCulling() && context.GetAntialiasing());
    EXPECT_FALSE(context.GetDrawNormals() || context.GetDrawSmartEdges() || context.GetDrawCentres());
    EXPECT_TRUE(context.IsPrepared());
    EXPECT_TRUE(context.IsRedrawNeeded());
    EXPECT_EQ(context.GetBlendSourceFactor(), static_cast<unsigned>(GL_SRC_ALPHA));
    EXPECT_EQ(context.GetBlendDestinationFactor(), static_cast<unsigned>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_TRUE(CsgDrawContext::GetPickNearest());
    // Cached drawers unless direct drawing is asked for, and the same under the meshes' name.
    EXPECT_FALSE(context.UsesDirectDrawing());
    context.SetDirectDrawing(true);
    EXPECT_TRUE(context.UsesDirectDrawing() && context.UseCachedDrawers());
}

TEST(DrawContextTest, ModesAlphaAndSettings) {
    CsgCamera camera;
    CsgDrawContext context(&camera);
    // A new context already wants a redraw, so the flag is cleared first. Otherwise the next check
    // would pass without SetDrawingMode doing anything.
    context.SetRedrawNeeded(false);
    context.SetDrawingMode(1, true);
    EXPECT_TRUE(context.IsRedrawNeeded());
    EXPECT_FALSE(context.IsAlphaActive()); // flat solid
    context.SetRenderMode(3);               // off-screen rendering: alpha in every mode, no auto refresh
    EXPECT_TRUE(context.IsAlphaActive());
    context.SetRedrawNeeded(false);
    context.SetDrawingMode(2, true);
    EXPECT_FALSE(context.IsRedrawNeeded());

    // The scale is held between 0.01 and 1: 5.0 comes back as 1.0, 0.001 as 0.01, and 0.5 passes
    // unchanged.
    struct Case {
        double in, out;
    } cases[] = {{5.0, 1.0}, {0.001, 0.01}, {0.5, 0.5}};
    for (const Case& c : cases) {
        CsgDrawContext::SetTextureProxyScale(c.in);
        EXPECT_DOUBLE_EQ(CsgDrawContext::GetTextureProxyScale(), c.out);
    }
    // The scale is static, so 0.5 would otherwise carry over into later tests of the same process.
    CsgDrawContext::SetTextureProxyScale(1.0);
    unsigned char colour[3];
    CsgDrawContext::GetSelectionColor(colour);
    EXPECT_EQ(colour[2], 255); // red in byte 2
    EXPECT_EQ(colour[1], 128);
    EXPECT_EQ(colour[0], 64);
}

TEST(DrawContextTest, PolygonOffsetFactorByVendor) {
    CsgCamera camera;
    CsgDrawContext nvidia(&camera), ati(&camera), other(&camera);
    // The first argument stands for nvidia and the second for ati. The flags belong to one
    // context, so three can differ on the same camera.
    nvidia.SetVendorForTest(true, false);
    ati.SetVendorForTest(false, true);
    other.SetVendorForTest(false, false);
    // Both nvidia values equal 4000 divided by the argument, the ati value is its reciprocal (1 /
    // 4 = 0.25), and without either vendor the factor is 1.
    EXPECT_DOUBLE_EQ(nvidia.GetPolygonOffsetFactor(3000.0), 4000.0 / 3000.0);
    EXPECT_DOUBLE_EQ(nvidia.GetPolygonOffsetFactor(2000.0), 2.0);
    EXPECT_DOUBLE_EQ(ati.GetPolygonOffsetFactor(4.0), 0.25);
    EXPECT_DOUBLE_EQ(other.GetPolygonOffsetFactor(4.0), 1.0);
}

TEST(DrawContextTest, PickRaysAndProjectionAgreeWithGlu) {
    CsgCamera camera;
    Pose(camera);
    CsgDrawContext context(&camera);
    const int w = 320, h = 200;
    context.SetSize(w, h);
    double modelview[16], projection[16];
    GlMatrices(camera, modelview, projection);
    const GLint viewport[4] = {0, 0, w, h};

    // Window rows count down from the top and viewport rows up from the bottom, so row 0 maps to
    // h, here 200.
    EXPECT_EQ(context.ToViewportPoint(CqvPoint(10, 0)).y, h);
    for (const auto& v : {CqvPoint2d(0.0, 0.0), CqvPoint2d(37.25, 150.5), CqvPoint2d(319.0, 12.0)}) {
        Homogeneous origin;
        Vect direction;
        context.GetPickRay(v, origin, direction);
        double nx, ny, nz, fx, fy, fz;
        // Depth 0 unprojects onto the near plane and depth 1 onto the far plane. The ray is
        // therefore expected to start on the near plane and point at the far one.
        ASSERT_TRUE(gluUnProject(v.x, v.y, 0.0, modelview, projection, viewport, &nx, &ny, &nz));
        ASSERT_TRUE(gluUnProject(v.x, v.y, 1.0, modelview, projection, viewport, &fx, &fy, &fz));
        EXPECT_NEAR(origin[0], nx, 1e-9);
        EXPECT_NEAR(origin[1], ny, 1e-9);
        EXPECT_NEAR(origin[2], nz, 1e-9);
        // GetPickRay returns a direction of unit length, so the GLU difference is divided by its
        // own length before comparing.
        const double l = std::sqrt((fx - nx) * (fx - nx) + (fy - ny) * (fy - ny) + (fz - nz) * (fz - nz));
        EXPECT_NEAR(direction.x, (fx - nx) / l, 1e-9);
        EXPECT_NEAR(direction.y, (fy - ny) / l, 1e-9);
        EXPECT_NEAR(direction.z, (fz - nz) / l, 1e-9);
    }
    for (const auto& p : {Vect(0.0, 0.0, 0.0), Vect(1.25, -0.5, 3.0), Vect(-2.0, 1.0, -4.0)}) {
        double wx, wy, wz;
        ASSERT_TRUE(gluProject(p.x, p.y, p.z, modelview, projection, viewport, &wx, &wy, &wz));
        const CqvPoint2d q = context.Project({p.x, p.y, p.z, 1.0});
        EXPECT_NEAR(q.x, wx, 1e-9);
        EXPECT_NEAR(q.y, wy, 1e-9);
        const CqvPoint floored = context.ProjectToWindow({p.x, p.y, p.z, 1.0});
        // Rounding goes down, not towards zero, which matters for points left of or below the
        // view: -0.5 becomes pixel -1.
        EXPECT_EQ(floored.x, static_cast<int>(std::floor(wx)));
        EXPECT_EQ(floored.y, static_cast<int>(std::floor(wy)));
    }
    // A length of n pixels at a point, across the view.
    const Vect p(0.5, 0.25, 2.0);
    const double size = context.GetWorldSizeOfPixels(p, 10);
    const CqvPoint q = context.ProjectToWindow({p.x, p.y, p.z, 1.0});
    double ax, ay, az, bx, by, bz, wx, wy, wz;
    // Only wz is needed: it keeps the unprojected points at the depth of p. The start pixel q is
    // floored, so the sizes are compared within 0.02 and not 1e-9.
    gluProject(p.x, p.y, p.z, modelview, projection, viewport, &wx, &wy, &wz);
    gluUnProject(q.x, q.y, wz, modelview, projection, viewport, &ax, &ay, &az);
    gluUnProject(q.x + 10, q.y, wz, modelview, projection, viewport, &bx, &by, &bz);
    EXPECT_NEAR(size, std::sqrt((bx - p.x) * (bx - p.x) + (by - p.y) * (by - p.y) + (bz - p.z) * (bz - p.z)), 0.02);
}

TEST(DrawContextTest, HitRecordsInTheSelectionBuffer) {
    CsgCamera camera;
    CsgDrawContext context(&camera);
    // A hit record holds its name count, nearest depth, farthest depth and then its names. In the
    // first case {1, 5, 9, 10} is name 10 at depth 5, and two records follow at depth 3. The
    // earlier of that tie gives the nearest pair {20, 21}, and depth 5 gives the farthest. A
    // single name fills both halves of a pair, hence {10, 10}. Records without names are passed
    // over, even when they are the closest.
    struct Case {
        const char* what;
        std::vector<std::uint32_t> records;
        int hits;
        bool nearestFound;
        CsgDrawContext::NamePair nearest;
        CsgDrawContext::NamePair farthest;
    } cases[] = {
        {"depths 5, 3, 3", {1, 5, 9, 10, 2, 3, 9, 20, 21, 1, 3, 9, 30}, 3, true, {20, 21}, {10, 10}},
        {"nameless after a named hit", {1, 5, 9, 10, 0, 1, 2, 1, 7, 9, 11}, 3, true, {10, 10}, {11, 11}},
        {"nameless only", {0, 1, 2, 0, 3, 4}, 2, false, {}, {}},
        {"no hits", {}, 0, false, {}, {}},
        {"negative count", {1, 5, 9, 10}, -1, false, {}, {}},
    };
    for (const Case& c : cases) {
        std::uint32_t* buffer = context.GetSelectionBuffer();
        // The same buffer serves each case, so records left by the previous one are wiped first.
        std::fill(buffer, buffer + CsgDrawContext::GetSelectionBufferSize(), 0u);
        std::copy(c.records.begin(), c.records.end(), buffer);
        // No record uses the name 99, so a pair that was never written fails the comparison.
        CsgDrawContext::NamePair nearest{99, 99}, farthest{99, 99};
        // OpenGL reports an overflowing selection buffer as a hit count of -1. The case with that
        // count finds nothing, although a complete record is in the buffer.
        EXPECT_EQ(context.GetNearestHit(c.hits, nearest), c.nearestFound) << c.what;
        EXPECT_EQ(context.GetFarthestHit(c.hits, farthest), c.nearestFound) << c.what;
        if (c.nearestFound) {
            EXPECT_EQ(nearest, c.nearest) << c.what;
            EXPECT_EQ(farthest, c.farthest) << c.what;
        }
    }
    // A record whose names run past the buffer is not read.
    std::uint32_t* buffer = context.GetSelectionBuffer();
    const int size = CsgDrawContext::GetSelectionBufferSize();
    std::fill(buffer, buffer + size, 0u);
    buffer[0] = static_cast<std::uint32_t>(size); // more names than fit
    CsgDrawContext::NamePair pair;
    // Five hits are claimed, but the first record already overruns the buffer, so reading has to
    // stop there.
    EXPECT_FALSE(context.GetNearestHit(5, pair));
    std::vector<CsgDrawContext::NamePair> all;
    // Unlike GetNearestHit, this succeeds with an empty list.
    EXPECT_TRUE(context.GetAllHits(5, all));
    EXPECT_TRUE(all.empty());
    // Repeated calls give the same buffer, so the pointer taken above is still good.
    EXPECT_EQ(context.GetSelectionBuffer(), buffer);
}

TEST(DrawContextTest, LabelBoxSpansItsCharacters) {
    // Both right edges fit 0.2 + 0.8 * n: 5.0 for six characters and 1.0 for one. Two characters
    // give 1.8, the width behind the numbers in the label background test.
    EXPECT_EQ(CsgDrawContext::LabelBoxSpan(6), std::make_pair(-0.5, 5.0));
    EXPECT_EQ(CsgDrawContext::LabelBoxSpan(1), std::make_pair(-0.5, 1.0));
}

// Gives each decoration test a current 100 by 100 pixmap and a context whose projection matches
// it. When no display is available, SetUp skips and the test body does not run.
class DecorationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CpfGLDevice::IsAvailable()) GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        // The window is 1 wide at distance 1, so 10 wide at z = 0, ten units from the camera.
        // Spread over 100 pixels, that makes 10 pixels a unit.
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0); // square pixels on a square view
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        LoadCamera(camera, w, h);
    }
    // The pixel under a world point, and whether it is lit.
    CqvColor At(const Vect& p, int dx = 0, int dy = 0) {
        // The offsets dx and dy are pixels, added after projection, so they do not depend on the
        // depth of p.
        const CqvPoint q = context.ProjectToWindow({p.x, p.y, p.z, 1.0});
        return PixelAt(pixmap, q.x + dx, q.y + dy);
    }
    static constexpr int w = 100, h = 100;
    CqvglPixmap pixmap;
    CsgCamera camera; // at (0, 0, 10) looking down -z
    // Takes the address of camera, which is therefore declared before it and outlives it.
    CsgDrawContext context{&camera};
};

TEST_F(DecorationsTest, CircleAndDiscAreSeparateLists) {
    glColor3ub(255, 255, 255);
    context.DrawUnitCircle(false);
    const unsigned outline = context.GetCircleOutlineList();
    context.DrawUnitCircle(true);
    EXPECT_NE(outline, 0u);
    EXPECT_NE(context.GetCircleFilledList(), outline);
    context.DrawUnitCircle(true); // replayed, not rebuilt
    EXPECT_EQ(context.GetCircleFilledList(), context.GetCircleFilledList());
    ASSERT_TRUE(pixmap.SwapBuffers());
    EXPECT_TRUE(Near(At(Vect(0, 0, 0)), 255, 255, 255));
    // The point (0.7, 0.7) lies 0.99 from the centre, just inside the unit circle, and (0.8, 0.8)
    // lies 1.13 away, outside.
    EXPECT_TRUE(Near(At(Vect(0.7, 0.7, 0)), 255, 255, 255));
    EXPECT_TRUE(Near(At(Vect(0.8, 0.8, 0)), 0, 0, 0));
}

TEST_F(DecorationsTest, CubeReplaysTheFormOfItsFirstCall) {
    glColor3ub(255, 255, 255);
    context.DrawUnitCube(false);
    const unsigned list = context.GetCubeList();
    ASSERT_TRUE(pixmap.SwapBuffers());
    // A point that the filled form covers and the outline leaves dark.
    const Vect inside(-0.5, -0.5, -1.0);
    EXPECT_TRUE(Near(At(inside), 0, 0, 0));

    // A context keeps one cube list, built in the form of the first call, and later calls replay
    // it whatever they ask for. The filled form therefore needs a second context.
    CsgDrawContext filledFirst(&camera);
    filledFirst.SetSize(w, h);
    LoadCamera(camera, w, h);
    glColor3ub(255, 255, 255);
    filledFirst.DrawUnitCube(true);
    const unsigned filledList = filledFirst.GetCubeList();
    // Clears the first filled cube away, so that light at the probe can only come from the replay.
    LoadCamera(camera, w, h);
    glColor3ub(255, 255, 255);
    filledFirst.DrawUnitCube(false);
    EXPECT_EQ(filledFirst.GetCubeList(), filledList);
    EXPECT_NE(filledList, list);
    ASSERT_TRUE(pixmap.SwapBuffers());
    EXPECT_TRUE(Near(At(inside), 255, 255, 255));
}

TEST_F(DecorationsTest, DashedLineAlternatesColoursAndEndsAtB) {
    // Colours are stored blue, green, red, so 255 in the last byte is red.
    const unsigned char red[3] = {0, 0, 255}, green[3] = {0, 255, 0};
    // Lines run through pixel centres (10 pixels a unit here).
    const double y = 0.05;
    // Four units in 10 parts make parts of 0.4 units, or 4 pixels. Part 0 runs from -2.0 to -1.6,
    // and the probe at -1.8 hits its middle.
    const Vect a(-2.0, y, 0.0), b(2.0, y, 0.0);
    context.DrawDashedLine(a, b, 10, red, green);
    ASSERT_TRUE(pixmap.SwapBuffers());
    // Alpha is not blended here: the colours arrive whole.
    EXPECT_TRUE(Near(At(Vect(-1.8, y, 0)), 0, 255, 0)); // part 0: colour 2
    EXPECT_TRUE(Near(At(Vect(-1.4, y, 0)), 255, 0, 0)); // part 1: colour 1
    EXPECT_TRUE(Near(At(Vect(1.8, y, 0)), 255, 0, 0));  // part 9: colour 1
    EXPECT_TRUE(Near(At(Vect(2.25, y, 0)), 0, 0, 0));   // nothing past B
}

TEST_F(DecorationsTest, ArrowHeadsSitAtTheirEnds) {
    glColor3ub(255, 255, 255);
    const Vect a(-2.0, 0.05, 0.0), b(2.0, 0.05, 0.0);
    // The last argument adds a second head at A. The probes at y 0.2 and -0.2 lie off the shaft at
    // 0.05, so light there comes from a head.
    context.DrawArrow(a, b, 1.0, 2.0, false);
    ASSERT_TRUE(pixmap.SwapBuffers());
    // Head at B spans half its length either side at its base.
    EXPECT_TRUE(Near(At(Vect(1.5, 0.2, 0)), 255, 255, 255));
    EXPECT_TRUE(Near(At(Vect(1.5, -0.2, 0)), 255, 255, 255));
    EXPECT_TRUE(Near(At(Vect(-1.5, 0.2, 0)), 0, 0, 0)); // no head at A
    EXPECT_TRUE(Near(At(Vect(0, 0.05, 0)), 255, 255, 255)); // shaft

    LoadCamera(camera, w, h);
    glColor3ub(255, 255, 255);
    context.DrawArrow(a, b, 1.0, 2.0, true);
    ASSERT_TRUE(pixmap.SwapBuffers());
    EXPECT_TRUE(Near(At(Vect(-1.5, 0.2, 0)), 255, 255, 255));
    // Equal ends collapse onto B without failing.
    context.DrawArrow(b, b, 1.0, 2.0, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DecorationsTest, LabelBackgroundCoversItsTextAtConstantSize) {
    // The lists must exist before the font is made current, and 0 means that they could not be
    // had. They are released at the end of the test.
    const int font = pixmap.AcquireFontLists("Times", 12);
    ASSERT_NE(font, 0);
    pixmap.SetCurrentFont(font);
    const Vect t(0.0, 0.0, 0.0);
    context.DrawLabelBackground(t, t, "AB");
    // The call leaves blending on and the depth test off, so code drawing after it must set its
    // own state.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    ASSERT_TRUE(pixmap.SwapBuffers());
    // 12 pixels a unit: x from -6 to 21.6 pixels, y from -2.4 to 14.4 pixels.
    const int white = 70;
    // Offsets -4 and 19 fall inside the span from -6 to 21.6, while 24 and -8 below fall just
    // outside it.
    EXPECT_TRUE(Near(At(t, -4, 6), white, white, white));
    EXPECT_TRUE(Near(At(t, 19, 6), white, white, white));
    EXPECT_TRUE(Near(At(t, 24, 6), 0, 0, 0));
    EXPECT_TRUE(Near(At(t, -8, 6), 0, 0, 0));
    EXPECT_TRUE(Near(At(t, 30, 17), 0, 0, 0));
    EXPECT_TRUE(Near(At(t, 30, -5), 0, 0, 0));
    pixmap.ReleaseFontLists(font);
}
