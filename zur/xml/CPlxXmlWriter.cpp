#include "zur/xml/CPlxXmlWriter.h"

#include <climits>
#include <cstring>
#include <stdexcept>

#include "zur/streams/CPlxByteSink.h"
#include "zur/xml/CPlxXmlNode.h"

namespace AvZur {

void CPlxXmlWriter::Put(const char* bytes, std::size_t count)
{
    while (count > 0) {
        const int part = count < std::size_t(INT_MAX) ? int(count) : INT_MAX;
        if (m_sink.Write(bytes, part) != part)
            throw std::runtime_error("Can't write character");
        bytes += part;
        count -= std::size_t(part);
    }
}

void CPlxXmlWriter::Put(const char* text) { Put(text, std::strlen(text)); }

void CPlxXmlWriter::Break(int depth)
{
    if (m_skipBreak) {
        m_skipBreak = false;
        return;
    }
    Put("\n", 1);
    static const char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    for (; depth > 0; depth -= 16)
        Put(tabs, std::size_t(depth < 16 ? depth : 16));
}

namespace {

// Writes runs of plain bytes whole and each escaped byte as its entity.
template <class Escape>
void PutEscaped(CPlxXmlWriter& writer, const char* text, Escape escape)
{
    const char* run = text;
    for (const char* p = text; *p; ++p) {
        if (const char* entity = escape(*p)) {
            writer.Put(run, std::size_t(p - run));
            writer.Put(entity);
            run = p + 1;
        }
    }
    writer.Put(run, std::strlen(run));
}

} // namespace

void CPlxXmlWriter::PutEscapedText(const char* text)
{
    PutEscaped(*this, text, [](char c) -> const char* {
        return c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
    });
}

void CPlxXmlWriter::PutEscapedAttribute(const char* text)
{
    Put("\"", 1);
    // A raw "<" in a value is not XML: other readers refuse the whole file.
    PutEscaped(*this, text, [](char c) -> const char* {
        return c == '&' ? "&amp;" : c == '"' ? "&quot;" : c == '<' ? "&lt;" : nullptr;
    });
    Put("\"", 1);
}

void WriteNode(CPlxXmlNode& node, CPlxByteSink& sink)
{
    CPlxXmlWriter writer(sink);
    node.Write(writer, 0);
}

} // namespace AvZur
