// The scanf and printf forms of element texts and attribute values ("%d",
// "%lf", "%08X"), always in the C form whatever the locale. A format holds
// exactly one conversion and its type must match the value's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace AvZur {

// True when the one conversion succeeded; "%d" outside 32 bits fails.
bool ScanXmlValue(const char* text, const char* format, std::int32_t* out);
bool ScanXmlValue(const char* text, const char* format, std::uint32_t* out);
bool ScanXmlValue(const char* text, const char* format, double* out);

// Nothing when the format does not suit the value.
std::optional<std::string> FormatXmlValue(const char* format, std::int32_t value);
std::optional<std::string> FormatXmlValue(const char* format, std::uint32_t value);
std::optional<std::string> FormatXmlValue(const char* format, double value);

} // namespace AvZur
