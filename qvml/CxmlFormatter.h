// Prints a document as XML text in ISO-8859-1, and the typed attribute writers
// with which element classes print their attributes.
#pragma once

#include "qvml/CxmlAttribute.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class CxmlDocument;
class CxmlElement;

class CxmlFormatter
{
public:
    CxmlFormatter(std::ostream& stream, bool indent);
    CxmlFormatter(const CxmlFormatter&) = delete;
    CxmlFormatter& operator=(const CxmlFormatter&) = delete;
    virtual ~CxmlFormatter();

    void Write(const CxmlDocument& document);
    void WriteElement(const CxmlElement& element);

    void WriteAttribute(const std::string& name, const std::string& value);
    void WriteAttribute(const std::string& name, const char* value);
    void WriteAttribute(const std::string& name, int value);
    void WriteAttribute(const std::string& name, unsigned int value);
    // Rounded to 1/scale first unless the scale is 0, then printed in the shortest
    // form that reads back as the same double.
    void WriteAttribute(const std::string& name, double value, unsigned int scale);
    void WriteAttribute(const std::string& name, bool value);
    void WriteAttribute(const CxmlAttribute& attribute);
    void WriteIndexList(const std::string& name, const std::vector<int>& values, bool compact);
    void WriteIndexList(const std::string& name, const int* values, std::size_t count, bool compact);

    int GetDepth() const { return m_depth; }
    // True once some text could not be written so that it reads back the same;
    // Write(document) then also sets the stream's fail bit.
    bool HasFailed() const { return m_failed; }
    // Writes the text unchanged: no escapes, no line end.
    void WriteRaw(const std::string& text);
    // Character data of an element: '<' and '&' escaped, other characters as they stand.
    void WriteCharacterData(const std::string& text);

    // The printed form of a real attribute value.
    static std::string FormatReal(double value, unsigned int scale);

private:
    class Scope;
    void Put(const std::string& text) { m_buffer += text; }
    void Put(char c) { m_buffer += c; }
    template <class T>
    static void AppendNumber(std::string& out, T value);
    template <class T>
    void PutNumber(T value);
    void PutTabs();
    void LineEnd();
    void PutName(const std::string& name);
    void BeginAttribute(const std::string& name);
    void Drain();
    void WriteElementBody(const CxmlElement& element);
    void CloseRun(std::string& out);

    std::ostream& m_stream;
    bool m_indent;
    int m_depth = 0;
    std::uint32_t m_runStart = 0;
    std::uint32_t m_runEnd = 0;
    bool m_firstValue = true;
    bool m_compact = false;
    int m_nesting = 0;
    bool m_failed = false;
    std::string m_buffer;
};

// A line feed and the tabs of the writer's nesting level: where element text
// that is laid out in lines starts each line.
std::string xmlLineStart(const CxmlFormatter& formatter);

// Writes the document with indentation on; answers the stream.
std::ostream& WriteXmlDocument(std::ostream& stream, const CxmlDocument& document);
