// An owner-drawn widget whose client area OpenGL draws: the widget base joined
// to an OpenGL drawing area, which follows the window's creation, size and
// destruction and paints the scene (left to a derived class) with the tools
// that draw in the widget.
#pragma once

#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/views/CqvglArea.h"

class CgdGLWidget : public CgdWidget, public CqvglArea {
public:
    static constexpr const char* kWindowClassName = "QUARVeL_CgdGLWidget";

    CgdGLWidget();
    ~CgdGLWidget() override;
    const char* GetClassName() const override { return "CgdGLWidget"; }

    // Registers the window class (once) and creates the window.
    bool CreateWidget(std::uint32_t style, CbnWnd* parent, const CqvString& name, const CqvRect& rect,
                      int id) override;

    // The window's drawing area is the OpenGL one; the 2-D area only follows.
    bool Attach(CpfWnd* wnd) override;
    void Resize(int width, int height) override;
    void Paint(const CqvRect& rect, const ToolSet& tools) override;
    void Repaint(const CqvRect& rect) override;
    void Detach() override;

    void OnAttaching() override;
    // Runs with the context current, after each usable resize.
    void OnResize(int width, int height) override { CqvglArea::OnResize(width, height); }
    void AfterCreate() override;
    // OpenGL covers the whole client area.
    void OnPaintPrepare() override {}
    void PaintBackground(const CqvRect&) override {}
    void PaintContent(Cqv2DDraw*) override {}

protected:
    // The client rectangle with the tools drawn in this pane over the scene.
    void PaintView();
};
