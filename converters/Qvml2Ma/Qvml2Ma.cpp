// Qvml2Ma: a QVML scene to a Maya ASCII scene.
#include "converters/Qvml2Ma/CMaExporter.h"
#include "converters/exporter/cvConverterProgram.h"

int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Qvml2Ma", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SExporterProgram program{
        {"Qvml2Ma",
         true,
         "1.2",
         "AliasWavefront",
         "Maya\xc2\xae ASCII",
         "",
         "ma",
         {{2, 3}, {1, 3}, {4, 3}, {3, 3}},
         {1, 6, 4, 5}},
        ".ma",
        false,
    };
    return RunExporter(line, program, [](CqvmlDocument& document, const CqvString& output) {
        CMaExporter exporter;
        exporter.SetProgramVersion(CqvString("1.4"));
        const int result = exporter.ExportDocument(&document, output, 1, 1, 1, 1, 1, 1);
        ReportExport("Qvml2Ma", exporter);
        return result == 0 ? kDone : kConversionFailed;
    });
}
