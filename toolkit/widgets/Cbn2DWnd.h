// An owner-drawn window: a framework window that paints through its 2-D
// area. The platform never erases its background; the paint procedure draws
// frame, scroll-bar corner, background, content and tool feedback, in the
// window's scrolled (logical) coordinates.
#pragma once

#include "toolkit/widgets/Cbn2DArea.h"
#include "toolkit/core/CbnWnd.h"

class Cbn2DWnd : public CbnWnd, public Cbn2DArea {
public:
    Cbn2DWnd();
    ~Cbn2DWnd() override;

    // Then the viewport and brush origins become minus the scroll position.
    void SetDC(CpfDC* dc) override;
    // WM_DESTROY after the destroying hook.
    void Destroy();

protected:
    bool WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // The paint procedure, with the paint context attached.
    void PaintProcedure();
};
