// Number texts of the ZUR databases, in the classic "C" form whatever the
// user's locale.
#pragma once

#include <cstdint>
#include <string>

namespace AvZur {

// Digits with an optional point and digits (no sign, no exponent; either
// side of the point may be empty) to the nearest double. False when the value
// is beyond the double range (value is then infinite).
bool DecimalTextToDouble(const std::string& text, double& value);
bool DecimalTextToDouble(const char* begin, const char* end, double& value);

// The longest leading decimal integer of text as the C library's "%d" input
// takes it: white space, a sign, digits. Answers false when the text is empty
// or only white space, or the number does not fit 32 bits; a text without a
// number gives 0.
bool ScanIntegerText(const char* text, std::int32_t& value);

// The same for "%lf": digits with point and exponent, hexadecimal forms,
// "inf", "infinity" and "nan". A value beyond the range is infinite, a value
// below it 0.
bool ScanRealText(const char* text, double& value);

// The real form of the databases, followed by one blank.
std::string FormatReal(double value);

} // namespace AvZur
