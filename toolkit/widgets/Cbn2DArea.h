// The two-dimensional drawing area of an owner-drawn window: it attaches to
// the window, runs the paint (tool feedback over the present picture, or
// background, content and feedback, optionally off-screen) and offers the
// hooks the widgets fill in.
#pragma once

#include "toolkit/widgets/Cbn2DDisplay.h"
#include "toolkit/widgets/CbnArea.h"
#include "toolkit/drawing/CqvRegion.h"

class Cbn2DArea : public Cbn2DDisplay, public CbnArea {
public:
    Cbn2DArea();
    ~Cbn2DArea() override;

    bool Attach(CpfWnd* device) override;
    // Ignored unless both are greater than 0.
    void Resize(int width, int height) override;
    void Paint(const CqvRect& rect, const ToolSet& tools) override;
    void Repaint(const CqvRect& rect) override;
    // Runs once; later calls do nothing.
    void Detach() override;

    void SetDoubleBuffered(bool on) { doubleBuffered = on ? 1 : 0; }
    bool IsDoubleBuffered() const { return doubleBuffered != 0; }

    virtual void OnAttaching() {}
    virtual void OnAttached() {}
    // True asks a full redraw of the window instead of this paint.
    virtual bool PrePaint(Cqv2DDraw*) { return false; }
    virtual void OnResize(int, int) {}
    virtual void OnPaintBegin() {}
    // Fills the rectangle with the back colour, except for a double-buffered
    // area on black.
    virtual void PaintBackground(const CqvRect& rect);
    virtual void PaintContent(Cqv2DDraw* draw) = 0;
    virtual void OnDetaching() {}
    virtual void OnPaintPrepare() {}
    // Unbounded unless a widget limits its paint.
    virtual CqvRegion GetPaintRegion(const CqvRect&) { return CqvRegion(true); }
    virtual void OnCreated() {}
    virtual void OnCreatedHook() {}
    virtual void OnSized(int, int) {}
    virtual void OnShow(bool) {}
    virtual void OnDestroying() {}
    virtual void AfterCreate() { OnCreatedHook(); }
    // OnShow, unless already inside it.
    virtual void Show(bool shown);

protected:
    unsigned char doubleBuffered = 1;
    unsigned char inShowHook = 0;
};
