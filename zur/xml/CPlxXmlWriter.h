// Writes a document tree as bytes: one node a line, TABs for the depth, LF
// line ends, texts and attribute values escaped.
#pragma once

#include <cstddef>

namespace AvZur {

class CPlxByteSink;
class CPlxXmlNode;

class CPlxXmlWriter {
public:
    explicit CPlxXmlWriter(CPlxByteSink& sink) : m_sink(sink) {}

    CPlxByteSink& Sink() { return m_sink; }
    // "Can't write character" when the sink takes fewer bytes than given.
    void Put(const char* bytes, std::size_t count);
    void Put(const char* text);
    // A line end and the depth's TABs, unless the skip flag was set.
    void Break(int depth);
    void SkipNextBreak() { m_skipBreak = true; }
    void PutEscapedText(const char* text);
    // Between double quotes.
    void PutEscapedAttribute(const char* text);

private:
    CPlxByteSink& m_sink;
    bool m_skipBreak = true; // the output never starts with a line end
};

// Writes the node with everything below it; failures are thrown.
void WriteNode(CPlxXmlNode& node, CPlxByteSink& sink);

} // namespace AvZur
