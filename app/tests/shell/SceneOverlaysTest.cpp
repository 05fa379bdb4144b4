// The overlays of the document scene, drawn off screen on Mesa's software
// renderer and probed pixel by pixel.
#include "DocumentSceneSupport.h"

#include "../../gl/tests/support/GLTestUtil.h"

#include "database/shots/CqvPointConstraint.h"
#include "scene/objects/CsgLocator.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>

namespace {

const bool g_software = [] {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    return true;
}();

using scenedoc::Document;
using scenedoc::SettingsGuard;
using V3 = CqvVect3<double>;

constexpr int kSize = 160;
const CqvColor kBackground(0, 0, 0);
const CqvColor kXColour(250, 40, 40), kYColour(40, 250, 40), kZColour(40, 40, 250);
const CqvColor kConstraintColour(250, 250, 0), kSelectedColour(0, 250, 250);

bool Same(const CqvColor& a, const CqvColor& b, int tolerance = 8) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

std::string Describe(const CqvColor& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

std::uint32_t Packed(const CqvColor& c) {
    return (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

class SceneOverlays : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(kSize, kSize, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        font = pixmap.AcquireFontLists(CqvString("Arial"), 12);
        pixmap.SetCurrentFont(font);
        // Ten world units across the view at the origin, 16 pixels a unit.
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        camera.GetTransformParams().SetTranslation(V3(0, 0, 10));
        context.SetSize(kSize, kSize);
        context.SetPort(&pixmap);
        CsgDrawContext::SetLineWidth(3.0f);
        CqvPreferences& prefs = CqvPreferencesKernel::GetInstance().GetPreferences();
        prefs.SetDrawAxis(false);
        prefs.SetConstraintColor(kConstraintColour);
        const unsigned char selected[3] = {kSelectedColour.blue, kSelectedColour.green, kSelectedColour.red};
        CsgDrawContext::SetSelectionColor(selected);
        doc.scene.GetManipulatorDisplayMaterial().SetXAxisColor(Packed(kXColour));
        doc.scene.GetManipulatorDisplayMaterial().SetYAxisColor(Packed(kYColour));
        doc.scene.GetManipulatorDisplayMaterial().SetZAxisColor(Packed(kZColour));
    }

    // The view cleared and the document scene drawn into it.
    void Paint() {
        ASSERT_TRUE(pixmap.MakeCurrent());
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        doc.scene.Draw(context, false);
        glFinish();
    }

    static CqvColor Pixel(int x, int y) {
        unsigned char rgb[3] = {1, 2, 3};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return CqvColor(rgb[0], rgb[1], rgb[2]);
    }
    // Some pixel of the colour within d pixels of (x, y).
    static bool Near(int x, int y, const CqvColor& colour, int d = 1) {
        for (int j = y - d; j <= y + d; ++j)
            for (int i = x - d; i <= x + d; ++i)
                if (Same(Pixel(i, j), colour))
                    return true;
        return false;
    }
    // Some pixel other than the background in the rectangle (both ends in).
    static bool AnyDrawn(int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (!Same(Pixel(x, y), kBackground, 2))
                    return true;
        return false;
    }
    // Columns with a pixel other than the background, in rows y0..y1.
    static std::optional<std::pair<int, int>> DrawnColumns(int x0, int x1, int y0, int y1) {
        std::optional<std::pair<int, int>> span;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (!Same(Pixel(x, y), kBackground, 2)) {
                    if (!span)
                        span = std::pair{x, x};
                    span->second = x;
                    break;
                }
        return span;
    }
    // The window pixel of a world point.
    std::pair<int, int> At(const V3& world) const {
        const CqvPoint2d p = context.Project({world.x, world.y, world.z, 1.0});
        return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
    }

    CsgLocator* AddLocator(const V3& at) {
        auto* locator = new CsgLocator(&doc.Db());
        locator->GetTransformParams().SetTranslation(at);
        doc.Db().AddEntity(locator, false);
        return locator;
    }
    CqvPointConstraint* AddConstraint(int kind, std::initializer_list<int> ids, int axis = 0) {
        auto* constraint = new CqvPointConstraint(kind);
        for (int id : ids)
            constraint->AddLocatorId(id);
        if (axis != 0)
            constraint->SetAxis(axis, 0.0);
        doc.Db().AddGeometricConstraint(constraint, false);
        return constraint;
    }

    SettingsGuard guard;
    Document doc;
    CqvglPixmap pixmap;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    int font = 0;
};

TEST_F(SceneOverlays, CornerTriadTurnsWithTheViewButIgnoresItsMove) {
    // 16 pixels a unit in the 64-pixel square centred at (32, 32).
    Paint();
    EXPECT_TRUE(Near(32 + 10, 32, kXColour)) << Describe(Pixel(42, 32));
    EXPECT_TRUE(Near(32, 32 + 10, kYColour)) << Describe(Pixel(32, 42));
    // Nothing of it outside its square.
    EXPECT_FALSE(AnyDrawn(66, 0, 100, 20));

    // Moved: the same pixels.
    camera.GetTransformParams().SetTranslation(V3(3, -2, 25));
    Paint();
    EXPECT_TRUE(Near(42, 32, kXColour));
    EXPECT_TRUE(Near(32, 42, kYColour));

    // Turned a quarter about the view axis: X stands upright or hangs down.
    camera.GetTransformParams().SetRotation(V3(0, 0, std::numbers::pi / 2));
    Paint();
    EXPECT_FALSE(Near(42, 32, kXColour));
    EXPECT_TRUE(Near(32, 42, kXColour) || Near(32, 22, kXColour));
    EXPECT_TRUE(Near(42, 32, kYColour) || Near(22, 32, kYColour));

    // Turned to look along -x: the Z axis lies across the view.
    camera.GetTransformParams().SetRotation(V3(0, std::numbers::pi / 2, 0));
    Paint();
    EXPECT_TRUE(Near(42, 32, kZColour) || Near(22, 32, kZColour));
}

TEST_F(SceneOverlays, OriginAxesOnlyWhileThePreferenceIsOn) {
    const auto [ox, oy] = At(V3(0, 0, 0));
    Paint();
    EXPECT_FALSE(AnyDrawn(ox - 2, oy - 2, ox + 20, oy + 20));
    CqvPreferencesKernel::GetInstance().GetPreferences().SetDrawAxis(true);
    Paint();
    // 16 pixels a unit: red to the right, green upward.
    EXPECT_TRUE(Near(ox + 8, oy, CqvColor(255, 0, 0))) << Describe(Pixel(ox + 8, oy));
    EXPECT_TRUE(Near(ox, oy + 8, CqvColor(0, 255, 0))) << Describe(Pixel(ox, oy + 8));
}

TEST_F(SceneOverlays, RightAngleStripAndSign) {
    CsgLocator* a = AddLocator(V3(0, 3, 0));
    CsgLocator* b = AddLocator(V3(0, 0, 0));
    CsgLocator* c = AddLocator(V3(3, 0, 0));
    context.SetDrawLocators(false);
    AddConstraint(CqvPointConstraint::kRightAngle, {a->GetId(), b->GetId(), c->GetId()});
    // Along the strip, and on the sign's segment from (0, 0.75) to (0.75, 0.75).
    const auto [sx, sy] = At(V3(0.4, 0.75, 0));
    const auto [lx, ly] = At(V3(1.5, 0, 0));
    const auto [dx, dy] = At(V3(1.5, 1.5, 0));

    // Outside calibration nothing.
    for (int step : {1, 3, 4}) {
        doc.workflowStep = step;
        Paint();
        EXPECT_FALSE(Near(sx, sy, kConstraintColour)) << step;
        EXPECT_FALSE(Near(lx, ly, kConstraintColour)) << step;
    }
    doc.workflowStep = 2;
    Paint();
    EXPECT_TRUE(Near(lx, ly, kConstraintColour));
    EXPECT_TRUE(Near(sx, sy, kConstraintColour));
    EXPECT_FALSE(Near(dx, dy, kConstraintColour));

    // The middle locator without object: the strip joins the others, no sign.
    doc.Db().RemoveEntity(b->GetId(), false);
    delete b;
    Paint();
    EXPECT_TRUE(Near(dx, dy, kConstraintColour));
    EXPECT_FALSE(Near(sx, sy, kConstraintColour));
    EXPECT_FALSE(Near(lx, ly, kConstraintColour));
}

TEST_F(SceneOverlays, SelectedConstraintInTheSelectedColour) {
    CsgLocator* a = AddLocator(V3(-3, 2, 0));
    CsgLocator* b = AddLocator(V3(3, 2, 0));
    CsgLocator* c = AddLocator(V3(-3, -2, 0));
    CsgLocator* d = AddLocator(V3(3, -2, 0));
    context.SetDrawLocators(false);
    CqvPointConstraint* upper = AddConstraint(CqvPointConstraint::kRightAngle, {a->GetId(), b->GetId()});
    AddConstraint(CqvPointConstraint::kRightAngle, {c->GetId(), d->GetId()});
    doc.Db().Select(upper->GetId());
    doc.workflowStep = 2;
    Paint();
    const auto [ux, uy] = At(V3(0, 2, 0));
    const auto [lx, ly] = At(V3(0, -2, 0));
    EXPECT_TRUE(Near(ux, uy, kSelectedColour)) << Describe(Pixel(ux, uy));
    EXPECT_TRUE(Near(lx, ly, kConstraintColour)) << Describe(Pixel(lx, ly));
    EXPECT_FALSE(Near(lx, ly, kSelectedColour));
}

TEST_F(SceneOverlays, SharedAxisArrowsAndSurveyCubeKeepTheirScreenSize) {
    // Thin lines, and the cube in the middle where the perspective hardly
    // widens it.
    CsgDrawContext::SetLineWidth(1.0f);
    CsgLocator* shared = AddLocator(V3(-3, 2, 0));
    CsgLocator* survey = AddLocator(V3(0, 0, 0));
    context.SetDrawLocators(false);
    AddConstraint(CqvPointConstraint::kSharedCoordinate, {shared->GetId()}, 1);
    AddConstraint(CqvPointConstraint::kSurveyPoint, {survey->GetId()});
    doc.workflowStep = 2;
    ASSERT_NE(font, 0);
    for (double distance : {10.0, 20.0}) {
        SCOPED_TRACE(distance);
        camera.GetTransformParams().SetTranslation(V3(0, 0, distance));
        Paint();
        const auto [px, py] = At(V3(-3, 2, 0));
        // The arrow: a line, then from 18 pixels out a head 8 pixels across
        // whose point (too thin to cover whole pixels) ends 30 pixels out.
        EXPECT_TRUE(Near(px + 10, py, kConstraintColour));
        EXPECT_FALSE(AnyDrawn(px + 10, py + 3, px + 12, py + 5));
        EXPECT_TRUE(AnyDrawn(px + 19, py + 2, px + 21, py + 4));
        EXPECT_FALSE(AnyDrawn(px + 19, py + 6, px + 21, py + 8));
        const auto arrow = DrawnColumns(px + 1, px + 36, py - 1, py + 1);
        ASSERT_TRUE(arrow.has_value());
        EXPECT_GE(arrow->second, px + 26);
        EXPECT_LE(arrow->second, px + 30);
        // The label "X" begins 39 pixels out, on the arrow's line and above.
        const auto label = DrawnColumns(px + 32, px + 60, py, py + 16);
        ASSERT_TRUE(label.has_value());
        EXPECT_NEAR(label->first, px + 39, 1.5);
        EXPECT_LE(label->second, px + 39 + 12);

        // The survey cube: 14 pixels wide round its point.
        const auto [qx, qy] = At(V3(0, 0, 0));
        const auto cube = DrawnColumns(qx - 12, qx + 12, qy - 2, qy + 2);
        ASSERT_TRUE(cube.has_value());
        EXPECT_NEAR(cube->first, qx - 7, 1.5);
        EXPECT_NEAR(cube->second, qx + 7, 1.5);
    }

    // Without a font of the port no label, rather than other lists run in
    // place of the characters; the arrow stays.
    pixmap.SetCurrentFont(0);
    Paint();
    const auto [px, py] = At(V3(-3, 2, 0));
    EXPECT_TRUE(Near(px + 10, py, kConstraintColour));
    EXPECT_FALSE(AnyDrawn(px + 32, py, px + 60, py + 16));
}

TEST_F(SceneOverlays, NoneInFaceIdDrawingOrOffscreenRenders) {
    CsgLocator* shared = AddLocator(V3(-2, 1, 0));
    context.SetDrawLocators(false);
    AddConstraint(CqvPointConstraint::kSharedCoordinate, {shared->GetId()}, 2);
    CqvPreferencesKernel::GetInstance().GetPreferences().SetDrawAxis(true);
    doc.workflowStep = 2;
    const auto [px, py] = At(V3(-2, 1, 0));
    const auto [ox, oy] = At(V3(0, 0, 0));
    Paint();
    ASSERT_TRUE(Near(32 + 10, 32, kXColour));
    ASSERT_TRUE(Near(px, py + 15, kConstraintColour));
    ASSERT_TRUE(Near(ox + 8, oy, CqvColor(255, 0, 0)));

    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        if (which == 0)
            context.SetDrawingMode(3, false);
        else
            context.SetRenderMode(3);
        Paint();
        EXPECT_FALSE(Near(42, 32, kXColour));
        EXPECT_FALSE(Near(px, py + 15, kConstraintColour));
        EXPECT_FALSE(Near(ox + 8, oy, CqvColor(255, 0, 0)));
        context.SetDrawingMode(2, false);
        context.SetRenderMode(2);
    }
}

// Some pixel of the colour in the rectangle (both ends in).
bool AnyOf(int x0, int y0, int x1, int y1, const CqvColor& colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            unsigned char rgb[3] = {1, 2, 3};
            glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
            if (Same(CqvColor(rgb[0], rgb[1], rgb[2]), colour))
                return true;
        }
    return false;
}

TEST_F(SceneOverlays, CameraGizmoInTheLastGivenColour) {
    // The gizmo's corner: the 20-pixel square at the lower right.
    const CqvColor first(250, 120, 0), second(120, 0, 250);
    doc.scene.SetGizmoColor(static_cast<std::int32_t>(Packed(first)));
    Paint();
    EXPECT_TRUE(AnyOf(kSize - 20, 0, kSize - 1, 19, first));
    doc.scene.SetGizmoColor(static_cast<std::int32_t>(Packed(second)));
    Paint();
    EXPECT_FALSE(AnyOf(kSize - 20, 0, kSize - 1, 19, first));
    EXPECT_TRUE(AnyOf(kSize - 20, 0, kSize - 1, 19, second));
    context.SetRenderMode(3);
    Paint();
    EXPECT_FALSE(AnyOf(kSize - 20, 0, kSize - 1, 19, second));
}

} // namespace
