// "VCLR": a named colour setting of three components from 0 to 255; GetName and
// SetName are the key ("n").
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <cstdint>
#include <string>

// Pairs a key with three byte-sized components, black at first. The type of the members keeps them
// within 0 to 255, but it does so by wrapping: an int of 256 passed to SetR arrives as 0, so
// callers clamp wider values first. SetName changes the "n" attribute, not the tag.
class CqvmlColorValue : public CxmlElement
{
public:
    CqvmlColorValue();
    static const TqvmlAttributeTable<CqvmlColorValue>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_valueName = name; }
    const std::string& GetName() const { return m_valueName; }
    void SetR(std::uint8_t r) { m_r = r; }
    std::uint8_t GetR() const { return m_r; }
    void SetG(std::uint8_t g) { m_g = g; }
    std::uint8_t GetG() const { return m_g; }
    void SetB(std::uint8_t b) { m_b = b; }
    std::uint8_t GetB() const { return m_b; }

private:
    std::string m_valueName;
    std::uint8_t m_r = 0;
    std::uint8_t m_g = 0;
    std::uint8_t m_b = 0;
};
