// Reads a converter descriptor into its typed classes. Descriptor tags under a
// parent of the wrong kind are built but stay out of the typed lists, so no
// reader of the descriptor sees them.
#pragma once

#include "qvml/xml/CxmlParser.h"

class CqvioParser : public CxmlParser {
public:
    CqvioParser() = default;
    ~CqvioParser() override = default;

    CxmlElement* CreateElement(CxmlElement* parsed, CxmlElement* parent) override;
};
