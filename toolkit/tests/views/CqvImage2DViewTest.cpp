/*
 * Checks the zoom arithmetic of a 2D image view and the mapping between its window, its scroll
 * position and the image. Plain builds an image of one colour, Make creates a view of a given
 * client size showing it, and At reads back painted pixels. The expected values follow from the
 * ratio of content size to image size, then from rounding to a zoom step and from the upper and
 * lower limits.
 */
#include "toolkit/views/CqvImage2DView.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/tests/ToolkitTestSupport.h"

#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "platform/gfx/CpfWindowSurface.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const CqvColor kRed(255, 0, 0);

std::unique_ptr<CqvImageT<CqvColor>> Plain(int width, int height, const CqvColor& colour = kRed) {
    auto image = std::make_unique<CqvImageT<CqvColor>>(width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            (*image)[y][x] = colour;
    return image;
}

class CqvImage2DViewTest : public ::testing::Test {
public:
    // A view whose client area is width x height.
    CqvImage2DView& Make(int width, int height, CqvImage* shown) {
        // A second call destroys the view made before, so a reference returned earlier must not be
        // used after it.
        view = std::make_unique<CqvImage2DView>();
        EXPECT_TRUE(view->Create(nullptr, CqvRect(0, 0, width, height), 1));
        view->SetImage(shown);
        return *view;
    }
    // The thickness of the view's scroll bars.
    static int Bar() { return ClfLookAndFeelHandler::GetMetric(1); }
    // Masks off the alpha byte, so results compare directly with 0xRRGGBB values.
    QRgb At(int x, int y) { return CpfWindowSurface::ImageOf(view->GetWnd())->pixel(x, y) & 0xFFFFFFu; }

    ClfLookAndFeelHandler looks;
    std::unique_ptr<CqvImage2DView> view;
};

} // namespace

TEST_F(CqvImage2DViewTest, ZoomsAreQuantised) {
    auto image = Plain(100, 100);
    // From 1 up a factor goes to the nearest whole number, 2.6 to 3.0; below 1 it goes to the
    // nearest 0.05, 0.33 to 0.35.
    struct {
        double factor, zoom;
    } cases[] = {{2.4, 2.0}, {2.6, 3.0}, {0.33, 0.35}, {0.31, 0.3}, {1.0, 1.0}, {0.024, 0.0}};
    for (const auto& c : cases) {
        // Limits apart, a factor from 1 gives the quantised zoom.
        CqvImage2DView& v = Make(300, 300, image.get());
        v.ZoomBy(c.factor);
        // 0.024 rounds to 0.0, which would make the picture vanish, so the view's minimum is
        // expected in its place.
        const double expected = std::max(c.zoom, v.GetMinZoom());
        EXPECT_NEAR(v.GetZoom(), expected, 1e-12) << c.factor;
    }
    // Exact quantisation truncates.
    CqvImage2DView& v = Make(350, 250, image.get());
    // 350 / 100 is 3.5 and 250 / 100 is 2.5. The smaller is requested and then cut to 2.0, since
    // rounding up to 3 would make the picture 300 high in a view of 250.
    v.FitImage();
    EXPECT_DOUBLE_EQ(v.GetRequestedZoom(), 2.5);
    EXPECT_DOUBLE_EQ(v.GetZoom(), 2.0);
    EXPECT_FALSE(v.QuantiseZoom(true));
}

TEST_F(CqvImage2DViewTest, FittingTakesTheSmallerRatioOfTheContent) {
    auto wide = Plain(1000, 500);
    // The image overflows at zoom 1, so both bars show and the content is 400 x 400.
    CqvImage2DView& v = Make(400 + Bar(), 400 + Bar(), wide.get());
    CqvRect content;
    v.GetContentRect(content);
    ASSERT_EQ(content.Width(), 400);
    ASSERT_EQ(content.Height(), 400);
    v.FitImage();
    // 400 / 1000 is 0.4 and 400 / 500 is 0.8; at 0.8 the width would be 800 and overflow. At 0.4
    // the extent is 400 x 200.
    EXPECT_DOUBLE_EQ(v.GetRequestedZoom(), 0.4);
    EXPECT_NEAR(v.GetZoom(), 0.4, 1e-12);
    EXPECT_EQ(v.GetExtentSize().width, 400);
    EXPECT_EQ(v.GetExtentSize().height, 200);

    // The command table: 0 fits, 1 goes back to 1, others are not handled.
    v.ResetZoom();
    EXPECT_DOUBLE_EQ(v.GetZoom(), 1.0);
    EXPECT_TRUE(v.ExecuteCommand(0, 0));
    EXPECT_LT(v.GetZoom(), 1.0);
    EXPECT_TRUE(v.ExecuteCommand(1, 0));
    EXPECT_DOUBLE_EQ(v.GetZoom(), 1.0);
    EXPECT_FALSE(v.ExecuteCommand(2, 0));
    EXPECT_TRUE(v.UpdateCommand(1, 0));
    EXPECT_FALSE(v.UpdateCommand(5, 0));

    // Nothing to fit without an image.
    v.SetImage(nullptr);
    v.FitImage();
    EXPECT_DOUBLE_EQ(v.GetZoom(), 1.0);
}

TEST_F(CqvImage2DViewTest, StepsStayWithinTheLimits) {
    auto image = Plain(40, 30);
    CqvImage2DView& v = Make(300, 300, image.get());
    v.ZoomInStep();
    EXPECT_DOUBLE_EQ(v.GetZoom(), 2.0);
    v.ResetZoom();
    v.ZoomOutStep();
    EXPECT_NEAR(v.GetZoom(), 0.95, 1e-12);
    // From 0.95 it takes 18 steps of 0.05 to reach 0.05, so 40 steps run well into the lower
    // limit.
    for (int i = 0; i < 40; ++i)
        v.ZoomOutStep();
    EXPECT_DOUBLE_EQ(v.GetZoom(), 0.05);
    v.ZoomOutStep();
    EXPECT_DOUBLE_EQ(v.GetZoom(), 0.05);
    v.ResetZoom();
    // 63 whole steps lead from 1 to 64; the other 7 must change nothing.
    for (int i = 0; i < 70; ++i)
        v.ZoomInStep();
    EXPECT_DOUBLE_EQ(v.GetZoom(), 64.0);
    v.ZoomInStep();
    EXPECT_DOUBLE_EQ(v.GetZoom(), 64.0);
    // A drag of 100 pixels doubles, the larger axis decides.
    v.ResetZoom();
    v.ZoomByDrag(30, 100);
    EXPECT_DOUBLE_EQ(v.GetZoom(), 2.0);
}

TEST_F(CqvImage2DViewTest, TheLargestZoomedSideBoundsTheZoom) {
    auto image = Plain(4000, 10);
    CqvImage2DView& v = Make(300, 300, image.get());
    EXPECT_EQ(v.GetMaxCoordinate(), 2147483647);
    // The default bound is out of reach here, so the zoom limit of 64 decides: 4000 x 64 is
    // 256000.
    v.ZoomBy(64.0);
    EXPECT_DOUBLE_EQ(v.GetZoom(), 64.0);
    EXPECT_EQ(v.GetExtentSize().width, 256000);

    v.ResetZoom();
    v.SetMaxCoordinate(32768);
    v.ZoomBy(64.0);
    EXPECT_DOUBLE_EQ(v.GetZoom(), 8.0); // 32768 / 4000 in whole numbers
    EXPECT_EQ(v.GetExtentSize().width, 32000);
}

TEST_F(CqvImage2DViewTest, ASmallImageIsCentredAndClientPointsMapToIt) {
    const CqvColor blue(0, 0, 255);
    auto image = Plain(200, 100, blue);
    CqvImage2DView& v = Make(400, 300, image.get());
    // Centring leaves (400 - 200) / 2 = 100 pixels at the left and (300 - 100) / 2 = 100 at the
    // top, so the image covers x 100 to 299 and y 100 to 199.
    CqvPoint p(100, 100);
    v.ClientToLogical(p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    p = CqvPoint(299, 199);
    v.ClientToLogical(p);
    EXPECT_EQ(p.x, 199);
    EXPECT_EQ(p.y, 99);

    v.Redraw();
    const QRgb picture = 0x0000FFu;
    EXPECT_EQ(At(100, 100), picture);
    EXPECT_EQ(At(299, 199), picture);
    // These four points lie one pixel beyond the left, top, right and bottom edges of the picture.
    EXPECT_NE(At(99, 100), picture);
    EXPECT_NE(At(100, 99), picture);
    EXPECT_NE(At(300, 150), picture);
    EXPECT_NE(At(150, 200), picture);
    EXPECT_EQ(At(99, 100), At(5, 5)); // the background around it

    // Without centring the image sits in the corner.
    v.SetCentreSmallImage(false);
    v.Redraw();
    EXPECT_EQ(At(0, 0), picture);
    EXPECT_NE(At(250, 150), picture);
}

TEST_F(CqvImage2DViewTest, ARubberBandZoomsToItsRectangleUnlessItHasNoWidth) {
    auto image = Plain(200, 100);
    CqvImage2DView& v = Make(400, 300, image.get());
    // Left equals right here, and top equals bottom in the next band. A ratio to a side of zero
    // has no value, so both leave the zoom alone.
    v.UpdateArea(CqvRect(20, 10, 20, 60));
    EXPECT_DOUBLE_EQ(v.GetZoom(), 1.0);
    v.UpdateArea(CqvRect(30, 10, 80, 10));
    EXPECT_DOUBLE_EQ(v.GetZoom(), 1.0);

    // 100 x 50 of the view: 4 times wider, 6 times taller; the smaller wins.
    v.UpdateArea(CqvRect(150, 75, 50, 25));
    EXPECT_DOUBLE_EQ(v.GetZoom(), 4.0);
    double x = 0, y = 0;
    // The band was given with its bottom right corner first, so its sides have to be put in order.
    // Its middle is (150 + 50) / 2 = 100 and (75 + 25) / 2 = 50.
    v.GetViewCentre(x, y);
    EXPECT_DOUBLE_EQ(x, 100.0);
    EXPECT_DOUBLE_EQ(y, 50.0);
    // That point is now under the centre.
    v.StoreViewCentre();
    v.GetViewCentre(x, y);
    // Half an image pixel is two view pixels at zoom 4.
    EXPECT_NEAR(x, 100.0, 0.5);
    EXPECT_NEAR(y, 50.0, 0.5);
}

TEST_F(CqvImage2DViewTest, AStepKeepsTheImagePointUnderTheCentre) {
    auto image = Plain(2000, 1500);
    CqvImage2DView& v = Make(400, 300, image.get());
    v.CentreOnImagePoint(700, 900);
    double x = 0, y = 0;
    v.StoreViewCentre();
    v.GetViewCentre(x, y);
    ASSERT_NEAR(x, 700.0, 1.0);
    ASSERT_NEAR(y, 900.0, 1.0);
    // The zoom runs 1, 2, 3, 2, 1, 0.95, crossing from whole steps to steps of 0.05 at the end.
    for (const auto step :
         {&CqvImage2DView::ZoomInStep, &CqvImage2DView::ZoomInStep, &CqvImage2DView::ZoomOutStep,
          &CqvImage2DView::ZoomOutStep, &CqvImage2DView::ZoomOutStep}) {
        (v.*step)();
        v.StoreViewCentre();
        v.GetViewCentre(x, y);
        // One view pixel covers 1 / zoom image pixels, and the extra 1 leaves room for rounding:
        // about 1.33 at zoom 3 and 2.05 at 0.95.
        EXPECT_NEAR(x, 700.0, 1.0 / v.GetZoom() + 1.0) << v.GetZoom();
        EXPECT_NEAR(y, 900.0, 1.0 / v.GetZoom() + 1.0) << v.GetZoom();
    }
    EXPECT_NEAR(v.GetZoom(), 0.95, 1e-12);
    // Centring the image puts its middle under the centre.
    v.ResetZoom();
    v.CentreImage();
    v.StoreViewCentre();
    v.GetViewCentre(x, y);
    EXPECT_NEAR(x, 1000.0, 1.0);
    EXPECT_NEAR(y, 750.0, 1.0);
}
