// libFuzzer target: names of numbered frame files. The input is four 32-bit
// little-endian numbers (frame, first, last, step) and then the pattern, one
// character per byte. A frame outside the range or off the step has no
// file; a file name read as a series names itself again for its own number;
// the printf form of a pattern names the same files. Anything else aborts.
#include "image/sequences/qvSequencePattern.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::int32_t Number(const std::uint8_t* at) {
    std::uint32_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return static_cast<std::int32_t>(value);
}

bool Has(const std::u16string& text, const char16_t* any) {
    return text.find_first_of(any) != std::u16string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 16)
        return 0;
    const int n = Number(data), first = Number(data + 4), last = Number(data + 8), step = Number(data + 12);
    std::u16string text;
    for (std::size_t i = 16; i < size; ++i)
        text += static_cast<char16_t>(data[i]);
    const CqvString pattern(text);

    const CqvString file = FormatFrameFileName(n, pattern, first, last, step);
    const bool inRange = n >= first && n <= last && step >= 1 && !text.empty() &&
                         (static_cast<std::int64_t>(n) - first) % step == 0;
    if (!inRange && !file.IsEmpty())
        std::abort(); // a frame outside the range or off the step has no file
    if (inRange && !Has(text, u"[") && (file.IsEmpty() || !(file == FillNumberField(pattern, n))))
        std::abort(); // without letters the name is the pattern filled in

    // A name with digits, read as a series, names itself for its number.
    int from = -1, to = -1;
    const CqvString series = FindSequencePattern(pattern, from, to, false);
    if (!Has(text, u"#*%[") && !(series == pattern)) {
        if (from != to || !(FillNumberField(series, from) == pattern))
            std::abort();
        int scanFrom = -1, scanTo = -1;
        if (!(FindSequencePattern(pattern, scanFrom, scanTo, true) == series) || scanFrom != 0 || scanTo != 0)
            std::abort();
    }

    // The printf form of a pattern with one run of marks fills in the same
    // way (within the widest field taken).
    const std::size_t run = text.find_first_of(u"#*");
    std::size_t end = run;
    while (end < text.size() && text[end] == text[run])
        ++end;
    if (run != std::u16string::npos && !Has(text, u"%") && end - run <= 64 &&
        text.find_first_of(u"#*", end) == std::u16string::npos &&
        !(FillNumberField(ToPrintfPattern(pattern), n) == FillNumberField(pattern, n)))
        std::abort();
    return 0;
}
