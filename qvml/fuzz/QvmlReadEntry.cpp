#include "qvml/fuzz/QvmlReadEntry.h"

#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/xml/CxmlFormatter.h"

#include <sstream>
#include <string>

namespace {

bool Read(const char* data, std::size_t size, CqvmlDocument& document)
{
    CqvmlParser parser;
    return parser.ParseMemory(data, size, &document);
}

std::string Write(const CqvmlDocument& document)
{
    std::ostringstream out;
    CxmlFormatter formatter(out, false);
    formatter.Write(document);
    return out.str();
}

} // namespace

EqvmlReadOutcome qvmlReadEntry(const std::uint8_t* data, std::size_t size)
{
    CqvmlDocument first;
    if (!Read(reinterpret_cast<const char*>(data), size, first))
        return EqvmlReadOutcome::Refused;
    // The first write may still settle things the Part leaves open (text beside
    // children gains a blank, elements with only skipped children lose their end
    // tag); from then on a document must come back as it was written.
    const std::string once = Write(first);
    CqvmlDocument second;
    if (!Read(once.data(), once.size(), second))
        return EqvmlReadOutcome::Unreadable;
    const std::string twice = Write(second);
    CqvmlDocument third;
    if (!Read(twice.data(), twice.size(), third))
        return EqvmlReadOutcome::Unreadable;
    return Write(third) == twice ? EqvmlReadOutcome::Stable : EqvmlReadOutcome::Unstable;
}
