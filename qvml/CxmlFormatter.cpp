#include "qvml/CxmlFormatter.h"

#include "qvml/CxmlDocument.h"
#include "qvml/CxmlElement.h"
#include "qvml/xmlText.h"

#include <charconv>
#include <cmath>
#include <span>

// Output is gathered in a buffer and handed to the stream when the outermost
// call ends (or the buffer grows large), not once per line.
class CxmlFormatter::Scope
{
public:
    explicit Scope(CxmlFormatter& f) : m_f(f) { ++m_f.m_nesting; }
    ~Scope()
    {
        if (--m_f.m_nesting == 0)
            m_f.Drain();
    }

private:
    CxmlFormatter& m_f;
};

template <class T>
void CxmlFormatter::AppendNumber(std::string& out, T value)
{
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

template <class T>
void CxmlFormatter::PutNumber(T value)
{
    AppendNumber(m_buffer, value);
}

CxmlFormatter::CxmlFormatter(std::ostream& stream, bool indent) : m_stream(stream), m_indent(indent) {}

CxmlFormatter::~CxmlFormatter()
{
    Drain();
}

void CxmlFormatter::Drain()
{
    if (!m_buffer.empty()) {
        m_stream.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }
}

void CxmlFormatter::PutTabs()
{
    m_buffer.append(static_cast<std::size_t>(m_depth > 0 ? m_depth : 0), '\t');
}

void CxmlFormatter::LineEnd()
{
    m_buffer += '\n';
    if (m_buffer.size() >= (1u << 16))
        Drain();
}

void CxmlFormatter::PutName(const std::string& name)
{
    m_failed = !xmlAppendLatin1(m_buffer, name, ExmlEscape::Name) || m_failed;
}

void CxmlFormatter::Write(const CxmlDocument& document)
{
    {
        Scope scope(*this);
        Put("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"");
        const CxmlElement* root = document.GetRoot();
        if (root && !document.GetDocTypeName().empty()) {
            Put("?>\n<!DOCTYPE ");
            PutName(root->GetName());
            Put(" SYSTEM \"");
            m_failed = !xmlAppendLatin1(m_buffer, document.GetDocTypeName() + ".dtd", ExmlEscape::Attribute) ||
                       m_failed;
            Put("\">");
        } else {
            Put(" standalone=\"yes\"?>");
        }
        LineEnd();
        if (root)
            WriteElementBody(*root);
    }
    m_stream.flush();
    // Text that would not read back as it is held makes the write fail.
    if (m_failed)
        m_stream.setstate(std::ios::failbit);
}

void CxmlFormatter::WriteElement(const CxmlElement& element)
{
    Scope scope(*this);
    WriteElementBody(element);
}

void CxmlFormatter::WriteElementBody(const CxmlElement& element)
{
    if (element.IsSkippedOnWrite())
        return;
    PutTabs();
    Put('<');
    PutName(element.GetName());
    element.WriteAttributes(*this);
    for (int i = 0; i < element.GetAttributeCount(); ++i)
        WriteAttribute(*element.GetAttribute(i));
    if (element.GetChildCount() > 0) {
        Put('>');
        LineEnd();
        if (element.HasText()) {
            element.WriteText(*this);
            LineEnd();
        }
        if (m_indent)
            ++m_depth;
        for (int i = 0; i < element.GetChildCount(); ++i)
            WriteElementBody(*element.GetChild(i));
        if (m_indent)
            --m_depth;
        PutTabs();
        Put("</");
        PutName(element.GetName());
        Put('>');
        LineEnd();
    } else if (element.HasText()) {
        Put('>');
        element.WriteText(*this);
        Put("</");
        PutName(element.GetName());
        Put('>');
        LineEnd();
    } else {
        Put("/>");
        LineEnd();
    }
}

void CxmlFormatter::BeginAttribute(const std::string& name)
{
    Put(' ');
    PutName(name);
    Put("=\"");
}

void CxmlFormatter::WriteAttribute(const std::string& name, const std::string& value)
{
    Scope scope(*this);
    BeginAttribute(name);
    m_failed = !xmlAppendLatin1(m_buffer, value, ExmlEscape::Attribute) || m_failed;
    Put('"');
}

void CxmlFormatter::WriteAttribute(const std::string& name, const char* value)
{
    WriteAttribute(name, std::string(value ? value : ""));
}

void CxmlFormatter::WriteAttribute(const std::string& name, int value)
{
    Scope scope(*this);
    BeginAttribute(name);
    PutNumber(value);
    Put('"');
}

void CxmlFormatter::WriteAttribute(const std::string& name, unsigned int value)
{
    Scope scope(*this);
    BeginAttribute(name);
    PutNumber(value);
    Put('"');
}

namespace {

// The shortest text that reads back as the (rounded) value; returns its end.
char* FormatRealInto(char* text, char* end, double value, unsigned int scale)
{
    if (scale != 0) {
        const double scaled = value * scale;
        // Beyond 2^52 every double is already whole at this scale; rounding there
        // could only overflow.
        if (std::isfinite(scaled) && std::fabs(scaled) < 4503599627370496.0)
            value = std::floor(scaled + 0.5) / scale;
    }
    return std::to_chars(text, end, value).ptr;
}

} // namespace

std::string CxmlFormatter::FormatReal(double value, unsigned int scale)
{
    char text[64];
    return std::string(text, FormatRealInto(text, text + sizeof text, value, scale));
}

void CxmlFormatter::WriteAttribute(const std::string& name, double value, unsigned int scale)
{
    Scope scope(*this);
    BeginAttribute(name);
    char text[64];
    m_buffer.append(text, FormatRealInto(text, text + sizeof text, value, scale));
    Put('"');
}

void CxmlFormatter::WriteAttribute(const std::string& name, bool value)
{
    Scope scope(*this);
    BeginAttribute(name);
    Put(value ? '1' : '0');
    Put('"');
}

void CxmlFormatter::WriteAttribute(const CxmlAttribute& attribute)
{
    WriteAttribute(attribute.GetName(), attribute.GetValue());
}

void CxmlFormatter::CloseRun(std::string& out)
{
    if (m_runStart == 0)
        return;
    if (!m_firstValue)
        out += ' ';
    m_firstValue = false;
    AppendNumber(out, m_runStart);
    if (m_runEnd > m_runStart) {
        out += m_runEnd > m_runStart + 1 ? '-' : ' ';
        AppendNumber(out, m_runEnd);
    }
    m_runStart = 0;
}

void CxmlFormatter::WriteIndexList(const std::string& name, const std::vector<int>& values, bool compact)
{
    WriteIndexList(name, values.data(), values.size(), compact);
}

void CxmlFormatter::WriteIndexList(const std::string& name, const int* first, std::size_t count, bool compact)
{
    const std::span<const int> values(first, count);
    m_firstValue = true;
    m_runStart = 0;
    m_compact = compact;
    // Digits, blanks and dashes need no escaping: the list goes straight into
    // the output, with no text of its own.
    Scope scope(*this);
    BeginAttribute(name);
    std::string& out = m_buffer;
    if (!m_compact) {
        for (int v : values) {
            if (!m_firstValue)
                out += ' ';
            m_firstValue = false;
            AppendNumber(out, static_cast<std::uint32_t>(v));
        }
    } else {
        for (int value : values) {
            const auto v = static_cast<std::uint32_t>(value);
            if (m_runStart != 0 && m_runEnd != UINT32_MAX && v == m_runEnd + 1) {
                m_runEnd = v;
                continue;
            }
            CloseRun(out);
            m_runStart = m_runEnd = v;
        }
        CloseRun(out);
    }
    Put('"');
}

void CxmlFormatter::WriteRaw(const std::string& text)
{
    Scope scope(*this);
    Put(text);
}

void CxmlFormatter::WriteCharacterData(const std::string& text)
{
    Scope scope(*this);
    m_failed = !xmlAppendLatin1(m_buffer, text, ExmlEscape::Text) || m_failed;
}

std::string xmlLineStart(const CxmlFormatter& formatter)
{
    return "\n" + std::string(static_cast<std::size_t>(formatter.GetDepth() > 0 ? formatter.GetDepth() : 0), '\t');
}

std::ostream& WriteXmlDocument(std::ostream& stream, const CxmlDocument& document)
{
    CxmlFormatter formatter(stream, true);
    formatter.Write(document);
    return stream;
}
