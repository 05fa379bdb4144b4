// Text output of the exporters: numbers in the classic "C" form.
#pragma once

#include <string>

namespace cvText {

// The shortest text that reads back as the same double ("1", "0.5", "1e+20").
std::string Real(double value);
void AppendReal(std::string& out, double value);
void AppendInt(std::string& out, long long value);

// Text for a C-like string literal, without its quotes: quote, backslash, \n,
// \r and \t escaped by name, other control characters as \xNN.
std::string CEscaped(const std::string& text, bool upperHex);

} // namespace cvText
