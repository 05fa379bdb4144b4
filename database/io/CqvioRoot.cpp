/*
 * Writes the descriptor's version and creates its importers and exporters, each kind recorded in
 * its own list.
 */
#include "database/io/CqvioRoot.h"

#include "qvml/xml/CxmlFormatter.h"

void CqvioRoot::WriteAttributes(CxmlFormatter& formatter) const {
    formatter.WriteAttribute("version", m_version);
}

CqvioImporter* CqvioRoot::CreateImporter() {
    CqvioImporter* importer = AddTypedChild<CqvioImporter>();
    // Appending keeps the indexes of earlier importers unchanged.
    m_importers.push_back(importer);
    return importer;
}

CqvioExporter* CqvioRoot::CreateExporter() {
    CqvioExporter* exporter = AddTypedChild<CqvioExporter>();
    m_exporters.push_back(exporter);
    return exporter;
}
