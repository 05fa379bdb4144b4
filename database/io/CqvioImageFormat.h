// "support": a texture image format an exporter accepts.
#pragma once

#include "qvml/xml/CxmlElement.h"

#include <string>

class CqvioImageFormat : public CxmlElement {
public:
    CqvioImageFormat() : CxmlElement("support") {}

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    // Format codes: 1 jpg, 2 png, 3 pnm, 4 tga, 5 tif, 6 pic.
    void SetFormat(int format) { m_format = format; }
    int GetFormat() const { return m_format; }

    // Empty for a code outside the table; 0 for an unknown word.
    static std::string FormatName(int format);
    static int ParseFormat(const std::string& word);

private:
    int m_format = 0;
};
