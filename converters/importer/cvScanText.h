// Conversions of the scanners' token texts, in the classic "C" form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cvScanText {

// A decimal integer with an optional sign, kept to the 32-bit range.
std::int32_t ToInt32(std::string_view text);
// The value of the longest prefix that reads as a decimal real (optional sign,
// digits, optional fraction, optional exponent); 0 when there is none. A
// magnitude beyond the double range is infinite (the reader refuses it), one
// below it 0.
double RealPrefix(std::string_view text);
// The integers of a face element "v/t/n", "v/t" or "v//n"; false when the text
// does not hold count integers.
bool SplitElement(std::string_view text, std::int32_t* values, int count);

// A token's text for a message: at most 40 bytes, control characters as \xNN.
std::string Excerpt(std::string_view text);

} // namespace cvScanText
