// The persistent image of each window: its paint and direct-drawing contexts
// draw on it, outside paint events too, and the backend's paint event copies
// it to the screen. The image follows the window's client size.
#pragma once

#include <QImage>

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
    // Forgets the window's image; the backend calls it when the window goes.
    static void Release(const CpfWnd* wnd);
};
