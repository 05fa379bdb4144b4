// Qvml2Wrl: a QVML scene to a VRML 97 world, its panorama images beside it.
#include "converters/Qvml2Wrl/CWrlExporter.h"
#include "converters/exporter/cvConverterProgram.h"

int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Qvml2Wrl", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SExporterProgram program{
        {"Qvml2Wrl", true, "1.0", "", "VRML", "97", "wrl", {{2, 3}, {1, 3}, {3, 3}}, {1, 2}},
        ".wrl",
        false,
    };
    return RunExporter(line, program, [](CqvmlDocument& document, const CqvString& output) {
        CWrlExporter exporter;
        const int result = exporter.ExportDocument(&document, output, 1, 1, 1, 1, 1, 1);
        ReportExport("Qvml2Wrl", exporter);
        return result == 0 ? kDone : kConversionFailed;
    });
}
