// The render settings of a document's panorama, kept by the database and
// stored as the project's panorama element.
#pragma once

#include "database/document/CpwRenderingData.h"
#include "foundation/text/CqvString.h"

class CqvPanoweldRenderParams : public CpwRenderingData {
public:
    CqvPanoweldRenderParams();
    ~CqvPanoweldRenderParams() override;

    // Reset of the base, then this class's settings; sharpening becomes 1.
    void ResetAll();

    int GetPanoramaFormat() const { return m_panoramaFormat; }
    void SetPanoramaFormat(int format) { m_panoramaFormat = format; }
    int GetImageFormat() const { return m_imageFormat; }
    void SetImageFormat(int format) { m_imageFormat = format; }
    bool GetIncludeCamera() const { return m_includeCamera; }
    void SetIncludeCamera(bool include) { m_includeCamera = include; }
    const CqvString& GetOutputFolder() const { return m_outputFolder; }
    void SetOutputFolder(const CqvString& folder) { m_outputFolder = folder; }
    const CqvString& GetOutputFileName() const { return m_outputFileName; }
    void SetOutputFileName(const CqvString& name) { m_outputFileName = name; }
    int GetCompression() const { return m_compression; }
    void SetCompression(int compression) { m_compression = compression; }
    bool GetFx() const { return m_fx; }
    void SetFx(bool on) { m_fx = on; }
    bool GetAc() const { return m_ac; }
    void SetAc(bool on) { m_ac = on; }
    bool GetFourthSwitch() const { return m_fourthSwitch; }
    void SetFourthSwitch(bool on) { m_fourthSwitch = on; }
    bool GetBr() const { return m_br; }
    void SetBr(bool on) { m_br = on; }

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
