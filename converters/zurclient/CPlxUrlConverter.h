// "file:///" URLs of scene files to paths and back: the Windows form ("C|"
// for a drive, "/" for a backslash) and the colon-separated Mac form.
#pragma once

#include "converters/zurclient/CPlxUtf8Transcoder.h"

#include <string>

class CPlxUrlConverter {
public:
    explicit CPlxUrlConverter(int codePage = 0) : m_transcoder(codePage) {}

    // Throw std::invalid_argument "URL invalid" for another prefix or a
    // broken "%" escape.
    std::string urlToPath(const char* url) const;
    std::string macUrlToPath(const char* url) const;
    std::string pathToUrl(const char* path) const;
    std::string macPathToUrl(const char* path) const;
    // Null counts as empty.
    std::string toUtf8(const char* text) const;

private:
    std::string Decode(const char* url, bool mac) const;
    std::string Encode(const char* path, bool mac) const;

    CPlxUtf8Transcoder m_transcoder;
};
