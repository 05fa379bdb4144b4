/*
 * Creates an exporter's child elements and records them for typed access, features and image
 * formats in creation order.
 */
#include "database/io/CqvioExporter.h"

CqvioTranslator* CqvioExporter::CreateTranslator() {
    CqvioTranslator* translator = AddTypedChild<CqvioTranslator>();
    // A later translator is still created and returned, but GetTranslator keeps giving the first.
    if (!m_translator)
        m_translator = translator;
    return translator;
}

CqvioFeature* CqvioExporter::AddFeature() {
    CqvioFeature* feature = AddTypedChild<CqvioFeature>();
    m_features.push_back(feature);
    return feature;
}

CqvioImageFormat* CqvioExporter::AddImageFormat() {
    CqvioImageFormat* format = AddTypedChild<CqvioImageFormat>();
    m_imageFormats.push_back(format);
    return format;
}
