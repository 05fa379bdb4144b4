// The OpenGL drawing area of a window: a window port and the window layer's
// area at once. Attach, resize, paint and detach become the OpenGL sequence
// (make current, viewport, clear, draw, tools over the scene, swap), with hooks
// that the views fill in.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "gl/CbnglDisplay.h"
#include "platform/gl/CpfGLDevice.h"
#include "toolkit/widgets/CbnArea.h"

class CqvView;

class CqvglArea : public CbnglDisplay, public CbnArea {
public:
    CqvglArea();
    ~CqvglArea() override;

    void SetContextClassName(const char* name) { m_areaClassName = name ? name : ""; }
    const char* GetContextClassName() const {
        return m_areaClassName.empty() ? nullptr : m_areaClassName.c_str();
    }
    // Registers a window class once per name; false when the name was already
    // registered (the creation parameters take the name either way).
    static bool RegisterWindowClass(const char* className);
    static bool IsWindowClassRegistered(const char* className);

    bool Attach(CpfWnd* window) override;
    void Resize(int width, int height) override;
    void Paint(const CqvRect& rect, const ToolSet& parts) override;
    void Paint(const CqvRect& rect) { Paint(rect, ToolSet()); }
    void Repaint(const CqvRect& rect) override { Paint(rect); }
    void Detach() override;

    // The view the tools draw into (the window that owns the area).
    void SetView(CqvView* view) { m_view = view; }
    bool IsNvidia() const { return m_nvidia; }
    bool IsDetached() const { return detached != 0; }

protected:
    virtual void OnBeforeAttach() {}
    virtual void OnAttached() {}
    virtual void OnResize(int width, int height);
    virtual void OnClear();
    virtual void OnDraw() = 0;
    virtual void OnBeforeDetach() {}
    // The device of the window's surface, which the window backend supplies;
    // null when none is available.
    virtual std::unique_ptr<CpfGLDevice> CreateWindowDevice(CpfWnd* window);

private:
    using CbnglDisplay::Attach;
    using CbnglDisplay::Detach;

    std::string m_areaClassName;
    bool m_nvidia = false;
    CqvView* m_view = nullptr;
    std::unique_ptr<CpfGLDevice> m_windowDevice;
};
