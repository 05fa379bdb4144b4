#include "zur/streams/CPlxTextReader.h"

#include <cmath>
#include <stdexcept>

#include "zur/streams/CPlxStream.h"
#include "zur/base/WarnOwner.h"
#include "zur/base/zurNumberText.h"
#include "zur/base/zurPaths.h"

namespace AvZur {

namespace {

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

int Lower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

bool SameWord(const std::string& word, const char* lower)
{
    std::size_t i = 0;
    for (; i < word.size() && lower[i]; ++i)
        if (Lower(static_cast<unsigned char>(word[i])) != lower[i])
            return false;
    return i == word.size() && lower[i] == 0;
}

} // namespace

CPlxTextReader::CPlxTextReader(CPlxMgr* manager, CPlxStream* stream) : m_stream(stream), m_manager(manager) {}

CPlxTextReader::~CPlxTextReader() = default;

void CPlxTextReader::warn(const char* text) { WarnOwner(m_manager, text); }

int CPlxTextReader::readChar()
{
    unsigned char c = 0;
    return m_stream->read(&c, 1) == 1 ? c : -1;
}

void CPlxTextReader::unreadChar() { m_stream->setPosition(m_stream->getPosition() - 1); }

int CPlxTextReader::tell() { return m_stream->getPosition(); }

// A reader that could not move would go on from the wrong place.
void CPlxTextReader::seek(int position)
{
    if (position < 0 || m_stream->setPosition(position) != 0)
        Fail("Can't move in the stream");
}

void CPlxTextReader::skip(int count) { seek(m_stream->getPosition() + count); }

int CPlxTextReader::skipTo(int c)
{
    for (int b = readChar(); b >= 0; b = readChar())
        if (b == c)
            return c;
    return -1;
}

int CPlxTextReader::nextSignificantChar()
{
    for (;;) {
        int c = readChar();
        if (c < 0)
            return -1;
        if (c == '#') {
            do
                c = readChar();
            while (c >= 0 && c != '\r' && c != '\n');
            if (c < 0)
                Fail("End of file unexpected");
            continue;
        }
        if (!IsBlank(c))
            return c;
    }
}

bool CPlxTextReader::atLineEnd()
{
    const int start = tell();
    int c = readChar();
    while (c == ' ' || c == '\t')
        c = readChar();
    seek(start);
    return c == '\r' || c == '\n' || c == '#';
}

Vector3D CPlxTextReader::readPoint()
{
    Vector3D point;
    point.x = readDouble();
    point.y = readDouble();
    point.z = readDouble();
    return point;
}

CPlxColor CPlxTextReader::readSignedColor()
{
    CPlxColor color;
    bool clamped = false;
    for (int i = 1; i <= 3; ++i) {
        std::int32_t v = readInt();
        if (v < -63 || v > 63) {
            v = v < -63 ? -63 : 63;
            clamped = true;
        }
        color[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>(v));
    }
    if (clamped)
        warn("Invalid color value");
    return color;
}

std::int32_t CPlxTextReader::readInt()
{
    int c = nextSignificantChar();
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = nextSignificantChar();
    }
    if (!IsDigit(c))
        Fail("This is not a number");
    // Past 32 bits the text is no number of ours.
    std::int64_t value = 0;
    for (; IsDigit(c); c = readChar()) {
        value = value * 10 + (c - '0');
        if (value > 2147483648LL)
            Fail("This is not a number");
    }
    if (c == '.')
        Fail("This is not an integer");
    if (c >= 0)
        unreadChar();
    if (!negative && value > 2147483647LL)
        Fail("This is not a number");
    return static_cast<std::int32_t>(negative ? -value : value);
}

double CPlxTextReader::readDouble()
{
    int c = nextSignificantChar();
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = nextSignificantChar();
    }
    double value = 0.0;
    if (IsDigit(c) || c == '.') {
        std::string text;
        for (; IsDigit(c); c = readChar())
            text += static_cast<char>(c);
        if (c == '.') {
            text += '.';
            for (c = readChar(); IsDigit(c); c = readChar())
                text += static_cast<char>(c);
        }
        if (!DecimalTextToDouble(text, value)) {
            warn("NaN or INF double.");
            value = 1.0e30;
        }
    } else {
        std::string word;
        while (c >= 0 && !IsBlank(c) && word.size() < 9) {
            word += static_cast<char>(c);
            if (word.size() < 9)
                c = readChar();
        }
        if (!SameWord(word, "nan") && !SameWord(word, "inf"))
            Fail("This is not a number");
        warn("NaN or INF double.");
        value = 1.0e30;
    }
    if (c >= 0)
        unreadChar();
    return negative ? -value : value;
}

CTextBuffer CPlxTextReader::readText()
{
    int c = readChar();
    while (c == ' ' || c == '\t')
        c = readChar();
    CTextBuffer text;
    if (c == '"') {
        for (c = readChar(); c >= 0 && c != '"'; c = readChar())
            text.append(static_cast<char>(c));
        if (c < 0)
            Fail("End of file unexpected");
        return text;
    }
    for (; c >= 0 && c != '\r' && c != '\n'; c = readChar())
        text.append(static_cast<char>(c));
    if (c < 0)
        Fail("End of file unexpected");
    return text;
}

void CPlxTextReader::readString(std::string& out)
{
    const CTextBuffer text = readText();
    out.assign(text.c_str(), static_cast<std::size_t>(text.length()));
}

void CPlxTextReader::readStringUtf8(std::string& out)
{
    const int c = nextSignificantChar();
    if (c == 'U') {
        const int next = readChar();
        if (next == '"') {
            unreadChar();
            readString(out);
            return;
        }
        seek(tell() - (next >= 0 ? 2 : 1));
    } else if (c >= 0) {
        unreadChar();
    }
    std::string local;
    readString(local);
    out = ConvertToUtf8(local);
}

} // namespace AvZur
