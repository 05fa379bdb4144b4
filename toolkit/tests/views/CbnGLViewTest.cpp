// The OpenGL view where no window can draw with OpenGL (Qt's offscreen
// platform): its creation fails and leaves neither a window nor an attached
// area. Drawing on real windows is tested under Xvfb (tests/xvfb).
#include "toolkit/views/CbnGLView.h"

#include "platform/qt/CpfQtBackend.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class PlainView : public CbnGLView {
public:
    void OnDraw() override { ++drawn; }
    int drawn = 0;
};

TEST(CbnGLViewOffscreenTest, CreationFailsWithoutAWindowSurface) {
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    backend.Start();
    PlainView view;
    EXPECT_FALSE(view.Create(nullptr, 1, 0, CqvRect(0, 0, 40, 30)));
    EXPECT_EQ(view.GetWnd(), nullptr);
    EXPECT_FALSE(view.IsCreated());
    EXPECT_TRUE(view.IsDetached());
    // The window class was registered before the window was asked for.
    EXPECT_TRUE(CqvglArea::IsWindowClassRegistered(CbnGLView::kWindowClassName));
    view.RedrawNow(nullptr);
    EXPECT_EQ(view.drawn, 0);
    backend.Stop();
    QApplication::processEvents();
}

} // namespace
