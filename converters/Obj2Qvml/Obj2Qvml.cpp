// Obj2Qvml: a Wavefront OBJ file, with the MTL libraries it names, to QVML.
#include "converters/Obj2Qvml/CObjImporter.h"
#include "converters/importer/cvImporterProgram.h"

// Joins the arguments into one command line and lets RunImporter drive the import through the
// callback.
int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Obj2Qvml", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SDescriptor descriptor{"Obj2Qvml", false, "1.2", "AliasWavefront", "OBJ", "", "obj", {}, {}};
    return RunImporter(line, descriptor, [](CqvmlDocument& document, const CqvString& input) {
        // A new importer for each call starts with empty vertex lists and no current object.
        CObjImporter importer;
        importer.SetOneObjectPerGroup(true);
        const int result = importer.Import(&document, input);
        // Warnings are printed even when the import succeeds, and ahead of the failure when it
        // does not.
        for (const std::string& warning : importer.GetWarnings())
            Report("Obj2Qvml", "warning: " + warning);
        if (result != 0)
            Report("Obj2Qvml", importer.GetFailure());
        return result;
    });
}
