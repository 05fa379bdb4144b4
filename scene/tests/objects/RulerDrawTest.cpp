// Distance and angle rulers drawn and picked in an off-screen view. Expected
// places come from gluUnProject and closed-form geometry.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "gl/CoglPort.h"
#include "scene/objects/CsgAngleRuler.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgSelectionMaterial.h"
#include "support/GLTestUtil.h"

namespace {

using Vect = CsgTransformed::Vect;

// The measuring settings are process-wide: each test leaves them as found.
class RulerSettings {
public:
    RulerSettings()
        : m_distance(CsgDrawContext::GetDistanceUnits()), m_angle(CsgDrawContext::GetAngleUnits()),
          m_decimals(CsgDrawContext::GetMeasurementDecimals()), m_show(CsgDrawContext::GetShowRulers()) {
        CsgDrawContext::GetRulerColor(m_colour);
    }
    ~RulerSettings() {
        CsgDrawContext::SetDistanceUnits(m_distance);
        CsgDrawContext::SetAngleUnits(m_angle);
        CsgDrawContext::SetMeasurementDecimals(m_decimals);
        CsgDrawContext::SetShowRulers(m_show);
        CsgDrawContext::SetRulerColor(m_colour);
    }

private:
    int m_distance, m_angle, m_decimals;
    bool m_show;
    unsigned char m_colour[3];
};

TEST(RulerLabelTest, MeasuresInTheUsersUnits) {
    RulerSettings keep;
    CsgDrawContext::SetMeasurementDecimals(2);
    CsgCamera camera;
    CsgDrawContext context(&camera);
    struct Case {
        double length;
        int unit;
        const char* label;
    } cases[] = {
        {1.2345, 1, "123.45"}, {1.0, 4, "39.37"}, {2.0, 2, "2.00"}, {0.5, 0, "500.00"}, {3.0, 77, "3.00"}};
    for (const Case& c : cases) {
        CsgDistanceRuler ruler(Vect(0.0, 0.0, 0.0), Vect(0.0, c.length, 0.0));
        CsgDrawContext::SetDistanceUnits(c.unit);
        EXPECT_EQ(ruler.GetLabelText(), CqvString(c.label)) << c.unit;
        EXPECT_DOUBLE_EQ(CsgDistanceRuler::ConvertLength(c.length, context),
                         CsgDistanceRuler::ConvertLength(c.length, c.unit));
    }
    CsgAngleRuler right(Vect(0.0, 0.0, 0.0), Vect(3.0, 0.0, 0.0), Vect(0.0, 0.0, 5.0));
    CsgDrawContext::SetAngleUnits(8);
    EXPECT_EQ(right.GetLabelText(), CqvString("90.00"));
    CsgDrawContext::SetAngleUnits(9);
    EXPECT_EQ(right.GetLabelText(), CqvString("100.00"));
    CsgDrawContext::SetAngleUnits(7);
    CsgDrawContext::SetMeasurementDecimals(3);
    EXPECT_EQ(right.GetLabelText(), CqvString("1.571"));
}

// A 120 x 120 view of the plane z = 0 at 12 pixels a unit, from the default
// camera at (0, 0, 10).
class RulerViewTest : public ::testing::Test {
protected:
    static constexpr int kSize = 120;

    void SetUp() override {
        TF_REQUIRE_GL();
        ASSERT_TRUE(pixmap.Attach(kSize, kSize, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(kSize, kSize);
        context.SetPort(&pixmap);
        context.SetPickSize(6);
        font = pixmap.AcquireFontLists("Times", 12);
        ASSERT_NE(font, 0);
        pixmap.SetCurrentFont(font);
        glViewport(0, 0, kSize, kSize);
        CsgDrawContext::SetShowRulers(true);
        CsgDrawContext::SetDistanceUnits(2);
        CsgDrawContext::SetMeasurementDecimals(2);
        const unsigned char green[3] = {0, 255, 0}; // blue, green, red
        CsgDrawContext::SetRulerColor(green);
    }
    void TearDown() override {
        if (font != 0)
            pixmap.ReleaseFontLists(font);
    }
    // The ruler drawn inside its material's state, as a material pass does.
    void Draw(CsgRuler& ruler, CsgMaterial* material) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera.LoadMatrices();
        if (material != nullptr) {
            material->Begin(context);
            material->Apply(context);
        }
        ruler.Draw(context, material);
        if (material != nullptr)
            material->End(context);
        ASSERT_TRUE(pixmap.SwapBuffers());
    }
    CqvPoint Window(const Vect& world) const {
        return context.ProjectToWindow({world.x, world.y, world.z, 1.0});
    }
    // Pure ruler-green pixels (line, points and text) in a box.
    std::vector<CqvPoint> Green(int x0, int y0, int x1, int y1) const {
        std::vector<CqvPoint> found;
        for (int y = std::max(0, y0); y < std::min(kSize, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kSize, x1); ++x) {
                const CqvColor c = PixelAt(pixmap, x, y);
                if (c.green > 200 && c.red < 40)
                    found.emplace_back(x, y);
            }
        return found;
    }
    int Lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kSize, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kSize, x1); ++x) {
                const CqvColor c = PixelAt(pixmap, x, y);
                n += c.red + c.green + c.blue > 0 ? 1 : 0;
            }
        return n;
    }
    static int LowestRow(const std::vector<CqvPoint>& points) {
        int y = 1 << 30;
        for (const CqvPoint& p : points)
            y = std::min(y, p.y);
        return y;
    }
    // The pick ray through a viewport point, from GLU, and the point of a
    // line nearest it in closed form.
    Vect NearestOnLine(const CqvPoint& at, const Vect& p, const Vect& e) const {
        double modelview[16], projection[16];
        const CqvMatrix4 v = camera.GetInverseWorldMatrix(), pr = camera.GetProjectionMatrix();
        for (int i = 0; i < 16; ++i) {
            modelview[i] = v(i % 4, i / 4);
            projection[i] = pr(i % 4, i / 4);
        }
        GLint viewport[4] = {0, 0, kSize, kSize};
        double nx, ny, nz, fx, fy, fz;
        gluUnProject(at.x, at.y, 0.0, modelview, projection, viewport, &nx, &ny, &nz);
        gluUnProject(at.x, at.y, 1.0, modelview, projection, viewport, &fx, &fy, &fz);
        const Vect o(nx, ny, nz), d(fx - nx, fy - ny, fz - nz);
        const Vect w0 = p - o;
        const double a = e.Dot(e), b = e.Dot(d), c = d.Dot(d), dd = e.Dot(w0), ee = d.Dot(w0);
        const double s = (b * ee - c * dd) / (a * c - b * b);
        return p + e * s;
    }

    RulerSettings keep;
    CqvglPixmap pixmap;
    int font = 0;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    CsgDefaultMaterial material;
    CsgSelectionMaterial selection;
};

TEST_F(RulerViewTest, LineWithArrowsAndLabelTenPixelsBeside) {
    CsgDistanceRuler ruler(Vect(-4.0, 0.5, 0.0), Vect(4.0, 0.5, 0.0)); // "8.00"
    Draw(ruler, &material);
    const CqvPoint mid = Window(Vect(0.0, 0.5, 0.0)), left = Window(Vect(-3.0, 0.5, 0.0));
    EXPECT_FALSE(Green(left.x - 1, left.y - 1, left.x + 2, left.y + 2).empty()); // the line
    // Arrow heads at both ends: wider than the line.
    // (The label's box also covers the head at the end.)
    for (double x : {-3.2, 3.2}) {
        const CqvPoint q = Window(Vect(x, 0.5, 0.0));
        EXPECT_GT(PixelAt(pixmap, q.x, q.y + 2).green, 200) << x;
        EXPECT_GT(PixelAt(pixmap, q.x, q.y - 3).green, 200) << x;
        EXPECT_LT(PixelAt(pixmap, q.x, q.y + 6).green, 200) << x;
    }
    // The text sits on a baseline ten pixels below the line (the camera looks
    // across it), starting at the midpoint.
    const std::vector<CqvPoint> text = Green(mid.x - 2, 0, mid.x + 40, mid.y - 5);
    ASSERT_GT(text.size(), 20u);
    EXPECT_NEAR(LowestRow(text), mid.y - 10, 1);
    int leftmost = kSize;
    for (const CqvPoint& p : text)
        leftmost = std::min(leftmost, p.x);
    EXPECT_NEAR(leftmost, mid.x, 2);
    // The translucent box: one font height from the baseline, half a height
    // before the text, 0.8 of a height a character and its margins after it.
    const double fh = pixmap.GetFontHeight();
    ASSERT_GT(fh, 6.0);
    const int base = mid.y - 10;
    const CqvColor box =
        PixelAt(pixmap, mid.x - static_cast<int>(0.3 * fh), base + static_cast<int>(0.5 * fh));
    EXPECT_TRUE(Near(box, 70, 70, 70, 4));
    const auto [from, to] = CsgDrawContext::LabelBoxSpan(4);
    EXPECT_EQ(from, -0.5);
    EXPECT_TRUE(
        Near(PixelAt(pixmap, mid.x + static_cast<int>(to * fh) - 3, base + static_cast<int>(0.5 * fh)), 70,
             70, 70, 4));
    EXPECT_TRUE(
        Near(PixelAt(pixmap, mid.x + static_cast<int>(to * fh) + 3, base + static_cast<int>(0.5 * fh)), 0, 0,
             0, 4));
    EXPECT_TRUE(Near(PixelAt(pixmap, mid.x, base + static_cast<int>(1.2 * fh) + 3), 0, 0, 0, 4));

    // The text is the measure: the same pixels as "8.00" written alone there.
    const std::vector<CqvPoint> drawn = Green(0, 0, kSize, mid.y - 5);
    glClear(GL_COLOR_BUFFER_BIT);
    camera.LoadMatrices();
    glColor3ub(0, 255, 0);
    glRasterPos3d(0.0, 0.5 - context.GetWorldSizeOfPixels(Vect(0.0, 0.5, 0.0), 10), 0.0);
    pixmap.DrawString(CqvString("8.00"));
    ASSERT_TRUE(pixmap.SwapBuffers());
    const std::vector<CqvPoint> alone = Green(0, 0, kSize, mid.y - 5);
    ASSERT_EQ(drawn.size(), alone.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_TRUE(drawn[i].x == alone[i].x && drawn[i].y == alone[i].y) << i;
}

TEST_F(RulerViewTest, SeenEndOnTheLabelStaysAtTheMidpoint) {
    CsgDistanceRuler ruler(Vect(0.0, 0.0, -2.0), Vect(0.0, 0.0, 2.0));
    Draw(ruler, &material);
    const CqvPoint mid = Window(Vect());
    const std::vector<CqvPoint> text = Green(mid.x + 2, mid.y - 12, mid.x + 40, mid.y + 14);
    ASSERT_GT(text.size(), 20u);
    EXPECT_NEAR(LowestRow(text), mid.y, 1);
}

TEST_F(RulerViewTest, WhenNothingIsDrawn) {
    CsgDistanceRuler ruler(Vect(-4.0, 0.5, 0.0), Vect(4.0, 0.5, 0.0));
    CsgAngleRuler angle(Vect(-4.0, -4.0, 0.0), Vect(4.0, -4.0, 0.0), Vect(-4.0, 0.0, 0.0));
    struct Case {
        const char* what;
        bool selected, show, selectionMaterial, selectionPass;
        int distanceInk; // 0 none, 1 label only, 2 line and label
    } cases[] = {
        {"selected", true, true, false, false, 0},
        {"rulers hidden", false, false, false, false, 0},
        {"selection material outside its pass", false, true, true, false, 0},
        {"selection material in its pass", false, true, true, true, 1},
        {"shown", false, true, false, false, 2},
    };
    const CqvPoint lineAt = Window(Vect(-3.0, 0.5, 0.0));
    for (const Case& c : cases) {
        CsgDrawContext::SetShowRulers(c.show);
        context.SetSelectionPass(c.selectionPass);
        CsgMaterial* m = c.selectionMaterial ? static_cast<CsgMaterial*>(&selection) : &material;
        ruler.SetSelected(c.selected);
        Draw(ruler, m);
        EXPECT_EQ(Lit(0, 0, kSize, kSize) > 0, c.distanceInk > 0) << c.what;
        EXPECT_EQ(Lit(lineAt.x - 1, lineAt.y - 1, lineAt.x + 2, lineAt.y + 2) > 0, c.distanceInk == 2)
            << c.what;
        angle.SetSelected(c.selected);
        Draw(angle, m);
        EXPECT_EQ(Lit(0, 0, kSize, kSize) > 0, c.distanceInk == 2)
            << c.what; // the angle draws no label alone
    }
    Draw(ruler, nullptr);
    EXPECT_EQ(Lit(0, 0, kSize, kSize), 0);

    // Hidden rulers are not picked either.
    CsgDrawContext::SetShowRulers(false);
    Vect hit;
    int mode = 6, component = -1;
    CqvCollection<int> indices;
    const CqvPoint end = Window(Vect(4.0, 0.5, 0.0));
    EXPECT_FALSE(ruler.PickAt(end, context, hit, mode, component));
    EXPECT_FALSE(angle.PickAt(Window(Vect(4.0, -4.0, 0.0)), context, hit, mode, component));
    EXPECT_FALSE(ruler.SelectInRect(CqvRect(0, 0, kSize, kSize), context, mode, indices));
    EXPECT_FALSE(angle.SelectInRect(CqvRect(0, 0, kSize, kSize), context, mode, indices));
    CsgDrawContext::SetShowRulers(true);
    EXPECT_TRUE(ruler.PickAt(end, context, hit, mode, component));
}

TEST_F(RulerViewTest, AngleFanHasHalfTheShorterArmAsRadius) {
    // A right angle with arms of 8 and 4 units: the fan's radius is 2.
    CsgAngleRuler ruler(Vect(-4.0, -4.0, 0.0), Vect(4.0, -4.0, 0.0), Vect(-4.0, 0.0, 0.0));
    Draw(ruler, &material);
    auto At = [&](double degrees, double radius) {
        const double a = degrees * M_PI / 180.0;
        return PixelAt(pixmap, Window(Vect(-4.0 + radius * std::cos(a), -4.0 + radius * std::sin(a), 0.0)).x,
                       Window(Vect(-4.0 + radius * std::cos(a), -4.0 + radius * std::sin(a), 0.0)).y);
    };
    // Green at alpha 20 over black, or under the label's white box: either
    // way green stands out from red inside the fan only.
    auto InFan = [](const CqvColor& c) { return c.green - c.red >= 10 && c.green < 120; };
    auto Clear = [](const CqvColor& c) { return std::abs(c.green - c.red) <= 2; };
    for (double degrees : {10.0, 80.0}) { // clear of the label's text
        EXPECT_TRUE(InFan(At(degrees, 1.6))) << degrees;
        EXPECT_TRUE(Clear(At(degrees, 2.4))) << degrees; // a radius of 4 would reach here
    }
    // The arms and their points in the ruler colour.
    const CqvPoint arm = Window(Vect(2.0, -4.0, 0.0));
    EXPECT_FALSE(Green(arm.x - 1, arm.y - 1, arm.x + 2, arm.y + 2).empty());
    // The label inside the angle, nearer the first arm: "1.57" radians.
    const CqvPoint label = Window(Vect(-4.0 + 0.8, -4.0 + 0.6, 0.0));
    const std::vector<CqvPoint> text = Green(label.x, label.y - 2, label.x + 40, label.y + 14);
    ASSERT_GT(text.size(), 15u);
    EXPECT_NEAR(LowestRow(text), label.y, 1);
}

TEST_F(RulerViewTest, DistancePicksByMode) {
    // A ruler at a slant in depth, so that edge hit points are not trivial.
    const Vect a(-3.0, -1.0, -2.0), b(2.0, 1.5, 1.0);
    CsgDistanceRuler ruler(a, b);
    ruler.GetTransformParams().SetScaling(Vect(1.0, 1.0, 1.0));
    const Vect wa = ruler.LocalToWorld(ruler.GetStartPoint()), wb = ruler.LocalToWorld(ruler.GetEndPoint());
    struct Case {
        const char* what;
        Vect at;
        int mode;
        bool hit;
        int component;
    } cases[] = {
        {"mode 6 on the start", wa, 6, true, 0},
        {"mode 6 on the end", wb, 6, true, 1},
        {"mode 6 mid-line", (wa + wb) * 0.5, 6, false, 0},
        {"mode 5 mid-line", (wa + wb) * 0.5, 5, true, 0},
        {"mode 8", wb, 8, false, 0},
        {"mode 3", (wa + wb) * 0.5, 3, false, 0},
    };
    for (const Case& c : cases) {
        Vect hit;
        int mode = c.mode, component = -1;
        EXPECT_EQ(ruler.PickAt(Window(c.at), context, hit, mode, component), c.hit) << c.what;
        if (c.hit) {
            EXPECT_EQ(component, c.component) << c.what;
        }
        if (c.hit && c.mode == 6) {
            const Vect want = c.component == 0 ? wa : wb;
            EXPECT_NEAR(hit.x, want.x, 1e-12);
            EXPECT_NEAR(hit.y, want.y, 1e-12);
            EXPECT_NEAR(hit.z, want.z, 1e-12);
        }
    }
    // Mode 5: the point of the line nearest the pick ray, off the line by a
    // pixel.
    const CqvPoint at = Window(wa + (wb - wa) * 0.3);
    const CqvPoint beside(at.x + 1, at.y);
    Vect hit;
    int mode = 5, component = -1;
    ASSERT_TRUE(ruler.PickAt(beside, context, hit, mode, component));
    const Vect want = NearestOnLine(beside, wa, wb - wa);
    EXPECT_NEAR(hit.x, want.x, 1e-9);
    EXPECT_NEAR(hit.y, want.y, 1e-9);
    EXPECT_NEAR(hit.z, want.z, 1e-9);

    // Mode 0 on the end vertex: its name names no edge, so the hit is the
    // vertex itself.
    mode = 0;
    ASSERT_TRUE(ruler.PickAt(Window(wb), context, hit, mode, component));
    EXPECT_EQ(component, 1);
    EXPECT_NEAR(hit.x, wb.x, 1e-12);
    EXPECT_NEAR(hit.y, wb.y, 1e-12);
    EXPECT_NEAR(hit.z, wb.z, 1e-12);

    // Rectangles: every hit's name, in record order.
    struct RectCase {
        int mode;
        std::vector<int> names;
    } rects[] = {{6, {0, 1}}, {5, {0}}, {0, {0, 1, 0}}, {4, {}}};
    for (const RectCase& c : rects) {
        CqvCollection<int> indices;
        int m = c.mode;
        EXPECT_EQ(ruler.SelectInRect(CqvRect(0, 0, kSize, kSize), context, m, indices), !c.names.empty())
            << c.mode;
        ASSERT_EQ(indices.GetCount(), static_cast<int>(c.names.size())) << c.mode;
        for (int i = 0; i < indices.GetCount(); ++i)
            EXPECT_EQ(indices[i], c.names[static_cast<std::size_t>(i)]);
    }
    // A rectangle around the start only.
    const CqvPoint s = Window(wa);
    CqvCollection<int> indices;
    int m = 6;
    EXPECT_TRUE(ruler.SelectInRect(CqvRect(s.x - 3, s.y - 3, s.x + 3, s.y + 3), context, m, indices));
    ASSERT_EQ(indices.GetCount(), 1);
    EXPECT_EQ(indices[0], 0);
}

TEST_F(RulerViewTest, AnglePicksByMode) {
    // The second arm runs away from the camera from its end, so that in mode 0
    // its edge does not come nearer than the end vertex.
    CsgAngleRuler ruler(Vect(-2.0, -3.0, -0.5), Vect(3.0, -2.0, -0.5), Vect(-1.0, 3.0, 0.5));
    const Vect apex = ruler.LocalToWorld(ruler.GetApex());
    const Vect first = ruler.LocalToWorld(ruler.GetFirstArmEnd());
    const Vect second = ruler.LocalToWorld(ruler.GetSecondArmEnd());
    struct Case {
        Vect at;
        int component;
        Vect want;
    } cases[] = {{apex, 0, apex}, {first, 1, first}, {second, 3, second}};
    for (const Case& c : cases) {
        Vect hit;
        int mode = 6, component = -1;
        ASSERT_TRUE(ruler.PickAt(Window(c.at), context, hit, mode, component)) << c.component;
        EXPECT_EQ(component, c.component);
        EXPECT_NEAR(hit.x, c.want.x, 1e-12);
        EXPECT_NEAR(hit.y, c.want.y, 1e-12);
        EXPECT_NEAR(hit.z, c.want.z, 1e-12);
    }
    // Mode 5 on the second arm gives edge 1 and its nearest point.
    const CqvPoint on = Window(apex + (second - apex) * 0.6);
    Vect hit;
    int mode = 5, component = -1;
    ASSERT_TRUE(ruler.PickAt(on, context, hit, mode, component));
    EXPECT_EQ(component, 1);
    const Vect want = NearestOnLine(on, apex, second - apex);
    EXPECT_NEAR(hit.x, want.x, 1e-9);
    EXPECT_NEAR(hit.y, want.y, 1e-9);
    EXPECT_NEAR(hit.z, want.z, 1e-9);
    // Mode 0 on the second arm end: name 3 names no edge, so the vertex.
    mode = 0;
    ASSERT_TRUE(ruler.PickAt(Window(second), context, hit, mode, component));
    EXPECT_EQ(component, 3);
    EXPECT_NEAR(hit.x, second.x, 1e-12);
    EXPECT_NEAR(hit.y, second.y, 1e-12);

    // Rectangles in mode 6 report all four vertices by index.
    const CqvPoint a = Window(apex);
    CqvCollection<int> indices;
    mode = 6;
    ASSERT_TRUE(ruler.SelectInRect(CqvRect(a.x - 3, a.y - 3, a.x + 3, a.y + 3), context, mode, indices));
    ASSERT_EQ(indices.GetCount(), 2);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 2);
    indices.Clear();
    ASSERT_TRUE(ruler.SelectInRect(CqvRect(0, 0, kSize, kSize), context, mode, indices));
    EXPECT_EQ(indices.GetCount(), 4);
}

} // namespace
