// Qvml2Lw6: a QVML scene to a LightWave 6 scene and its LWO2 object files.
#include "converters/Qvml2Lw6/CLw6Exporter.h"
#include "converters/exporter/cvConverterProgram.h"

int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    // RunExporter takes one command line, so the arguments are joined back first; a failure here
    // returns before any document is opened.
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Qvml2Lw6", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SExporterProgram program{
        {"Qvml2Lw6",
         true,
         "1.0",
         "NewTek",
         "LightWave 3D",
         "6.0",
         "lws",
         {{2, 3}, {1, 3}, {4, 3}, {3, 3}},
         {4, 1}},
        ".lws",
        false,
    };
    return RunExporter(line, program, [](CqvmlDocument& document, const CqvString& output) {
        // Built inside the callback, so the set of used file names starts empty for each document.
        CLw6Exporter exporter;
        const int result = exporter.ExportDocument(&document, output, 1, 1, 1, 1, 1, 3);
        ReportExport("Qvml2Lw6", exporter);
        // Results 1 and 2 both become kConversionFailed.
        return result == 0 ? kDone : kConversionFailed;
    });
}
