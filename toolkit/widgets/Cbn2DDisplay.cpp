/*
 * Switches the one draw object between contexts: the window's, a direct one outside paints, and a
 * memory one for double buffering. Each switch prepares the new context and selects pen, brush and
 * font again, since those belong to a context.
 */
#include "toolkit/widgets/Cbn2DDisplay.h"

#include "toolkit/drawing/CqvMemDC.h"

#include "platform/gfx/CpfDC.h"
#include "platform/gfx/CpfWindowSurface.h"

Cbn2DDisplay::Cbn2DDisplay() = default;

Cbn2DDisplay::~Cbn2DDisplay() {
    draw.SetDC(nullptr);
}

void Cbn2DDisplay::PrepareDC(CpfDC* dc) {
    if (!dc)
        return;
    const CqvColor back = draw.GetBackColor();
    dc->SetBkTransparent(true);
    dc->SetBkColor(0xFF000000u | (static_cast<QRgb>(back.red) << 16) | (static_cast<QRgb>(back.green) << 8) |
                   back.blue);
}

void Cbn2DDisplay::SetDC(CpfDC* dc) {
    PrepareDC(dc);
    windowDc = dc;
    draw.SetDC(dc);
    if (dc) {
        draw.ApplyPen();
        draw.ApplyBrush();
        draw.ApplyFont();
    }
}

Cbn2DDraw* Cbn2DDisplay::BeginDirectDraw() {
    draw.ResetBaseClip();
    directDc = device ? CpfWindowSurface::CreateDC(device) : nullptr;
    // Virtual, so a derived window can add its own setup, such as the scroll offset.
    SetDC(directDc.get());
    return &draw;
}

void Cbn2DDisplay::EndDirectDraw() {
    // The draw lets go of the context before it is destroyed.
    draw.SetDC(nullptr);
    directDc.reset();
    windowDc = nullptr;
}

bool Cbn2DDisplay::BeginDoubleBuffer(const CqvRect& rect) {
    auto memory = std::make_unique<CqvMemDC>(draw.GetDC(), rect);
    if (!memory->GetDC())
        return false;
    // Read while the window context is still attached, because GetClip asks the current context.
    const CqvRegion clip = draw.GetClip();
    memDc = std::move(memory);
    PrepareDC(memDc->GetDC());
    draw.SetDC(memDc->GetDC());
    draw.ApplyPen();
    draw.ApplyBrush();
    draw.ApplyFont();
    draw.SetClip(clip);
    return true;
}

void Cbn2DDisplay::EndDoubleBuffer() {
    if (!memDc)
        return;
    memDc.reset(); // copies the picture to the window
    draw.SetDC(windowDc);
}
