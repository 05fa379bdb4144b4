// Qvml2Dwg: the meshes and rulers of a QVML scene to a CAD drawing (DXF).
#include "converters/Qvml2Dwg/CDwgExporter.h"
#include "converters/exporter/cvConverterProgram.h"

// Builds one command line from the arguments and runs the exporter through RunExporter.
int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Qvml2Dwg", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SExporterProgram program{
        {"Qvml2Dwg", true, "1.0", "AutoCAD", "DXF", "", "dxf", {{2, 4}}, {}},
        ".dxf",
        true,
    };
    return RunExporter(line, program, [](CqvmlDocument& document, const CqvString& output) {
        CDwgExporter exporter;
        // The exporter starts out set to DWG, which ExportDocument refuses, so this has to come
        // before the call.
        exporter.setFileFormat(1);
        const int result = exporter.ExportDocument(&document, output, 1, 1, 1, 1, 1, 1);
        // Called on success too, since a finished drawing can still carry warnings about rulers
        // left out.
        ReportExport("Qvml2Dwg", exporter);
        return result == 0 ? kDone : kConversionFailed;
    });
}
