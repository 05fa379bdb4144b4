// The attributes of a start tag as the element builders read them: from the
// parser's own list while reading (no plain element built first), or from
// the generic pairs of a plain element.
#pragma once

#include <string>

class CxmlAttributeList
{
public:
    virtual ~CxmlAttributeList() = default;
    virtual int GetCount() const = 0;
    // The texts stay valid until the next call of the same getter.
    virtual const std::string& GetName(int index) const = 0;
    virtual const std::string& GetValue(int index) const = 0;
    // The name and value as the parser holds them (16-bit, ended by a NUL), so
    // that numbers can be read without a conversion; null where the list holds
    // no such text.
    virtual const char16_t* GetRawName(int) const { return nullptr; }
    virtual const char16_t* GetRawValue(int) const { return nullptr; }
};
