// Qvml2Sw3d: a QVML scene to a Shockwave 3D file, with the geometry and the
// texture quality (percent) as two optional numbers after the paths.
#include "converters/Qvml2Sw3d/CShockwave3DExporter.h"
#include "converters/Qvml2Sw3d/Sw3dCommandLine.h"
#include "converters/exporter/cvConverterProgram.h"

int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    if (!sw3dProgram::RebuildCommandLine(argc, argv, line)) {
        Report("Qvml2Sw3d", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SExporterProgram program{
        {"Qvml2Sw3d",
         true,
         "1.0",
         "Macromedia\xc2\xae",
         "Shockwave\xc2\xae",
         "",
         "w3d",
         {{2, 3}, {3, 3}, {1, 3}},
         {2}},
        ".w3d",
        false,
    };
    if (line.empty())
        return RunExporter(line, program, nullptr);
    const sw3dProgram::SArguments arguments = sw3dProgram::ScanArguments(line);
    if (arguments.input.empty()) {
        Report("Qvml2Sw3d", "no input path: give the input path, then the output path, each as one argument");
        return kNoInput;
    }
    // The paths alone go on to the common run; the qualities stay here.
    std::string paths = "\"" + arguments.input + "\"";
    if (!arguments.output.empty())
        paths += " \"" + arguments.output + "\"";
    return RunExporter(paths, program, [&](CqvmlDocument& document, const CqvString& output) {
        CShockwave3DExporter exporter;
        exporter.setTextureQuality(arguments.textureQuality);
        exporter.setGeometryQuality(arguments.geometryQuality);
        const int result = exporter.ExportDocument(&document, output, 1, 1, 1, 1, 1, 1);
        ReportExport("Qvml2Sw3d", exporter);
        return result == 0 ? kDone : kConversionFailed;
    });
}
