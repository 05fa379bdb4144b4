// The tags of QVML in factory order, each with the parent tags whose typed adder
// attaches it and the builder of its class. A kind whose class is not there has
// no builder: its elements stay plain elements and are written back unchanged.
#pragma once

#include <array>
#include <string>

class CxmlAttributeList;
class CxmlElement;
class CqvmlParser;
struct SqvmlTag;

using PqvmlAdder = CxmlElement* (*)(CxmlElement& parent);
using PqvmlBuilder = CxmlElement* (*)(CqvmlParser& parser, const SqvmlTag& row,
                                      const CxmlAttributeList& attributes, CxmlElement* parent);

struct SqvmlParentLink {
    const char* tag = nullptr; // null ends the list
    PqvmlAdder add = nullptr;  // null while the parent kind is not there
};

struct SqvmlTag {
    const char* tag;
    std::array<SqvmlParentLink, 4> parents;
    PqvmlBuilder build; // null while the kind is not there
};

class CqvmlTagTable
{
public:
    static constexpr int kTagCount = 58;
    static const std::array<SqvmlTag, kTagCount>& Rows();
    // The row of the tag (exact, case-sensitive), or null.
    static const SqvmlTag* Find(const std::string& tag);
};
