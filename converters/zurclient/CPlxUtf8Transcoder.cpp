#include "converters/zurclient/CPlxUtf8Transcoder.h"

#include "converters/zurclient/TPlxStackArray.h"
#include "foundation/text/CqvString.h"

#include <cstring>
#include <stdexcept>

namespace {

bool IsUtf8CodePage(int codePage) { return codePage == 0 || codePage == 65001; }

// Both sides are UTF-8 here; the text still passes through its 16-bit form
// so that every conversion checks and terminates it the same way. Bytes that
// are no UTF-8 keep their escaped form and come back unchanged.
std::string Convert(const char* text, bool served, const char* failure)
{
    if (!served)
        throw std::runtime_error(failure);
    const CqvString wideText(text);
    const int count = wideText.GetLength();
    if (count <= 0)
        throw std::runtime_error(failure);
    TPlxStackArray<char16_t> wide(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i)
        wide.at(static_cast<std::size_t>(i)) = wideText.GetAt(i);
    wide.at(static_cast<std::size_t>(count)) = 0;
    const CqvString back(wide.data());
    const char* narrow = back.ToCharString();
    const std::size_t length = std::strlen(narrow);
    if (length < 1)
        throw std::runtime_error(failure);
    TPlxStackArray<char> bytes(length + 1);
    std::memcpy(bytes.data(), narrow, length);
    bytes.at(length) = 0;
    return std::string(bytes.data());
}

} // namespace

std::string CPlxUtf8Transcoder::osToUtf8(const char* text) const
{
    if (!text)
        throw std::invalid_argument("CPlxUtf8Transcoder: inOS is NULL");
    if (!*text)
        return std::string();
    return Convert(text, IsUtf8CodePage(m_codePage), "CPlxUtf8Transcoder: Can't translate to unicode");
}

std::string CPlxUtf8Transcoder::utf8ToOs(const char* text) const
{
    if (!text)
        throw std::invalid_argument("CPlxUtf8Transcoder: inUtf8 is NULL");
    if (!*text)
        return std::string();
    return Convert(text, IsUtf8CodePage(m_codePage), "CPlxUtf8Transcoder: Can't translate to OS");
}
