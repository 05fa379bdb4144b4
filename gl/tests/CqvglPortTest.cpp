#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "gl/CbnglContext.h"
#include "gl/CbnglDisplay.h"
#include "gl/CoglListSpace.h"
#include "support/GLTestUtil.h"

using PFD = CbnPixelFormatDescriptor;

namespace {

// Each test registers classes under names of its own: the tables are process-wide.
struct ClassGuard {
    const char* name;
    ~ClassGuard() {
        while (CqvglPort::FindContextClass(name)) {
            CqvglPort::ContextClass* cls = CqvglPort::FindContextClass(name);
            cls->keepContext = false;
            CqvglPort::UnregisterContextClass(name);
        }
    }
};

PFD Format(std::uint32_t flags, int colour, int depth) {
    PFD d;
    d.nSize = sizeof(PFD);
    d.nVersion = 1;
    d.dwFlags = flags | PFD::PFD_SUPPORT_OPENGL;
    d.iPixelType = PFD::PFD_TYPE_RGBA;
    d.cColorBits = static_cast<std::uint8_t>(colour);
    d.cDepthBits = static_cast<std::uint8_t>(depth);
    return d;
}

GLuint MakeList(float red) {
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glColor3f(red, 0, 0);
    glEndList();
    return list;
}

} // namespace

TEST(CbnglDisplayTest, RatesFormatsByDepthColourBufferingAndHardware) {
    EXPECT_EQ(CbnglDisplay::RateFormat(Format(PFD::PFD_DRAW_TO_WINDOW | PFD::PFD_DOUBLEBUFFER, 24, 24)), 1328);
    EXPECT_EQ(CbnglDisplay::RateFormat(
                  Format(PFD::PFD_DRAW_TO_WINDOW | PFD::PFD_DOUBLEBUFFER | PFD::PFD_GENERIC_FORMAT, 32, 32)),
              320);
    EXPECT_EQ(CbnglDisplay::RateFormat(Format(PFD::PFD_DRAW_TO_BITMAP, 24, 24)), 0); // not for windows
    EXPECT_EQ(CbnglDisplay::RateFormat(Format(PFD::PFD_DRAW_TO_WINDOW, 24, 8)), 0);  // depth too shallow
}

TEST(CbnglDisplayTest, ChooserTakesTheBestGenericFormatOverTheFirstMatch) {
    const std::uint32_t window = PFD::PFD_DRAW_TO_WINDOW | PFD::PFD_GENERIC_FORMAT;
    CpfGLDevice device({Format(window, 24, 32),                            // the closest match
                        Format(window | PFD::PFD_DOUBLEBUFFER, 24, 16),    // scores 296
                        Format(window | PFD::PFD_DOUBLEBUFFER, 32, 24),    // scores 312, the best
                        Format(PFD::PFD_DRAW_TO_BITMAP, 32, 32)});
    struct Probe : CbnglDisplay {} display;
    EXPECT_EQ(display.ChoosePixelFormat(&device), 3);
    CpfGLDevice empty(std::vector<PFD>{});
    EXPECT_EQ(display.ChoosePixelFormat(&empty), 0);
}

TEST(CqvglPortTest, HasExtensionMatchesWholeWordsOnly) {
    TF_REQUIRE_GL();
    CqvglPixmap pixmap;
    ASSERT_TRUE(pixmap.Attach(4, 4, nullptr));
    ASSERT_TRUE(pixmap.MakeCurrent());
    const std::string all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string first = all.substr(0, all.find(' '));
    EXPECT_TRUE(pixmap.HasExtension(first.c_str()));
    EXPECT_FALSE(pixmap.HasExtension(first.substr(0, first.size() - 1).c_str()));
    EXPECT_FALSE(pixmap.HasExtension(""));
    EXPECT_FALSE(pixmap.HasExtension("GL_ARB_texture GL_ARB"));
    EXPECT_EQ(pixmap.CheckExtensions(), all.find("GL_ARB_texture_border_clamp") != std::string::npos);
}

TEST(CqvglPortTest, ClearColourReachesThePixmapImage) {
    TF_REQUIRE_GL();
    CqvglPixmap pixmap;
    ASSERT_TRUE(pixmap.Attach(7, 5, nullptr)); // rows of 21 bytes are padded
    ASSERT_TRUE(pixmap.MakeCurrent());
    EXPECT_TRUE(pixmap.IsCurrent());
    EXPECT_TRUE(pixmap.IsValid());
    glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // One marked pixel shows the row order.
    glEnable(GL_SCISSOR_TEST);
    glScissor(6, 0, 1, 1);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(pixmap.SwapBuffers());
    EXPECT_TRUE(Near(PixelAt(pixmap, 0, 4), 51, 102, 204));
    EXPECT_TRUE(Near(PixelAt(pixmap, 6, 0), 255, 0, 0));
    EXPECT_TRUE(Near(PixelAt(pixmap, 5, 0), 51, 102, 204));
    pixmap.Detach();
    EXPECT_FALSE(pixmap.MakeCurrent());
    EXPECT_EQ(pixmap.GetContext(), nullptr);
}

TEST(CqvglPortTest, TriangleMatchesAnIndependentRasterisation) {
    TF_REQUIRE_GL();
    const int w = 40, h = 30;
    CqvglPixmap pixmap;
    ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
    ASSERT_TRUE(pixmap.MakeCurrent());
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const double v[3][2] = {{3.3, 2.7}, {36.1, 9.4}, {12.6, 27.2}};
    glColor3ub(0, 255, 0);
    glBegin(GL_TRIANGLES);
    for (const auto& p : v) glVertex2d(p[0], p[1]);
    glEnd();
    ASSERT_TRUE(pixmap.SwapBuffers());
    // Edge functions at pixel centres; pixels within a pixel of an edge may go either way.
    auto edge = [&](int i, double x, double y) {
        const auto& a = v[i];
        const auto& b = v[(i + 1) % 3];
        const double ex = b[0] - a[0], ey = b[1] - a[1];
        return (ex * (y - a[1]) - ey * (x - a[0])) / std::hypot(ex, ey);
    };
    int checked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double inside = 1e9;
            for (int i = 0; i < 3; ++i) inside = std::min(inside, edge(i, x + 0.5, y + 0.5));
            if (std::abs(inside) < 1.0) continue;
            const CqvColor c = PixelAt(pixmap, x, y);
            EXPECT_TRUE(inside > 0 ? Near(c, 0, 255, 0) : Near(c, 0, 0, 0)) << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, w * h / 2);
}

TEST(CqvglPortTest, NamedListSpaceSharesListsAndGoesWithItsLastContext) {
    TF_REQUIRE_GL();
    ClassGuard a{"TestPortA"}, b{"TestPortB"};
    CqvglPort::ContextClassParams params;
    params.listSpaceName = "TestPortSpace";
    ASSERT_TRUE(CqvglPort::RegisterContextClass("TestPortA", params));
    ASSERT_TRUE(CqvglPort::RegisterContextClass("TestPortB", params));
    EXPECT_FALSE(CqvglPort::RegisterContextClass("", params));

    CqvglPixmap first, second, third;
    ASSERT_TRUE(first.Attach(8, 8, "TestPortA"));
    ASSERT_TRUE(second.Attach(8, 8, "TestPortB"));
    EXPECT_NE(first.GetGLContext(), second.GetGLContext());
    EXPECT_EQ(first.GetListSpace(), second.GetListSpace());
    EXPECT_EQ(second.GetListSpaceName(), CqvString("TestPortSpace"));

    // A list made in one context draws in the other.
    ASSERT_TRUE(first.MakeCurrent());
    const GLuint list = MakeList(1.0f);
    ASSERT_TRUE(second.MakeCurrent());
    EXPECT_TRUE(glIsList(list));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glCallList(list);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1), glVertex2f(1, -1), glVertex2f(1, 1), glVertex2f(-1, 1);
    glEnd();
    ASSERT_TRUE(second.SwapBuffers());
    EXPECT_TRUE(Near(PixelAt(second, 4, 4), 255, 0, 0));

    // A class whose format differs from the list space's is refused.
    ClassGuard c{"TestPortOther"};
    CqvglPort::ContextClassParams other = params;
    int otherFormat = 0;
    CpfGLDevice probe(CpfGLDevice::Bitmap, 1, 1);
    PFD d;
    const int count = probe.DescribePixelFormat(1, sizeof d, &d);
    const int used = CqvglPort::FindListSpace("TestPortSpace")->pixelFormat.m_index;
    for (int i = 1; i <= count && !otherFormat; ++i) {
        probe.DescribePixelFormat(i, sizeof d, &d);
        if (i != used && (d.dwFlags & PFD::PFD_DRAW_TO_BITMAP)) otherFormat = i;
    }
    if (otherFormat) {
        other.pixelFormat = CbnPixelFormat(otherFormat);
        ASSERT_TRUE(CqvglPort::RegisterContextClass("TestPortOther", other));
        EXPECT_FALSE(third.Attach(8, 8, "TestPortOther"));
        EXPECT_EQ(third.GetContext(), nullptr);
    }

    first.Detach();
    EXPECT_NE(CqvglPort::FindListSpace("TestPortSpace"), nullptr);
    second.Detach();
    EXPECT_EQ(CqvglPort::FindListSpace("TestPortSpace"), nullptr);
    // With the entry gone, another format may join the name.
    if (otherFormat) {
        EXPECT_TRUE(third.Attach(8, 8, "TestPortOther"));
    }
}

TEST(CqvglPortTest, SharedContextClassUsesOneContextAndKeepsIt) {
    TF_REQUIRE_GL();
    ClassGuard g{"TestPortShared"};
    CqvglPort::ContextClassParams params;
    params.shareContext = true;
    params.keepContext = true;
    ASSERT_TRUE(CqvglPort::RegisterContextClass("TestPortShared", params));
    CqvglPixmap first, second;
    ASSERT_TRUE(first.Attach(8, 8, "TestPortShared"));
    ASSERT_TRUE(second.Attach(16, 16, "TestPortShared"));
    EXPECT_EQ(first.GetGLContext(), second.GetGLContext());
    ASSERT_TRUE(first.MakeCurrent());
    const GLuint list = MakeList(0.5f);
    first.Detach();
    second.Detach();
    CqvglPort::ContextClass* cls = CqvglPort::FindContextClass("TestPortShared");
    ASSERT_NE(cls, nullptr);
    ASSERT_NE(cls->keptContext, nullptr);
    EXPECT_EQ(cls->contexts.size(), 1u);
    // A later port gets the kept context back, lists and all.
    CqvglPixmap third;
    ASSERT_TRUE(third.Attach(8, 8, "TestPortShared"));
    EXPECT_EQ(third.GetGLContext(), cls->keptContext);
    ASSERT_TRUE(third.MakeCurrent());
    EXPECT_TRUE(glIsList(list));
    // The keep flag holds the class against unregistering.
    EXPECT_TRUE(CqvglPort::UnregisterContextClass("TestPortShared"));
    EXPECT_NE(CqvglPort::FindContextClass("TestPortShared"), nullptr);
}

// The port that made a shared context may go first: the list space goes
// with the last port, and a later port makes a fresh context that works.
TEST(CqvglPortTest, SharedContextLeavesItsListSpaceWithTheLastPort) {
    TF_REQUIRE_GL();
    ClassGuard g{"TestPortSharedSpace"};
    CqvglPort::ContextClassParams params;
    params.shareContext = true;
    params.listSpaceName = "TestPortSharedLists";
    ASSERT_TRUE(CqvglPort::RegisterContextClass("TestPortSharedSpace", params));
    for (int round = 0; round < 2; ++round) {
        CqvglPixmap maker, sharer;
        ASSERT_TRUE(maker.Attach(8, 8, "TestPortSharedSpace")) << round;
        ASSERT_TRUE(sharer.Attach(8, 8, "TestPortSharedSpace")) << round;
        EXPECT_EQ(maker.GetGLContext(), sharer.GetGLContext());
        maker.Detach();
        EXPECT_NE(CqvglPort::FindListSpace("TestPortSharedLists"), nullptr) << round;
        ASSERT_TRUE(sharer.MakeCurrent()) << round;
        sharer.Detach();
        EXPECT_EQ(CqvglPort::FindListSpace("TestPortSharedLists"), nullptr) << round;
        EXPECT_TRUE(CqvglPort::FindContextClass("TestPortSharedSpace")->contexts.empty()) << round;
    }
}

TEST(CqvglPortTest, PrivateClassesNeverShareLists) {
    TF_REQUIRE_GL();
    CqvglPixmap first, second;
    ASSERT_TRUE(first.Attach(4, 4, nullptr));
    ASSERT_TRUE(second.Attach(4, 4, ""));
    EXPECT_NE(first.GetListSpace(), second.GetListSpace());
    ASSERT_TRUE(first.MakeCurrent());
    const GLuint list = MakeList(1.0f);
    ASSERT_TRUE(second.MakeCurrent());
    EXPECT_FALSE(glIsList(list));
    EXPECT_FALSE(first.IsCurrent());
    EXPECT_FALSE(first.Attach(4, 4, nullptr)); // already attached
    EXPECT_FALSE(CqvglPort::UnregisterContextClass("NoSuchClass"));
}

TEST(CqvglPortTest, RefusesEmptyPixmaps) {
    CqvglPixmap pixmap;
    EXPECT_FALSE(pixmap.Attach(0, 10, nullptr));
    EXPECT_FALSE(pixmap.Attach(10, -1, nullptr));
    EXPECT_FALSE(pixmap.SwapBuffers());
    EXPECT_FALSE(pixmap.IsValid());
}
