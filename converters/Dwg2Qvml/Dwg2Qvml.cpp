// Dwg2Qvml: the model space of a CAD drawing (ASCII DXF) to QVML.
#include "converters/Dwg2Qvml/CDwgImporter.h"
#include "converters/importer/cvImporterProgram.h"

int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    // RunImporter takes a single line instead of argv, so the arguments are joined first; a
    // failure ends the program before any document exists.
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Dwg2Qvml", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    const SDescriptor descriptor{"Dwg2Qvml", false, "1.0", "AutoCAD", "DXF", "", "dxf", {}, {}};
    return RunImporter(line, descriptor, [](CqvmlDocument& document, const CqvString& input) {
        // A new importer for each call keeps the current object and insert records of one drawing
        // out of the next.
        CDwgImporter importer;
        const int result = importer.importDrawing(&document, input);
        if (result != 0)
            Report("Dwg2Qvml", importer.GetFailure());
        return result;
    });
}
