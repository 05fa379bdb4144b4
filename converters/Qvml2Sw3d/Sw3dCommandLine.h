// The command line of Qvml2Sw3d: two paths in double quotes, then two whole
// numbers (geometry and texture quality, percent).
#pragma once

#include <string>

namespace sw3dProgram {

// Every argument in double quotes, one blank between them, except that whole
// numbers after the first argument stay bare (a quoted number would not scan
// as one). False when an argument holds a double quote.
bool RebuildCommandLine(int argc, const char* const* argv, std::string& line);

struct SArguments {
    std::string input;
    std::string output;
    int geometryQuality = 100;
    int textureQuality = 100;
};

// "\"%[^\"]\" \"%[^\"]\"%d%d", and when that fills fewer than four fields,
// "\"%[^\"]\"%d%d" over the same line; a field either scan fills keeps its value.
SArguments ScanArguments(const std::string& line);

} // namespace sw3dProgram
