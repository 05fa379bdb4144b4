#include "zur/streams/CPlxToken.h"

#include <stdexcept>

#include "zur/streams/CPlxStream.h"
#include "zur/base/zurNumberText.h"

namespace AvZur {

namespace {

int Get(CPlxStream* stream)
{
    unsigned char c = 0;
    return stream->read(&c, 1) == 1 ? c : -1;
}

// A byte that was read goes back; the end of the input has nothing to put back.
void PutBack(CPlxStream* stream, int c)
{
    if (c >= 0)
        stream->setPosition(stream->getPosition() - 1);
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsWordChar(int c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

} // namespace

CPlxToken::CPlxToken() { m_text.reset(); }

bool CPlxToken::scan(CPlxStream* stream)
{
    m_text.reset();
    m_scanStart = stream->getPosition();
    for (;;) {
        m_start = stream->getPosition();
        int c = Get(stream);
        if (c < 0) {
            m_kind = eTokenEnd;
            return false;
        }
        if (c == '#') {
            do
                c = Get(stream);
            while (c >= 0 && c != '\n' && c != '\r');
            if (c < 0) {
                m_kind = eTokenEnd;
                return false;
            }
            continue;
        }
        if (c == '"') {
            for (c = Get(stream); c >= 0 && c != '"'; c = Get(stream))
                m_text.append(static_cast<char>(c));
            if (c < 0) {
                m_text.reset();
                m_kind = eTokenEnd;
                return false;
            }
            m_kind = eTokenText;
            return true;
        }
        if (!(IsDigit(c) || IsLetter(c) || c == '-' || c == '.'))
            continue;

        if (c == '-') {
            m_text.append('-');
            c = Get(stream);
            if (IsLetter(c)) {
                for (; IsWordChar(c); c = Get(stream))
                    m_text.append(static_cast<char>(c));
                PutBack(stream, c);
                m_kind = eTokenOption;
                return true;
            }
            if (!IsDigit(c) && c != '.') {
                // The byte after a lone minus sign is consumed.
                m_kind = eTokenOption;
                return true;
            }
        }
        if (IsLetter(c)) {
            for (; IsWordChar(c); c = Get(stream))
                m_text.append(static_cast<char>(c));
            // The byte that ends a word is consumed, except a comment's "#".
            if (c == '#')
                PutBack(stream, c);
            m_kind = eTokenWord;
            return true;
        }
        // A number: digits, or a point that stands for "0.".
        if (c == '.') {
            m_text.append('0');
        } else {
            for (; IsDigit(c); c = Get(stream))
                m_text.append(static_cast<char>(c));
        }
        if (c == '.') {
            m_text.append('.');
            for (c = Get(stream); IsDigit(c); c = Get(stream))
                m_text.append(static_cast<char>(c));
        }
        PutBack(stream, c);
        m_kind = eTokenNumber;
        return true;
    }
}

std::int32_t CPlxToken::toInt() const
{
    std::int32_t value = 0;
    if (!ScanIntegerText(m_text.c_str(), value))
        throw std::runtime_error("Error converting token to decimal!");
    return value;
}

double CPlxToken::toDouble() const
{
    double value = 0.0;
    if (!ScanRealText(m_text.c_str(), value))
        throw std::runtime_error("Error converting token to double!");
    return value;
}

} // namespace AvZur
