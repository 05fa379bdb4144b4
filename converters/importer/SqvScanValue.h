// The value of a token of the OBJ and MTL scanners: an integer, a real, the
// numbers of a face element, or a text the scanner allocated and the parser
// releases once its action has run.
#pragma once

#include <cstdint>
#include <string>

struct SqvScanValue {
    std::int32_t integer = 0;
    double real = 0;
    std::string* text = nullptr;
    // The numbers of a face element ("v/t/n", "v/t" or "v//n"), read by the
    // scanner so that no text is made for the most frequent token.
    std::int32_t parts[3] = {0, 0, 0};
};
