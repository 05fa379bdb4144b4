// The drawing part of an owner-drawn window: its drawing surface, the window
// context attached to it while painting or drawing directly, and the
// off-screen context of a double-buffered paint.
#pragma once

#include "toolkit/widgets/Cbn2DDraw.h"

#include <memory>

class CpfDC;
class CpfWnd;
class CqvMemDC;

class Cbn2DDisplay {
public:
    Cbn2DDisplay();
    virtual ~Cbn2DDisplay();
    Cbn2DDisplay(const Cbn2DDisplay&) = delete;
    Cbn2DDisplay& operator=(const Cbn2DDisplay&) = delete;

    // Prepares the context (transparent text background, the draw's back
    // colour) and makes it the window context and the draw's context.
    virtual void SetDC(CpfDC* dc);
    virtual void EndPaint() {}

    Cbn2DDraw* GetDraw() { return &draw; }
    // Drawing outside a paint (during a drag): a context of the attached
    // window; EndDirectDraw gives it back.
    Cbn2DDraw* BeginDirectDraw();
    void EndDirectDraw();
    // Draws into an off-screen copy of the rectangle from here on; false when
    // the copy cannot be made (the paint then goes on into the window).
    bool BeginDoubleBuffer(const CqvRect& rect);
    // Copies the picture to the window and draws there again.
    void EndDoubleBuffer();

    CpfDC* GetWindowDC() const { return windowDc; }
    CpfWnd* GetDevice() const { return device; }

protected:
    // The display's own preparation of a context.
    void PrepareDC(CpfDC* dc);

    Cbn2DDraw draw;
    CpfDC* windowDc = nullptr;
    std::unique_ptr<CqvMemDC> memDc;
    CpfWnd* device = nullptr;

private:
    std::unique_ptr<CpfDC> directDc;
};
