/*
 * Checks that a window has one image that outlasts the contexts drawing on it, follows the
 * window's size and is separate from another window's image. It also checks how contexts report
 * being a memory or printer context.
 */
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/gfx/CpfDC.h"
#include "platform/win/CpfWnd.h"

#include <gtest/gtest.h>

TEST(CpfWindowSurfaceTest, OneImagePerWindowKeptBetweenContexts) {
    CpfWnd wnd(nullptr, 1, 0, RECT{0, 0, 30, 20});
    {
        auto paint = CpfWindowSurface::CreateDC(&wnd);
        ASSERT_NE(paint, nullptr);
        EXPECT_FALSE(paint->IsMemory());
        EXPECT_EQ(paint->GetImage()->size(), QSize(30, 20));
        paint->FillSolidRect(QRect(2, 2, 3, 3), qRgb(255, 0, 0));
    }
    // A later direct-drawing context sees what the paint left.
    auto direct = CpfWindowSurface::CreateDC(&wnd);
    EXPECT_EQ(direct->GetImage()->pixel(3, 3), qRgb(255, 0, 0));
    // Context and lookup must hand out the very same image, not equal copies.
    EXPECT_EQ(direct->GetImage(), CpfWindowSurface::ImageOf(&wnd));

    wnd.MoveWindow(RECT{0, 0, 40, 10});
    QImage* resized = CpfWindowSurface::ImageOf(&wnd);
    EXPECT_EQ(resized->size(), QSize(40, 10));
    EXPECT_EQ(resized->pixel(3, 3), qRgb(255, 0, 0)); // what fits is kept
    // Column 35 lies beyond the old width of 30; the area gained by a resize is white.
    EXPECT_EQ(resized->pixel(35, 5), qRgb(255, 255, 255));

    CpfWnd other(nullptr, 2, 0, RECT{0, 0, 30, 20});
    EXPECT_NE(CpfWindowSurface::ImageOf(&other), resized);
    CpfWindowSurface::Release(&wnd);
    CpfWindowSurface::Release(&other);
    EXPECT_EQ(CpfWindowSurface::ImageOf(nullptr), nullptr);

    CpfDC memory(5, 4);
    EXPECT_TRUE(memory.IsMemory());
    EXPECT_EQ(memory.GetImage()->size(), QSize(5, 4));
    QImage sheet(10, 10, QImage::Format_RGB32);
    // With true as the second argument the context reports itself as a printer.
    EXPECT_TRUE(CpfDC(&sheet, true).IsPrinter());
}
