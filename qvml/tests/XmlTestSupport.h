// Helpers shared by the tests of the XML and QVML layers.
#pragma once

#include "qvml/xml/CxmlDocument.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/CxmlFormatter.h"

#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>

namespace xmltest {

inline std::string DataPath(const std::string& name)
{
    return std::string(TF_TEST_DATA_DIR) + "/" + name;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every part of a tree in one text: class, tag, attributes, text and children.
inline void Dump(const CxmlElement& e, std::string& out, int depth = 0)
{
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += std::string(typeid(e).name()) + " <" + e.GetName() + ">";
    for (int i = 0; i < e.GetAttributeCount(); ++i)
        out += " " + e.GetAttribute(i)->GetName() + "=[" + e.GetAttribute(i)->GetValue() + "]";
    if (!e.GetText().empty())
        out += " text=[" + e.GetText() + "]";
    out += "\n";
    for (int i = 0; i < e.GetChildCount(); ++i)
        Dump(*e.GetChild(i), out, depth + 1);
}

inline std::string Dump(const CxmlDocument& d)
{
    std::string out;
    if (d.GetRoot())
        Dump(*d.GetRoot(), out);
    return out;
}

inline std::string WriteToString(const CxmlDocument& d, bool indent)
{
    std::ostringstream out;
    CxmlFormatter formatter(out, indent);
    formatter.Write(d);
    return out.str();
}

} // namespace xmltest

#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"

namespace xmltest {

inline bool ParseQvml(const std::string& text, CqvmlDocument& d)
{
    CqvmlParser p;
    return p.ParseMemory(text.data(), text.size(), &d);
}

const std::string kHeader = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n";

// Read, write, read, write: the two writes must be the same text.
inline std::string StableWrite(const std::string& text, bool indent = false)
{
    CqvmlDocument first;
    if (!ParseQvml(text, first))
        return "<parse failed>";
    const std::string once = WriteToString(first, indent);
    CqvmlDocument second;
    if (!ParseQvml(once, second))
        return "<reparse failed>";
    const std::string twice = WriteToString(second, indent);
    return once == twice ? once : "<unstable>\n" + once + "\n" + twice;
}

// What elements under an unknown root write back, without the header.
inline std::string Rewritten(const std::string& inner)
{
    CqvmlDocument d;
    if (!ParseQvml("<X>" + inner + "</X>", d))
        return "<parse failed>";
    return WriteToString(d, false).substr(kHeader.size());
}

} // namespace xmltest
