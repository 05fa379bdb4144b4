/*
 * Converts between an answered 32-bit integer and the edit's text; the parser is static, so it
 * also works without an edit field.
 */
#include "toolkit/controls/CbnIntegerEdit.h"

#include "kernel/data/CqvDataControl.h"

#include <cstdint>
#include <limits>
#include <string>

std::int32_t CbnIntegerEdit::ParseInteger(const CqvString& text) {
    const int n = text.GetLength();
    int i = 0;
    auto isBlank = [](unsigned short c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < n && isBlank(text.GetAt(i)))
        ++i;
    bool negative = false;
    if (i < n && (text.GetAt(i) == '+' || text.GetAt(i) == '-'))
        negative = text.GetAt(i++) == '-';
    // The magnitude may be one larger for a negative number: 2147483648 against 2147483647.
    // Widening to 64 bits before negating keeps the minimum from overflowing.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < n && text.GetAt(i) >= '0' && text.GetAt(i) <= '9'; ++i) {
        // For "-99999999999" the tenth digit gives 9999999999, which is cut to 2147483648; the
        // eleventh is cut again, and the result is -2147483648.
        value = value * 10 + (text.GetAt(i) - '0');
        if (value > limit)
            value = limit; // keeps going through the digits without overflowing
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

void CbnIntegerEdit::FormatValue() {
    const CqvDataControl* control = GetCurrentControl();
    if (control && control->HasInt())
        m_text = CqvString(std::to_string(control->GetInt()).c_str());
}

void CbnIntegerEdit::ParseValue(const CqvString& text) {
    if (CqvDataControl* control = GetCurrentControl())
        control->SetInt(ParseInteger(text));
}
