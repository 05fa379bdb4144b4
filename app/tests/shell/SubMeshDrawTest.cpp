// What the smooth subdivision object draws, read back from Mesa's software
// renderer: the cage as a wire frame and its creases in yellow only while
// the object is selected, the smooth result always, and the OpenGL state as
// it was afterwards.
#include "app/shell/CsgSubMesh.h"

#include "gl/tests/support/GLTestUtil.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgSelectionMaterial.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Drawing here goes to Mesa's software renderer on a surfaceless display.
const bool g_softwareGL = [] {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("EGL_PLATFORM", "surfaceless", 0);
    return true;
}();

// Colours as the drawing settings hold them: blue, green, red.
constexpr unsigned char kWire[3] = {255, 0, 0};
constexpr unsigned char kDefault[3] = {0, 160, 0};

// A 100 x 100 view from (0, 0, 10) down -z, ten pixels a unit at z = 0, on
// a square cage from -2.95 to 2.95 (its sides on pixel centres) whose lower
// side is a crease.
class SubMeshDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        TF_REQUIRE_GL();
        ASSERT_TRUE(pixmap.Attach(kSize, kSize, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(kSize, kSize);
        context.SetPort(&pixmap);
        context.SetAntialiasing(false);
        context.SetBackFaceCulling(false);
        context.SetDrawingMode(2, false);
        CsgDrawContext::GetWireframeColor(savedWire);
        CsgDrawContext::GetDefaultColor(savedDefault);
        CsgDrawContext::SetWireframeColor(kWire);
        CsgDrawContext::SetDefaultColor(kDefault);

        CsgMesh source;
        CqvTopoMeshAPI api(&source.GetTopoMesh());
        CqvCollection<CqvVertex*> chain;
        chain.Add(api.AddVertex(-2.95, -2.95, 0));
        chain.Add(api.AddVertex(2.95, -2.95, 0));
        chain.Add(api.AddVertex(2.95, 2.95, 0));
        chain.Add(api.AddVertex(-2.95, 2.95, 0));
        ASSERT_NE(api.AddFace(chain), nullptr);
        sub = std::make_unique<CsgSubMesh>(source);
        sub->Smooth();
        CqvEdge* lower = FindEdgeBetween(sub->GetVertex(0), sub->GetVertex(1));
        ASSERT_NE(lower, nullptr);
        sub->GetCreaseEdges().Add(lower);
    }
    void TearDown() override {
        CsgDrawContext::SetWireframeColor(savedWire);
        CsgDrawContext::SetDefaultColor(savedDefault);
    }

    void Draw(CsgMaterial* material) {
        const CqvMatrix4 view = camera.GetInverseWorldMatrix();
        const CqvMatrix4 projection = camera.GetProjectionMatrix();
        double v[16], p[16];
        for (int i = 0; i < 16; ++i) {
            v[i] = view(i % 4, i / 4);
            p[i] = projection(i % 4, i / 4);
        }
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(p);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(v);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sub->DrawLocal(context, material);
        glGetFloatv(GL_CURRENT_COLOR, colourAfter);
        glGetFloatv(GL_LINE_WIDTH, &lineWidthAfter);
        ASSERT_TRUE(pixmap.SwapBuffers());
    }
    // World point of the z = 0 plane to its pixel.
    CqvColor Pixel(double x, double y) {
        return PixelAt(pixmap, static_cast<int>(50 + 10 * x), static_cast<int>(50 + 10 * y));
    }

    static constexpr int kSize = 100;
    CqvglPixmap pixmap;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    std::unique_ptr<CsgSubMesh> sub;
    unsigned char savedWire[3] = {};
    GLfloat colourAfter[4] = {};
    GLfloat lineWidthAfter = 0;
    unsigned char savedDefault[3] = {};
};

TEST_F(SubMeshDrawing, CageAndCreasesOnlyWhileSelected) {
    CsgSelectionMaterial selection;
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        sub->SetSelected(selected);
        EXPECT_EQ(sub->IsCageShown(), selected);
        Draw(&selection);
        const CqvColor crease = Pixel(-2.5, -2.95);
        const CqvColor side = Pixel(-2.95, 2.5);
        if (selected) {
            EXPECT_TRUE(Near(crease, 255, 255, 0))
                << int(crease.red) << " " << int(crease.green) << " " << int(crease.blue);
            EXPECT_TRUE(Near(side, 0, 0, 255))
                << int(side.red) << " " << int(side.green) << " " << int(side.blue);
        } else {
            EXPECT_TRUE(Near(crease, 0, 0, 0));
            EXPECT_TRUE(Near(side, 0, 0, 0));
        }
    }
}

TEST_F(SubMeshDrawing, SmoothResultInTheDefaultColourEitherWay) {
    CsgDefaultMaterial material;
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "selected" : "not selected");
        sub->SetSelected(selected);
        glColor3ub(10, 20, 30);
        glLineWidth(1.0f);
        Draw(&material);
        const CqvColor centre = Pixel(0.05, 0.05);
        EXPECT_TRUE(Near(centre, 0, 160, 0))
            << int(centre.red) << " " << int(centre.green) << " " << int(centre.blue);
        // The result's corner lies inside the cage's: (-2.95, -2.95) goes to
        // three quarters of it.
        EXPECT_TRUE(Near(Pixel(-2.05, 2.05), 0, 160, 0));
        EXPECT_TRUE(Near(Pixel(-2.75, 2.75), 0, 0, 0));
        // The creases show here too while selected.
        const CqvColor crease = Pixel(-2.5, -2.95);
        EXPECT_TRUE(selected ? Near(crease, 255, 255, 0) : Near(crease, 0, 0, 0));
        // Colour and line width are as before.
        EXPECT_NEAR(colourAfter[0], 10 / 255.0, 1e-3);
        EXPECT_NEAR(colourAfter[2], 30 / 255.0, 1e-3);
        EXPECT_EQ(lineWidthAfter, 1.0f);
    }
}

} // namespace
