/*
 * Ties a port to a window's device and picks the pixel format for it. The device pointer is
 * borrowed, and a non-null one marks the display as attached. Formats are compared by RateFormat,
 * with the device's own choice as the fallback when none of them scores.
 */
#include "gl/CbnglDisplay.h"

#include "platform/gl/CpfGLDevice.h"

using PFD = CbnPixelFormatDescriptor;

CbnglDisplay::~CbnglDisplay() = default;

bool CbnglDisplay::Attach(CpfGLDevice* windowDevice, const char* className) {
    if (!windowDevice) return false;
    m_clientDevice = windowDevice;
    // The device is recorded before the base attaches and taken back on failure, so Detach then
    // has nothing to do.
    if (!CqvglPort::Attach(windowDevice, className)) {
        m_clientDevice = nullptr;
        return false;
    }
    return true;
}

void CbnglDisplay::Detach() {
    if (!m_clientDevice) return;
    CqvglPort::Detach();
    if (m_device == m_clientDevice) m_device = nullptr;
    m_clientDevice = nullptr;
}

int CbnglDisplay::RateFormat(const PFD& d) {
    const std::uint32_t needed = PFD::PFD_SUPPORT_OPENGL | PFD::PFD_DRAW_TO_WINDOW;
    if ((d.dwFlags & needed) != needed || d.cDepthBits <= 8 || d.iPixelType != PFD::PFD_TYPE_RGBA) return 0;
    // Depth 24 and colour 32 give 56; double buffering makes it 312, and a non-generic format
    // 1336.
    int score = d.cDepthBits + d.cColorBits;
    if (d.dwFlags & PFD::PFD_DOUBLEBUFFER) score += 256;
    if (!(d.dwFlags & PFD::PFD_GENERIC_FORMAT)) score += 1024;
    return score;
}

int CbnglDisplay::ChoosePixelFormat(CpfGLDevice* device) {
    PFD wanted;
    wanted.nSize = sizeof(PFD);
    wanted.nVersion = 1;
    wanted.dwFlags = PFD::PFD_SUPPORT_OPENGL | PFD::PFD_DRAW_TO_WINDOW | PFD::PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD::PFD_TYPE_RGBA;
    wanted.cColorBits = 24;
    wanted.cDepthBits = 32;
    wanted.iLayerType = PFD::PFD_MAIN_PLANE;
    PFD scratch;
    const int count = device->DescribePixelFormat(1, sizeof scratch, &scratch);
    int result = device->ChoosePixelFormat(&wanted);
    if (result == 0) return 0;
    int best = 0;
    for (int index = count; index >= 1; --index) {
        device->DescribePixelFormat(index, sizeof scratch, &scratch);
        const int score = RateFormat(scratch);
        // Counting down with a strict comparison lets the highest index win a tie.
        if (score > best) {
            result = index;
            best = score;
        }
    }
    return result;
}
