#include "converters/importer/cvImporterProgram.h"

#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/exporter/cvFiles.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/xml/CxmlFormatter.h"

#include <exception>
#include <ostream>
#include <streambuf>

namespace cvProgram {

namespace {

// Lets the QVML writer fill the temporary file of an atomic save.
class AtomicFileBuffer : public std::streambuf {
public:
    explicit AtomicFileBuffer(CqvAtomicTextFile& file) : m_file(file) {
        setp(m_buffer, m_buffer + sizeof m_buffer);
    }
    ~AtomicFileBuffer() override { sync(); }

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0)
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        m_file.Write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
        setp(m_buffer, m_buffer + sizeof m_buffer);
        return m_file.IsGood() ? 0 : -1;
    }

private:
    CqvAtomicTextFile& m_file;
    char m_buffer[1 << 16];
};

} // namespace

int RunImporter(const std::string& line, const SDescriptor& descriptor, const ImportStep& step) {
    if (line.empty()) {
        WriteDescriptor(descriptor);
        return kDone;
    }
    CqvAtomicTextFile::InstallSignalCleanup();
    const std::string& name = descriptor.program;
    std::string input, output;
    ScanPaths(line, input, output);
    if (input.empty()) {
        Report(name, "no input path: give the input path, then the output path, each as one argument");
        return kNoInput;
    }
    if (!CheckPaths(name, input, output))
        return kConversionFailed;
    if (output.empty())
        output = DeriveOutputPath(CqvString(input), CqvString(".qvi")).ToCharString();
    // A device or a FIFO would never end or never start.
    std::string why;
    if (!cvFiles::IsRegularFile(input, why)) {
        Report(name, cvFiles::Shown(input) + ": cannot be read: " + why);
        return kConversionFailed;
    }
    cvFiles::ProtectInput(cvFiles::IdOf(input));

    CqvmlDocument document;
    try {
        if (step(document, CqvString(input)) != 0)
            return kConversionFailed;
    } catch (const std::exception& failure) {
        Report(name, failure.what());
        return kConversionFailed;
    }
    // The input and the libraries it named were read; none is written over.
    if (cvFiles::IsProtectedInput(output)) {
        Report(name, "the output \"" + cvFiles::Shown(output) +
                         "\" is a file this run reads; it is not written over");
        return kConversionFailed;
    }
    // Without indentation; an old file is replaced only by a complete new one.
    CqvAtomicTextFile file(output);
    bool written;
    {
        AtomicFileBuffer buffer(file);
        std::ostream stream(&buffer);
        CxmlFormatter formatter(stream, false);
        formatter.Write(document);
        stream.flush();
        written = stream.good() && !formatter.HasFailed();
    }
    if (!written && file.GetError().empty()) {
        Report(name, "the document cannot be written so that it reads back the same");
        return kConversionFailed;
    }
    if (!written || !file.Commit()) {
        Report(name, cvFiles::Shown(file.GetError()));
        return kConversionFailed;
    }
    return kDone;
}

} // namespace cvProgram
