#include "toolkit/views/CbnGLView.h"

#include "toolkit/core/CqvToolController.h"

#include "platform/win/CpfWnd.h"

CbnGLView::CbnGLView() {
    SetView(this);
}

CbnGLView::~CbnGLView() {
    // The window goes while this object is whole, so the area detaches first.
    DestroyWindow();
}

bool CbnGLView::PreCreateWindow() {
    RegisterWindowClass(kWindowClassName);
    return true;
}

bool CbnGLView::Create(CpfWnd* parent, int id, std::uint32_t style, const CqvRect& rect) {
    if (GetWnd() || !PreCreateWindow())
        return false;
    return CbnWnd::Create(parent, id, style, rect);
}

void CbnGLView::DestroyWindow() {
    CqvglArea::Detach();
    CbnWnd::DestroyWindow();
}

LRESULT CbnGLView::OnCreate() {
    if (CbnView::OnCreate() == -1)
        return -1;
    if (CqvglArea::Attach(GetWnd()))
        return 0;
    // The window is not made: nothing may stay bound to it.
    CqvglArea::Detach();
    return -1;
}

void CbnGLView::OnSize(int cx, int cy) {
    CbnView::OnSize(cx, cy);
    Resize(cx, cy);
}

bool CbnGLView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_ERASEBKGND:
        // OpenGL paints every pixel; nothing is erased underneath.
        if (result)
            *result = 1;
        return true;
    case WM_PAINT:
        OnDraw(static_cast<CpfDC*>(nullptr));
        if (result)
            *result = 0;
        return true;
    case WM_DESTROY:
        // However the window goes, its surface goes first.
        CqvglArea::Detach();
        return CbnView::WindowProc(message, wParam, lParam, result);
    default:
        return CbnView::WindowProc(message, wParam, lParam, result);
    }
}

void CbnGLView::OnDraw(CpfDC*) {
    ToolSet parts;
    if (CqvToolController* controller = created ? GetToolController() : nullptr) {
        if (CqvTool* tool = controller->GetToolDrawnInPane(this))
            parts.insert(tool);
        if (CqvTool* tool = controller->GetActiveToolDrawnInPane(this))
            parts.insert(tool);
    }
    if (parts.empty())
        Paint(CqvRect());
    else
        Paint(CqvRect(), parts);
}
