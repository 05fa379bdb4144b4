/*
 * Connects window messages to the drawing area. Creation attaches the area, destruction detaches
 * it, and size and show messages reach its hooks after the framework has handled them. A paint
 * message attaches a context, runs the paint procedure and lets the context go again. The
 * procedure resets the draw, draws frame and scroll-bar corner, sets the clips and collects the
 * tools before handing over to the area.
 */
#include "toolkit/widgets/Cbn2DWnd.h"

#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolController.h"

#include "platform/gfx/CpfDC.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfWnd.h"

Cbn2DWnd::Cbn2DWnd() = default;

Cbn2DWnd::~Cbn2DWnd() {
    // The window goes while this object is whole; the area detaches once.
    DestroyWindow();
    Detach();
}

void Cbn2DWnd::Destroy() {
    OnDestroying();
    DestroyWindow();
}

void Cbn2DWnd::SetDC(CpfDC* dc) {
    Cbn2DDisplay::SetDC(dc);
    // Example: scrolled down by 40, a point at logical y 50 appears at client y 10.
    if (dc)
        dc->SetViewportOrg(QPoint(-scrollPosition.x, -scrollPosition.y));
}

bool Cbn2DWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_CREATE: {
        LRESULT created = 0;
        CbnWnd::WindowProc(message, wParam, lParam, &created);
        // Stays -1, which makes the window creation fail, unless both the framework and the area
        // succeed.
        LRESULT answer = -1;
        if (created != -1) {
            // Runs before the area has its window; AfterCreate runs once it is attached.
            OnCreated();
            if (Attach(GetWnd())) {
                AfterCreate();
                answer = 0;
            }
        }
        if (result)
            *result = answer;
        return true;
    }
    case WM_DESTROY:
        CbnWnd::WindowProc(message, wParam, lParam, result);
        Detach();
        return true;
    case WM_ERASEBKGND:
        if (result)
            *result = 0;
        return true;
    case WM_PAINT: {
        std::unique_ptr<CpfDC> dc = CpfWindowSurface::BeginPaint(GetWnd());
        SetDC(dc.get());
        PaintProcedure();
        EndPaint();
        // The context dies at the end of this block, so both plain pointers to it are cleared
        // first.
        draw.SetDC(nullptr);
        windowDc = nullptr;
        return true;
    }
    case WM_SIZE: {
        CbnWnd::WindowProc(message, wParam, lParam, result);
        // The halves are signed 16-bit values: 0xFFFF becomes -1, which Resize ignores but OnSized
        // still receives.
        const int cx = static_cast<std::int16_t>(pfLoWord(static_cast<std::uintptr_t>(lParam)));
        const int cy = static_cast<std::int16_t>(pfHiWord(static_cast<std::uintptr_t>(lParam)));
        Resize(cx, cy);
        OnSized(cx, cy);
        return true;
    }
    case WM_SHOWWINDOW:
        CbnWnd::WindowProc(message, wParam, lParam, result);
        Show(wParam != 0);
        return true;
    default:
        return CbnWnd::WindowProc(message, wParam, lParam, result);
    }
}

void Cbn2DWnd::PaintProcedure() {
    if (!draw.GetDC())
        return;
    // Clears what the last paint left in the draw; the steps below build it up again.
    draw.ResetBaseClip();
    draw.SetBorderOffset(0);
    draw.SetOrigin(0, 0);
    draw.SetScrollPosition(scrollPosition);

    CqvRect client;
    GetClientRect(client);
    ClientToLogicalRect(client);
    const CqvRegion region = GetPaintRegion(client);
    CqvRect paintRect;
    GetClientArea(paintRect);
    ClientToLogicalRect(paintRect);

    int f = 0;
    if (HasFrame()) {
        f = DrawFrame(&draw);
        paintRect = CqvRect(paintRect.left + f, paintRect.top + f, paintRect.right + f, paintRect.bottom + f);
    }
    const bool horizontal = HasScrollBar(kHorizontal), vertical = HasScrollBar(kVertical);
    if (horizontal && vertical)
        if (ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel())
            look->DrawScrollBarCorner(&draw, paintRect, GetFrameDecoration());
    // Drawing straight to the window is limited to the paint rectangle; a double-buffered paint
    // skips this clip.
    if ((HasFrame() || horizontal || vertical) && !IsDoubleBuffered()) {
        const CqvRegion rect(paintRect, 0);
        draw.SetClip(region.IsUnbounded() ? rect : region.Intersect(rect));
    }
    draw.SetBaseClip(region);
    if (HasFrame()) {
        draw.SetBorderOffset(f);
        draw.SetOrigin(0, 0);
    }
    if (PrePaint(&draw)) {
        // The area's paint is left out here.
        RedrawNow(nullptr);
        return;
    }
    ToolSet tools;
    if (CqvToolController* controller = created ? GetToolController() : nullptr) {
        // Both queries may give the same tool; the set keeps it once, so its feedback is not drawn
        // twice.
        if (CqvTool* tool = controller->GetToolDrawnInPane(this))
            tools.insert(tool);
        if (CqvTool* tool = controller->GetActiveToolDrawnInPane(this))
            tools.insert(tool);
    }
    if (tools.empty())
        Repaint(paintRect);
    else
        Paint(paintRect, tools);
}
