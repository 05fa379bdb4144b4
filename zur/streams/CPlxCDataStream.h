// The bytes of one "<[CDATA[" section, read straight from the parser's
// input: the section is never held whole. It ends before the "]]>" that
// closes it; shorter runs of "]" are content.
#pragma once

#include "zur/streams/CPlxByteSource.h"

namespace AvZur {

class CPlxXmlParser;

class CPlxCDataStream final : public CPlxByteSource {
public:
    explicit CPlxCDataStream(CPlxXmlParser& parser) : m_parser(parser) {}
    CPlxCDataStream(const CPlxCDataStream&) = delete;
    CPlxCDataStream& operator=(const CPlxCDataStream&) = delete;

    int Read(void* buffer, int capacity) override;

    bool HasEnded() const { return m_ended; }
    // Ended on its "]]>" rather than at the end of the input.
    bool IsClosed() const { return m_closed; }

private:
    CPlxXmlParser& m_parser;
    int m_held = 0; // "]" seen but not yet placed: 0, 1 or 2
    bool m_ended = false;
    bool m_closed = false;
};

} // namespace AvZur
