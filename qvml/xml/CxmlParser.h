// Reads an XML file into an element tree through the library's SAX parser.
// Which class an element becomes and where it is attached is decided by
// CreateElement, which QVML and other formats override.
#pragma once

#include "qvml/xml/CxmlTranscoder.h"

#include <cstddef>
#include <string>
#include <vector>

class CxmlAttributeList;
class CxmlDocument;
class CxmlElement;
class CxrsParser;

class CxmlParser : public CxmlTranscoder
{
public:
    // Elements nested deeper than this fail the read; trees are walked recursively.
    static constexpr int kMaxDepth = 2000;

    ~CxmlParser() override = default;

    // Builds the tree of the file into the document; true when the library
    // reported no error, fatal error or exception and every value was readable.
    bool Parse(const std::string& path, CxmlDocument* document);
    // The same for a document held in memory (tests, fuzzing, embedded text).
    bool ParseMemory(const char* data, std::size_t size, CxmlDocument* document);

    // Answers the element that takes the parsed element's place, or null to drop
    // it with its subtree. The base attaches it to the parent, or makes it the root
    // when there is none yet.
    virtual CxmlElement* CreateElement(CxmlElement* parsed, CxmlElement* parent);
    // Builds the element of a start tag straight from its attributes, when the
    // parser has a class for the tag: true with the result (null drops the
    // element and its subtree). False leaves the tag to a plain element and
    // CreateElement; the base always answers false.
    virtual bool CreateTypedElement(const std::string& tag, const CxmlAttributeList& attributes,
                                    CxmlElement* parent, CxmlElement*& result);

    virtual void OnWarning(unsigned int line, const std::string& message);
    virtual void OnError(unsigned int line, const std::string& message);
    virtual void OnFatalError(unsigned int line, const std::string& message);
    virtual void OnException(const std::string& message);

    // The first value refused by a builder in the last parse, for the user.
    const std::string& GetFirstDataError() const { return m_firstDataError; }
    // Values of the last parse left out without failing it.
    const std::vector<std::string>& GetLeftOutValues() const { return m_leftOut; }

protected:
    CxmlDocument* GetDocument() const { return m_document; }
    // For builders: a value that cannot be taken in fails the whole read.
    void ReportDataError(const std::string& message);
    void ReportNotFinite(const std::string& tag, const std::string& name, const std::string& value);
    void ReportLeftOut(const std::string& tag, const std::string& name, const std::string& value);

private:
    friend class CxrsParser;
    bool Run(const std::string& path, const char* data, std::size_t size, bool fromMemory,
             CxmlDocument* document);

    CxmlDocument* m_document = nullptr;
    int m_dataErrors = 0;
    std::string m_firstDataError;
    std::vector<std::string> m_leftOut;
    // Where the open start tag stands, asked only when a value is refused.
    const CxrsParser* m_reader = nullptr;
};
