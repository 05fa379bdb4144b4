/*
 * Holds the renderer's settings and manages the lifetime of its output and mask images. The
 * settings are filled in first, then CreateOutputImage derives the pixel type and size from them
 * and replaces both images. The ownership flag decides whether releasing the output image deletes
 * it or merely forgets it. Reset serves the constructor and the destructor as well, so it must
 * work on a freshly built object.
 */
#include "database/document/CpwRenderingData.h"

#include "image/model/CqvImageT.h"

#include <utility>

CpwRenderingData::CpwRenderingData() {
    for (int slot = 0; slot <= 4; ++slot)
        m_entries[slot] = nullptr;
    CpwRenderingData::Reset();
}

CpwRenderingData::CpwRenderingData(CqvImage* outputImage) : CpwRenderingData() {
    // The delegated constructor has already run Reset, which would otherwise drop this pointer.
    m_outputImage = outputImage;
    m_ownsOutputImage = false;
}

CpwRenderingData::~CpwRenderingData() {
    CpwRenderingData::Reset();
}

void CpwRenderingData::Reset() {
    for (auto& table : m_workTables)
        table.clear();
    m_memory.FreeAll();
    // Must run before the ownership flag is lowered below, or an owned image would be forgotten
    // without being deleted.
    ReleaseOutputImage();
    ReleaseMaskImage();
    m_ownsOutputImage = false;
    m_orientation = 0;
    m_renderingMode = 0;
    m_sharpening = 0;
    m_interpolation = 2;
    m_camera = CqvCameraParameters();
    m_viewWidth = 0;
    m_viewHeight = 0;
    m_outputWidth = 0;
    m_outputHeight = 0;
    m_channels = 3;
    m_bitsPerChannel = 8;
    m_useAlternativeSize = false;
}

void CpwRenderingData::CreateOutputImage(bool withMask) {
    if (m_outputWidth == 0 || m_outputHeight == 0)
        return;
    int width = m_useAlternativeSize ? m_alternativeWidth : m_outputWidth;
    int height = m_useAlternativeSize ? m_alternativeHeight : m_outputHeight;
    if (m_orientation == 1 || m_orientation == 2 || m_orientation == 4 || m_orientation == 5)
        std::swap(width, height);
    ReleaseOutputImage();
    ReleaseMaskImage();
    // Channels and depth folded into one number: 3 channels of 8 bits give 308. A combination not
    // listed leaves the output image null, though a mask may still be made.
    const int format = m_channels * 100 + m_bitsPerChannel;
    switch (format) {
    case 108:
        m_outputImage = new CqvImageT<CqvGrayT<unsigned char>>(width, height, false);
        break;
    case 116:
        m_outputImage = new CqvImageT<CqvGrayT<unsigned short>>(width, height, false);
        break;
    case 308:
        m_outputImage = new CqvImageT<CqvColor>(width, height, false);
        break;
    case 316:
        m_outputImage = new CqvImageT<CqvColor16>(width, height, false);
        break;
    case 408:
        m_outputImage = new CqvImageT<CqvRGBA>(width, height, false);
        break;
    case 416:
        m_outputImage = new CqvImageT<CqvRGBA16>(width, height, false);
        break;
    default:
        m_outputImage = nullptr;
        break;
    }
    if (withMask) {
        if (m_bitsPerChannel == 8)
            m_maskImage = new CqvImageT<CqvGrayT<unsigned char>>(width, height, false);
        else if (m_bitsPerChannel == 16)
            m_maskImage = new CqvImageT<CqvGrayT<unsigned short>>(width, height, false);
    }
    // Set last because ReleaseOutputImage lowers the flag; from here on the image is deleted on
    // release, even if a caller's image was in use before.
    m_ownsOutputImage = true;
}

void CpwRenderingData::ReleaseOutputImage() {
    if (m_ownsOutputImage)
        delete m_outputImage;
    m_outputImage = nullptr;
    m_ownsOutputImage = false;
}

void CpwRenderingData::ReleaseMaskImage() {
    delete m_maskImage;
    m_maskImage = nullptr;
}
