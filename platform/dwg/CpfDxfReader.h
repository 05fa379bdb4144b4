// Reads an ASCII DXF drawing (releases 12 to 2018) into a CpfDxfDrawing.
//
// Nothing in the file is trusted: every group code and number must parse and
// every number be finite; lines may be of any length; indices must name what
// exists. Any fault raises CpfDwgError with the line it was found on. DWG and
// binary DXF are recognised and refused.
#pragma once

#include "platform/dwg/CpfDxfDrawing.h"

#include <string>
#include <string_view>

class CpfDxfReader {
public:
    // The layer's name and version, for the converters' trace.
    static constexpr const char* kProductName = "Tessaform DXF layer";
    static constexpr const char* kVersion = "1.0";
    static constexpr const char* kNotSupported = "DWG is not supported, use DXF";

    static CpfDxfDrawing ReadFile(const std::string& path);
    static CpfDxfDrawing ReadText(std::string_view text);

    // The SAT text kept in a DXF entity, decoded from its "encrypted" form.
    static std::string DecodeSat(std::string_view line);
};
