// Writes a QVML scene as one dotXSI text file: the file information, the
// coordinate system and angle unit, the shots as the keys of one animated
// camera, the locators as children of one helper model, and the material
// library followed by one model per mesh object. The two format versions
// differ only in a few lines (CXsi3Exporter, CXsi2Exporter).
#pragma once

#include "converters/exporter/CGenericTranslator.h"

#include <string>
#include <vector>

class CXsiExporter : public CGenericTranslator {
public:
    CXsiExporter() = default;
    ~CXsiExporter() override = default;

    CqvString DefaultExtension() const override { return CqvString(".xsi"); }

    // dotXSI has no escapes: the characters that would end a name, a string
    // or a statement become "_"; names lose their blanks too.
    static std::string XsiText(std::string text);
    static std::string XsiName(std::string text);

    int writeXsiScene(std::string& out, int version);
    int writeXsiHelpers(std::string& out);
    int writeXsiMaterialsAndModels(std::string& out, int version);
    int writeXsiModel(std::string& out, int o, int version);

protected:
    // The whole export in the given version: 0 when the file was written, 1
    // when the document is not a scene the exporter can serve, 2 when the
    // file could not be written.
    int Export(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1, unsigned char f2,
               unsigned char f3, unsigned char f4, unsigned char f5, int f6, int version,
               const char* originator);

private:
    std::vector<std::string> m_materialNames; // by material, unique in the file
};
