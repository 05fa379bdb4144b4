/*
 * Joins a widget window to an OpenGL drawing area. Attaching the window attaches the drawing area
 * to it, sizes are passed straight on, and both paint entries end in PaintView, which collects the
 * tools that draw in this pane. The rectangle and tool set handed to the paint calls are ignored,
 * so a paint covers the whole client area.
 */
#include "toolkit/views/CgdGLWidget.h"

#include "platform/win/CpfWnd.h"

namespace {

constexpr std::uint32_t kWsClipSiblings = 0x04000000u;
constexpr std::uint32_t kWsClipChildren = 0x02000000u;

} // namespace

CgdGLWidget::CgdGLWidget() {
    ModifyStyle(kClipChildren, 0);
    SetView(this);
}

CgdGLWidget::~CgdGLWidget() {
    // The context goes while the widget is whole; nothing draws afterwards.
    DestroyWidget();
    CqvglArea::Detach();
    Cbn2DArea::Detach();
}

bool CgdGLWidget::CreateWidget(std::uint32_t newStyle, CbnWnd* parentWnd, const CqvString& newName,
                               const CqvRect& rect, int newId) {
    RegisterWindowClass(kWindowClassName);
    if (!CgdWidget::CreateWidget(newStyle, parentWnd, newName, rect, newId))
        return false;
    // Windows asks for both clip styles on a window that OpenGL draws to. They are added to the
    // style the base has already set, so the window must exist by now.
    GetWnd()->SetStyle(GetWnd()->GetStyle() | kWsClipChildren | kWsClipSiblings);
    return true;
}

bool CgdGLWidget::Attach(CpfWnd* wnd) {
    return Cbn2DArea::Attach(wnd);
}

void CgdGLWidget::OnAttaching() {
    CgdWidget::OnAttaching();
    CqvglArea::Attach(GetWnd());
}

void CgdGLWidget::AfterCreate() {
    CgdWidget::AfterCreate();
    // OpenGL draws to the window directly.
    SetDoubleBuffered(false);
}

void CgdGLWidget::Resize(int width, int height) {
    CqvglArea::Resize(width, height);
}

void CgdGLWidget::Paint(const CqvRect&, const ToolSet&) {
    PaintView();
}

void CgdGLWidget::Repaint(const CqvRect&) {
    PaintView();
}

void CgdGLWidget::PaintView() {
    // Without an attached area there is nothing to draw into.
    if (CqvglArea::IsDetached())
        return;
    CqvRect client;
    GetClientRect(client);
    CqvTool* self = this;
    ToolSet tools;
    if (CqvTool* tool = self->GetToolDrawnInPane(this))
        tools.insert(tool);
    if (CqvTool* tool = self->GetActiveToolDrawnInPane(this))
        tools.insert(tool);
    CqvglArea::Paint(client, tools);
}

void CgdGLWidget::Detach() {
    Cbn2DArea::Detach();
    CqvglArea::Detach();
}
