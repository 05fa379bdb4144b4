// Maps the manager's settings objects and object lists to the plain
// elements of a container's root; elements it does not know are left alone.
#pragma once

namespace AvZur {

class CCompressionSettings;
class CPlxBillboardTexture;
class CPlxMgr;
class CPlxRenderSettings;
class CPlxXmlElement;

class CPlxXmlBinding {
public:
    // A null manager or root raises the library's failure.
    CPlxXmlBinding(CPlxMgr* manager, CPlxXmlElement* root);

    void WriteAll();
    void ReadAll();

    void WriteBillboards();
    void ReadBillboards();
    void WriteInsertionObject();
    void ReadInsertionObject();
    void WritePreview();
    void ReadPreview();
    void WriteImage();
    void ReadImage();
    void WritePanoramas();
    void ReadPanoramas();
    void WriteAnimations();
    void ReadAnimations();
    void WriteViewObjects();
    void ReadViewObjects();
    void WriteHeliodon();
    void ReadHeliodon();
    void WriteParallelViews();
    void ReadParallelViews();

    static void WriteRendering(CPlxXmlElement* owner, CPlxRenderSettings* settings);
    static void ReadRendering(CPlxXmlElement* owner, CPlxRenderSettings* settings);
    static void WriteCompression(CPlxXmlElement* owner, CCompressionSettings* settings);
    static void ReadCompression(CPlxXmlElement* owner, CCompressionSettings* settings);
    static void WriteTexture(CPlxXmlElement* parent, CPlxBillboardTexture* texture);
    static void ReadTexture(CPlxXmlElement* parent, CPlxBillboardTexture* texture);

private:
    // Removes the first child of that name and appends a new one.
    CPlxXmlElement* Replace(const char* name);
    void WriteOutput(const char* name, CPlxRenderSettings* render, CCompressionSettings* compression);
    void ReadOutput(const char* name, CPlxRenderSettings* render, CCompressionSettings* compression);

    CPlxMgr* m_manager;
    CPlxXmlElement* m_root;
};

} // namespace AvZur
