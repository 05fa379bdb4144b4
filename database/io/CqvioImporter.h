// "importer": one import converter of a descriptor.
#pragma once

#include "database/io/CqvioTranslator.h"
#include "qvml/xml/CxmlElement.h"

class CqvioImporter : public CxmlElement {
public:
    CqvioImporter() : CxmlElement("importer") {}

    bool IsSkippedOnWrite() const override { return false; }

    // The first translator created is the importer's translator.
    CqvioTranslator* CreateTranslator();
    CqvioTranslator* GetTranslator() { return m_translator; }
    const CqvioTranslator* GetTranslator() const { return m_translator; }

private:
    CqvioTranslator* m_translator = nullptr;
};
