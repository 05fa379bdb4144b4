#include "converters/zurclient/CPlxUrlConverter.h"

#include <cstring>
#include <stdexcept>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

constexpr char kPrefix[] = "file:///";

} // namespace

std::string CPlxUrlConverter::Decode(const char* url, bool mac) const
{
    const std::string text = m_transcoder.utf8ToOs(url);
    // Text shorter than the eight-character prefix fails too, so an empty URL is invalid; a null
    // one already throws in the transcoder.
    if (text.compare(0, 8, kPrefix) != 0)
        throw std::invalid_argument("URL invalid");
    std::string result;
    for (std::size_t i = 8; i < text.size() && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == '%') {
            const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            // An escape cut off by the end of the text has a digit of -1 and is refused. Otherwise
            // "%41" gives 4 * 16 + 1 = 65, "A".
            if (high < 0 || low < 0)
                throw std::invalid_argument("URL invalid");
            result += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '/') {
            result += mac ? ':' : '\\';
        } else if (c == '|' && !mac) {
            result += ':';
        } else {
            result += c;
        }
    }
    if (mac && result.find(':') == std::string::npos)
        result.insert(0, 1, ':');
    return result;
}

std::string CPlxUrlConverter::Encode(const char* path, bool mac) const
{
    std::string url = kPrefix;
    for (const char* p = path ? path : ""; *p; ++p) {
        const char c = *p;
        // Only characters the decoder would misread, and spaces, are escaped: a plain "%" would
        // start an escape, and a "/" inside a Mac name would come back as a colon.
        if (c == ' ')
            url += "%20";
        else if (c == '%')
            url += "%25";
        else if (!mac && c == ':')
            url += '|';
        else if (!mac && c == '\\')
            url += '/';
        else if (mac && c == '/')
            url += "%2F";
        else if (mac && c == ':')
            url += '/';
        else
            url += c;
    }
    return toUtf8(url.c_str());
}

std::string CPlxUrlConverter::urlToPath(const char* url) const { return Decode(url, false); }
std::string CPlxUrlConverter::macUrlToPath(const char* url) const { return Decode(url, true); }
std::string CPlxUrlConverter::pathToUrl(const char* path) const { return Encode(path, false); }
std::string CPlxUrlConverter::macPathToUrl(const char* path) const { return Encode(path, true); }

std::string CPlxUrlConverter::toUtf8(const char* text) const { return m_transcoder.osToUtf8(text ? text : ""); }
