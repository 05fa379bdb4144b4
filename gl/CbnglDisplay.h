// A port on a window: chooses its pixel format by score.
#pragma once

#include <memory>

#include "gl/CqvglPort.h"

class CpfWnd;

class CbnglDisplay : public CqvglPort {
public:
    ~CbnglDisplay() override;

    // Attaches on a window device; the window backend supplies its surface.
    bool Attach(CpfGLDevice* windowDevice, const char* className);
    void Detach();
    int ChoosePixelFormat(CpfGLDevice* device) override;
    static int RateFormat(const CbnPixelFormatDescriptor& descriptor);

protected:
    CpfGLDevice* m_clientDevice = nullptr; // not owned: the window's
};
