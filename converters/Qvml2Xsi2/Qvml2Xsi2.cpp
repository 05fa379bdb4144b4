// Qvml2Xsi2: a QVML scene to a dotXSI 2.0 file.
#include "converters/Qvml2Xsi2/CXsi2Exporter.h"
#include "converters/exporter/cvConverterProgram.h"

int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Qvml2Xsi2", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SExporterProgram program{
        {"Qvml2Xsi2",
         true,
         "1.0",
         "SOFTIMAGE\xc2\xae",
         "XSI File Format",
         "v2.0",
         "xsi",
         {{2, 3}, {1, 3}, {4, 3}, {3, 3}},
         {6}},
        ".xsi",
        true,
    };
    return RunExporter(line, program, [](CqvmlDocument& document, const CqvString& output) {
        CXsi2Exporter exporter;
        const int result = exporter.ExportDocument(&document, output, 1, 1, 1, 1, 1, 1);
        ReportExport("Qvml2Xsi2", exporter);
        return result == 0 ? kDone : kConversionFailed;
    });
}
