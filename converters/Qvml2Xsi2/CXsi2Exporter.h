// The dotXSI 2.0 exporter of Qvml2Xsi2.
#pragma once

#include "converters/Qvml2Xsi/CXsiExporter.h"

class CXsi2Exporter : public CXsiExporter {
public:
    CXsi2Exporter() = default;
    ~CXsi2Exporter() override = default;

    // 0 when the file was written; 1 when the document is not a scene the
    // exporter can serve; 2 when the file could not be written.
    int ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                       unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                       int f6) override {
        return Export(document, outputPath, f1, f2, f3, f4, f5, f6, 2, "Qvml2Xsi2");
    }
};
