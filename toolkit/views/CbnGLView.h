// The document view that draws with OpenGL: a scrolling framework view whose
// window is an OpenGL drawing area. The window system never erases it; each
// paint draws the scene through the area's hooks (which the concrete views
// fill in) and then the feedback of the tools drawn in the view. The area is
// attached while the window exists.
#pragma once

#include "toolkit/views/CbnView.h"
#include "toolkit/views/CqvGLView.h"
#include "toolkit/views/CqvglArea.h"

class CpfDC;

class CbnGLView : public CbnView, public CqvglArea, public CqvGLView {
public:
    static constexpr const char* kWindowClassName = "QUARVeL_CbnGLView";

    CbnGLView();
    ~CbnGLView() override;

    // Registers the view's window class (once for all views); false keeps
    // the window from being made.
    virtual bool PreCreateWindow();
    // PreCreateWindow, then the window; false, with no window, when the
    // area cannot attach to it.
    bool Create(CpfWnd* parent, int id, std::uint32_t style, const CqvRect& rect);
    // The area detaches, then the window goes.
    void DestroyWindow();

    // Paints the area with the tools drawn in this view (the tool drawn in
    // it and the active one); the context is not used.
    virtual void OnDraw(CpfDC* dc);

protected:
    using CqvglArea::OnDraw;
    // The view's creation, then the area attaches to the window: -1 when it
    // cannot.
    LRESULT OnCreate() override;
    // The area follows the client size.
    void OnSize(int cx, int cy) override;
    bool WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
