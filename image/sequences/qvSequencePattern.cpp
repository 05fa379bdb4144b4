#include "image/sequences/qvSequencePattern.h"

#include "platform/files/pfRegularFile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::u16string Text(const CqvString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetData()),
                          static_cast<std::size_t>(s.GetLength()));
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Widths beyond this are not number fields: they would only pad a name.
constexpr int kMaxFieldWidth = 64;

// A number field at index i: "%", an optional '0', an optional width and 'd'.
// Gives the field's length, or 0 when there is none.
std::size_t NumberFieldAt(const std::u16string& s, std::size_t i, bool& zeroPad, int& width) {
    if (s[i] != u'%')
        return 0;
    std::size_t k = i + 1;
    zeroPad = false;
    width = 0;
    if (k < s.size() && s[k] == u'0') {
        zeroPad = true;
        ++k;
    }
    while (k < s.size() && IsDigit(s[k])) {
        width = width * 10 + (s[k] - u'0');
        if (width > kMaxFieldWidth)
            return 0;
        ++k;
    }
    if (k < s.size() && s[k] == u'd')
        return k + 1 - i;
    return 0;
}

std::u16string FormatNumber(int n, bool zeroPad, int width) {
    char buffer[kMaxFieldWidth + 16];
    std::snprintf(buffer, sizeof buffer, zeroPad ? "%0*d" : "%*d", width, n);
    return std::u16string(buffer, buffer + std::strlen(buffer));
}

} // namespace

namespace {

std::u16string Bracket(const std::u16string& s, std::size_t j, int n) {
    // The letter of frame n lies between the brackets, never past them.
    const std::size_t close = s.find(u']', j + 1);
    const std::size_t end = close == std::u16string::npos ? s.size() : close;
    std::u16string name = s.substr(0, j);
    const std::int64_t at = static_cast<std::int64_t>(j) + 1 + n;
    if (n >= 0 && at < static_cast<std::int64_t>(end))
        name += s[static_cast<std::size_t>(at)];
    if (close != std::u16string::npos)
        name += s.substr(close + 1);
    return name;
}

// The name of frame n. A run of '#' or '*' is the number field when there is
// one, so a '%' elsewhere in such a name stays a plain character.
std::u16string Fill(const std::u16string& s, int n, bool brackets) {
    const std::size_t run = s.find_first_of(u"*#");
    if (run != std::u16string::npos) {
        const std::size_t bracket = brackets ? s.find(u'[') : std::u16string::npos;
        if (bracket < run)
            return Bracket(s, bracket, n);
        std::size_t end = run;
        while (end < s.size() && s[end] == s[run])
            ++end;
        const bool padded = s[run] == u'#';
        const int width = padded ? static_cast<int>(std::min<std::size_t>(end - run, kMaxFieldWidth)) : 0;
        return s.substr(0, run) + FormatNumber(n, padded, width) + s.substr(end);
    }
    for (std::size_t j = 0; j < s.size(); ++j) {
        if (brackets && s[j] == u'[')
            return Bracket(s, j, n);
        bool zeroPad;
        int width;
        if (const std::size_t length = NumberFieldAt(s, j, zeroPad, width))
            return s.substr(0, j) + FormatNumber(n, zeroPad, width) + s.substr(j + length);
    }
    return s;
}

} // namespace

CqvString FillNumberField(const CqvString& pattern, int n) {
    return CqvString(Fill(Text(pattern), n, false));
}

CqvString FormatFrameFileName(int n, const CqvString& pattern, int first, int last, int step) {
    if (n < first || n > last || pattern.IsEmpty() || step < 1)
        return CqvString();
    if ((static_cast<std::int64_t>(n) - first) % step != 0)
        return CqvString();
    return CqvString(Fill(Text(pattern), n, true));
}

CqvString ToPrintfPattern(const CqvString& pattern) {
    if (pattern.IsEmpty())
        return CqvString();
    const std::u16string s = Text(pattern);
    const std::size_t start = s.find_first_of(u"*#");
    if (start == std::u16string::npos)
        return pattern;
    const char16_t mark = s[start];
    std::size_t end = start;
    while (end < s.size() && s[end] == mark)
        ++end;
    std::u16string field;
    if (mark == u'#') {
        const std::string text = "%0" + std::to_string(end - start) + "d";
        field.assign(text.begin(), text.end());
    } else {
        field = u"%d";
    }
    return CqvString(s.substr(0, start) + field + s.substr(end));
}

CqvString FindSequencePattern(const CqvString& fileName, int& first, int& last, bool scan) {
    first = 0;
    last = 0;
    const std::u16string s = Text(fileName);
    std::size_t end = s.size();
    while (end > 0 && !IsDigit(s[end - 1])) {
        if (s[end - 1] == u'/' || s[end - 1] == u'\\')
            return fileName;
        --end;
    }
    if (end == 0)
        return fileName;
    std::size_t start = end;
    while (start > 0 && IsDigit(s[start - 1]))
        --start;

    std::int64_t number = 0;
    for (std::size_t k = start; k < end; ++k) {
        number = number * 10 + (s[k] - u'0');
        if (number > INT_MAX)
            return fileName;
    }
    const std::size_t digits = end - start;
    const bool padded = digits > 1 && s[start] == u'0';
    // A field wider than any filled in would not name this file again.
    if (padded && digits > static_cast<std::size_t>(kMaxFieldWidth))
        return fileName;
    const std::u16string run = padded ? std::u16string(digits, u'#') : std::u16string(u"*");
    const CqvString result(s.substr(0, start) + run + s.substr(end));
    if (!scan) {
        first = static_cast<int>(number);
        last = static_cast<int>(number);
    }
    return result;
}

CqvString FindSequencePattern(const CqvString& fileName) {
    int first, last;
    return FindSequencePattern(fileName, first, last, false);
}

bool IsAviFile(const CqvString& path) {
    if (path.IsEmpty())
        return false;
    std::string why;
    std::FILE* file = pf::OpenRegularFile(path.ToCharString(), why);
    if (!file)
        return false;
    unsigned char header[12];
    const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
    std::fclose(file);
    return read && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "AVI", 3) == 0;
}
