/*
 * Creates, binds, swaps and destroys one EGL context and holds a reference on the list space that
 * goes with it. Create must succeed first; until then the other calls find no handle and return
 * false. A context created with a partner takes over the partner's list space, so cached names
 * stay with the contexts that can use them.
 */
#include "gl/CbnglContext.h"

#include <GL/gl.h>

#include "platform/gl/CpfGLDevice.h"

CbnglContext::~CbnglContext() {
    if (m_listSpace) m_listSpace->Release();
    if (m_context != EGL_NO_CONTEXT) {
        EGLDisplay display = CpfGLDevice::GetDisplay();
        // EGL puts off destroying a context that is still current, so it is unbound first.
        if (eglGetCurrentContext() == m_context)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, m_context);
    }
}

bool CbnglContext::Create(CpfGLDevice* device, CbnglContext* shareWith) {
    // An object takes one context in its life; refusing a second Create keeps the handle and the
    // list space reference from being overwritten.
    if (m_context != EGL_NO_CONTEXT || m_listSpace || !device) return false;
    const int format = device->GetPixelFormat();
    EGLConfig config = CpfGLDevice::GetConfig(format);
    if (!config) return false;
    if (shareWith && shareWith->m_context == EGL_NO_CONTEXT) return false;
    // Lists are shared only at creation under EGL.
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    m_context = eglCreateContext(CpfGLDevice::GetDisplay(), config,
                                 shareWith ? shareWith->m_context : EGL_NO_CONTEXT, attributes);
    if (m_context == EGL_NO_CONTEXT) return false;
    m_listSpace = shareWith ? shareWith->m_listSpace : new CqvglListSpace;
    m_listSpace->Retain();
    CbnPixelFormatDescriptor descriptor;
    device->DescribePixelFormat(format, sizeof descriptor, &descriptor);
    // Only a window has a back buffer to swap; other devices take the glFlush path in SwapBuffers
    // even if their format is double buffered.
    m_doubleBuffered = (descriptor.dwFlags & CbnPixelFormatDescriptor::PFD_DOUBLEBUFFER) != 0 &&
                       device->GetKind() == CpfGLDevice::Window;
    return true;
}

bool CbnglContext::MakeCurrent(CpfGLDevice* device) {
    if (!device || m_context == EGL_NO_CONTEXT) return false;
    // The surface is compared too, because the same context may be current on another device.
    if (eglGetCurrentContext() == m_context && eglGetCurrentSurface(EGL_DRAW) == device->GetSurface()) return true;
    return eglMakeCurrent(CpfGLDevice::GetDisplay(), device->GetSurface(), device->GetSurface(), m_context) ==
           EGL_TRUE;
}

bool CbnglContext::SwapBuffers(CpfGLDevice* device) {
    if (!MakeCurrent(device)) return false;
    if (m_doubleBuffered) return eglSwapBuffers(CpfGLDevice::GetDisplay(), device->GetSurface()) == EGL_TRUE;
    glFlush();
    // A bitmap's frame goes into its image.
    if (device->GetKind() == CpfGLDevice::Bitmap) return device->ReadFrame();
    return true;
}

bool CbnglContext::IsCurrent() const {
    return m_context != EGL_NO_CONTEXT && eglGetCurrentContext() == m_context;
}

bool CbnglContext::IsValid() const { return m_context != EGL_NO_CONTEXT && m_listSpace != nullptr; }
