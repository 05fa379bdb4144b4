/*
 * Turns the program's arguments back into one line and reads two paths and two numbers out of it.
 * RebuildCommandLine quotes paths and leaves later whole numbers bare, and ScanArguments depends
 * on that difference to tell a missing output path from a given one. The scanners share a position
 * in the line, and a field that does not scan leaves the position in front of it.
 */
#include "converters/Qvml2Sw3d/Sw3dCommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace sw3dProgram {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void SkipBlanks(const std::string& line, std::size_t& pos) {
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
}

// One "%[^\"]" between quotes: at least one character; false leaves the field
// as it was, except that a field cut short by the line's end is filled.
bool ScanQuoted(const std::string& line, std::size_t& pos, std::string& field) {
    if (pos >= line.size() || line[pos] != '"')
        return false;
    const std::size_t close = line.find('"', pos + 1);
    const std::size_t end = close == std::string::npos ? line.size() : close;
    // An empty pair of quotes counts as no field, so an empty input argument leaves the input path
    // empty.
    if (end == pos + 1)
        return false;
    field = line.substr(pos + 1, end - pos - 1);
    if (close == std::string::npos)
        return false;
    pos = close + 1;
    return true;
}

// One "%d": leading white space, a sign, digits.
bool ScanInteger(const std::string& line, std::size_t& pos, int& value) {
    SkipBlanks(line, pos);
    std::size_t p = pos;
    if (p < line.size() && (line[p] == '+' || line[p] == '-'))
        ++p;
    const std::size_t digits = p;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9')
        ++p;
    if (p == digits)
        return false;
    errno = 0;
    // strtoll stops at the ends of long long when there are too many digits, so the clamp below
    // still gives the right end: 99999999999 becomes INT_MAX.
    const long long v = std::strtoll(line.substr(pos, p - pos).c_str(), nullptr, 10);
    // Out of range, the scan's value is unspecified: take the nearest end.
    value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    pos = p;
    return true;
}

bool IsWholeNumber(const std::string& text) {
    std::size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    if (p == text.size())
        return false;
    for (; p < text.size(); ++p)
        if (text[p] < '0' || text[p] > '9')
            return false;
    return true;
}

} // namespace

bool RebuildCommandLine(int argc, const char* const* argv, std::string& line) {
    line.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        if (argument.find('"') != std::string::npos)
            return false;
        if (i > 1)
            line += ' ';
        // The first argument is quoted even when it is a number, because it is the input path. The
        // arguments a.qvml 80 60 give "a.qvml" 80 60.
        if (i > 1 && IsWholeNumber(argument))
            line += argument;
        else
            line += '"' + argument + '"';
    }
    return true;
}

SArguments ScanArguments(const std::string& line) {
    SArguments a;
    std::size_t pos = 0;
    SkipBlanks(line, pos);
    const std::size_t start = pos;
    int filled = 0;
    if (ScanQuoted(line, pos, a.input)) {
        ++filled;
        SkipBlanks(line, pos);
        if (ScanQuoted(line, pos, a.output)) {
            ++filled;
            if (ScanInteger(line, pos, a.geometryQuality)) {
                ++filled;
                if (ScanInteger(line, pos, a.textureQuality))
                    ++filled;
            }
        }
    }
    // With "a.qvml" 80 60 the first pass fills only the input, since 80 is not quoted. This pass
    // then takes 80 as geometry and 60 as texture quality. With two paths and one number it stops
    // at the second path, so the values already read stay.
    if (filled < 4) {
        pos = start;
        if (ScanQuoted(line, pos, a.input) && ScanInteger(line, pos, a.geometryQuality))
            ScanInteger(line, pos, a.textureQuality);
    }
    return a;
}

} // namespace sw3dProgram
