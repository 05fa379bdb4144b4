#include "converters/importer/CqvTokenScanner.h"

void CqvTokenScanner::Echo(const char* text, std::size_t length) {
    std::fwrite(text, 1, length, stdout);
}

int CqvTokenScanner::ReadInput(char* buffer, int maximum) {
    if (maximum <= 0)
        return 0;
    const std::size_t count = std::fread(buffer, 1, static_cast<std::size_t>(maximum), m_input);
    if (count == 0 && std::ferror(m_input))
        FatalError("YY_INPUT() in flex scanner failed");
    m_bytesRead += count;
    return static_cast<int>(count);
}

void CqvTokenScanner::FatalError(const char* message) {
    std::fputs(message, stderr);
    std::fputc('\n', stderr);
    throw CqvScannerFailure(message);
}

bool CqvTokenScanner::NeedsFinalLineEnd(int token, int lineEndToken) {
    if (token == 0 && !m_atLineStart && !m_finalLineEndGiven) {
        m_finalLineEndGiven = true;
        m_atLineStart = true;
        m_lastWasLineEnd = false;
        return true;
    }
    m_atLineStart = token == lineEndToken;
    m_lastWasLineEnd = m_atLineStart;
    return false;
}
