/*
 * Looks up message texts and fills in their values. qvMessageText supplies a text from the shared
 * message server or the caller's fallback, and qvFormatMessage copies it once from left to right,
 * replacing conversions with the text ValueText makes of each value.
 */
#include "kernel/data/qvMessageText.h"

#include "foundation/text/CqvMessageServer.h"

#include <string>
#include <vector>

CqvString qvMessageText(std::int32_t id, const char* fallback) {
    CqvString text;
    if (CqvMessageServer::GetInstance().FindMessage(id, text))
        return text;
    return CqvString(fallback);
}

namespace {

// The value's own type picks the format, not the letter in the message. A double gets six
// significant digits: 0.1234567 becomes 0.123457.
CqvString ValueText(const CqvMessageValue& value) {
    if (const CqvString* text = std::get_if<CqvString>(&value))
        return *text;
    CqvString out;
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value))
        out.Format("%lld", static_cast<long long>(*number));
    else
        out.Format("%g", std::get<double>(value));
    return out;
}

bool IsConversion(char16_t c) {
    return c == u's' || c == u'S' || c == u'd' || c == u'i' || c == u'u' || c == u'g' || c == u'f' ||
           c == u'e';
}

} // namespace

CqvString qvFormatMessage(const CqvString& text, std::initializer_list<CqvMessageValue> values) {
    const std::vector<CqvMessageValue> list(values);
    std::size_t next = 0;
    CqvString out;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const char16_t c = text.GetAt(i);
        if (c != u'%' || i + 1 >= length) {
            out += c;
            continue;
        }
        if (text.GetAt(i + 1) == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // An optional length letter ("%ld", "%lf").
        int j = i + 1;
        if (j < length && (text.GetAt(j) == u'l' || text.GetAt(j) == u'h'))
            ++j;
        // Once the values run out, a conversion stays as written: "%d of %d" with the single value
        // 3 gives "3 of %d".
        if (j < length && IsConversion(text.GetAt(j)) && next < list.size()) {
            out += ValueText(list[next++]);
            i = j;
            continue;
        }
        out += c;
    }
    return out;
}
