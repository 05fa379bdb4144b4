// The persistent image of each window: its paint and direct-drawing contexts
// draw on it, outside paint events too, and the backend's paint event copies
// it to the screen. The image follows the window's client size. Each window
// also keeps the region that waits to be painted; UpdateWindow paints it with
// WM_PAINT, whose handler takes a context clipped to it from BeginPaint.
#pragma once

#include <QImage>
#include <QRegion>

#include <memory>

class CpfDC;
class CpfWnd;

class CpfWindowSurface {
public:
    // The window's image, made or resized (keeping what fits) to its client
    // size; null for a null window.
    static QImage* ImageOf(const CpfWnd* wnd);
    // A context drawing on the window's image.
    static std::unique_ptr<CpfDC> CreateDC(const CpfWnd* wnd);
    // Forgets the window's image and update region; the backend calls it when
    // the window goes.
    static void Release(const CpfWnd* wnd);

    // Adds the rectangle (null: the whole client area) to the update region,
    // within the client area. erase asks WM_ERASEBKGND before the paint.
    static void Invalidate(const CpfWnd* wnd, const QRect* rect, bool erase);
    static void InvalidateRegion(const CpfWnd* wnd, const QRegion& region, bool erase);
    // Removes the rectangle (null: everything) from the update region.
    static void Validate(const CpfWnd* wnd, const QRect* rect);
    static QRegion GetUpdateRegion(const CpfWnd* wnd);
    // Sends WM_PAINT when something waits to be painted; the region counts as
    // painted whatever the handler does. A window asked again while it paints
    // keeps the new region for the next update. True when a paint was sent.
    static bool UpdateWindow(CpfWnd* wnd);
    // Inside WM_PAINT: a context clipped to the region being painted (outside
    // a paint: to the update region, which becomes validated), and that region.
    static std::unique_ptr<CpfDC> BeginPaint(CpfWnd* wnd, QRegion* painted = nullptr);

    // Moves the pixels inside clip (client coordinates) by (dx, dy), and the
    // waiting update region with them; answers the strip that was uncovered.
    static QRegion Scroll(const CpfWnd* wnd, int dx, int dy, const QRect& clip);
};
