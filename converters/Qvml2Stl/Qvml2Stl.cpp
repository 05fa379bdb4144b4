// Qvml2Stl: a QVML scene to an ASCII STL file.
#include "converters/Qvml2Stl/CStlExporter.h"
#include "converters/exporter/cvConverterProgram.h"

int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Qvml2Stl", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SExporterProgram program{
        {"Qvml2Stl", true, "1.0", "StereoLithography", "STL", "", "stl", {{2, 4}}, {}},
        ".stl",
        true,
    };
    return RunExporter(line, program, [](CqvmlDocument& document, const CqvString& output) {
        CStlExporter exporter;
        const int result = exporter.ExportDocument(&document, output, 1, 1, 1, 1, 1, 1);
        ReportExport("Qvml2Stl", exporter);
        return result == 0 ? kDone : kConversionFailed;
    });
}
