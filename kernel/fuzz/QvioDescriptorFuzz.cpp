// libFuzzer target: a converter descriptor ("*.qvio") as the program reads it
// from its folder. A descriptor that parses must write out and read back the
// same from the second write on, and the import and export kernel must take
// from it one format per converter that names a translator, nothing else.
#include "database/io/CqvioDocument.h"
#include "database/io/CqvioParser.h"
#include "kernel/kernels/CqvIOKernel.h"
#include "platform/files/pfFuzzScratch.h"
#include "qvml/xml/CxmlFormatter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

// A kernel over an empty descriptor folder, so that only the built-in
// formats are there before the fuzzed descriptor is read.
class FuzzIOKernel : public CqvIOKernel {
public:
    FuzzIOKernel() : CqvIOKernel(CqvString("/nonexistent-tf-descriptors/")) {}
};

bool Read(const std::string& text, CqvioDocument& document) {
    CqvioParser parser;
    return parser.ParseMemory(text.data(), text.size(), &document);
}

std::string Write(const CqvioDocument& document) {
    std::ostringstream out;
    WriteXmlDocument(out, document);
    return out.str();
}

int Translated(const CqvioRoot* root, bool exporters) {
    int count = 0;
    const int n = root == nullptr ? 0 : exporters ? root->GetExporterCount() : root->GetImporterCount();
    for (int i = 0; i < n; ++i)
        count += (exporters ? root->GetExporter(i)->GetTranslator() : root->GetImporter(i)->GetTranslator()) !=
                         nullptr
                     ? 1
                     : 0;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CqvioDocument first;
    if (!Read(text, first))
        return 0;
    const std::string once = Write(first);
    CqvioDocument second, third;
    if (!Read(once, second))
        std::abort(); // written, but not readable
    const std::string twice = Write(second);
    if (!Read(twice, third) || Write(third) != twice)
        std::abort(); // not the same on the way back

    // The kernel keeps the formats of every descriptor read: made afresh
    // before they pile up over a long run.
    static std::unique_ptr<FuzzIOKernel> made;
    if (!made || made->GetExporterCount() + made->GetImporterCount() > 10000)
        made = std::make_unique<FuzzIOKernel>();
    FuzzIOKernel& kernel = *made;
    const std::string& path = pfFuzzScratchPath("/tmp/tfqvio-fuzz-XXXXXX");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0)
        std::abort();
    const int exporters = kernel.GetExporterCount();
    const int importers = kernel.GetImporterCount();
    if (!kernel.readConverterDescriptor(CqvString(path.c_str())))
        std::abort(); // the same bytes parsed above
    if (kernel.GetExporterCount() - exporters != Translated(first.GetRoot(), true) ||
        kernel.GetImporterCount() - importers != Translated(first.GetRoot(), false))
        std::abort();
    return 0;
}
