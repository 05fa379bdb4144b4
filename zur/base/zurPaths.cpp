/*
 * Joins paths and turns local text and paths into UTF-8. The conversions all end in toUtf8, which
 * maps bytes from 0x80 up through kWindows1252High and encodes them with AppendUtf8. pathToFileUrl
 * replaces characters first and converts the finished URL last, so it expects a path in the local
 * code page, not one already in UTF-8.
 */
#include "zur/base/zurPaths.h"

#include <cstdint>
#include <exception>

namespace AvZur {

namespace {

// Bytes 0x80 to 0xFF of Windows-1252. The five bytes the code page leaves
// unassigned give the control character of the same value, as Windows does.
constexpr std::uint16_t kWindows1252High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Writes one to three bytes depending on the size of c, which must not exceed 0xFFFF; the 16-bit
// table entries keep to that. 0x20AC takes three bytes: 0xE2, 0x82, 0xAC.
void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

std::string toUtf8(const char* text, int codePage)
{
    // Tested before the code page, so a null text gives an empty string even with a page that
    // would otherwise throw.
    if (!text)
        return std::string();
    // Returned as it stands, with no check that the bytes form valid UTF-8.
    if (codePage == 65001)
        return text;
    if (codePage != 0 && codePage != 1252)
        throw std::exception();
    std::string out;
    for (const char* p = text; *p; ++p) {
        // char may be signed; as an unsigned value, byte 0x80 gives table index 0 instead of a
        // negative one.
        const auto byte = static_cast<unsigned char>(*p);
        AppendUtf8(out, byte < 0x80 ? byte : kWindows1252High[byte - 0x80]);
    }
    return out;
}

std::string ConvertToUtf8(const char* text) { return toUtf8(text, 0); }

std::string ConvertToUtf8(const std::string& text) { return toUtf8(text.c_str(), 0); }

std::string joinPath(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && IsSeparator(folder.back()))
        return folder + name;
    // Only the folder's first character decides: "/a" and "b" give "/a/b", while "C:/a" and "b"
    // give "C:/a\b".
    return folder + (!folder.empty() && folder[0] == '/' ? "/" : "\\") + name;
}

std::string pathToFileUrl(const std::string& path)
{
    std::string url = "file:///";
    std::size_t i = 0;
    // The URL's third slash stands for the root of an absolute path.
    if (!path.empty() && IsSeparator(path[0]))
        i = 1;
    for (; i < path.size(); ++i) {
        const char c = path[i];
        if (c == ' ')
            url += "%20";
        else if (c == '%')
            url += "%25";
        else if (c == ':')
            url += '|';
        else if (c == '\\')
            url += '/';
        else
            url += c;
    }
    return toUtf8(url.c_str(), 0);
}

} // namespace AvZur
