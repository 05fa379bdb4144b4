// Builds a document from the parser's events; with a block reader the
// "<[CDATA[" sections go to it instead of becoming texts.
#pragma once

#include <memory>

#include "zur/xml/CPlxXmlParser.h"

namespace AvZur {

class CPlxByteSource;
class CPlxDataBlockReader;
class CPlxXmlDocument;
class CPlxXmlElement;

class CPlxXmlBuilder : private CPlxXmlParser {
public:
    explicit CPlxXmlBuilder(CPlxDataBlockReader* reader = nullptr);
    ~CPlxXmlBuilder() override;

    // A failure leaves no document behind and propagates.
    std::unique_ptr<CPlxXmlDocument> Build(CPlxByteSource& source);

private:
    void OnComment(const char* text) override;
    void OnProcessingInstruction(const char* target, const char* data) override;
    void OnDocType(const char* name, const char* publicId, const char* systemId, const char* subset) override;
    void* OnStartElement(const char* name) override;
    void OnAttribute(const char* name, const char* value) override;
    void OnText(const char* text) override;
    void OnCData(CPlxCDataStream& stream) override;
    void OnEndElement(void* element) override;

    CPlxDataBlockReader* m_reader;
    std::unique_ptr<CPlxXmlDocument> m_document;
    CPlxXmlElement* m_current = nullptr;
};

} // namespace AvZur
