// "VBLOB": a named block of bytes, carried as Base64 text in a CDATA section.
// The size "s" and the decoded bytes come from different places in a file and
// need not agree; GetData answers only bytes that were really decoded.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CqvmlBinaryObject : public CxmlElement
{
public:
    CqvmlBinaryObject();
    static const TqvmlAttributeTable<CqvmlBinaryObject>& Attributes();

    bool IsSkippedOnWrite() const override;
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_valueName = name; }
    const std::string& GetName() const { return m_valueName; }
    void SetS(unsigned int s) { m_s = s; }
    unsigned int GetS() const { return m_s; }

    bool HasText() const override { return !m_data.empty(); }
    void WriteText(CxmlFormatter& formatter) const override;
    // Decodes one piece of the text; a group may continue in the next piece.
    void SetParsedText(const std::string& chunk) override;

    // Stores count bytes as the value: "s" becomes count and the data is padded
    // with zero bytes to whole groups of three.
    void SetData(const std::uint8_t* data, std::uint32_t count);
    // The value: the first "s" decoded bytes, or every decoded byte when the text
    // held fewer than "s". Empty when no data was ever stored.
    std::span<const std::uint8_t> GetData() const;
    // Every decoded byte, pad bytes included.
    std::size_t GetDecodedSize() const { return m_data.size(); }
    int GetPadCount() const { return m_padCount; }

private:
    std::string m_valueName;
    unsigned int m_s = 0;
    int m_padCount = 0;
    std::vector<std::uint8_t> m_data;
    int m_phase = 0;
    std::uint8_t m_pending = 0;
};
