// Reads the "<[CDATA[" sections of a document as the builder meets them.
#pragma once

namespace AvZur {

class CPlxCDataStream;
class CPlxXmlElement;

class CPlxDataBlockReader {
public:
    // The element holding the section and the section's bytes; true when
    // read. What is left unread is skipped by the parser.
    virtual bool ReadBlock(CPlxXmlElement& element, CPlxCDataStream& stream) = 0;

    bool readCDataBlock(CPlxXmlElement& element, CPlxCDataStream& stream) { return ReadBlock(element, stream); }

protected:
    ~CPlxDataBlockReader() = default;
};

using CPlxCDataHandler = CPlxDataBlockReader;

} // namespace AvZur
