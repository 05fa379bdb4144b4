#include "zur/streams/CPlxNumberScanner.h"

#include <stdexcept>
#include <string>

#include "zur/streams/CPlxByteSource.h"
#include "zur/base/WarnOwner.h"
#include "zur/base/zurNumberText.h"

namespace AvZur {

namespace {

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
int Upper(int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

[[noreturn]] void Fail(const char* text) { throw std::runtime_error(text); }

} // namespace

CPlxNumberScanner::CPlxNumberScanner(CPlxMgr* manager, CPlxByteSource* source)
    : m_manager(manager), m_source(source)
{
}

int CPlxNumberScanner::refill()
{
    {
        if (m_ended)
            return -1;
        int got = m_source->Read(m_window, static_cast<int>(sizeof m_window));
        if (got < 0)
            got = 0;
        if (got > static_cast<int>(sizeof m_window))
            got = static_cast<int>(sizeof m_window);
        // A short read is the end of the input: the source is not asked again.
        if (got < static_cast<int>(sizeof m_window))
            m_ended = true;
        m_position = 0;
        m_size = got;
        if (got == 0)
            return -1;
    }
    return m_window[m_position++];
}

std::int32_t CPlxNumberScanner::readInt()
{
    // The common case straight from the window: blanks, up to nine digits and
    // the byte that ends them all inside it. Anything else takes the general
    // path from the same place.
    {
        const unsigned char* p = m_window + m_position;
        const unsigned char* const end = m_window + m_size;
        while (p < end && IsSpace(*p))
            ++p;
        if (p < end && IsDigit(*p)) {
            const unsigned char* const first = p;
            std::int32_t value = 0;
            while (p < end && IsDigit(*p) && p - first < 9)
                value = value * 10 + (*p++ - '0');
            if (p < end && !IsDigit(*p) && *p != '.') {
                m_position = static_cast<int>(p + 1 - m_window);
                return value;
            }
        }
    }
    int c = next();
    while (IsSpace(c))
        c = next();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        do
            c = next();
        while (IsSpace(c));
    }
    if (!IsDigit(c))
        Fail("This is not a number");
    std::int64_t value = 0;
    for (; IsDigit(c); c = next()) {
        value = value * 10 + (c - '0');
        if (value > 2147483648LL)
            Fail("This is not a number");
    }
    if (c == '.')
        Fail("This is not a integer");
    if (!negative && value > 2147483647LL)
        Fail("This is not a number");
    return static_cast<std::int32_t>(negative ? -value : value);
}

double CPlxNumberScanner::readDouble()
{
    // Unsigned or signed digits with a point inside the window, converted
    // where they stand; anything else takes the general path.
    {
        const unsigned char* p = m_window + m_position;
        const unsigned char* const end = m_window + m_size;
        while (p < end && IsSpace(*p))
            ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        if (p < end && IsDigit(*p)) {
            const unsigned char* const first = p;
            while (p < end && IsDigit(*p))
                ++p;
            if (p < end && *p == '.')
                for (++p; p < end && IsDigit(*p);)
                    ++p;
            if (p < end) {
                m_position = static_cast<int>(p + 1 - m_window);
                double value = 0.0;
                if (!DecimalTextToDouble(reinterpret_cast<const char*>(first), reinterpret_cast<const char*>(p), value)) {
                    WarnOwner(m_manager, "INF double.");
                    value = 1e30;
                }
                return negative ? -value : value;
            }
        }
    }
    int c = next();
    while (IsSpace(c))
        c = next();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        do
            c = next();
        while (IsSpace(c));
    }
    double value = 0.0;
    if (IsDigit(c) || c == '.') {
        std::string text;
        for (; IsDigit(c); c = next())
            text += static_cast<char>(c);
        if (c == '.') {
            text += '.';
            for (c = next(); IsDigit(c); c = next())
                text += static_cast<char>(c);
        }
        if (!DecimalTextToDouble(text, value)) {
            WarnOwner(m_manager, "INF double.");
            value = 1e30;
        }
    } else {
        const int second = next();
        const int third = next();
        const bool nan = Upper(c) == 'N' && Upper(second) == 'A' && Upper(third) == 'N';
        const bool inf = Upper(c) == 'I' && Upper(second) == 'N' && Upper(third) == 'F';
        if (!nan && !inf)
            Fail("This is not a number");
        WarnOwner(m_manager, nan ? "NaN double." : "INF double.");
        value = 1e30;
    }
    return negative ? -value : value;
}

int CPlxNumberScanner::nextSignificantByte()
{
    int c = next();
    while (IsSpace(c))
        c = next();
    return c;
}

void CPlxNumberScanner::readPoint(Vector3D& point)
{
    point.x = readDouble();
    point.y = readDouble();
    point.z = readDouble();
}

void CPlxNumberScanner::readPoint(double* xyz)
{
    xyz[0] = readDouble();
    xyz[1] = readDouble();
    xyz[2] = readDouble();
}

} // namespace AvZur
