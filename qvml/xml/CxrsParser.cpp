#include "qvml/xml/CxrsParser.h"

#include "qvml/xml/CxmlAttributeList.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/CxmlParser.h"
#include "qvml/xml/xmlText.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include <memory>
#include <mutex>
#include <string>

namespace {

// Entity references that a document may expand in one parse. QVML uses none of
// its own; the bound stops exponential expansion ("billion laughs").
constexpr XMLSize_t kEntityExpansionLimit = 1000;

class CxrsPlatform
{
public:
    static bool Ensure()
    {
        static CxrsPlatform platform;
        return platform.m_ready;
    }
    ~CxrsPlatform()
    {
        if (m_ready)
            xercesc::XMLPlatformUtils::Terminate();
    }

private:
    CxrsPlatform()
    {
        try {
            xercesc::XMLPlatformUtils::Initialize();
            m_ready = true;
        } catch (...) {
            m_ready = false;
        }
    }
    bool m_ready = false;
};

// Names and numbers are ASCII: they go across character by character, the
// rest through the full conversion.
void Utf8Of(const XMLCh* text, std::string& out)
{
    if (!text) {
        out.clear();
        return;
    }
    char ascii[64];
    XMLCh high = 0;
    std::size_t length = 0;
    for (; text[length]; ++length) {
        high |= text[length];
        if (length < sizeof ascii)
            ascii[length] = static_cast<char>(text[length]);
    }
    if (high < 0x80 && length <= sizeof ascii) {
        out.assign(ascii, length);
        return;
    }
    out.clear();
    xmlAppendUtf8(out, text, length);
}

// The library's attribute list, read by the builders in 8-bit text; the two
// texts are converted into buffers that each read reuses.
class LibraryAttributes : public CxmlAttributeList
{
public:
    // The texts are kept by the reader from one start tag to the next.
    LibraryAttributes(xercesc::AttributeList& list, std::string* texts)
        : m_list(list), m_names(texts), m_name(texts[kKept]), m_value(texts[kKept + 1])
    {
    }
    static constexpr int kTexts = 10;
    int GetCount() const override { return static_cast<int>(m_list.getLength()); }
    const std::string& GetName(int index) const override
    {
        // The same kinds bring the same names in the same places: a name equal
        // to the last one read at its place is not converted again.
        const XMLCh* name = m_list.getName(index);
        std::string& last = index < kKept ? m_names[index] : m_name;
        if (name) {
            std::size_t i = 0;
            while (i < last.size() && name[i] == static_cast<unsigned char>(last[i]) && name[i] < 0x80)
                ++i;
            if (i == last.size() && name[i] == 0 && !last.empty())
                return last;
        }
        return Convert(name, last);
    }
    const std::string& GetValue(int index) const override { return Convert(m_list.getValue(index), m_value); }
    const char16_t* GetRawName(int index) const override { return m_list.getName(index); }
    const char16_t* GetRawValue(int index) const override { return m_list.getValue(index); }

private:
    static const std::string& Convert(const XMLCh* text, std::string& out)
    {
        Utf8Of(text, out);
        return out;
    }

    static constexpr int kKept = 8;
    xercesc::AttributeList& m_list;
    std::string* m_names;
    std::string& m_name;
    std::string& m_value;
};

std::string StripMessage(std::string text)
{
    const auto at = text.find("Message:");
    if (at != std::string::npos)
        text.erase(0, at + 8);
    return text;
}

} // namespace

CxrsParser::CxrsParser(CxmlParser* parser) : m_parser(parser) {}

bool CxrsParser::EnsurePlatform()
{
    // Function-local statics initialise once, also with several threads.
    return CxrsPlatform::Ensure();
}

bool CxrsParser::Run(const xercesc::InputSource& source)
{
    m_parser->m_reader = this;
    m_stack.clear();
    m_text.clear();
    m_errorCount = 0;
    m_depth = 0;
    m_tooDeep = false;

    xercesc::SecurityManager security;
    security.setEntityExpansionLimit(kEntityExpansionLimit);
    xercesc::SAXParser sax;
    sax.setValidationScheme(xercesc::SAXParser::Val_Never);
    sax.setDoNamespaces(false);
    sax.setDoSchema(false);
    sax.setLoadExternalDTD(false);
    sax.setDisableDefaultEntityResolution(true);
    sax.setSecurityManager(&security);
    sax.setDocumentHandler(this);
    sax.setErrorHandler(this);
    sax.setEntityResolver(this);
    try {
        sax.parse(source);
    } catch (const xercesc::XMLException& exception) {
        ReportException(exception);
    } catch (const xercesc::SAXException& exception) {
        m_parser->OnException(xmlToUtf8(exception.getMessage()));
        ++m_errorCount;
    } catch (const xercesc::OutOfMemoryException&) {
        m_parser->OnException("out of memory");
        ++m_errorCount;
    }
    m_locator = nullptr;
    m_parser->m_reader = nullptr;
    m_stack.clear();
    return m_errorCount == 0;
}

unsigned int CxrsParser::Line() const
{
    return m_locator ? static_cast<unsigned int>(m_locator->getLineNumber()) : 0;
}

void CxrsParser::setDocumentLocator(const xercesc::Locator* const locator)
{
    m_locator = locator;
}

void CxrsParser::FlushText()
{
    if (m_text.empty())
        return;
    if (!m_stack.empty() && m_stack.back()) {
        std::string text;
        xmlAppendUtf8(text, m_text.data(), m_text.size());
        m_stack.back()->SetParsedText(text);
    }
    m_text.clear();
}

void CxrsParser::startElement(const XMLCh* const name, xercesc::AttributeList& attributes)
{
    FlushText();
    CxmlElement* parent = m_stack.empty() ? nullptr : m_stack.back();
    ++m_depth;
    if (m_depth > CxmlParser::kMaxDepth) {
        if (!m_tooDeep) {
            m_tooDeep = true;
            ++m_errorCount;
            m_parser->OnError(Line(), "elements are nested too deeply");
        }
        m_stack.push_back(nullptr);
        return;
    }
    // Runs of one kind repeat their tag: the same tag is not converted again.
    std::size_t same = 0;
    while (same < m_tag.size() && name[same] == static_cast<unsigned char>(m_tag[same]) && name[same] < 0x80)
        ++same;
    if (same != m_tag.size() || name[same] != 0 || m_tag.empty())
        Utf8Of(name, m_tag);
    // A known kind is built straight from the library's attributes.
    static_assert(LibraryAttributes::kTexts == kAttributeTexts);
    LibraryAttributes list(attributes, m_attributeTexts);
    CxmlElement* result = nullptr;
    if (!m_parser->CreateTypedElement(m_tag, list, parent, result)) {
        auto element = std::make_unique<CxmlElement>(m_tag);
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i)
            element->AddAttribute(xmlToUtf8(attributes.getName(i)), xmlToUtf8(attributes.getValue(i)));
        result = m_parser->CreateElement(element.get(), parent);
        if (result == element.get())
            element.release();
    }
    m_stack.push_back(result);
}

void CxrsParser::endElement(const XMLCh* const)
{
    FlushText();
    if (!m_stack.empty())
        m_stack.pop_back();
    --m_depth;
}

void CxrsParser::characters(const XMLCh* const chars, const XMLSize_t length)
{
    if (m_stack.empty() || !m_stack.back())
        return;
    // White space that opens a run leaves nothing after normalisation: the
    // line breaks between tags cost nothing.
    XMLSize_t start = 0;
    if (m_text.empty())
        while (start < length && (chars[start] == u' ' || chars[start] == u'\t' || chars[start] == u'\n'))
            ++start;
    m_text.append(chars + start, length - start);
}

xercesc::InputSource* CxrsParser::resolveEntity(const XMLCh* const, const XMLCh* const systemId)
{
    // Documents are read from their own bytes only: nothing outside them is fetched.
    ++m_errorCount;
    m_parser->OnError(Line(), "external entity refused: " + xmlToUtf8(systemId));
    static const XMLByte nothing[] = {0};
    return new xercesc::MemBufInputSource(nothing, 0, "refused", false);
}

void CxrsParser::warning(const xercesc::SAXParseException& exception)
{
    m_parser->OnWarning(static_cast<unsigned int>(exception.getLineNumber()),
                        StripMessage(xmlToUtf8(exception.getMessage())));
}

void CxrsParser::error(const xercesc::SAXParseException& exception)
{
    ++m_errorCount;
    m_parser->OnError(static_cast<unsigned int>(exception.getLineNumber()),
                      StripMessage(xmlToUtf8(exception.getMessage())));
}

void CxrsParser::fatalError(const xercesc::SAXParseException& exception)
{
    ++m_errorCount;
    m_parser->OnFatalError(static_cast<unsigned int>(exception.getLineNumber()),
                           StripMessage(xmlToUtf8(exception.getMessage())));
}

void CxrsParser::ReportException(const xercesc::XMLException& exception)
{
    ++m_errorCount;
    m_parser->OnException(xmlToUtf8(exception.getMessage()));
}
