// Texts of the message catalogue, with the program's own text where the
// catalogue has none, and the values put into them. A catalogue text is
// never used as a printf format: "%s", "%d" and "%g" (with or without a
// length letter) each take the next value as it is, "%%" is one "%", and
// anything else stays as written, so a text cannot make the program read
// values it was not given.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <initializer_list>
#include <variant>

using CqvMessageValue = std::variant<CqvString, std::int64_t, double>;

CqvString qvMessageText(std::int32_t id, const char* fallback);
CqvString qvFormatMessage(const CqvString& text, std::initializer_list<CqvMessageValue> values);
