/*
 * Turns a list of byte values into rows of text and back again. Reading may arrive in several
 * chunks, so SetParsedText stores a number that touches the end of a chunk at once and also keeps
 * its digits in m_openRun. The next chunk then either corrects that last value or leaves it as it
 * is.
 */
#include "qvml/shots/CqvmlLookupTable.h"

#include <cstdio>

namespace {

const SqvmlWords kChannels{{{"l", 1}, {"r", 2}, {"g", 3}, {"b", 4}}, 1};

} // namespace

CqvmlLookupTable::CqvmlLookupTable() : CxmlElement(xmlConstantTag<"LUT">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlLookupTable>& CqvmlLookupTable::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlLookupTable> table{
        {"c", K::Word, W::NotDefault, &CqvmlLookupTable::m_c, 1, "", 0, false, &kChannels},
    };
    return table;
}

void CqvmlLookupTable::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

bool CqvmlLookupTable::IsSkippedOnWrite() const
{
    return m_c == 1 && m_values.empty() && !HasContentBeyondDefaults();
}

void CqvmlLookupTable::AddValue(std::uint8_t value)
{
    m_values.push_back(value);
    // Without this, digits opening the next chunk would overwrite the value just added.
    m_openRun.clear();
}

void CqvmlLookupTable::ClearValues()
{
    m_values.clear();
    m_openRun.clear();
}

void CqvmlLookupTable::WriteText(CxmlFormatter& formatter) const
{
    const std::string line = xmlLineStart(formatter);
    std::string text;
    // Four characters per value plus the line starts: 18 values need two row starts and a closing
    // one, and 18 / 16 + 2 is 3.
    text.reserve(m_values.size() * 4 + (m_values.size() / 16 + 2) * line.size());
    for (std::size_t k = 0; k < m_values.size(); ++k) {
        if (k % 16 == 0)
            text += line;
        char field[8];
        std::snprintf(field, sizeof field, "%3u ", static_cast<unsigned>(m_values[k]));
        text += field;
    }
    text += line;
    formatter.WriteRaw(text);
}

void CqvmlLookupTable::SetParsedText(const std::string& chunk)
{
    std::string run = std::move(m_openRun);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    m_openRun.clear();
    // After chunk "7 1" the values are 7, 1 with "1" open; chunk "28 5" then turns the 1 into 128
    // and appends 5.
    bool continues = !run.empty() && !m_values.empty();
    const auto finish = [&] {
        // Just the low eight bits are kept, so 300 is stored as 44.
        const auto value = static_cast<std::uint8_t>(static_cast<unsigned>(CxmlTranscoder::ToInt(run)) & 0xFF);
        if (continues)
            m_values.back() = value;
        else
            m_values.push_back(value);
        continues = false;
    };
    for (const char c : chunk) {
        if (c >= '0' && c <= '9') {
            run += c;
        } else if (!run.empty()) {
            finish();
            run.clear();
        }
    }
    if (!run.empty()) {
        // Stored now because no call announces the end of the text.
        finish();
        m_openRun = std::move(run);
    }
}
