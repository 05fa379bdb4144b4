/*
 * Ties an OpenGL context to a window and runs each resize and paint with that context current.
 * Attach must succeed before anything is drawn; Detach gives up the display and then the device,
 * after which Attach can run again.
 */
#include "toolkit/views/CqvglArea.h"

#include <GL/gl.h>

#include <cstring>

#include "toolkit/core/CqvTool.h"

namespace {

// Window classes already registered; made on first use, kept until exit.
std::set<std::string>& WindowClasses() {
    static auto* table = new std::set<std::string>;
    return *table;
}

} // namespace

CqvglArea::CqvglArea() { detached = 1; }

CqvglArea::~CqvglArea() = default;

bool CqvglArea::RegisterWindowClass(const char* className) {
    if (!className) return false;
    // The insertion is also the test: second is true only when the name was new.
    return WindowClasses().insert(className).second;
}

bool CqvglArea::IsWindowClassRegistered(const char* className) {
    return className && WindowClasses().count(className) > 0;
}

std::unique_ptr<CpfGLDevice> CqvglArea::CreateWindowDevice(CpfWnd* window) {
    return CpfGLDevice::CreateForWindow(window);
}

bool CqvglArea::Attach(CpfWnd* window) {
    OnBeforeAttach();
    if (m_windowDevice) return false; // attached already
    std::unique_ptr<CpfGLDevice> device = CreateWindowDevice(window);
    if (!device) return false;
    if (!CbnglDisplay::Attach(device.get(), GetContextClassName())) return false;
    // Kept only once the display has accepted it; on the earlier failures the local pointer
    // destroys the device.
    m_windowDevice = std::move(device);
    detached = 0;
    if (!MakeCurrent()) return false;
    // glGetString needs a current context, so this follows MakeCurrent.
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    if (vendor && std::strstr(vendor, "NVIDIA")) m_nvidia = true;
    OnAttached();
    return true;
}

void CqvglArea::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (MakeCurrent()) OnResize(width, height);
}

void CqvglArea::Paint(const CqvRect&, const ToolSet& parts) {
    if (!MakeCurrent()) return;
    if (m_nvidia) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
    bool redraw = true;
    // One tool that declines is enough to skip both clear and draw; with no tools the scene is
    // always drawn.
    for (CqvTool* part : parts)
        if (part && !part->WantsSceneRedraw()) redraw = false;
    if (redraw) {
        OnClear();
        OnDraw();
    }
    for (CqvTool* part : parts)
        if (part) part->DrawInView(m_view);
    SwapBuffers();
}

void CqvglArea::Detach() {
    if (IsValid()) {
        // The hook runs while the context is still current, so views can free their OpenGL objects
        // there.
        if (MakeCurrent()) OnBeforeDetach();
        CbnglDisplay::Detach();
    }
    // The display was attached with a raw pointer to this device, so the device goes only after
    // the display has detached.
    m_windowDevice.reset();
    detached = 1;
}

void CqvglArea::OnResize(int width, int height) { glViewport(0, 0, width, height); }

void CqvglArea::OnClear() { glClear(GL_COLOR_BUFFER_BIT); }
