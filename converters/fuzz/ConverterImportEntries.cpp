#include "converters/fuzz/ConverterImportEntries.h"

#include "converters/Dwg2Qvml/CDwgImporter.h"
#include "converters/fuzz/FuzzScratch.h"
#include "converters/fuzz/QvmlIndexCheck.h"
#include "converters/importer/CqvMaterialParsedFromMtl.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlProject.h"

EqvObjImportOutcome dwgImportEntry(const std::uint8_t* data, std::size_t size) {
    if (!fuzzWriteScratchFile("in.dxf", data, size))
        return EqvObjImportOutcome::Refused;
    CqvmlDocument document;
    CDwgImporter importer;
    if (importer.importDrawing(&document, CqvString(fuzzScratchFolder() + "in.dxf")) != 0)
        return EqvObjImportOutcome::Refused;
    return qvmlIndicesNameElements(document) ? EqvObjImportOutcome::Imported : EqvObjImportOutcome::Broken;
}

EqvObjImportOutcome mtlReadEntry(const std::uint8_t* data, std::size_t size) {
    if (!fuzzWriteScratchFile("in.mtl", data, size))
        return EqvObjImportOutcome::Refused;
    CqvmlDocument document;
    CqvmlProject* project = document.NewProject();
    if (!project)
        return EqvObjImportOutcome::Refused;
    CqvMaterialParsedFromMtl reader;
    reader.Read(CqvString(fuzzScratchFolder() + "in.mtl"), project);
    // One name kept for each material made, never more.
    if (static_cast<int>(reader.GetMaterialNames().size()) > project->GetMaterialCount())
        return EqvObjImportOutcome::Broken;
    return reader.GetProblem().empty() ? EqvObjImportOutcome::Imported : EqvObjImportOutcome::Refused;
}
