// The entry of the converter programs: the command line, the exit codes and the
// descriptor file through which the main program finds each converter.
//
// A converter is started with two paths, each in double quotes and separated by
// one blank: the input, then the output. Started without arguments it writes
// its descriptor "<program>.qvio" into its own folder and ends with 0.
#pragma once

#include "foundation/text/CqvString.h"

#include <functional>
#include <string>
#include <vector>

class CqvmlDocument;
class CGenericTranslator;

namespace cvProgram {

// Exit codes of a conversion.
constexpr int kDone = 0;
constexpr int kNoInput = -1;
constexpr int kUnreadableInput = -2;
constexpr int kConversionFailed = -3;
constexpr int kSecondFileFailed = -4;

// The command line the programs scan: every argument in double quotes, one
// blank between them; empty without arguments. False when an argument holds a
// double quote, which the scan could not tell from the end of a path.
bool RebuildCommandLine(int argc, const char* const* argv, std::string& line);

// The scan "\"%[^\"]\" \"%[^\"]\"": each field the scan cannot fill stays empty.
void ScanPaths(const std::string& line, std::string& input, std::string& output);

struct SFeature {
    int item;    // 1 cameras, 2 models, 3 materials, 4 locators, 5 markers
    int setting; // 1 unsupported, 2 disabled, 3 enabled, 4 locked
};

struct SDescriptor {
    std::string program; // the executable's name, also the descriptor's base name
    bool exporter = true;
    std::string translatorVersion;
    std::string owner;
    std::string title;
    std::string targetVersion;
    std::string extension; // without its dot
    std::vector<SFeature> features;
    std::vector<int> imageFormats; // 1 jpg, 2 png, 3 pnm, 4 tga, 5 tif, 6 pic
};

// The descriptor's path: the program folder followed by "<program>.qvio".
std::string DescriptorPath(const SDescriptor& descriptor);
// Writes the descriptor; false when the file could not be written.
bool WriteDescriptor(const SDescriptor& descriptor);

// One export step: writes the files of the output path from the read document
// and answers the exit code (kDone, kConversionFailed or kSecondFileFailed).
using ExportStep = std::function<int(CqvmlDocument& document, const CqvString& output)>;

struct SExporterProgram {
    SDescriptor descriptor;
    std::string defaultExtension;
    // True: an empty output path becomes the input path (the exporter forces
    // its extension); false: the input's folder and base name with the
    // default extension. Both name the same file.
    bool outputDefaultsToInput = false;
};

// False, after a message, when a path cannot be used: it does not come back
// from its text form unchanged, or the output names a folder ("dir/").
bool CheckPaths(const std::string& program, const std::string& input, const std::string& output);

// The whole run of an exporter program on its command line; answers the exit code.
int RunExporter(const std::string& line, const SExporterProgram& program, const ExportStep& step);

// Writes "<program>: <message>" as one line to the standard error stream.
void Report(const std::string& program, const std::string& message);

// Reports what an exporter passed over, and why it failed if it did.
void ReportExport(const std::string& program, const CGenericTranslator& exporter);

// The input's drive, folder and base name followed by the extension.
CqvString DeriveOutputPath(const CqvString& input, const CqvString& extension);

} // namespace cvProgram
