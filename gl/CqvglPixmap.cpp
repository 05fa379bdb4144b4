/*
 * Gives a port its own off-screen device and colour image, built together in Attach and torn down
 * together in Detach. A non-null image doubles as the mark of an attached pixmap.
 */
#include "gl/CqvglPixmap.h"

#include "platform/gl/CpfGLDevice.h"

using PFD = CbnPixelFormatDescriptor;

CqvglPixmap::~CqvglPixmap() { Detach(); }

bool CqvglPixmap::Attach(int width, int height, const char* className) {
    if (width <= 0 || height <= 0 || m_image) return false;
    m_width = width;
    m_height = height;
    m_image = std::make_unique<CqvImageT<CqvColor>>(width, height, true);
    if (m_image->IsNull()) {
        m_image.reset();
        return false;
    }
    m_memoryDevice = std::make_unique<CpfGLDevice>(CpfGLDevice::Bitmap, width, height);
    m_memoryDevice->SetImage(m_image.get());
    if (!CqvglPort::Attach(m_memoryDevice.get(), className)) {
        m_memoryDevice.reset();
        m_image.reset();
        return false;
    }
    return true;
}

void CqvglPixmap::Detach() {
    if (!m_image) return;
    // The base Detach makes the context current on the device, so the device must still exist
    // here. It leaves m_device set, and a set m_device would make the next Attach fail.
    CqvglPort::Detach();
    m_device = nullptr;
    m_memoryDevice.reset();
    m_image.reset();
}

int CqvglPixmap::ChoosePixelFormat(CpfGLDevice* device) {
    PFD wanted;
    wanted.nSize = sizeof(PFD);
    wanted.nVersion = 1;
    wanted.dwFlags = PFD::PFD_SUPPORT_OPENGL | PFD::PFD_DRAW_TO_BITMAP;
    wanted.iPixelType = PFD::PFD_TYPE_RGBA;
    wanted.cColorBits = 24;
    wanted.cDepthBits = 32;
    return device->ChoosePixelFormat(&wanted);
}
