// A rendering context over EGL: desktop OpenGL in the compatibility profile,
// sharing display lists and textures with another context from its creation.
#pragma once

#include <EGL/egl.h>

#include "gl/CqvglContext.h"

class CpfGLDevice;

class CbnglContext : public CqvglContext {
public:
    ~CbnglContext() override;

    bool Create(CpfGLDevice* device, CbnglContext* shareWith);
    bool MakeCurrent(CpfGLDevice* device);
    bool SwapBuffers(CpfGLDevice* device);
    bool IsCurrent() const override;
    bool IsValid() const override;
    EGLContext GetHandle() const { return m_context; }

private:
    EGLContext m_context = EGL_NO_CONTEXT;
};
