// Binds one CxmlParser to the library's SAX interface for one parse.
#pragma once

#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/XMLException.hpp>

#include <string>
#include <vector>

class CxmlElement;
class CxmlParser;

class CxrsParser : public xercesc::HandlerBase
{
public:
    explicit CxrsParser(CxmlParser* parser);

    // Initialises the library once per process (terminated when the program ends);
    // false when it cannot be initialised. Needed before any library object is made.
    static bool EnsurePlatform();

    // Parses the input source; true when nothing was counted as an error.
    bool Run(const xercesc::InputSource& source);

    void startElement(const XMLCh* const name, xercesc::AttributeList& attributes) override;
    void endElement(const XMLCh* const name) override;
    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void setDocumentLocator(const xercesc::Locator* const locator) override;
    xercesc::InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) override;

    void warning(const xercesc::SAXParseException& exception) override;
    void error(const xercesc::SAXParseException& exception) override;
    void fatalError(const xercesc::SAXParseException& exception) override;

    virtual void ReportException(const xercesc::XMLException& exception);

    // The line the library has reached.
    unsigned int Line() const;

private:
    void FlushText();

    CxmlParser* m_parser;
    std::vector<CxmlElement*> m_stack; // innermost last; null for a dropped element
    int m_errorCount = 0;
    int m_depth = 0;
    bool m_tooDeep = false;
    const xercesc::Locator* m_locator = nullptr;
    // One run of character data, gathered whatever the library's chunks, so the
    // normalisation never depends on where the library splits a run.
    std::u16string m_text;
    std::string m_tag; // the open tag's name, its buffer reused
    // Attribute names and values as read, kept for the next start tag.
    static constexpr int kAttributeTexts = 10;
    std::string m_attributeTexts[kAttributeTexts];
};
