// Qvml2Ms: a QVML scene to a 3ds max script.
#include "converters/Qvml2Ms/CMsExporter.h"
#include "converters/exporter/cvConverterProgram.h"

int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Qvml2Ms", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SExporterProgram program{
        {"Qvml2Ms",
         true,
         "1.0",
         "Discreet",
         "Max Script",
         "",
         "ms",
         {{2, 3}, {1, 3}, {4, 3}, {3, 3}},
         {1, 2, 4, 5}},
        ".ms",
        false,
    };
    return RunExporter(line, program, [](CqvmlDocument& document, const CqvString& output) {
        CMsExporter exporter;
        const int result = exporter.ExportDocument(&document, output, 1, 1, 1, 1, 1, 1);
        ReportExport("Qvml2Ms", exporter);
        return result == 0 ? kDone : kConversionFailed;
    });
}
