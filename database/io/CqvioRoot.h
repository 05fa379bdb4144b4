// "qvio": the root of a converter descriptor, listing its importers and exporters.
#pragma once

#include "database/io/CqvioExporter.h"
#include "database/io/CqvioImporter.h"
#include "qvml/xml/CxmlElement.h"

#include <string>
#include <vector>

// The two vectors give typed access to the converters made by CreateImporter and CreateExporter.
// One attached through AddChild alone is not counted or found by index here.
class CqvioRoot : public CxmlElement {
public:
    CqvioRoot() : CxmlElement("qvio") {}

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetVersion(const std::string& version) { m_version = version; }
    const std::string& GetVersion() const { return m_version; }

    // Each call makes a new importer, even when the root has some already.
    CqvioImporter* CreateImporter();
    CqvioExporter* CreateExporter();
    // The names the converter programs use for the same two operations.
    CqvioImporter* AddImporter() { return CreateImporter(); }
    CqvioExporter* AddExporter() { return CreateExporter(); }

    // Valid indexes for GetImporter run from 0 to one below this count, in creation order.
    int GetImporterCount() const { return static_cast<int>(m_importers.size()); }
    CqvioImporter* GetImporter(int index) { return xmlCheckedAt(m_importers, index); }
    const CqvioImporter* GetImporter(int index) const { return xmlCheckedAt(m_importers, index); }
    int GetExporterCount() const { return static_cast<int>(m_exporters.size()); }
    CqvioExporter* GetExporter(int index) { return xmlCheckedAt(m_exporters, index); }
    const CqvioExporter* GetExporter(int index) const { return xmlCheckedAt(m_exporters, index); }

private:
    // Holds until SetVersion is called, so a descriptor read without a "version" attribute reports
    // "1.0".
    std::string m_version = "1.0";
    // Filled by CreateImporter only; nothing in this class removes an entry.
    std::vector<CqvioImporter*> m_importers;
    std::vector<CqvioExporter*> m_exporters;
};
