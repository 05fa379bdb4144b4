/*
 * Takes colours, float lists, words and whole tokens off the stream by scanning into the one
 * member token and converting what it holds. Each scan overwrites that token, so a value has to be
 * copied out before the next one is read.
 */
#include "zur/streams/CPlxTokenReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <stdexcept>
#include <vector>

#include "zur/base/CPlxFloatArray.h"

namespace AvZur {

namespace {

// Values arrive before room is made for them: a count from a file reserves
// no more than this ahead.
constexpr int kFloatsAhead = 4096;

// Casting a double beyond float's range is undefined behaviour, so 1e39 is turned into infinity
// before the cast is reached.
float ToFloat(double value)
{
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

} // namespace

CPlxTokenReader::CPlxTokenReader(CPlxMgr* manager, CPlxStream* stream) : CPlxTextReader(manager, stream) {}

CPlxTokenReader::~CPlxTokenReader() = default;

CPlxColor CPlxTokenReader::readColor()
{
    std::int32_t values[3];
    bool invalid = false;
    for (std::int32_t& v : values) {
        m_token.scan(getStream());
        v = m_token.toInt();
        // As unsigned, -1 becomes 4294967295, so one comparison catches both ends.
        invalid = invalid || static_cast<std::uint32_t>(v) >= 256;
    }
    if (invalid)
        warn("Invalid color value");
    CPlxColor color;
    // Channels sit at 1 to 3; 300 is stored as 44.
    for (int i = 0; i < 3; ++i)
        color[i + 1] = static_cast<std::uint8_t>(values[i] & 0xFF);
    return color;
}

CPlxFloatArray* CPlxTokenReader::readFloatList(int count)
{
    // A count of -1 means the count itself is the next token.
    if (count == -1) {
        m_token.scan(getStream());
        count = m_token.toInt();
    }
    std::vector<float> values;
    values.reserve(static_cast<std::size_t>(std::clamp(count, 0, kFloatsAhead)));
    for (int i = 0; i < count; ++i) {
        m_token.scan(getStream());
        values.push_back(ToFloat(m_token.toDouble()));
    }
    // Made only once the values are in, so a false count fails in the loop above before a block of
    // that size is allocated.
    auto list = std::make_unique<CPlxFloatArray>(count);
    for (int i = 0; i < count; ++i)
        list->set(i, values[static_cast<std::size_t>(i)]);
    // The caller owns the list from here.
    return list.release();
}

CTextBuffer CPlxTokenReader::readWord()
{
    m_token.scan(getStream());
    if (m_token.getKind() != eTokenWord)
        throw std::runtime_error("Reading wrong data type!");
    CTextBuffer word;
    word.assign(m_token.getText(), static_cast<int>(std::char_traits<char>::length(m_token.getText())), 0);
    return word;
}

CPlxToken CPlxTokenReader::readToken()
{
    m_token.scan(getStream());
    return m_token;
}

} // namespace AvZur
