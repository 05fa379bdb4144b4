/*
 * Runs a window area's life from attach to detach and arranges each paint. Paint either draws just
 * the tools that work over the present picture, or goes through hooks, background, content and
 * remaining tools, off-screen when double buffering is on. Repaint is the same paint with no
 * tools.
 */
#include "toolkit/widgets/Cbn2DArea.h"

#include "toolkit/core/CqvTool.h"

Cbn2DArea::Cbn2DArea() = default;

Cbn2DArea::~Cbn2DArea() = default;

bool Cbn2DArea::Attach(CpfWnd* wnd) {
    OnAttaching();
    device = wnd;
    // Cleared so that the next Detach runs in full after a new attach.
    detached = 0;
    OnAttached();
    return true;
}

void Cbn2DArea::Resize(int width, int height) {
    if (width > 0 && height > 0)
        OnResize(width, height);
}

void Cbn2DArea::Paint(const CqvRect& rect, const ToolSet& tools) {
    // Feedback drawn over the picture (exclusive-or rubber bands) needs no repaint.
    bool feedbackOnly = false;
    for (CqvTool* tool : tools)
        if (tool && !tool->GetDrawsWithContent()) {
            tool->Paint(&draw);
            feedbackOnly = true;
        }
    if (feedbackOnly)
        return;
    OnPaintBegin();
    OnPaintPrepare();
    if (doubleBuffered)
        BeginDoubleBuffer(rect);
    const int b = draw.GetBorderOffset();
    PaintBackground(CqvRect(rect.left - b, rect.top - b, rect.right - b, rect.bottom - b));
    PaintContent(&draw);
    for (CqvTool* tool : tools)
        if (tool && tool->GetDrawsWithContent())
            tool->Paint(&draw);
    // Does nothing when BeginDoubleBuffer failed, as the drawing then went straight to the window.
    if (doubleBuffered)
        EndDoubleBuffer();
}

void Cbn2DArea::Repaint(const CqvRect& rect) {
    Paint(rect, ToolSet());
}

void Cbn2DArea::Detach() {
    if (detached)
        return;
    // The hook runs while device is still set.
    OnDetaching();
    windowDc = nullptr;
    device = nullptr;
    detached = 1;
}

void Cbn2DArea::PaintBackground(const CqvRect& rect) {
    const CqvColor back = draw.GetBackColor();
    if (doubleBuffered && back.red == 0 && back.green == 0 && back.blue == 0)
        return;
    draw.FillSolidRect(rect, back);
}

void Cbn2DArea::Show(bool shown) {
    if (inShowHook)
        return;
    // Stops a Show call made from within OnShow from recursing.
    inShowHook = 1;
    OnShow(shown);
    inShowHook = 0;
}
