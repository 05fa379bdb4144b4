// "C": a colour of three whole numbers from 0 to 255 (a material's surface or a
// locator's display colour).
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <cstdint>

class CqvmlColor : public CxmlElement
{
public:
    CqvmlColor();
    static const TqvmlAttributeTable<CqvmlColor>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetR(std::uint8_t r) { m_r = r; }
    std::uint8_t GetR() const { return m_r; }
    void SetG(std::uint8_t g) { m_g = g; }
    std::uint8_t GetG() const { return m_g; }
    void SetB(std::uint8_t b) { m_b = b; }
    std::uint8_t GetB() const { return m_b; }

private:
    std::uint8_t m_r = 0;
    std::uint8_t m_g = 0;
    std::uint8_t m_b = 0;
};
