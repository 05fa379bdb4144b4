// Zur2Qvml: an Artlantis scene file (".zur" or ".opt") to QVML through libCPlx.so.
#include "converters/Zur2Qvml/CPlxSceneConverter.h"
#include "converters/importer/cvImporterProgram.h"
#include "converters/zurclient/CPlxFileStream.h"

int main(int argc, char** argv) {
    using namespace cvProgram;
    std::string line;
    if (!RebuildCommandLine(argc, argv, line)) {
        Report("Zur2Qvml", "a path holds a double quote, which the command line cannot carry");
        return kNoInput;
    }
    // Called before RunImporter, because the input is opened inside it.
    AvZur::CPlxFileStream::ProtectFilesRead();
    const SDescriptor descriptor{"Zur2Qvml", false, "1.0", "Abvent", "ZUR", "", "zur", {}, {}};
    return RunImporter(line, descriptor, [](CqvmlDocument& document, const CqvString& input) {
        CPlxSceneConverter converter;
        // The converter's 0 or 1 goes back to RunImporter unchanged. The reason is held by the
        // converter, which ends with this lambda, so it is reported here.
        const int result = converter.Convert(&document, input);
        if (result != 0)
            Report("Zur2Qvml", converter.GetFailure());
        return result;
    });
}
