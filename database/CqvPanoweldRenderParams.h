// The render settings of a document's panorama, kept by the database and
// stored as the project's panorama element.
#pragma once

#include "database/CpwRenderingData.h"
#include "foundation/CqvString.h"

class CqvPanoweldRenderParams : public CpwRenderingData {
public:
    CqvPanoweldRenderParams();
    ~CqvPanoweldRenderParams() override;

    // Reset of the base, then this class's settings; sharpening becomes 1.
    void ResetAll();

    int m_panoramaFormat = 0;
    int m_imageFormat = 0;
    bool m_includeCamera = false;
    CqvString m_outputFolder;
    CqvString m_outputFileName;
    int m_compression = 0;
    bool m_fx = true;
    bool m_ac = false;
    bool m_fourthSwitch = false; // not stored in projects
    bool m_br = false;
};
