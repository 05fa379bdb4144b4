// "LUT": a table of byte values for one channel, carried as the element's text,
// sixteen values to a line.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <cstdint>
#include <string>
#include <vector>

class CqvmlLookupTable : public CxmlElement
{
public:
    CqvmlLookupTable();
    static const TqvmlAttributeTable<CqvmlLookupTable>& Attributes();

    bool IsSkippedOnWrite() const override;
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetC(int c) { m_c = c; }
    int GetC() const { return m_c; }

    bool HasText() const override { return !m_values.empty(); }
    void WriteText(CxmlFormatter& formatter) const override;
    // Appends the numbers of one piece of text; a number cut by the end of one
    // piece is completed by the digits that begin the next.
    void SetParsedText(const std::string& chunk) override;

    void AddValue(std::uint8_t value);
    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    std::uint8_t GetValue(int index) const { return xmlCheckedAt(m_values, index); }
    void ClearValues();

private:
    int m_c = 1;
    std::vector<std::uint8_t> m_values;
    // Digits that ended the last piece; the last value stands for them.
    std::string m_openRun;
};
