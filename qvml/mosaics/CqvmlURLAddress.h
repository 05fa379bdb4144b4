// "URL": the address of a hot spot's link and its kind.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>

// Stores a link's address as given, without parsing it, next to a separate kind number. SetA does
// not derive the kind from the address, so a caller sets both.
class CqvmlURLAddress : public CxmlElement
{
public:
    CqvmlURLAddress();
    static const TqvmlAttributeTable<CqvmlURLAddress>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetT(int t) { m_t = t; }
    int GetT() const { return m_t; }
    void SetA(const std::string& a) { m_a = a; }
    const std::string& GetA() const { return m_a; }

private:
    int m_t = 0;
    std::string m_a;
};
