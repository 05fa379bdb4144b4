// Text between the system's 8-bit form and UTF-8. The system's 8-bit form is
// UTF-8 (code page 0, the system's own, or 65001); other code pages are not
// served and fail as an untranslatable text would.
#pragma once

#include <string>

class CPlxUtf8Transcoder {
public:
    explicit CPlxUtf8Transcoder(int codePage = 0) : m_codePage(codePage) {}

    // Throw std::invalid_argument for null and std::runtime_error when the
    // text cannot be converted; "" gives "".
    std::string osToUtf8(const char* text) const;
    std::string utf8ToOs(const char* text) const;

private:
    int m_codePage;
};
