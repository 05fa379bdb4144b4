// What a tool reaches of a view it draws in: the view's drawing state. Every
// 3D view of the application implements it beside its window class.
#pragma once

class CsgDrawContext;

class CtfToolView {
public:
    virtual ~CtfToolView() = default;
    virtual CsgDrawContext* GetDrawContext() { return m_drawContext; }

protected:
    CsgDrawContext* m_drawContext = nullptr;
};
