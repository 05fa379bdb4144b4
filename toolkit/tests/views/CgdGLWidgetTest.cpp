/*
 * Tests an OpenGL widget by letting it paint into a 16 x 12 image that is read back pixel by
 * pixel. TestGLWidget supplies a bitmap device over its own image, counts the hooks the widget
 * calls and names the tool to be drawn. SquareTool paints over the scene and records the view it
 * was handed. Creation comes first, since it sets up the device and reports the first size;
 * redraws, resizes and calls after the window is gone follow.
 */
#include "toolkit/views/CgdGLWidget.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvTool.h"

#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "platform/gl/CbnPixelFormatDescriptor.h"
#include "platform/win/CpfWnd.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// OpenGL here runs on Mesa's software renderer.
const bool g_software = [] {
    // Runs while namespace-scope objects are initialised, before the tests start, so the variables
    // are set before a test asks for a display.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    if (!getenv("DISPLAY"))
        setenv("EGL_PLATFORM", "surfaceless", 1);
    return true;
}();

// A square in the middle of the view.
class SquareTool : public CqvTool {
public:
    void DrawInView(CqvView* view) override {
        seen = view;
        ++drawn;
        glColor3ub(0, 255, 0);
        glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
    }
    CqvView* seen = nullptr;
    int drawn = 0;
};

// Clears to blue and draws no scene; its window surface is an image the test reads.
class TestGLWidget : public CgdGLWidget {
public:
    static constexpr int w = 16, h = 12;
    TestGLWidget() : image(w, h, true) {}
    // Destroys the window here, while the image member and the overrides still exist; the device
    // was given a pointer to that image.
    ~TestGLWidget() override { DestroyWidget(); }

    std::unique_ptr<CpfGLDevice> CreateWindowDevice(CpfWnd*) override {
        auto device = std::make_unique<CpfGLDevice>(CpfGLDevice::Bitmap, w, h);
        device->SetImage(&image);
        return device;
    }
    int ChoosePixelFormat(CpfGLDevice* device) override {
        CbnPixelFormatDescriptor wanted;
        wanted.nSize = sizeof(wanted);
        wanted.dwFlags =
            CbnPixelFormatDescriptor::PFD_SUPPORT_OPENGL | CbnPixelFormatDescriptor::PFD_DRAW_TO_BITMAP;
        wanted.cColorBits = 24;
        return device->ChoosePixelFormat(&wanted);
    }
    void OnResize(int width, int height) override {
        // Packs one size into one number, 16 x 12 becoming 16012, so a single vector comparison
        // checks both sides and the order of calls.
        sizes.push_back(width * 1000 + height);
        CgdGLWidget::OnResize(width, height);
    }
    void OnClear() override {
        ++cleared;
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void OnDraw() override { ++drawn; }
    CqvTool* GetToolDrawnInPane(CqvPane*) override { return listed; }

    CqvImageT<CqvColor> image;
    CqvTool* listed = nullptr;
    std::vector<int> sizes;
    int cleared = 0, drawn = 0;
};

class CgdGLWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
    }
    ClfLookAndFeelHandler looks;
};

} // namespace

TEST_F(CgdGLWidgetTest, PaintsTheSceneAndTheListedTools) {
    TestGLWidget widget;
    EXPECT_FALSE(widget.HasStyle(CgdWidget::kClipChildren));
    ASSERT_TRUE(widget.Create(nullptr, CqvRect(0, 0, TestGLWidget::w, TestGLWidget::h), 1));
    EXPECT_TRUE(CqvglArea::IsWindowClassRegistered(CgdGLWidget::kWindowClassName));
    EXPECT_FALSE(widget.IsDetached());
    EXPECT_FALSE(widget.IsDoubleBuffered());
    EXPECT_EQ(widget.sizes, (std::vector<int>{16012}));

    widget.Redraw();
    EXPECT_EQ(widget.cleared, 1);
    EXPECT_EQ(widget.drawn, 1);
    EXPECT_EQ(widget.image[TestGLWidget::h / 2][TestGLWidget::w / 2].blue, 255);
    EXPECT_EQ(widget.image[TestGLWidget::h / 2][TestGLWidget::w / 2].green, 0);

    SquareTool square;
    widget.listed = &square;
    widget.Redraw();
    EXPECT_EQ(square.drawn, 1);
    EXPECT_EQ(square.seen, static_cast<CqvView*>(&widget));
    // The square spans half the view each way, columns 4 to 11 and rows 3 to 8, so [6][8] is green
    // and [0][0] keeps the blue of the clear.
    const CqvColor middle = widget.image[TestGLWidget::h / 2][TestGLWidget::w / 2];
    const CqvColor corner = widget.image[0][0];
    EXPECT_EQ(middle.green, 255);
    EXPECT_EQ(middle.blue, 0);
    EXPECT_EQ(corner.blue, 255);
    EXPECT_EQ(corner.green, 0);
}

TEST_F(CgdGLWidgetTest, EmptySizesAreIgnoredAndNothingDrawsAfterTheWindow) {
    auto* widget = new TestGLWidget;
    ASSERT_TRUE(widget->Create(nullptr, CqvRect(0, 0, TestGLWidget::w, TestGLWidget::h), 1));
    widget->SetSize(0, 0, false);
    widget->SetSize(0, 5, false);
    widget->SetSize(10, 8, false);
    // 16012 comes from Create; 0 x 0 and 0 x 5 leave no entry, while 10 x 8 does.
    EXPECT_EQ(widget->sizes, (std::vector<int>{16012, 10008}));

    widget->DestroyWidget();
    EXPECT_TRUE(widget->IsDetached());
    widget->Repaint(CqvRect());
    widget->Resize(20, 20);
    EXPECT_EQ(widget->drawn, 0);
    EXPECT_EQ(widget->sizes.size(), 2u);
    // The destructor calls DestroyWidget again, so a second call has to cope with a window that is
    // already gone.
    delete widget;
}
