// An off-screen port: renders into a pbuffer whose frames SwapBuffers reads
// into a 24-bit colour image.
#pragma once

#include <memory>

#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "gl/CqvglPort.h"

class CqvglPixmap : public CqvglPort {
public:
    ~CqvglPixmap() override;

    bool Attach(int width, int height, const char* className);
    void Detach();
    int ChoosePixelFormat(CpfGLDevice* device) override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    CqvImageT<CqvColor>* GetImage() const { return m_image.get(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<CpfGLDevice> m_memoryDevice;
    std::unique_ptr<CqvImageT<CqvColor>> m_image;
};
