/*
 * Converts between raw bytes and the Base64 text of a "VBLOB" element. Bytes enter through
 * SetData, or piece by piece through SetParsedText, and both fill m_data; WriteText turns that
 * buffer back into text. The attribute "s" tells how many of the bytes are the value, and GetData
 * cuts the buffer to it.
 */
#include "qvml/project/CqvmlBinaryObject.h"

#include <algorithm>

namespace {

// The position of a character is its six-bit value; ValueOf is the inverse and must keep the same
// order.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of a text character, 64 for the pad character, -1 for anything else.
int ValueOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    if (c == '=')
        return 64;
    return -1;
}

} // namespace

CqvmlBinaryObject::CqvmlBinaryObject() : CxmlElement(xmlConstantTag<"VBLOB">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlBinaryObject>& CqvmlBinaryObject::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlBinaryObject> table{
        {"n", K::Text, W::Always, &CqvmlBinaryObject::m_valueName},
        {"s", K::Unsigned, W::Always, &CqvmlBinaryObject::m_s},
    };
    return table;
}

void CqvmlBinaryObject::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

bool CqvmlBinaryObject::IsSkippedOnWrite() const
{
    // Lacking bytes or a size, the element has no value to carry and is dropped, unless it holds
    // other content.
    return (m_data.empty() || m_s == 0) && !HasContentBeyondDefaults();
}

void CqvmlBinaryObject::SetData(const std::uint8_t* data, std::uint32_t count)
{
    m_data.clear();
    // A new start for the decoder as well. m_pending needs no reset, since phase 0 overwrites it
    // before it is used.
    m_phase = 0;
    if (count == 0 || !data) {
        m_s = 0;
        m_padCount = 0;
        return;
    }
    // The outer remainder turns 3 into 0 for whole groups: 3 bytes need no padding, while 4 bytes
    // need 2 and are stored as 6.
    m_padCount = static_cast<int>((3 - count % 3) % 3);
    // The source must not lie inside m_data, which was cleared above.
    m_data.assign(data, data + count);
    m_s = count;
    m_data.resize(m_data.size() + static_cast<std::size_t>(m_padCount), 0);
}

std::span<const std::uint8_t> CqvmlBinaryObject::GetData() const
{
    if (m_data.empty())
        return {};
    // "s" may come from the file and exceed what was decoded, so the smaller count bounds the
    // span. The span is valid until m_data changes.
    return {m_data.data(), std::min<std::size_t>(m_s, m_data.size())};
}

void CqvmlBinaryObject::WriteText(CxmlFormatter& formatter) const
{
    const std::string line = xmlLineStart(formatter);
    std::string text = line + "<![CDATA[";
    // Four characters per three bytes, one line start per 45 bytes with the closing ones, and 3
    // for the end mark.
    text.reserve(text.size() + m_data.size() / 3 * 4 + (m_data.size() / 45 + 3) * line.size() + 3);
    for (std::size_t offset = 0; offset + 3 <= m_data.size(); offset += 3) {
        // 45 bytes make 60 characters, so this starts a new line every 60 characters, the first
        // one included.
        if (offset % 45 == 0)
            text += line;
        const unsigned b0 = m_data[offset], b1 = m_data[offset + 1], b2 = m_data[offset + 2];
        // The bytes 77, 97, 110 give the values 19, 22, 5, 46 and so "TWFu". SetData pads to whole
        // groups, which is why no "=" is written.
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
        text += kAlphabet[b2 & 63];
    }
    text += line + "]]>" + line;
    formatter.WriteRaw(text);
}

void CqvmlBinaryObject::SetParsedText(const std::string& chunk)
{
    m_data.reserve(m_data.size() + chunk.size() / 4 * 3);
    for (const char c : chunk) {
        const int value = ValueOf(static_cast<unsigned char>(c));
        // Line breaks and other foreign characters are skipped without moving the phase, so they
        // may fall inside a group.
        if (value < 0)
            continue;
        const auto v = static_cast<unsigned>(value);
        // m_pending carries the upper bits of the next byte. For "TWFu" it is 76, giving 77; then
        // 96, giving 97; then 64, giving 110. A "=" also takes its place in the group and yields a
        // filler byte: "QQ==" gives 65 and two fillers, which GetData cuts off when "s" is 1.
        switch (m_phase) {
        case 0:
            m_pending = static_cast<std::uint8_t>(v << 2);
            break;
        case 1:
            m_data.push_back(static_cast<std::uint8_t>(m_pending | (v >> 4)));
            m_pending = static_cast<std::uint8_t>(v << 4);
            break;
        case 2:
            m_data.push_back(static_cast<std::uint8_t>(m_pending | (v >> 2)));
            m_pending = static_cast<std::uint8_t>(v << 6);
            break;
        default:
            m_data.push_back(static_cast<std::uint8_t>(m_pending | v));
            break;
        }
        // Phase and pending bits are members so that a group split between two chunks continues
        // correctly.
        m_phase = (m_phase + 1) % 4;
    }
}
