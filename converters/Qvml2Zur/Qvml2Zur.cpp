// Qvml2Zur: a QVML scene to an Artlantis scene file (".zur") through libCPlx.so.
#include "converters/Qvml2Zur/CPlxExporter.h"
#include "converters/exporter/cvConverterProgram.h"

int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    // The exporter program takes one command line string, so the arguments are joined again first.
    // A path that cannot survive the joining ends the run before anything is exported.
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Qvml2Zur", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SExporterProgram program{
        {"Qvml2Zur", true, "1.0", "Abvent", "ZUR", "", "zur", {{2, 4}, {3, 4}}, {}},
        ".zur",
        false,
    };
    return RunExporter(line, program, [](CqvmlDocument& document, const CqvString& output) {
        // Failure reason and warnings live inside this exporter, so ReportExport has to run before
        // the lambda returns and destroys it.
        CPlxExporter exporter;
        const int result = exporter.ExportDocument(&document, output, 1, 1, 1, 1, 1, 1);
        ReportExport("Qvml2Zur", exporter);
        return result == 0 ? kDone : kConversionFailed;
    });
}
