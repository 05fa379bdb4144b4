#include "database/document/CqvPanoweldRenderParams.h"

CqvPanoweldRenderParams::CqvPanoweldRenderParams() {
    ResetAll();
}

CqvPanoweldRenderParams::~CqvPanoweldRenderParams() = default;

void CqvPanoweldRenderParams::ResetAll() {
    Reset();
    m_panoramaFormat = 0;
    m_imageFormat = 0;
    m_includeCamera = false;
    m_outputFolder.Empty();
    m_outputFileName.Empty();
    m_compression = 0;
    m_fx = true;
    m_ac = false;
    m_fourthSwitch = false;
    m_br = false;
    m_sharpening = 1;
}
