#include "converters/exporter/cvConverterProgram.h"

#include "converters/exporter/CGenericTranslator.h"
#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/exporter/cvFiles.h"
#include "database/io/CqvioDocument.h"
#include "foundation/files/PathUtils.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/xml/xmlSaveFile.h"

#include <cstdio>
#include <exception>

namespace cvProgram {

bool RebuildCommandLine(int argc, const char* const* argv, std::string& line) {
    line.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        if (argument.find('"') != std::string::npos)
            return false;
        if (i > 1)
            line += ' ';
        line += '"' + argument + '"';
    }
    return true;
}

namespace {

// One "%[^\"]" between quotes at pos: at least one character; pos moves past
// the closing quote. False leaves the field as it was.
bool ScanQuoted(const std::string& line, std::size_t& pos, std::string& field) {
    if (pos >= line.size() || line[pos] != '"')
        return false;
    const std::size_t close = line.find('"', pos + 1);
    const std::size_t end = close == std::string::npos ? line.size() : close;
    if (end == pos + 1)
        return false;
    field = line.substr(pos + 1, end - pos - 1);
    if (close == std::string::npos)
        return false;
    pos = close + 1;
    return true;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

void ScanPaths(const std::string& line, std::string& input, std::string& output) {
    std::size_t pos = 0;
    // A blank of the format matches any run of white space, none included;
    // the leading blanks that a start-up would strip are skipped here too.
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    if (!ScanQuoted(line, pos, input))
        return;
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    ScanQuoted(line, pos, output);
}

std::string DescriptorPath(const SDescriptor& descriptor) {
    return std::string((GetProgramFolder() + CqvString(descriptor.program + ".qvio")).ToCharString());
}

bool WriteDescriptor(const SDescriptor& descriptor) {
    std::string qvmlVersion;
    {
        CqvmlDocument scratch;
        if (CqvmlProject* project = scratch.NewProject())
            qvmlVersion = project->GetVersion();
    }
    CqvioDocument document;
    CqvioRoot* root = document.CreateRoot();
    CqvioTranslator* translator = nullptr;
    CqvioExporter* exporter = nullptr;
    if (descriptor.exporter) {
        exporter = root->AddExporter();
        translator = exporter->CreateTranslator();
    } else {
        translator = root->AddImporter()->CreateTranslator();
    }
    translator->SetVendor("QUARVEL");
    translator->SetVersion(descriptor.translatorVersion);
    translator->SetQvmlVersion(qvmlVersion);
    translator->SetCommand(descriptor.program);
    CqvioTargetFormat* target = translator->AddTargetFormat();
    target->SetOwner(descriptor.owner);
    target->SetTitle(descriptor.title);
    target->SetVersion(descriptor.targetVersion);
    target->AddExtension()->SetString(descriptor.extension);
    if (exporter) {
        for (const SFeature& f : descriptor.features) {
            CqvioFeature* feature = exporter->AddFeature();
            feature->SetItem(f.item);
            feature->SetSetting(f.setting);
        }
        for (int format : descriptor.imageFormats)
            exporter->AddImageFormat()->SetFormat(format);
    }
    return xmlSaveDocument(DescriptorPath(descriptor), document, true);
}

void Report(const std::string& program, const std::string& message) {
    std::string line = program + ": " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void ReportExport(const std::string& program, const CGenericTranslator& exporter) {
    for (const std::string& warning : exporter.GetWarnings())
        Report(program, "warning: " + warning);
    if (!exporter.GetSceneError().empty())
        Report(program, exporter.GetSceneError());
}

CqvString DeriveOutputPath(const CqvString& input, const CqvString& extension) {
    CqvString drive, folder, base, ext;
    SplitPath(input, drive, folder, base, ext);
    return drive + folder + base + extension;
}

bool CheckPaths(const std::string& program, const std::string& input, const std::string& output) {
    // Names are bytes; each must come back from the text form unchanged, or
    // the file touched would not be the one named.
    for (const std::string* path : {&input, &output})
        if (std::string(CqvString(*path).ToCharString()) != *path) {
            Report(program, "the path \"" + cvFiles::Shown(*path) + "\" cannot be used");
            return false;
        }
    if (!output.empty() && output.back() == '/') {
        Report(program, "the output path \"" + cvFiles::Shown(output) + "\" names a folder, not a file");
        return false;
    }
    return true;
}

int RunExporter(const std::string& line, const SExporterProgram& program, const ExportStep& step) {
    if (line.empty()) {
        // Nobody reads the exit code of a descriptor run; a folder that cannot
        // take the file simply leaves the converter undiscovered.
        WriteDescriptor(program.descriptor);
        return kDone;
    }
    CqvAtomicTextFile::InstallSignalCleanup();
    const std::string& name = program.descriptor.program;
    std::string input, output;
    ScanPaths(line, input, output);
    if (input.empty()) {
        Report(name, "no input path: give the input path, then the output path, each as one argument");
        return kNoInput;
    }
    if (!CheckPaths(name, input, output))
        return kConversionFailed;

    std::string why;
    if (!cvFiles::IsRegularFile(input, why)) {
        Report(name, cvFiles::Shown(input) + ": cannot be read: " + why);
        return kUnreadableInput;
    }
    cvFiles::ProtectInput(cvFiles::IdOf(input));
    CqvmlParser parser;
    CqvmlDocument document;
    bool parsed = false;
    try {
        parsed = parser.Parse(input, &document);
    } catch (const std::exception&) {
        parsed = false;
    }
    if (!parsed) {
        Report(name, cvFiles::Shown(input) + ": not a readable QVML file");
        return kUnreadableInput;
    }

    const CqvString outputPath =
        !output.empty() ? CqvString(output)
        : program.outputDefaultsToInput
            ? CqvString(input)
            : DeriveOutputPath(CqvString(input), CqvString(program.defaultExtension));
    try {
        return step(document, outputPath);
    } catch (const std::exception& failure) {
        // A document the queries cannot serve ends the export, never the program.
        Report(name, failure.what());
        return kConversionFailed;
    }
}

} // namespace cvProgram
