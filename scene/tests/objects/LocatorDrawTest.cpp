// Locators drawn and picked in an off-screen view: the point, the label at
// the point or at the shot's marker, and the pick modes.
#include <GL/gl.h>

#include <cmath>

#include "database/document/CqvDatabase.h"
#include "gl/CoglPort.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgLocator.h"
#include "scene/drawing/CsgLocatorMaterial.h"
#include "scene/drawing/CsgSelectionMaterial.h"
#include "support/GLTestUtil.h"

namespace {

using Vect = CsgTransformed::Vect;

std::int32_t AddLocator(CqvDatabase& db, const char* name, bool hasPosition) {
    auto* locator = new CqvLocator;
    locator->SetName(CqvString(name));
    locator->m_type = 1;
    locator->m_hasPosition = hasPosition;
    return db.AddLocator(locator, false);
}

class LocatorDrawTest : public ::testing::Test {
protected:
    static constexpr int kSize = 100;
    static constexpr int kShot = 4;

    void SetUp() override {
        TF_REQUIRE_GL();
        ASSERT_TRUE(pixmap.Attach(kSize, kSize, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        context.SetSize(kSize, kSize);
        context.SetPort(&pixmap);
        context.SetPickSize(5);
        font = pixmap.AcquireFontLists("Times", 12);
        ASSERT_NE(font, 0);
        pixmap.SetCurrentFont(font);
        glViewport(0, 0, kSize, kSize);
        // A view camera at (0, 0, 10) whose frustum matches the image window
        // of a shot, so that it can follow the shot.
        CsgCamera::Window window{-1000.0, 1000.0, -1000.0, 1000.0};
        camera.ImageWindowToFrustum(window);
        camera.SetFrustum(window[0], window[1], window[2], window[3], camera.GetNear(), 5000.0);
        const CqvMatrix33 identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
        camera.SetCalibratedCamera(1.0, CqvDisto1Camera(Vect(), identity, 80.0, 1.0, 32.0, 32.0, 0.0));
        locator.GetTransformParams().SetTranslation(Vect(-1.0, -2.0, 0.0));
        Clear();
    }
    void TearDown() override {
        if (font != 0)
            pixmap.ReleaseFontLists(font);
    }
    void FollowShot(bool calibrated) {
        camera.AttachToShot(CqvString(), -1000.0, 1000.0, -1000.0, 1000.0, kShot, 64, 64, &context);
        camera.SetPositioned(calibrated);
    }
    void Clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void Draw(CsgMaterial* material) {
        Clear();
        camera.LoadMatrices();
        // Bracketed by the material's state as the scene's pass does it: the
        // locator material turns the depth test on.
        if (material != nullptr) {
            material->Begin(context);
            material->Apply(context);
        }
        locator.Draw(context, material);
        if (material != nullptr)
            material->End(context);
        ASSERT_TRUE(pixmap.SwapBuffers());
    }
    CqvPoint Window(const Vect& world) const {
        return context.ProjectToWindow({world.x, world.y, world.z, 1.0});
    }
    // Pixels of a colour in a box of the view.
    int Count(int x0, int y0, int x1, int y1, const unsigned char bgr[3]) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(kSize, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kSize, x1); ++x)
                n += Near(PixelAt(pixmap, x, y), bgr[2], bgr[1], bgr[0], 3) ? 1 : 0;
        return n;
    }
    // Ink of the label: to the right of its anchor, in the text's height.
    int LabelInk(const CqvPoint& anchor, const unsigned char bgr[3]) const {
        return Count(anchor.x + 5, anchor.y - 3, anchor.x + 60, anchor.y + 14, bgr);
    }
    int PointInk(const CqvPoint& at, const unsigned char bgr[3]) const {
        return Count(at.x - 3, at.y - 3, at.x + 4, at.y + 4, bgr);
    }
    Vect MarkerWorld() const { return camera.ImageToWorld(CqvPoint2d(24.0, 16.0)); }

    CqvglPixmap pixmap;
    int font = 0;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    CqvDatabase db{false};
    CsgLocator locator{&db};
    CsgLocatorMaterial material;
    CsgSelectionMaterial selection;
};

TEST_F(LocatorDrawTest, WithoutDatabaseLocatorDrawsNoNameAtTheOrigin) {
    unsigned char point[3], marker[3], black[3] = {0, 0, 0};
    material.SetColor(0x00FFA020); // a colour unlike the marker's
    material.SetMarkerColor(0x0040FF40);
    material.GetColor(point);
    material.GetMarkerColor(marker);
    Draw(&material);
    const CqvPoint at = Window(Vect(-1.0, -2.0, 0.0));
    EXPECT_GE(PointInk(at, point), 9); // the 5-pixel point over its black rim
    EXPECT_GE(Count(at.x - 4, at.y - 4, at.x + 5, at.y + 5, black), 9);
    EXPECT_GT(LabelInk(at, marker), 20); // "NoName"
    EXPECT_EQ(Count(0, 0, kSize, kSize, point), PointInk(at, point));

    // Without labels only the point stays.
    context.SetDrawLocatorLabels(false);
    Draw(&material);
    EXPECT_EQ(LabelInk(at, marker), 0);
    EXPECT_GE(PointInk(at, point), 9);

    // Another material, or the selection material while not selected: nothing.
    Draw(&selection);
    EXPECT_EQ(Count(0, 0, kSize, kSize, black), kSize * kSize);
    Draw(nullptr);
    EXPECT_EQ(Count(0, 0, kSize, kSize, black), kSize * kSize);

    // Selected, in the selection material: the point in the selected colour.
    unsigned char selected[3];
    CsgDrawContext::GetSelectionColor(selected);
    locator.SetSelected(true);
    context.SetDrawLocatorLabels(true);
    Draw(&selection);
    EXPECT_GE(PointInk(at, selected), 25); // 7 pixels wide
    EXPECT_GT(LabelInk(at, selected), 20);
}

TEST_F(LocatorDrawTest, WithoutPositionOnlyTheLabelAtTheMarker) {
    unsigned char point[3], marker[3];
    material.GetColor(point);
    material.SetMarkerColor(0x00FFFFFF);
    material.GetMarkerColor(marker);
    const std::int32_t id = AddLocator(db, "Corner", false);
    locator.SetLocatorId(id);
    ASSERT_TRUE(db.GetMarkerDatabase().Add(CqvMarker(24.0, 16.0), 4, 0, kShot, id));

    Draw(&material); // a free view: neither point nor marker
    EXPECT_EQ(Count(0, 0, kSize, kSize, marker) + Count(0, 0, kSize, kSize, point), 0);

    FollowShot(true);
    Draw(&material);
    const CqvPoint at = Window(MarkerWorld());
    EXPECT_GT(LabelInk(at, marker), 20);
    EXPECT_EQ(Count(0, 0, kSize, kSize, point), 0);
    EXPECT_EQ(LabelInk(Window(Vect(-1.0, -2.0, 0.0)), marker), 0);
}

TEST_F(LocatorDrawTest, UncalibratedShotViewHidesThePoint) {
    unsigned char point[3];
    material.GetColor(point);
    const std::int32_t id = AddLocator(db, "P", true);
    locator.SetLocatorId(id);
    const CqvPoint at = Window(Vect(-1.0, -2.0, 0.0));
    Vect hit;
    int mode = 0, component = 0;

    FollowShot(false);
    EXPECT_FALSE(locator.IsPositionUsable(context));
    Draw(&material);
    EXPECT_EQ(Count(0, 0, kSize, kSize, point), 0);
    EXPECT_FALSE(locator.PickAt(at, context, hit, mode, component));
    locator.DrawHover(context);
    ASSERT_TRUE(pixmap.SwapBuffers());
    EXPECT_EQ(Count(0, 0, kSize, kSize, point), 0);

    camera.SetPositioned(true);
    Draw(&material);
    EXPECT_GE(PointInk(at, point), 9);
    EXPECT_TRUE(locator.PickAt(at, context, hit, mode, component));

    // The hovered point in the selected colour.
    unsigned char selected[3];
    CsgDrawContext::GetSelectionColor(selected);
    Clear();
    camera.LoadMatrices();
    glTranslated(-1.0, -2.0, 0.0);
    glEnable(GL_DEPTH_TEST); // the point still shows over its own rim
    locator.DrawHover(context);
    glDisable(GL_DEPTH_TEST);
    ASSERT_TRUE(pixmap.SwapBuffers());
    EXPECT_GE(PointInk(at, selected), 25);
}

TEST_F(LocatorDrawTest, PickModesAndThePickSize) {
    locator.SetId(77);
    const CqvPoint at = Window(Vect(-1.0, -2.0, 0.0));
    struct Case {
        const char* what;
        int dx, dy, mode;
        bool hit;
    } cases[] = {
        {"on the point", 0, 0, 0, true},
        {"4 pixels off", 4, 0, 9, true},
        {"exactly the pick size off", 5, 0, 0, false},
        {"3-4-5 off", 3, -4, 0, false},
        {"mode 10, on the point", 0, 0, 10, true},
        {"mode 11 without markers", 0, 0, 11, false},
        {"mode 4", 0, 0, 4, false},
        {"mode 5", 0, 0, 5, false},
        {"mode 6", 0, 0, 6, false},
        {"mode 8", 0, 0, 8, false},
    };
    for (const Case& c : cases) {
        Vect hit(9.0, 9.0, 9.0);
        int mode = c.mode, component = -1;
        EXPECT_EQ(locator.PickAt(CqvPoint(at.x + c.dx, at.y + c.dy), context, hit, mode, component), c.hit)
            << c.what;
        if (c.hit) {
            EXPECT_NEAR(hit.x, -1.0, 1e-12) << c.what;
            EXPECT_NEAR(hit.y, -2.0, 1e-12) << c.what;
            EXPECT_EQ(component, 77) << c.what;
        }
    }
    Vect hit;
    int mode = 0, component = 0;
    context.SetDrawLocators(false);
    EXPECT_FALSE(locator.PickAt(at, context, hit, mode, component));

    // A point next to the camera's plane projects past any integer window
    // point: neither picked nor selected.
    context.SetDrawLocators(true);
    locator.GetTransformParams().SetTranslation(Vect(1.0, 0.0, 10.0 - 1e-9));
    CqvCollection<int> indices;
    EXPECT_FALSE(locator.PickAt(CqvPoint(INT32_MIN, 0), context, hit, mode, component));
    EXPECT_FALSE(
        locator.SelectInRect(CqvRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), context, mode, indices));
}

TEST_F(LocatorDrawTest, MarkerPointPickedExceptInMode10) {
    const std::int32_t id = AddLocator(db, "M", false);
    locator.SetLocatorId(id);
    ASSERT_TRUE(db.GetMarkerDatabase().Add(CqvMarker(24.0, 16.0), 4, 0, kShot, id));
    FollowShot(true);
    const CqvPoint at = Window(MarkerWorld());
    const Vect want = MarkerWorld();
    for (int m : {0, 9, 10, 11}) {
        Vect hit;
        int mode = m, component = 0;
        const bool got = locator.PickAt(at, context, hit, mode, component);
        EXPECT_EQ(got, m != 10) << m;
        if (got) {
            EXPECT_NEAR(hit.x, want.x, 1e-9);
            EXPECT_NEAR(hit.y, want.y, 1e-9);
            EXPECT_NEAR(hit.z, want.z, 1e-9);
        }
    }
    // The rectangle test takes the marker in every mode, mode 10 included,
    // and does not look at the locator option.
    CqvCollection<int> indices;
    context.SetDrawLocators(false);
    for (int m : {0, 10, 11}) {
        int mode = m;
        EXPECT_TRUE(locator.SelectInRect(CqvRect(at.x, at.y, at.x + 3, at.y + 3), context, mode, indices))
            << m;
        EXPECT_FALSE(
            locator.SelectInRect(CqvRect(at.x + 1, at.y, at.x + 3, at.y + 3), context, mode, indices))
            << m;
    }
    EXPECT_EQ(indices.GetCount(), 0);

    // A locator with a position but no marker: mode 11 never takes it.
    CsgLocator plain(&db);
    int mode = 11;
    const CqvPoint origin = Window(Vect());
    EXPECT_FALSE(plain.SelectInRect(CqvRect(origin.x - 2, origin.y - 2, origin.x + 2, origin.y + 2), context,
                                    mode, indices));
    mode = 0;
    EXPECT_TRUE(plain.SelectInRect(CqvRect(origin.x - 2, origin.y - 2, origin.x + 2, origin.y + 2), context,
                                   mode, indices));
}

} // namespace
