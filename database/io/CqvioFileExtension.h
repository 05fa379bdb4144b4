// "extension": one file extension (without its dot) of a converter's format.
#pragma once

#include "qvml/xml/CxmlElement.h"

#include <string>

class CqvioFileExtension : public CxmlElement {
public:
    CqvioFileExtension() : CxmlElement("extension") {}

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetString(const std::string& text) { m_string = text; }
    const std::string& GetString() const { return m_string; }

private:
    std::string m_string;
};
