// Qvml2Obj: a QVML scene to a Wavefront OBJ file and its MTL library beside it.
#include "converters/Qvml2Obj/CMtlExporter.h"
#include "converters/Qvml2Obj/CObjExporter.h"
#include "converters/exporter/cvConverterProgram.h"
#include "foundation/files/PathUtils.h"

int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Qvml2Obj", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SExporterProgram program{
        {"Qvml2Obj", true, "1.0", "AliasWavefront", "OBJ", "", "obj", {{2, 4}, {3, 3}}, {1, 2, 3, 4, 5, 6}},
        ".obj",
        false,
    };
    return RunExporter(line, program, [](CqvmlDocument& document, const CqvString& output) {
        CObjExporter objExporter;
        CMtlExporter mtlExporter;
        // Both files are one save: each is finished under a temporary name and
        // both are renamed only when both were written.
        objExporter.SetDeferredPublish(true);
        mtlExporter.SetDeferredPublish(true);
        const int objResult = objExporter.ExportDocument(&document, output, 1, 1, 1, 1, 1, 1);
        ReportExport("Qvml2Obj", objExporter);
        if (objResult != 0)
            return kConversionFailed;
        // Beside the OBJ file under its base name, the name its "mtllib" line gives.
        const CqvString mtlPath = DeriveOutputPath(output, CqvString(".mtl"));
        const int mtlResult = mtlExporter.ExportDocument(&document, mtlPath, 1, 1, 1, 1, 1, 1);
        if (mtlResult != 0 || !mtlExporter.PublishOutput(true)) {
            ReportExport("Qvml2Obj", mtlExporter);
            return kSecondFileFailed;
        }
        ReportExport("Qvml2Obj", mtlExporter);
        if (!objExporter.PublishOutput()) {
            // The library goes back to what it was, so neither file changed.
            mtlExporter.RestoreOutput();
            ReportExport("Qvml2Obj", objExporter);
            return kConversionFailed;
        }
        return kDone;
    });
}
