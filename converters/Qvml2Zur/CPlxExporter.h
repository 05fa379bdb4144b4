// Writes a QVML scene as a ZUR scene through the ZUR library: one point per
// world vertex (z negated), one polygon per mesh face, one material per QVML
// material the meshes use, a white light "L1" and a black background.
#pragma once

#include "converters/exporter/CGenericTranslator.h"

namespace AvZur {
class CPlxMgr;
}

class CPlxExporter : public CGenericTranslator {
public:
    CPlxExporter() = default;
    ~CPlxExporter() override = default;

    // 0 when the file was written; 1 when the scene cannot be served, the
    // manager was not made or the file was not written (the reason is kept;
    // the old file stays).
    int ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                       unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                       int f6) override;
    CqvString DefaultExtension() const override { return CqvString(".zur"); }

    // Fills the manager's scene after the feature switches.
    void BuildScene(AvZur::CPlxMgr& manager);

private:
    void WriteMaterials(AvZur::CPlxMgr& manager);
    void WriteGeometry(AvZur::CPlxMgr& manager, bool withMaterials);

    // Collected material to the index of its ZUR material, -1 before it has one.
    std::vector<int> m_zurMaterial;
};
