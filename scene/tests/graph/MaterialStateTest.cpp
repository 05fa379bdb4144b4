/*
 * Checks what the display materials do to OpenGL's state, from Begin through Apply to End. A table
 * lists the state expected after Begin and Apply, and each row runs from two opposite starting
 * states, so that a switch left unset cannot pass by luck. After End, the saved state must be back
 * and the attribute stack empty. Other tests follow the Refresh calls, which compare a stored
 * value with the one the context now wants, and look at the stipples, depth-only filling and
 * once-only colour of single materials.
 */
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "scene/drawing/CsgCameraMaterial.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/drawing/CsgFaceNormalsMaterial.h"
#include "scene/drawing/CsgGuidingLinesMaterial.h"
#include "scene/drawing/CsgLocatorMaterial.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/drawing/CsgSelectionMaterial.h"
#include "scene/drawing/CsgToolMaterial.h"
#include "scene/drawing/CsgWireframeMaterial.h"
#include "SceneGLFixture.h"

namespace {

using Rgba = std::array<float, 4>;

Rgba CurrentColor() {
    Rgba c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

bool ColourWritten() {
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    // Colour counts as written only if red, green, blue and alpha are all enabled.
    return mask[0] && mask[1] && mask[2] && mask[3];
}

// The state a material is checked against, as OpenGL reports it.
struct State {
    bool lighting, colorMaterial, texture, blend, depth, cull, colourWritten;
    float lineWidth, pointSize;
    Rgba color;
    int shadeModel;
    int blendSource, blendDestination;
};

State ReadState() {
    State s{};
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.colorMaterial = glIsEnabled(GL_COLOR_MATERIAL);
    s.texture = glIsEnabled(GL_TEXTURE_2D);
    s.blend = glIsEnabled(GL_BLEND);
    s.depth = glIsEnabled(GL_DEPTH_TEST);
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.colourWritten = ColourWritten();
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    glGetFloatv(GL_POINT_SIZE, &s.pointSize);
    s.color = CurrentColor();
    glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
    glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
    return s;
}

// Every switch the materials touch set to one value, sizes and colour to
// values no material uses.
void SetKnownState(bool on) {
    // The table test calls this with both values: a material that forgets a switch would match its
    // row in one run and fail in the other.
    for (GLenum cap : {GL_LIGHTING, GL_COLOR_MATERIAL, GL_TEXTURE_2D, GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE})
        on ? glEnable(cap) : glDisable(cap);
    // Colour writes stay on for both values, so a material that masks them must bring them back by
    // End.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glLineWidth(7.0f);
    glPointSize(9.0f);
    glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    glShadeModel(on ? GL_SMOOTH : GL_FLAT);
    // Differs from the source-alpha pair that materials set, so a blend function left alone can be
    // told from one that was set.
    glBlendFunc(GL_ONE, GL_ZERO);
}

constexpr float kKept = -1.0f; // a size the material does not set

} // namespace

using MaterialState = SceneGLFixture;

// A Refresh returns true when the wanted value differs from the stored one, and also once after an
// Apply, whose flag it uses up. A change therefore reads as true, true, false, and an explicit
// Apply as true, false.
TEST_F(MaterialState, RefreshAppliesOnlyWhatChanged) {
    CsgToolMaterial m; // a material whose own Apply refreshes nothing
    context.SetDrawingMode(2, false);

    // Sizes: the first refresh always applies (nothing stored yet).
    EXPECT_TRUE(m.RefreshPointSize(context, 0.0f));
    // A size of 0 asks for the shared default, here 4 for points and 1.2 for lines.
    EXPECT_FLOAT_EQ(GetFloat(GL_POINT_SIZE), 4.0f);
    // A refresh that applies sets the flag again, so the next one reports
    // that change too; only then nothing.
    EXPECT_TRUE(m.RefreshPointSize(context, 0.0f));
    EXPECT_FALSE(m.RefreshPointSize(context, 0.0f));
    m.ApplyLineWidth(context, 0.0f);
    EXPECT_FLOAT_EQ(GetFloat(GL_LINE_WIDTH), 1.2f);
    EXPECT_TRUE(m.RefreshLineWidth(context, 0.0f)); // right after the Apply
    EXPECT_FALSE(m.RefreshLineWidth(context, 0.0f));
    // The comparison uses the resolved width: 0 had resolved to 1.2, so naming 1.2 is no change.
    EXPECT_FALSE(m.RefreshLineWidth(context, 1.2f)); // the same width named
    glLineWidth(7.0f);
    // Changes what 0 resolves to, so the same call as before now finds 3.0 wanted against 1.2
    // stored and applies it.
    CsgDrawContext::SetLineWidth(3.0f);
    EXPECT_TRUE(m.RefreshLineWidth(context, 0.0f));
    EXPECT_FLOAT_EQ(GetFloat(GL_LINE_WIDTH), 3.0f);
    EXPECT_TRUE(m.RefreshLineWidth(context, 3.0f));
    EXPECT_FALSE(m.RefreshLineWidth(context, 3.0f));
    // The width is static, and the table test below expects 1.2 for the wireframe and default
    // materials.
    CsgDrawContext::SetLineWidth(1.2f);

    // Shade model: mode 0 stores 0 but makes no call.
    context.SetDrawingMode(0, false);
    // Set by hand, so that a switch to smooth shading in mode 0 would be noticed.
    glShadeModel(GL_FLAT);
    m.ApplyShadeModel(context);
    EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_FLAT);
    EXPECT_TRUE(m.RefreshShadeModel(context)); // the kept flag
    EXPECT_FALSE(m.RefreshShadeModel(context));
    context.SetDrawingMode(2, false);
    // The stored 0 matches neither shade model, so leaving mode 0 applies one.
    EXPECT_TRUE(m.RefreshShadeModel(context));
    EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_SMOOTH);
    context.SetDrawingMode(1, false);
    EXPECT_TRUE(m.RefreshShadeModel(context));
    EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_FLAT);

    // Blending follows the context's transparency state.
    context.SetDrawingMode(2, false);
    // Blending depends on this setting and on the mode: the setting stays on below, yet mode 1
    // switches blending off.
    context.SetUseAlpha(true);
    glDisable(GL_BLEND);
    EXPECT_TRUE(m.RefreshBlending(context)); // false stored, true wanted
    EXPECT_TRUE(Enabled(GL_BLEND));
    EXPECT_EQ(GetInt(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(GetInt(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(m.RefreshBlending(context));
    EXPECT_FALSE(m.RefreshBlending(context));
    context.SetDrawingMode(1, false); // solid: transparency not active
    EXPECT_TRUE(m.RefreshBlending(context));
    EXPECT_FALSE(Enabled(GL_BLEND));

    // Depth test: every mode but wireframe.
    m.ApplyDepthTest(context);
    EXPECT_TRUE(Enabled(GL_DEPTH_TEST));
    EXPECT_TRUE(m.RefreshDepthTest(context));
    EXPECT_FALSE(m.RefreshDepthTest(context));
    context.SetDrawingMode(0, false);
    EXPECT_TRUE(m.RefreshDepthTest(context));
    EXPECT_FALSE(Enabled(GL_DEPTH_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MaterialState, BeginAndApplyOfEveryDisplayMaterial) {
    // One material with the drawing mode it runs in and the state expected after Begin and Apply.
    // An empty optional, kKept or a shade model of 0 means that the material must leave the value
    // alone, and the check then falls back to the state read beforehand.
    struct Row {
        const char* name;
        std::function<CsgMaterial*()> make;
        int drawingMode;
        bool lighting, colorMaterial, blend, depth;
        std::optional<bool> cull; // empty: left alone
        bool colourWritten;
        float lineWidth, pointSize;
        std::optional<Rgba> color;
        int shadeModel; // 0: left alone
    };
    // The selection material uses its own alpha, 100 / 255 = 0.392, while 80 / 255 = 0.314 is the
    // context's default level, which the default material takes when transparency is active.
    const float a100 = 100.0f / 255.0f, a80 = 80.0f / 255.0f;
    // The wireframe row expects the depth test on in mode 0, with colour writes off. The selection
    // row for mode 0 expects the depth test off, but blending still on. The default material
    // instead loses its blending in solid mode and becomes opaque.
    const Row rows[] = {
        {"manipulator", [] { return new CsgManipulatorMaterial; }, 2, false, true, true, true, {}, true, 1.7f, 2.0f,
         {}, 0},
        {"face normals", [] { return new CsgFaceNormalsMaterial; }, 2, false, true, true, true, {}, true, 2.0f, 5.0f,
         Rgba{0, 200 / 255.0f, 0, 1}, 0},
        {"guiding lines", [] { return new CsgGuidingLinesMaterial; }, 2, false, true, true, true, {}, true, kKept,
         kKept, Rgba{0, 0, 1, 1}, 0},
        {"tool", [] { return new CsgToolMaterial; }, 2, false, true, true, true, {}, true, kKept, kKept,
         Rgba{0, 0, 1, 1}, 0},
        {"camera", [] { return new CsgCameraMaterial; }, 2, false, true, true, true, {}, true, 2.0f, kKept,
         Rgba{1, 0, 0, 1}, 0},
        {"locator", [] { return new CsgLocatorMaterial; }, 2, false, true, true, true, {}, true, kKept, 3.0f,
         Rgba{128 / 255.0f, 128 / 255.0f, 1, 1}, 0},
        {"wireframe", [] { return new CsgWireframeMaterial; }, 0, false, false, true, true, false, false, 1.2f, 4.0f,
         Rgba{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1}, 0},
        {"selection", [] { return new CsgSelectionMaterial; }, 2, false, false, true, true, {}, true, 2.4f, 8.0f,
         Rgba{1, 128 / 255.0f, 64 / 255.0f, a100}, 0},
        {"selection, wireframe mode", [] { return new CsgSelectionMaterial; }, 0, false, false, true, false, {}, true,
         2.4f, 8.0f, Rgba{1, 128 / 255.0f, 64 / 255.0f, a100}, 0},
        {"default", [] { return new CsgDefaultMaterial; }, 2, true, true, true, true, {}, true, 1.2f, 4.0f,
         Rgba{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, a80}, GL_SMOOTH},
        {"default, solid mode", [] { return new CsgDefaultMaterial; }, 1, true, true, false, true, {}, true, 1.2f,
         4.0f, Rgba{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1}, GL_FLAT},
    };
    for (const Row& row : rows) {
        for (bool on : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (on ? ", switches on before" : ", switches off before"));
            // A new object for each run, since a reused one would bring along the values and flags
            // it stored in the last.
            std::unique_ptr<CsgMaterial> m(row.make());
            context.SetDrawingMode(row.drawingMode, false);
            context.SetUseAlpha(true);
            SetKnownState(on);
            // Read after the known state is set and before Begin. It serves twice: for values the
            // material must not touch, and for what End has to restore.
            const State before = ReadState();
            m->Begin(context);
            m->Apply(context);
            const State s = ReadState();
            EXPECT_EQ(s.lighting, row.lighting);
            EXPECT_EQ(s.colorMaterial, row.colorMaterial);
            EXPECT_FALSE(s.texture);
            EXPECT_EQ(s.blend, row.blend);
            // The selection and default materials set the blend function themselves.
            if (dynamic_cast<CsgSelectionMaterial*>(m.get()) || (s.blend && dynamic_cast<CsgDefaultMaterial*>(m.get()))) {
                // The known state had GL_ONE and GL_ZERO, so these factors can only come from the
                // material.
                EXPECT_EQ(s.blendSource, GL_SRC_ALPHA);
                EXPECT_EQ(s.blendDestination, GL_ONE_MINUS_SRC_ALPHA);
            }
            EXPECT_EQ(s.depth, row.depth);
            EXPECT_EQ(s.cull, row.cull.value_or(before.cull));
            EXPECT_EQ(s.colourWritten, row.colourWritten);
            // The exact comparison works because kKept is copied unchanged from the table and no
            // real width is negative.
            EXPECT_FLOAT_EQ(s.lineWidth, row.lineWidth == kKept ? before.lineWidth : row.lineWidth);
            EXPECT_FLOAT_EQ(s.pointSize, row.pointSize == kKept ? before.pointSize : row.pointSize);
            const Rgba want = row.color.value_or(before.color);
            // One step of a colour byte is 1 / 255, about 0.0039, so a tolerance of 0.001 still
            // catches a component that is off by one.
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(s.color[i], want[i], 1e-3) << "component " << i;
            // Neither GL_FLAT nor GL_SMOOTH has the value 0, which leaves it free as the mark for
            // an untouched shade model.
            EXPECT_EQ(s.shadeModel, row.shadeModel == 0 ? before.shadeModel : row.shadeModel);

            m->End(context);
            // The pushed groups come back as they were.
            const State after = ReadState();
            EXPECT_EQ(after.lighting, before.lighting);
            EXPECT_EQ(after.colorMaterial, before.colorMaterial);
            EXPECT_EQ(after.texture, before.texture);
            EXPECT_EQ(after.blend, before.blend);
            EXPECT_EQ(after.depth, before.depth);
            EXPECT_EQ(after.cull, before.cull);
            EXPECT_TRUE(after.colourWritten);
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(after.color[i], before.color[i]);
            EXPECT_EQ(after.blendSource, before.blendSource);
            // A push without its pop would stay on the stack of the shared OpenGL context and
            // shift the rows that follow.
            EXPECT_EQ(GetInt(GL_ATTRIB_STACK_DEPTH), 0);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

TEST_F(MaterialState, ManipulatorStipplesAndBackFaceOption) {
    CsgManipulatorMaterial m;
    // Without thin lines the width is 3.4, twice the 1.7 that the table expects from a new
    // manipulator material.
    m.SetThinLines(false);
    for (bool culling : {true, false}) {
        // Begin clears the context's culling flag and End puts back the value it found, so both
        // values are tried.
        context.SetBackFaceCulling(culling);
        // A pattern and repeat count that the material does not use, so the check after End can
        // tell restored from left over.
        glLineStipple(3, 0x1234);
        m.Begin(context);
        EXPECT_FALSE(context.GetBackFaceCulling()); // handles show from both sides
        m.Apply(context);
        EXPECT_FLOAT_EQ(GetFloat(GL_LINE_WIDTH), 3.4f);
        // Sixteen bits in groups of four: four pixels drawn, four skipped.
        EXPECT_EQ(GetInt(GL_LINE_STIPPLE_PATTERN), 0x0F0F);
        EXPECT_EQ(GetInt(GL_LINE_STIPPLE_REPEAT), 1);
        GLubyte pattern[CsgManipulatorMaterial::kStippleBytes] = {};
        // The read-back follows the pack settings. A stipple row is 32 bits, or 4 bytes, so with
        // an alignment of 4 the rows arrive without gaps.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetPolygonStipple(pattern);
        // Rows are 4 bytes long, so i / 4 is the row: bytes 0 to 3 are 0xAA, bytes 4 to 7 are
        // 0x55, and so on. The alternating bits make a checkerboard.
        for (int i = 0; i < CsgManipulatorMaterial::kStippleBytes; ++i)
            ASSERT_EQ(pattern[i], (i / 4) % 2 == 0 ? 0xAA : 0x55) << "byte " << i;
        m.End(context);
        EXPECT_EQ(context.GetBackFaceCulling(), culling);
        EXPECT_EQ(GetInt(GL_LINE_STIPPLE_PATTERN), 0x1234); // the line group was pushed
    }
}

TEST_F(MaterialState, WireframeFillsDepthOnly) {
    CsgWireframeMaterial m;
    context.SetDrawingMode(0, false);
    // Neither black nor white, so a pixel of the square that still reads 10, 20, 30 was never
    // painted.
    glClearColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.Begin(context);
    m.Apply(context);
    // The square lies at z = 0 and reaches only the depth buffer, because the material masks
    // colour writes.
    glRectd(-1.0, -1.0, 1.0, 1.0);
    m.End(context);
    EXPECT_TRUE(Near(ReadPixel(50, 50), 10, 20, 30));
    EXPECT_LT(ReadDepth(50, 50), 1.0f);
    EXPECT_FLOAT_EQ(ReadDepth(5, 5), 1.0f); // outside the square
    // Drawn afterwards behind the square, an edge is hidden; beside it, seen.
    glColor3ub(255, 255, 255);
    // End has put the switches back as Begin found them, so the test turns the depth test on
    // itself. Without it the line would be drawn over the square.
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_LINES);
    // At z = -1 the line runs behind the square and sticks out on both sides, which gives one
    // hidden and one visible probe.
    glVertex3d(-3.0, 0.05, -1.0);
    glVertex3d(3.0, 0.05, -1.0);
    glEnd();
    EXPECT_TRUE(Near(ReadPixel(50, 50), 10, 20, 30));
    EXPECT_TRUE(Near(ReadPixel(25, 50), 255, 255, 255));
}

TEST_F(MaterialState, DefaultMaterialSetsItsColourOncePerBegin) {
    CsgDefaultMaterial m;
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "transparency active" : "opaque");
        // Alpha use stays on in both passes, so the mode alone decides between an alpha of 80 /
        // 255 and 1.
        context.SetDrawingMode(transparent ? 2 : 1, false);
        context.SetUseAlpha(true);
        const float alpha = transparent ? 80 / 255.0f : 1.0f;
        // The second run reuses the material: Begin must make it ready to set its colour again,
        // although it already did so in the first.
        for (int run = 0; run < 2; ++run) {
            // Green stands for a colour left by earlier drawing, which the first Apply after Begin
            // must replace with its grey of 200.
            glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
            m.Begin(context);
            m.Apply(context);
            Rgba c = CurrentColor();
            EXPECT_NEAR(c[0], 200 / 255.0f, 1e-3);
            EXPECT_NEAR(c[3], alpha, 1e-3);
            // A later material of the run keeps what the objects set.
            glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
            // Second Apply without a new Begin: green has to survive, since the colour now belongs
            // to the objects being drawn.
            m.Apply(context);
            c = CurrentColor();
            EXPECT_NEAR(c[0], 0.0f, 1e-3);
            EXPECT_NEAR(c[1], 1.0f, 1e-3);
            m.End(context);
        }
    }
}
