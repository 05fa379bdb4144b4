/*
 * Tests the attach, paint, resize and detach cycle of an OpenGL area without a real window.
 * TestArea draws into a 16 x 12 image of its own and counts the hooks, while GreenTool stands for
 * a part drawn over the scene that may or may not ask for the scene to be redrawn. Painting and
 * resizing take effect between Attach and Detach and are ignored outside them. Two plain tests
 * cover a failing attach and the registration of window class names.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "toolkit/core/CqvTool.h"
#include "toolkit/views/CqvglArea.h"

namespace {

// OpenGL here runs on Mesa's software renderer without a display.
const bool g_software = [] {
    // Set during static initialisation, before a test first asks for a display.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    return true;
}();

using PFD = CbnPixelFormatDescriptor;

// An area whose "window" is an off-screen surface of fixed size, so that its
// frames can be read back.
class TestArea : public CqvglArea {
public:
    static constexpr int w = 16, h = 12;
    TestArea() : image(w, h, true) {}
    // Detaches while the image and the overridden hooks still exist; in the base destructor a
    // virtual call would no longer reach this class.
    ~TestArea() override { Detach(); }

    std::unique_ptr<CpfGLDevice> CreateWindowDevice(CpfWnd*) override {
        auto device = std::make_unique<CpfGLDevice>(CpfGLDevice::Bitmap, w, h);
        device->SetImage(&image);
        return device;
    }
    int ChoosePixelFormat(CpfGLDevice* device) override {
        PFD wanted;
        wanted.nSize = sizeof(PFD);
        wanted.dwFlags = PFD::PFD_SUPPORT_OPENGL | PFD::PFD_DRAW_TO_BITMAP;
        wanted.cColorBits = 24;
        return device->ChoosePixelFormat(&wanted);
    }
    void OnBeforeAttach() override { ++beforeAttach; }
    void OnAttached() override { ++attached; }
    void OnResize(int width, int height) override {
        ++resized;
        CqvglArea::OnResize(width, height);
    }
    void OnDraw() override {
        ++drawn;
        glColor3ub(255, 0, 0);
        // Fills the whole view with red, so a pixel of another colour must come from a tool.
        glRecti(-1, -1, 1, 1);
    }
    void OnBeforeDetach() override { ++beforeDetach; }

    CqvColor Centre() const { return image[h / 2][w / 2]; }

    CqvImageT<CqvColor> image;
    int beforeAttach = 0, attached = 0, resized = 0, drawn = 0, beforeDetach = 0;
};

// A tool that paints the view green and may ask for the scene under it.
class GreenTool : public CqvTool {
public:
    explicit GreenTool(bool scene) : scene(scene) {}
    void DrawInView(CqvView* view) override {
        seen = view;
        ++drawn;
        glColor3ub(0, 255, 0);
        glRecti(-1, -1, 0, 1); // the left half
    }
    bool WantsSceneRedraw() const override { return scene; }
    bool scene;
    // Starts as a pointer that is not null, so a null found later proves that DrawInView ran and
    // was handed null. It is never followed.
    CqvView* seen = reinterpret_cast<CqvView*>(1);
    int drawn = 0;
};

} // namespace

class CqvglAreaTest : public ::testing::Test {
protected:
    // Skips the tests of this fixture where no context can be made; the plain tests further down
    // run regardless.
    void SetUp() override {
        if (!CpfGLDevice::IsAvailable()) GTEST_SKIP() << "no EGL display with desktop OpenGL here";
    }
};

TEST_F(CqvglAreaTest, PaintsSceneThenToolsAndSwaps) {
    TestArea area;
    EXPECT_TRUE(area.IsDetached());
    ASSERT_TRUE(area.Attach(nullptr));
    EXPECT_FALSE(area.IsDetached());
    EXPECT_EQ(area.beforeAttach, 1);
    EXPECT_EQ(area.attached, 1);
    EXPECT_FALSE(area.Attach(nullptr)); // once

    area.Paint(CqvRect());
    EXPECT_EQ(area.drawn, 1);
    EXPECT_EQ(area.Centre().red, 255);
    EXPECT_EQ(area.image[TestArea::h / 2][1].red, 255);

    // A tool that declines the scene draws over the last frame.
    GreenTool over(false);
    area.Paint(CqvRect(), {&over});
    EXPECT_EQ(area.drawn, 1);
    EXPECT_EQ(over.drawn, 1);
    EXPECT_EQ(over.seen, nullptr); // the area's view, none set here
    // Column 1 lies in the left half painted by the tool; column 14 still shows the red of the
    // frame before.
    EXPECT_EQ(area.image[TestArea::h / 2][1].green, 255);
    EXPECT_EQ(area.image[TestArea::h / 2][TestArea::w - 2].red, 255);

    // Every part must want the scene for it to be redrawn; null parts are skipped.
    GreenTool under(true);
    area.Paint(CqvRect(), {&under, nullptr});
    EXPECT_EQ(area.drawn, 2);
    // One of the two declines the scene, so the count stays at 2.
    area.Paint(CqvRect(), {&under, &over});
    EXPECT_EQ(area.drawn, 2);
}

TEST_F(CqvglAreaTest, ResizeIgnoresEmptySizes) {
    TestArea area;
    area.Resize(10, 8); // not attached: nothing is current
    EXPECT_EQ(area.resized, 0);
    ASSERT_TRUE(area.Attach(nullptr));
    // A side of zero or below is dropped before the hook runs, so the count stays at 0.
    area.Resize(0, 8);
    area.Resize(10, -1);
    EXPECT_EQ(area.resized, 0);
    area.Resize(10, 8);
    EXPECT_EQ(area.resized, 1);
    GLint viewport[4] = {};
    // Reads the state of the current context, which the area must have left current after Resize.
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 10);
    EXPECT_EQ(viewport[3], 8);
}

TEST_F(CqvglAreaTest, DetachRunsItsHookOnceAndIsHarmlessTwice) {
    TestArea area;
    ASSERT_TRUE(area.Attach(nullptr));
    area.Detach();
    EXPECT_TRUE(area.IsDetached());
    EXPECT_EQ(area.beforeDetach, 1);
    // A second Detach finds nothing attached and does not run the hook again.
    area.Detach();
    EXPECT_EQ(area.beforeDetach, 1);
    area.Paint(CqvRect()); // nothing to draw on
    EXPECT_EQ(area.drawn, 0);
}

TEST(CqvglAreaPlainTest, WithoutAWindowSurfaceAttachFails) {
    // Overrides nothing but the pure drawing hook, so the base class has to make a device from a
    // null window, and Attach fails.
    struct Plain : CqvglArea {
        void OnDraw() override {}
    } area;
    EXPECT_FALSE(area.Attach(nullptr));
    EXPECT_TRUE(area.IsDetached());
    // Detaching after a failed Attach is allowed.
    area.Detach();
    EXPECT_EQ(area.GetContextClassName(), nullptr);
    // The name is null until it is set; the check compares the text, not the pointer.
    area.SetContextClassName("QUARVEL_Tessaform_3DView_ContextClass");
    EXPECT_STREQ(area.GetContextClassName(), "QUARVEL_Tessaform_3DView_ContextClass");
}

TEST(CqvglAreaPlainTest, WindowClassIsRegisteredOnce) {
    EXPECT_TRUE(CqvglArea::RegisterWindowClass("QUARVeL_CbnGLView_Test"));
    // The name stays registered after the first call, so another test in this process needs a name
    // of its own to see true.
    EXPECT_FALSE(CqvglArea::RegisterWindowClass("QUARVeL_CbnGLView_Test"));
    EXPECT_TRUE(CqvglArea::IsWindowClassRegistered("QUARVeL_CbnGLView_Test"));
}
