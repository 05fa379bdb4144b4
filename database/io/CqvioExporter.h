// "exporter": one export converter of a descriptor, with the content it takes
// and the texture image formats it accepts.
#pragma once

#include "database/io/CqvioFeature.h"
#include "database/io/CqvioImageFormat.h"
#include "database/io/CqvioTranslator.h"
#include "qvml/xml/CxmlElement.h"

#include <vector>

class CqvioExporter : public CxmlElement {
public:
    CqvioExporter() : CxmlElement("exporter") {}

    bool IsSkippedOnWrite() const override { return false; }

    // The first translator created is the exporter's translator.
    CqvioTranslator* CreateTranslator();
    CqvioTranslator* GetTranslator() { return m_translator; }
    const CqvioTranslator* GetTranslator() const { return m_translator; }

    CqvioFeature* AddFeature();
    int GetFeatureCount() const { return static_cast<int>(m_features.size()); }
    CqvioFeature* GetFeature(int index) { return xmlCheckedAt(m_features, index); }
    const CqvioFeature* GetFeature(int index) const { return xmlCheckedAt(m_features, index); }

    CqvioImageFormat* AddImageFormat();
    int GetImageFormatCount() const { return static_cast<int>(m_imageFormats.size()); }
    CqvioImageFormat* GetImageFormat(int index) { return xmlCheckedAt(m_imageFormats, index); }
    const CqvioImageFormat* GetImageFormat(int index) const { return xmlCheckedAt(m_imageFormats, index); }

private:
    CqvioTranslator* m_translator = nullptr;
    std::vector<CqvioFeature*> m_features;
    std::vector<CqvioImageFormat*> m_imageFormats;
};
