// The 3D view on a real window under X: the cube where shot A projects it,
// the marker glyphs pixel by pixel, the residual circles of the calibrating
// step, the locators' names while the shot has no position, and the guiding
// lines of the selected locator, which the magnifier of the marker tools
// snaps onto (checked against epipolar lines computed by OpenCV).
#include "app/views/Ctf3DView.h"

#include "../ViewDocument.h"
#include "pfXvfbTest.h"

#include "platform/gl/CpfGLDevice.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfWnd.h"
#include "gl/CqvglPort.h"
#include "kernel/data/CqvActionManager.h"
#include "mesh/CqvFace.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "texture/CtxTextureCommands.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolController.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/navigation/CtfMagnifier.h"

#include <EGL/eglext.h>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using viewtest::V;
using viewtest::Vect;

constexpr int kWidth = 320, kHeight = 240;

class Ctf3DViewScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        TF_REQUIRE_DISPLAY();
        CpfInputState::GetInstance().Reset();
        backend.Start();
        if (CpfGLDevice::GetPlatform() != EGL_PLATFORM_X11_KHR)
            GTEST_SKIP() << "no EGL with desktop OpenGL on the X display here";
        view.SetDocument(&doc.doc.scene, &doc.doc.kernel);
        view.SetTool(&controller);
        Ctf3DView::Host host;
        host.workflowStep = [this] { return step; };
        view.SetHost(host);
        view.GetDrawContext()->SetDrawBackgroundImage(false);
        ASSERT_TRUE(view.Create(nullptr, 1, 0, CqvRect(100, 100, 100 + kWidth, 100 + kHeight)));
        widget = backend.Realise(view.GetWnd());
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        QApplication::processEvents();
        ASSERT_EQ(view.GetViewportWidth(), kWidth);
        ASSERT_EQ(view.GetViewportHeight(), kHeight);
    }
    void TearDown() override {
        view.DestroyWindow();
        backend.Stop();
        CpfWnd::ClearFocus();
        CqvPane::SetMousePane(nullptr);
        QApplication::processEvents();
    }
    QImage Paint() {
        view.RedrawNow(nullptr);
        QApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    void LockTo(CsgCamera* camera) {
        view.LookThrough(camera);
        ASSERT_TRUE(view.LockView());
    }
    // The view pixel (x right, y down, fractional) of a shot-A image point.
    QPointF Pixel(const CqvPoint2d& image) {
        const CqvPoint2d v = view.GetDrawContext()->ImageToViewport(image);
        return QPointF(v.x, kHeight - v.y);
    }
    QPointF PixelOf(const Vect& world) { return Pixel(view.GetCamera()->WorldToImage(world)); }
    static bool Near(QRgb c, int r, int g, int b, int tolerance = 2) {
        return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance &&
               std::abs(qBlue(c) - b) <= tolerance;
    }
    // Pixels of a colour within a box (inclusive, clipped to the view).
    static int Count(const QImage& image, int x0, int y0, int x1, int y1, int r, int g, int b) {
        int n = 0;
        for (int y = std::max(0, y0); y <= std::min(kHeight - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(kWidth - 1, x1); ++x)
                n += Near(image.pixel(x, y), r, g, b) ? 1 : 0;
        return n;
    }
    // Samples of a ring around a point that show the colour (3 x 3 each).
    static int RingHits(const QImage& image, QPointF centre, double radius, int r, int g, int b) {
        int hits = 0;
        for (int k = 0; k < 16; ++k) {
            const double a = k * M_PI / 8.0;
            const int x = static_cast<int>(std::lround(centre.x() + radius * std::cos(a)));
            const int y = static_cast<int>(std::lround(centre.y() + radius * std::sin(a)));
            hits += Count(image, x - 1, y - 1, x + 1, y + 1, r, g, b) > 0 ? 1 : 0;
        }
        return hits;
    }
    void Select(std::initializer_list<int> which) {
        doc.doc.main.ClearSelection();
        for (int i : which)
            doc.doc.main.AddToSelection(doc.locators[i]->GetId());
    }

    viewtest::PreferencesScope preferences;
    viewtest::ViewDocument doc;
    CqvToolController controller;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    Ctf3DView view;
    QWidget* widget = nullptr;
    int step = 1;
};

TEST_F(Ctf3DViewScreenTest, LockedToShotAShowsTheCubeWhereAProjectsIt) {
    // The shot's own camera maps the locators to the committed pixels.
    for (int i = 0; i < epipolar::kLocatorCount; ++i) {
        const CqvPoint2d a = doc.cameraA->WorldToImage(V(epipolar::kLocators[i]));
        EXPECT_NEAR(a.x, epipolar::kMarkersA[i][0], 1e-6);
        EXPECT_NEAR(a.y, epipolar::kMarkersA[i][1], 1e-6);
    }
    view.GetDrawContext()->SetDrawLocators(false);
    LockTo(doc.cameraA);
    view.FitToView();
    const QImage image = Paint();
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    // Points on the faces A sees, and points of the shot beside the cube.
    for (const Vect p : {Vect(1, 0.2, 0.3), Vect(1, -0.5, -0.5), Vect(0.2, 1, 0.4), Vect(-0.3, 0.5, 1)}) {
        const QPointF at = PixelOf(p);
        ASSERT_TRUE(at.x() > 2 && at.x() < kWidth - 3 && at.y() > 2 && at.y() < kHeight - 3);
        EXPECT_FALSE(Near(image.pixel(at.toPoint()), 20, 40, 60)) << p.x << "," << p.y << "," << p.z;
    }
    for (const CqvPoint2d empty : {CqvPoint2d(600, 40), CqvPoint2d(600, 440), CqvPoint2d(330, 460)})
        EXPECT_TRUE(Near(image.pixel(Pixel(empty).toPoint()), 20, 40, 60)) << empty.x << "," << empty.y;
}

// At each marker the outline glyph is black and the fill glyph is in the
// marker colour, the selected locator's in the selected colour.
TEST_F(Ctf3DViewScreenTest, MarkerGlyphsMatchTheirTables) {
    LockTo(doc.cameraA);
    Select({2});
    const QImage image = Paint();
    for (int i = 0; i < epipolar::kLocatorCount; ++i) {
        const CqvPoint2d v = view.GetDrawContext()->ImageToViewport(
            CqvPoint2d(epipolar::kMarkersA[i][0], epipolar::kMarkersA[i][1]));
        const int x0 = static_cast<int>(std::floor(v.x + 0.375 - Ctf3DView::kGlyphOriginX));
        const int y0 = static_cast<int>(std::floor(v.y - 0.375 - Ctf3DView::kGlyphOriginY));
        const bool selected = i == 2;
        for (int row = 0; row < Ctf3DView::kGlyphHeight; ++row)
            for (int col = 0; col < Ctf3DView::kGlyphWidth; ++col) {
                const int byte = 2 * row + col / 8, bit = 0x80 >> (col % 8);
                const QRgb c = image.pixel(x0 + col, kHeight - 1 - (y0 + row));
                if (Ctf3DView::kOutlineGlyph[byte] & bit) {
                    EXPECT_TRUE(Near(c, 0, 0, 0)) << "outline " << i << " " << col << "," << row;
                }
                if (Ctf3DView::kFillGlyph[byte] & bit) {
                    const int green = 255, red = selected ? 255 : 0;
                    EXPECT_TRUE(Near(c, red, green, 0)) << "fill " << i << " " << col << "," << row;
                }
            }
    }
    // Without the locators option, or unlocked, no glyph.
    const QPointF at = Pixel(CqvPoint2d(epipolar::kMarkersA[0][0], epipolar::kMarkersA[0][1]));
    view.GetDrawContext()->SetDrawLocators(false);
    QImage off = Paint();
    EXPECT_EQ(Count(off, at.x() - 5, at.y() - 5, at.x() + 5, at.y() + 5, 0, 255, 0), 0);
    view.GetDrawContext()->SetDrawLocators(true);
    ASSERT_TRUE(view.UnlockView());
    off = Paint();
    EXPECT_EQ(Count(off, at.x() - 5, at.y() - 5, at.x() + 5, at.y() + 5, 0, 255, 0), 0);
}

// Residual circles, only in the calibrating step: t = (r - H) / (m - H) of
// one eighth of the larger side; none below H, none at all when m = H.
TEST_F(Ctf3DViewScreenTest, ResidualCirclesInTheCalibratingStep) {
    LockTo(doc.cameraA);
    view.GetDrawContext()->SetDrawLocatorLabels(false);
    const double eighth = 0.125 * kWidth;
    struct Row {
        const char* what;
        int step;
        double residuals[4];
        double radius0, radius1; // expected rings of locators 0 and 1 (0: none)
    };
    const Row rows[] = {
        {"calibrating", 2, {6.0, 4.0, 1.0, 0.0}, eighth, eighth / 2},
        {"not calibrating", 1, {6.0, 4.0, 1.0, 0.0}, 0.0, 0.0},
        {"largest at the threshold", 2, {2.0, 2.0, 1.0, 0.0}, 0.0, 0.0},
    };
    for (const Row& row : rows) {
        step = row.step;
        for (int i = 0; i < 4; ++i)
            doc.SetResidual(i, row.residuals[i]);
        const QImage image = Paint();
        const QPointF c0 = Pixel(CqvPoint2d(epipolar::kMarkersA[0][0], epipolar::kMarkersA[0][1]));
        const QPointF c1 = Pixel(CqvPoint2d(epipolar::kMarkersA[1][0], epipolar::kMarkersA[1][1]));
        const QPointF c2 = Pixel(CqvPoint2d(epipolar::kMarkersA[2][0], epipolar::kMarkersA[2][1]));
        if (row.radius0 > 0.0) {
            EXPECT_GE(RingHits(image, c0, row.radius0, 0, 255, 0), 14) << row.what;
            EXPECT_GE(RingHits(image, c1, row.radius1, 0, 255, 0), 14) << row.what;
            // Not the other way round.
            EXPECT_LE(RingHits(image, c1, row.radius0, 0, 255, 0), 4) << row.what;
        } else {
            EXPECT_LE(RingHits(image, c0, eighth, 0, 255, 0), 2) << row.what;
            EXPECT_LE(RingHits(image, c1, eighth / 2, 0, 255, 0), 2) << row.what;
        }
        // Below the threshold: no ring near the marker.
        EXPECT_EQ(RingHits(image, c2, 10, 0, 255, 0), 0) << row.what;
    }
}

TEST_F(Ctf3DViewScreenTest, NamesOnlyWhileTheShotHasNoPosition) {
    view.GetDrawContext()->SetDrawLocatorLabels(false);
    LockTo(doc.cameraA);
    const QPointF at = Pixel(CqvPoint2d(epipolar::kMarkersA[1][0], epipolar::kMarkersA[1][1]));
    const int x = static_cast<int>(at.x()), y = static_cast<int>(at.y());
    QImage image = Paint();
    EXPECT_EQ(Count(image, x + 6, y - 14, x + 40, y + 4, 0, 255, 0), 0);
    view.GetCamera()->SetPositioned(false);
    image = Paint();
    EXPECT_GT(Count(image, x + 6, y - 14, x + 40, y + 4, 0, 255, 0), 5); // "L1"
}

// The lines of sight of the selected locator: B's in a view locked to A,
// A's own as well once unlocked, none recorded by a free view, none for two
// selected locators.
TEST_F(Ctf3DViewScreenTest, GuidingLinesOfTheSelectedLocator) {
    LockTo(doc.cameraA);
    Select({0});
    QImage image = Paint();
    GuidingLines lines = view.GetGuidingLines();
    ASSERT_EQ(lines.size(), 1u);
    const Vect centreB = V(epipolar::kCentreB);
    const Vect endB = doc.cameraB->ImageToWorld(CqvPoint2d(epipolar::kMarkersB[0][0], epipolar::kMarkersB[0][1]));
    const Vect along = endB - centreB;
    EXPECT_NEAR(lines[0].start.x, centreB.x, 1e-9);
    EXPECT_NEAR(lines[0].start.y, centreB.y, 1e-9);
    EXPECT_NEAR(lines[0].start.z, centreB.z, 1e-9);
    EXPECT_NEAR(lines[0].direction.x, along.x, 1e-9);
    EXPECT_NEAR(lines[0].direction.y, along.y, 1e-9);
    EXPECT_NEAR(lines[0].direction.z, along.z, 1e-9);
    const double d2 = lines[0].direction.Dot(lines[0].direction);
    EXPECT_NEAR(lines[0].inverseDirection.Dot(lines[0].direction), 1.0, 1e-12);
    EXPECT_NEAR(lines[0].inverseDirection.x, lines[0].direction.x / d2, 1e-12);
    // B's line shows in the guiding-lines colour, here at a point between
    // B and the locator.
    const QPointF middle = PixelOf(centreB + (V(epipolar::kLocators[0]) - centreB) * 0.8);
    ASSERT_TRUE(middle.x() > 2 && middle.x() < kWidth - 3 && middle.y() > 2 && middle.y() < kHeight - 3);
    const int mx = static_cast<int>(middle.x()), my = static_cast<int>(middle.y());
    EXPECT_GT(Count(image, mx - 1, my - 1, mx + 1, my + 1, 255, 0, 255), 0);

    // Unlocked the view's own camera adds its line (in the selected colour,
    // its shot being the active view's).
    ASSERT_TRUE(view.UnlockView());
    Paint();
    EXPECT_EQ(view.GetGuidingLines().size(), 2u);

    // A free view draws but records nothing.
    view.LookThrough(nullptr);
    Paint();
    EXPECT_TRUE(view.GetGuidingLines().empty());

    // Two selected locators: no line at all.
    LockTo(doc.cameraA);
    Select({0, 1});
    image = Paint();
    EXPECT_TRUE(view.GetGuidingLines().empty());
    EXPECT_EQ(Count(image, mx - 1, my - 1, mx + 1, my + 1, 255, 0, 255), 0);
    // A selected object that is no locator: none either.
    doc.doc.main.SelectOnly(doc.cube->GetId());
    Paint();
    EXPECT_TRUE(view.GetGuidingLines().empty());
}

// With distortion-free cameras the magnifier of a view locked to A snaps a
// point onto the epipolar line of the marker in B, within half a pixel of
// the line OpenCV computes.
TEST_F(Ctf3DViewScreenTest, MagnifierSnapsOntoTheEpipolarLine) {
    LockTo(doc.cameraA);
    CsgDrawContext shotA(doc.cameraA);
    for (int i = 0; i < epipolar::kLocatorCount; ++i) {
        Select({i});
        Paint();
        const GuidingLines lines = view.GetGuidingLines();
        ASSERT_EQ(lines.size(), 1u) << i;
        CtfMagnifier magnifier;
        magnifier.SetGuidingLines(lines, &shotA);
        const double* l = epipolar::kEpilinesA[i];
        // Six pixels off the line, beside the middle of the recorded part.
        const CqvPoint2d middle = doc.cameraA->WorldToImage(lines[0].PointAt(0.5));
        double x = middle.x + 6.0 * l[0], y = middle.y + 6.0 * l[1];
        ASSERT_GT(std::fabs(l[0] * x + l[1] * y + l[2]), 5.0);
        magnifier.SnapToGuidingLines(x, y);
        EXPECT_LT(std::fabs(l[0] * x + l[1] * y + l[2]), 0.5) << i;
        EXPECT_LT(std::hypot(x - middle.x, y - middle.y), 6.5) << i;
    }
}

// The magnifier draws the records over the enlarged shot: every pixel it
// paints in the guiding-lines colour lies on the epipolar line, and the line
// crosses the whole display; the button release forgets the lines.
TEST_F(Ctf3DViewScreenTest, MagnifierOverlayDrawsAlongTheEpipolarLine) {
    LockTo(doc.cameraA);
    Select({1});
    Paint();
    CsgDrawContext shotA(doc.cameraA);
    ClfLookAndFeelHandler looks;
    CqvImageT<CqvColor> photo(epipolar::kWidth, epipolar::kHeight, true);
    const double zoom = 2.0;
    const CqvPoint2d centre(epipolar::kMarkersA[1][0], epipolar::kMarkersA[1][1]);
    CtfMagnifier magnifier;
    ASSERT_TRUE(magnifier.CreateMagnifier(nullptr, CqvRect(0, 0, 120, 120), zoom, centre, &photo, false, "m"));
    magnifier.HideCross();
    magnifier.HideZoom();
    magnifier.HidePosition();
    magnifier.SetGuidingLines(view.GetGuidingLines(), &shotA);
    magnifier.Redraw();
    const QImage* shown = CpfWindowSurface::ImageOf(magnifier.GetWnd());
    ASSERT_NE(shown, nullptr);
    const CqvRect& source = magnifier.GetSourceRect();
    const CqvRect& target = magnifier.GetTargetRect();
    ASSERT_GT(target.Width(), 0);
    const double* l = epipolar::kEpilinesA[1];
    int columns = 0;
    for (int x = 0; x < shown->width(); ++x) {
        bool inColumn = false;
        for (int y = 0; y < shown->height(); ++y) {
            if ((shown->pixel(x, y) & 0xFFFFFFu) != 0xFF00FFu)
                continue;
            inColumn = true;
            const double ix = source.left + (x + 0.5 - target.left) * source.Width() / target.Width();
            const double iy = source.top + (y + 0.5 - target.top) * source.Height() / target.Height();
            EXPECT_LT(std::fabs(l[0] * ix + l[1] * iy + l[2]), 1.5 / zoom + 0.5) << x << "," << y;
        }
        columns += inColumn ? 1 : 0;
    }
    EXPECT_GT(columns, shown->width() - 4);

    // With its snap option on, a pan lands on the line; off, it does not.
    magnifier.SetSnapToGuidingLines(true);
    magnifier.ScrollBy(CqvPoint(0, 14));
    const CqvPoint2d snapped = magnifier.GetPoint();
    EXPECT_LT(std::fabs(l[0] * snapped.x + l[1] * snapped.y + l[2]), 0.5);
    magnifier.SetSnapToGuidingLines(false);
    magnifier.ScrollBy(CqvPoint(0, 14));
    const CqvPoint2d free = magnifier.GetPoint();
    EXPECT_GT(std::fabs(l[0] * free.x + l[1] * free.y + l[2]), 3.0);

    // An empty collection forgets the records and keeps the context.
    magnifier.SetGuidingLines(GuidingLines(), nullptr);
    EXPECT_TRUE(magnifier.GetGuidingLines().empty());
    EXPECT_EQ(magnifier.GetGuidingContext(), &shotA);
    double x = free.x, y = free.y;
    magnifier.SnapToGuidingLines(x, y);
    EXPECT_EQ(x, free.x);
    EXPECT_EQ(y, free.y);
    magnifier.SetGuidingLines(view.GetGuidingLines(), &shotA);

    // Released, the magnifier has no lines left to draw.
    magnifier.OnButtonUp(CqvToolEvent(&magnifier, 0, CqvPoint(60, 60)));
    EXPECT_TRUE(magnifier.GetGuidingLines().empty());
    EXPECT_EQ(magnifier.GetGuidingContext(), nullptr);
    magnifier.Close();
}

// Every 3D view shares one context class and list space; the draw pass
// colours the camera gizmo by the lock; a window rectangle picks the cube.
TEST_F(Ctf3DViewScreenTest, SharedContextGizmoColourAndRectanglePick) {
    CqvglPort::ContextClass* shared = CqvglPort::FindContextClass(CqvString(Ctf3DView::kContextClassName));
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->listSpaceName, CqvString(Ctf3DView::kListSpaceName));
    EXPECT_TRUE(shared->contexts.size() >= 1u);

    std::vector<std::array<int, 3>> colours;
    Ctf3DView::Host host;
    host.setGizmoColor = [&](const unsigned char rgb[3]) { colours.push_back({rgb[0], rgb[1], rgb[2]}); };
    view.SetHost(host);
    LockTo(doc.cameraA);
    Paint();
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.back(), (std::array<int, 3>{228, 106, 47}));
    ASSERT_TRUE(view.UnlockView());
    Paint();
    EXPECT_EQ(colours.back(), (std::array<int, 3>{60, 180, 255}));

    ASSERT_TRUE(view.LockView());
    view.FitToView();
    Paint();
    const QPointF c = PixelOf(Vect(1, 0, 0));
    const int x = static_cast<int>(c.x()), y = static_cast<int>(c.y());
    CqvCollection<CsgTransformed*> picked;
    ASSERT_TRUE(view.PickInRect(CqvRect(x - 5, y - 5, x + 5, y + 5), picked));
    bool cube = false;
    for (int i = 0; i < picked.GetCount(); ++i)
        cube = cube || picked[i] == doc.cube;
    EXPECT_TRUE(cube);
    CqvCollection<CsgTransformed*> none;
    EXPECT_FALSE(view.PickInRect(CqvRect(2, kHeight - 12, 12, kHeight - 2), none));
    EXPECT_EQ(none.GetCount(), 0);
}

// The tools' host as far as the drop snap asks it: the scene.
class SceneOnlyHost : public CtfToolHost_Itf {
public:
    explicit SceneOnlyHost(CsgScene* scene) : m_scene(scene) { m_previous = CtfInstallToolHost(this); }
    ~SceneOnlyHost() override { CtfInstallToolHost(m_previous); }
    CsgScene* GetScene() override { return m_scene; }
    Ctf3DView_Itf* GetActive3DView() override { return nullptr; }
    void RedrawAllViews() override {}
    void SetAssistantTexts(const CqvString&, const CqvString&) override {}
    void ShowPage(int) override {}
    int GetWorkflowStep() override { return 5; }
    int GetToolChoiceValue(int) override { return 0; }
    CtfkToolData_Itf* GetToolData() override { return nullptr; }
    CsgWorldSpace* GetWorldSpace() override { return nullptr; }
    CsgTransformed* GetHoveredElement() override { return nullptr; }
    int GetIntPreference(const char*, int def) override { return def; }
    bool GetColorPreference(const char*, unsigned char[3]) override { return false; }

private:
    CsgScene* m_scene;
    CtfToolHost_Itf* m_previous = nullptr;
};

// A file-textured material dropped over a face of the cube: the face takes
// it in one undo step "ReExtract Texture", which one undo takes back; a
// point over nothing refuses the drop.
TEST_F(Ctf3DViewScreenTest, DroppedMaterialOverAFaceIsOneUndoStep) {
    SceneOnlyHost host(&doc.doc.scene);
    CsgKernel& kernel = doc.doc.kernel;
    kernel.SetTextureCommands(std::make_unique<CtxTextureCommands>(kernel));
    auto* texture = new CsgFileTexture;
    texture->SetImage(new CsgFileTexture::Image(16, 16, true));
    kernel.InsertEntity(texture, false, false, -1);
    auto* material = new CsgTexturableColorMaterial;
    material->SetTexture(texture);
    kernel.InsertEntity(material, false, false, -1);
    LockTo(doc.cameraA);
    view.FitToView();
    Paint();
    auto screen = [&](const QPointF& p) {
        CqvPoint q(static_cast<int>(p.x()), static_cast<int>(p.y()));
        view.ClientToScreen(q);
        return q;
    };
    CqvActionManager& actions = doc.doc.Actions();
    const int undoBefore = actions.GetUndoCount();

    EXPECT_FALSE(view.CanDrop(material, screen(Pixel(CqvPoint2d(600, 440)))));
    ASSERT_TRUE(view.CanDrop(material, screen(PixelOf(Vect(1, 0.2, 0.3)))));
    const int face = view.GetDropSnap().GetHitElementIndex();
    ASSERT_GE(face, 0);
    CqvFace* hit = doc.cube->GetFaces()[face];
    ASSERT_TRUE(hit->HasNoMaterial());
    view.OnDrop(material);
    EXPECT_FALSE(hit->HasNoMaterial());
    EXPECT_FALSE(hit->selected);
    std::vector<CqvString> labels;
    actions.ListUndoLabels(labels, -1);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back(), CqvString("ReExtract Texture"));
    actions.UndoGroup(0, false);
    EXPECT_TRUE(hit->HasNoMaterial());
    EXPECT_EQ(actions.GetUndoCount(), undoBefore);
    for (int i = 0; i < doc.cube->GetFaces().GetCount(); ++i)
        EXPECT_TRUE(doc.cube->GetFaces()[i]->HasNoMaterial()) << i;

    // A material without a file texture changes nothing.
    auto* plain = new CsgTexturableColorMaterial;
    kernel.InsertEntity(plain, false, false, -1);
    ASSERT_TRUE(view.CanDrop(plain, screen(PixelOf(Vect(1, 0.2, 0.3)))));
    view.OnDrop(plain);
    EXPECT_TRUE(hit->HasNoMaterial());
    EXPECT_EQ(actions.GetUndoCount(), undoBefore);
}

} // namespace
