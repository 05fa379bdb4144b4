// Cameras drawn, picked and shown as the view's photograph, rendered off
// screen and read back. Expected places come from gluProject and from the
// camera's own image mapping, never from the drawing code.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "CameraFixtures.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNMSaver.h"
#include "gl/CoglPort.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgCameraMaterial.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgSelectionMaterial.h"
#include "support/GLTestUtil.h"

namespace {

using Vect = CsgTransformed::Vect;

constexpr double kHalfPi = 1.57079632679489661923;

TEST(CameraDrawTest, IsDrawableTable) {
    struct Case {
        const char* what;
        bool ownCamera, drawCameras, locked, positioned, viewLocked, viewCameraLocked, drawable;
    } cases[] = {
        {"plain", false, true, false, false, false, false, true},
        {"the view's own camera", true, true, false, false, false, false, false},
        {"cameras hidden", false, false, false, false, false, false, false},
        {"locked, shot not calibrated", false, true, true, false, false, false, false},
        {"locked and positioned", false, true, true, true, false, false, true},
        {"view locked, view camera free", false, true, false, false, true, false, true},
        {"view locked, view camera locked", false, true, false, false, true, true, false},
        {"view locked, both locked", false, true, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        CsgCamera viewCamera, other;
        CsgDrawContext context(&viewCamera);
        CsgCamera& camera = c.ownCamera ? viewCamera : other;
        context.SetDrawCameras(c.drawCameras);
        context.SetViewLocked(c.viewLocked);
        camera.SetLocked(c.locked);
        camera.SetPositioned(c.positioned);
        if (!c.ownCamera)
            viewCamera.SetLocked(c.viewCameraLocked);
        EXPECT_EQ(camera.IsDrawable(context), c.drawable) << c.what;
    }
}

// An off-screen view of size w x h looking at the scene.
class CameraViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        TF_REQUIRE_GL();
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Window position of a world point, independently of the drawing code.
    CqvPoint2d GluProject(const Vect& p) const {
        double modelview[16], projection[16];
        const CqvMatrix4 v = viewCamera.GetInverseWorldMatrix(), pr = viewCamera.GetProjectionMatrix();
        for (int i = 0; i < 16; ++i) {
            modelview[i] = v(i % 4, i / 4);
            projection[i] = pr(i % 4, i / 4);
        }
        const GLint viewport[4] = {0, 0, w, h};
        double x = 0, y = 0, z = 0;
        EXPECT_TRUE(gluProject(p.x, p.y, p.z, modelview, projection, viewport, &x, &y, &z));
        return CqvPoint2d(x, y);
    }
    // Whether a pixel within one of (x, y) has the colour.
    bool InkedNear(const CqvPoint2d& at, int r, int g, int b) const {
        const int x = static_cast<int>(std::floor(at.x)), y = static_cast<int>(std::floor(at.y));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h &&
                    Near(PixelAt(pixmap, x + dx, y + dy), r, g, b, 8))
                    return true;
        return false;
    }
    int CountInked(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const CqvColor c = PixelAt(pixmap, x, y);
                n += c.red + c.green + c.blue > 0 ? 1 : 0;
            }
        return n;
    }

    static constexpr int w = 160, h = 120;
    CqvglPixmap pixmap;
    CsgCamera viewCamera;
    CsgDrawContext context{&viewCamera};
};

// The view looks at a camera from the side and a little above.
class CameraBodyTest : public CameraViewTest {
protected:
    void SetUp() override {
        CameraViewTest::SetUp();
        if (IsSkipped())
            return;
        // Along +x, looking back at the body from a little above.
        viewCamera.GetTransformParams().SetTranslation(Vect(3.0, 0.8, 0.7));
        viewCamera.GetTransformParams().SetRotation(Vect(-0.26, kHalfPi, 0.0)); // radians
        viewCamera.SetFrustum(-0.4, 0.4, -0.3, 0.3, 1.0, 50.0);
        body.GetTransformParams().SetTranslation(Vect(0.0, 0.0, 0.2));
        body.GetTransformParams().SetRotation(Vect(0.0, 0.17, 0.09));
        context.SetPickSize(6);
    }
    // The body drawn as the scene's material pass draws it.
    void Draw(CsgMaterial* material) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        viewCamera.LoadMatrices();
        if (material != nullptr) {
            material->Begin(context);
            material->Apply(context);
        }
        body.Draw(context, material);
        if (material != nullptr)
            material->End(context);
        ASSERT_TRUE(pixmap.SwapBuffers());
    }
    // Points along the edges of the body, in the body's own space.
    static std::vector<Vect> EdgePoints() {
        std::vector<Vect> points;
        // The box: x +-0.1, y +-0.25, z 0 to 1; its four long edges and the
        // edges of its far end.
        for (double sx : {-1.0, 1.0})
            for (double sy : {-1.0, 1.0})
                for (double t : {0.2, 0.5, 0.8})
                    points.emplace_back(0.1 * sx, 0.25 * sy, t);
        for (double t : {-0.5, 0.0, 0.5}) {
            points.emplace_back(0.1 * t, 0.25, 1.0);
            points.emplace_back(0.1, 0.25 * t, 1.0);
        }
        // The small cube in front: x, y +-0.1, z -0.2 to 0.
        for (double sx : {-1.0, 1.0})
            for (double sy : {-1.0, 1.0})
                points.emplace_back(0.1 * sx, 0.1 * sy, -0.15);
        return points;
    }
    CsgCamera body;
    CsgCameraMaterial cameraMaterial;
    CsgSelectionMaterial selectionMaterial;
};

TEST_F(CameraBodyTest, BodyCoversItsProjectedEdges) {
    unsigned char c[3];
    cameraMaterial.GetColor(c); // the material's colour, blue first
    Draw(&cameraMaterial);
    for (const Vect& p : EdgePoints()) {
        const CqvPoint2d q = GluProject(body.LocalToWorld(p));
        EXPECT_TRUE(InkedNear(q, c[2], c[1], c[0])) << p.x << " " << p.y << " " << p.z;
    }
    // Inside the box's side nothing is drawn: an outline.
    EXPECT_FALSE(InkedNear(GluProject(body.LocalToWorld(Vect(0.1, 0.0, 0.5))), c[2], c[1], c[0]));
}

TEST_F(CameraBodyTest, EachMaterialDrawsItsOwnCase) {
    unsigned char s[3];
    CsgDrawContext::GetSelectionColor(s);
    const Vect edge(0.1, 0.25, 0.5);
    struct Case {
        const char* what;
        bool selected, selectionMaterial, drawn;
    } cases[] = {
        {"camera material, not selected", false, false, true},
        {"camera material, selected", true, false, false},
        {"selection material, selected", true, true, true},
        {"selection material, not selected", false, true, false},
    };
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        body.SetSelected(c.selected);
        Draw(c.selectionMaterial ? static_cast<CsgMaterial*>(&selectionMaterial) : &cameraMaterial);
        const CqvPoint2d q = GluProject(body.LocalToWorld(edge));
        if (!c.drawn) {
            EXPECT_EQ(CountInked(0, 0, w, h), 0) << c.what;
        } else if (c.selectionMaterial) {
            EXPECT_TRUE(InkedNear(q, s[2], s[1], s[0])) << c.what;
        } else {
            unsigned char m[3];
            cameraMaterial.GetColor(m);
            EXPECT_TRUE(InkedNear(q, m[2], m[1], m[0])) << c.what;
        }
    }
    // Not drawable: nothing, whatever the material.
    glClear(GL_COLOR_BUFFER_BIT);
    body.SetSelected(false);
    body.SetLocked(true);
    Draw(&cameraMaterial);
    EXPECT_EQ(CountInked(0, 0, w, h), 0);
}

TEST_F(CameraBodyTest, PickedNearItsBodyOnly) {
    Vect hit(7.0, 7.0, 7.0);
    int mode = 0, component = -5;
    auto Pick = [&](const CqvPoint2d& at) {
        const CqvPoint p(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
        return body.PickAt(p, context, hit, mode, component);
    };
    const CqvPoint2d centre = GluProject(body.LocalToWorld(Vect()));
    EXPECT_TRUE(Pick(centre));
    EXPECT_EQ(context.GetSelectionBuffer()[3], 1u); // the body's name
    EXPECT_EQ(component, -5);                       // no component
    EXPECT_EQ(hit.x, 7.0);                          // and no hit point

    // The body's extent on screen; points past it by more than half the pick
    // square miss, points on it hit.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (double sx : {-1.0, 1.0})
        for (double sy : {-1.0, 1.0})
            for (const Vect& corner : {Vect(0.1, 0.25, 0.0), Vect(0.1, 0.25, 1.0), Vect(0.1, 0.1, -0.2)}) {
                const CqvPoint2d q =
                    GluProject(body.LocalToWorld(Vect(sx * corner.x, sy * corner.y, corner.z)));
                minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
                minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
            }
    const double past = context.GetPickSize() / 2 + 2.0;
    EXPECT_FALSE(Pick(CqvPoint2d(maxX + past, (minY + maxY) / 2)));
    EXPECT_FALSE(Pick(CqvPoint2d(minX - past, (minY + maxY) / 2)));
    EXPECT_FALSE(Pick(CqvPoint2d((minX + maxX) / 2, maxY + past)));
    EXPECT_TRUE(Pick(GluProject(body.LocalToWorld(Vect(0.1, 0.25, 0.6)))));

    // Not drawable: never picked.
    context.SetDrawCameras(false);
    EXPECT_FALSE(Pick(centre));
}

TEST_F(CameraBodyTest, SelectedInARectangleByItsPosition) {
    CqvCollection<int> indices;
    int mode = 0;
    const CqvPoint q = context.ProjectToWindow({0.0, 0.0, 0.2, 1.0});
    const CqvPoint2d exact = GluProject(Vect(0.0, 0.0, 0.2));
    EXPECT_EQ(q.x, static_cast<int>(std::floor(exact.x)));
    EXPECT_EQ(q.y, static_cast<int>(std::floor(exact.y)));
    struct Case {
        CqvRect rect;
        bool inside;
    } cases[] = {
        {CqvRect(q.x - 5, q.y - 5, q.x + 5, q.y + 5), true},
        {CqvRect(q.x, q.y, q.x + 5, q.y + 5), true}, // edges included
        {CqvRect(q.x - 5, q.y - 5, q.x, q.y), true},
        {CqvRect(q.x + 1, q.y - 5, q.x + 5, q.y + 5), false},
        {CqvRect(q.x - 5, q.y - 5, q.x + 5, q.y - 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(body.SelectInRect(c.rect, context, mode, indices), c.inside)
            << c.rect.left << "," << c.rect.top;
    EXPECT_EQ(indices.GetCount(), 0);
    body.SetLocked(true); // its shot not calibrated
    EXPECT_FALSE(body.SelectInRect(CqvRect(q.x - 5, q.y - 5, q.x + 5, q.y + 5), context, mode, indices));
}

TEST_F(CameraBodyTest, PickMatricesNarrowTheProjection) {
    // The pick square of a point, over the viewport GL holds and over one given.
    viewCamera.LoadMatrices();
    viewCamera.SetPickMatrix(context, CqvPoint(40, 30), 7);
    double picked[16];
    glGetDoublev(GL_PROJECTION_MATRIX, picked);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    GLint viewport[4] = {0, 0, w, h};
    gluPickMatrix(40, 30, 6, 6, viewport); // 7 / 2 = 3 either side
    const CqvMatrix4 p = viewCamera.GetProjectionMatrix();
    double gl[16];
    for (int i = 0; i < 16; ++i)
        gl[i] = p(i % 4, i / 4);
    glMultMatrixd(gl);
    double expected[16];
    glGetDoublev(GL_PROJECTION_MATRIX, expected);
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(picked[i], expected[i], 1e-6) << i;

    const int given[4] = {0, 0, w, h};
    viewCamera.SetPickMatrixInViewport(context, CqvPoint(40, 30), 7, given);
    glGetDoublev(GL_PROJECTION_MATRIX, picked);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(picked[i], expected[i], 1e-6) << i;

    // The rectangle's centre halves towards zero.
    viewCamera.SetPickMatrixRect(context, CqvRect(10, 20, 15, 31));
    glGetDoublev(GL_PROJECTION_MATRIX, picked);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPickMatrix(12, 25, 5, 11, viewport);
    glMultMatrixd(gl);
    glGetDoublev(GL_PROJECTION_MATRIX, expected);
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(picked[i], expected[i], 1e-6) << i;
}

// The view looks through a shot camera whose image window fills it.
class BackgroundTest : public CameraViewTest {
protected:
    static constexpr int kShot = 31;
    static constexpr int kSize = 64; // the photograph, and the view, in pixels

    void SetUp() override {
        CameraViewTest::SetUp();
        if (IsSkipped())
            return;
        pixmap.Detach();
        ASSERT_TRUE(pixmap.Attach(kSize, kSize, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        context.SetSize(kSize, kSize);
        glViewport(0, 0, kSize, kSize);
        glClear(GL_COLOR_BUFFER_BIT);
        CsgDrawContext::SetMaxBackgroundTextureSize(4096);
    }
    // Locks the view camera to a shot whose window, seen from the camera,
    // is exactly the view.
    void Attach(const std::string& path, double distortion, double cx, double cy) {
        const double e = 1000.0;
        viewCamera.AttachToShot(CqvString(path.c_str()), -e, e, -e, e, kShot, kSize, kSize, &context);
        viewCamera.SetPositioned(true);
        CsgCamera::Window frustum{-e, e, -e, e};
        viewCamera.ImageWindowToFrustum(frustum);
        viewCamera.SetFrustum(frustum[0], frustum[1], frustum[2], frustum[3], viewCamera.GetNear(), 5000.0);
        const CqvMatrix33 identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
        viewCamera.SetCalibratedCamera(++stamp,
                                       CqvDisto1Camera(Vect(), identity, 80.0, 1.0, cx, cy, distortion));
    }
    void DrawBackground() {
        glClear(GL_COLOR_BUFFER_BIT);
        viewCamera.LoadMatrices();
        viewCamera.DrawBackgroundImage(context);
        ASSERT_TRUE(pixmap.SwapBuffers());
    }
    static CqvColor Checker(int x, int y) {
        const int cx = x / 8, cy = y / 8;
        return CqvColor(static_cast<unsigned char>(30 * cx), static_cast<unsigned char>(30 * cy),
                        static_cast<unsigned char>((cx + cy) % 2 ? 255 : 0));
    }
    // A checkerboard whose cells differ, so that any flip or shift shows.
    std::string WriteChecker(const std::string& name) {
        CqvImageT<CqvColor> image(kSize, kSize, true);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                image[y][x] = Checker(x, y);
        const std::string path = folder.Path(name);
        EXPECT_TRUE(CqvPNMSaver().Save(image, CqvString(path.c_str())));
        return path;
    }

    camera_fixtures::TempFolder folder;
    double stamp = 0.0;
};

TEST_F(BackgroundTest, PhotographFillsTheViewUpright) {
    Attach(WriteChecker("checker.ppm"), 0.0, kSize / 2.0, kSize / 2.0);
    DrawBackground();
    // Image rows run down from the top; the view's rows up from the bottom.
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const CqvColor want = Checker(x, kSize - 1 - y);
            wrong += Near(PixelAt(pixmap, x, y), want.red, want.green, want.blue, 0) ? 0 : 1;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(pixmap.HasTexture(kShot));
    EXPECT_EQ(viewCamera.GetTextureSizeKey(), 4096);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)); // the enables are restored
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Unlocked, nothing is drawn.
    viewCamera.SetLocked(false);
    DrawBackground();
    EXPECT_EQ(CountInked(0, 0, kSize, kSize), 0);
}

TEST_F(BackgroundTest, DistortedPixelLandsWhereTheLensModelPutsIt) {
    // A marked 3 x 3 block on black, with the principal point off centre so
    // that a vertical flip of the correction would show.
    CqvImageT<CqvColor> image(kSize, kSize, true);
    const int mx = 12, my = 50;
    for (int y = my - 1; y <= my + 1; ++y)
        for (int x = mx - 1; x <= mx + 1; ++x)
            image[y][x] = CqvColor(255, 0, 0);
    const std::string path = folder.Path("mark.ppm");
    ASSERT_TRUE(CqvPNMSaver().Save(image, CqvString(path.c_str())));
    Attach(path, 1.0, 28.0, 22.0);

    const CqvPoint2d centre(mx + 0.5, my + 0.5);
    const CqvPoint2d moved = viewCamera.UndistortImagePoint(centre);
    ASSERT_GT(std::hypot(moved.x - centre.x, moved.y - centre.y), 3.0); // the lens moves it visibly

    DrawBackground();
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (PixelAt(pixmap, x, y).red > 128)
                sx += x + 0.5, sy += y + 0.5, n += 1;
    ASSERT_GT(n, 0);
    const Vect world = viewCamera.ImageToWorld(centre);
    const CqvPoint2d want = context.Project({world.x, world.y, world.z, 1.0});
    EXPECT_NEAR(sx / n, want.x, 1.0);
    EXPECT_NEAR(sy / n, want.y, 1.0);

    // The grid stays for the same stamp and goes with a new lens model.
    ASSERT_TRUE(viewCamera.HasDistortionGrid());
    const CqvMatrix33 identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
    viewCamera.SetCalibratedCamera(stamp, CqvDisto1Camera(Vect(), identity, 80.0, 1.0, 32.0, 32.0, 0.0));
    EXPECT_TRUE(viewCamera.HasDistortionGrid());
    viewCamera.SetCalibratedCamera(stamp + 1, CqvDisto1Camera(Vect(), identity, 80.0, 1.0, 32.0, 32.0, 0.0));
    EXPECT_FALSE(viewCamera.HasDistortionGrid());
    DrawBackground();
    EXPECT_TRUE(viewCamera.HasDistortionGrid());
}

TEST_F(BackgroundTest, TextureFollowsShotAndSizeKey) {
    const std::string path = WriteChecker("checker.ppm");
    Attach(path, 0.0, 32.0, 32.0);
    DrawBackground();
    ASSERT_TRUE(pixmap.HasTexture(kShot));

    // A new size bound reloads the texture under the same key.
    CsgDrawContext::SetMaxBackgroundTextureSize(32);
    DrawBackground();
    EXPECT_EQ(viewCamera.GetTextureSizeKey(), 32);
    EXPECT_TRUE(pixmap.HasTexture(kShot));
    EXPECT_GT(CountInked(0, 0, kSize, kSize), 0);
    CsgDrawContext::SetMaxBackgroundTextureSize(4096);

    // Another shot: the old texture leaves the port.
    viewCamera.AttachToShot(CqvString(path.c_str()), -1000, 1000, -1000, 1000, kShot + 1, kSize, kSize,
                            &context);
    EXPECT_FALSE(pixmap.HasTexture(kShot));
    DrawBackground();
    EXPECT_TRUE(pixmap.HasTexture(kShot + 1));
    viewCamera.ReleaseBackgroundTexture(context);
    EXPECT_FALSE(pixmap.HasTexture(kShot + 1));
}

TEST_F(BackgroundTest, MissingPhotographDrawsNothingAndIsTriedAgain) {
    const std::string path = folder.Path("later.ppm");
    Attach(path, 0.0, 32.0, 32.0);
    DrawBackground();
    EXPECT_EQ(CountInked(0, 0, kSize, kSize), 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Once the file is there, the next paint shows it.
    ASSERT_EQ(WriteChecker("later.ppm"), path);
    DrawBackground();
    EXPECT_GT(CountInked(0, 0, kSize, kSize), kSize * kSize / 2);

    // A camera of no shot has no texture key.
    CsgCamera free;
    free.SetLocked(true);
    free.DrawBackgroundImage(context);
    EXPECT_FALSE(pixmap.HasTexture(0));
}

TEST_F(CameraViewTest, NameLabelAtTheTopLeft) {
    const int font = pixmap.AcquireFontLists("Times", 12);
    ASSERT_NE(font, 0);
    pixmap.SetCurrentFont(font);
    viewCamera.SetName(CqvString("Cam"));
    auto RightmostInk = [&]() {
        int right = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (PixelAt(pixmap, x, y).red > 0)
                    right = std::max(right, x);
        return right;
    };
    viewCamera.LoadMatrices();
    glEnable(GL_LIGHTING); // the label draws unlit
    viewCamera.DrawNameLabel(context);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    ASSERT_TRUE(pixmap.SwapBuffers());
    const int plain = RightmostInk();
    // Inked in the top-left corner only, white over a black shadow.
    const int top = CountInked(0, h - 20, 40, h);
    EXPECT_GT(top, 10);
    EXPECT_EQ(CountInked(0, 0, w, h), top);
    int white = 0;
    for (int y = h - 20; y < h; ++y)
        for (int x = 0; x < 40; ++x)
            white += Near(PixelAt(pixmap, x, y), 255, 255, 255, 0) ? 1 : 0;
    EXPECT_GT(white, 5);

    context.SetViewLocked(true);
    glClear(GL_COLOR_BUFFER_BIT);
    viewCamera.DrawNameLabel(context);
    ASSERT_TRUE(pixmap.SwapBuffers());
    EXPECT_GT(RightmostInk(), plain + 20); // "Cam_locked" runs further
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[0], viewCamera.GetProjectionMatrix()(0, 0), 1e-6); // projection restored
    pixmap.ReleaseFontLists(font);
}

} // namespace
