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
};
