#include "zur/xml/CPlxXmlParser.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "zur/streams/CPlxByteSource.h"
#include "zur/streams/CPlxCDataStream.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

namespace {

constexpr int kWindow = 1024;
constexpr const char* kEndOfFile = "Unexpected end of file";

bool IsWhite(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

struct CPlxXmlParser::Input {
    CPlxByteSource* source = nullptr;
    unsigned char window[kWindow];
    int position = 0;
    int size = 0;
    bool ended = false;
};

CPlxXmlParser::CPlxXmlParser()
{
    try {
        m_name.reserve(256);
        m_value.reserve(256);
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Can't allocate buffer.");
    }
}

CPlxXmlParser::~CPlxXmlParser() = default;

void CPlxXmlParser::OnComment(const char*) {}

void CPlxXmlParser::OnProcessingInstruction(const char*, const char*) {}

void CPlxXmlParser::OnDocType(const char*, const char*, const char*, const char*) {}

void CPlxXmlParser::OnCData(CPlxCDataStream& stream)
{
    m_value.clear();
    char block[2048];
    for (;;) {
        const int n = stream.Read(block, sizeof block);
        for (int i = 0; i < n; ++i)
            Append(m_value, block[i]);
        if (n < int(sizeof block))
            break;
    }
    OnText(m_value.c_str());
}

bool CPlxXmlParser::OnUnknownEntity(char*) { return false; }

int CPlxXmlParser::Next()
{
    Input& in = *m_input;
    if (in.position >= in.size) {
        if (in.ended)
            return m_current = -1;
        in.position = 0;
        in.size = 0;
        const int n = in.source->Read(in.window, kWindow);
        // A short read is the end: the source is not asked again.
        if (n < kWindow)
            in.ended = true;
        if (n <= 0 || n > kWindow) {
            in.ended = true;
            return m_current = -1;
        }
        in.size = n;
    }
    return m_current = in.window[in.position++];
}

void CPlxXmlParser::Skip()
{
    while (IsWhite(m_current))
        Next();
}

void CPlxXmlParser::NextAndSkip()
{
    Next();
    Skip();
}

void CPlxXmlParser::Fail(const char* message) const { throw std::runtime_error(message); }

void CPlxXmlParser::Expect(bool condition, const char* message) const
{
    if (!condition)
        Fail(m_current < 0 ? kEndOfFile : message);
}

bool CPlxXmlParser::IsDelimiter(int c) const
{
    return IsWhite(c) || c == '>' || c == '=' || c == '/' || c == '!' || c == '*' || c == '?' || c == '+';
}

void CPlxXmlParser::Append(std::string& buffer, char c)
{
    // Handlers get zero-terminated texts: a zero byte would cut them short.
    if (c == 0)
        Fail("Null byte in the document");
    try {
        buffer.push_back(c);
    } catch (const std::bad_alloc&) {
        Fail("Can't allocate buffer.");
    }
}

void CPlxXmlParser::ReadName(std::string& out)
{
    Expect(m_current >= 0 && !IsDelimiter(m_current), "Must be a name here");
    out.clear();
    while (m_current >= 0 && !IsDelimiter(m_current)) {
        Append(out, char(m_current));
        Next();
    }
    // A name is always followed by something in a whole document.
    Expect(m_current >= 0, kEndOfFile);
}

void CPlxXmlParser::ReadEntity(std::string& out)
{
    char entity[kEntityCapacity + 1] = {};
    int length = 0;
    Next();
    while (m_current != ';') {
        Expect(m_current >= 0, kEndOfFile);
        if (length == kEntityCapacity - 1)
            Fail("Entity too big");
        if (m_current == 0)
            Fail("Null byte in the document");
        entity[length++] = char(m_current);
        Next();
    }
    static const struct {
        const char* name;
        char c;
    } known[] = {{"lt", '<'}, {"amp", '&'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto& k : known) {
        if (std::strcmp(entity, k.name) == 0) {
            Append(out, k.c);
            return;
        }
    }
    // The handler's replacement may not run past the buffer.
    if (!OnUnknownEntity(entity) || (entity[kEntityCapacity] = 0, entity[0] == 0))
        Fail("Unrecognized entity");
    for (const char* p = entity; *p; ++p)
        Append(out, *p);
}

void CPlxXmlParser::ReadLiteral(std::string& out)
{
    Skip();
    Expect(m_current == '"' || m_current == '\'', "Literal must start with ' or \".");
    const int quote = m_current;
    out.clear();
    Next();
    while (m_current != quote) {
        Expect(m_current >= 0, kEndOfFile);
        Append(out, char(m_current));
        Next();
    }
    NextAndSkip();
}

void CPlxXmlParser::ReadProcessingInstruction()
{
    Next();
    ReadName(m_name);
    Skip();
    m_value.clear();
    for (;;) {
        Expect(m_current >= 0, kEndOfFile);
        if (m_current == '?') {
            Next();
            if (m_current == '>')
                break;
            Append(m_value, '?');
            continue;
        }
        Append(m_value, char(m_current));
        Next();
    }
    OnProcessingInstruction(m_name.c_str(), m_value.c_str());
    NextAndSkip();
}

void CPlxXmlParser::ReadComment()
{
    Next();
    Expect(m_current == '-', "Comment must begin with '<!--'");
    m_value.clear();
    Next();
    int dashes = 0; // dashes read but not yet placed
    for (;;) {
        Expect(m_current >= 0, kEndOfFile);
        if (m_current == '-') {
            ++dashes;
        } else if (m_current == '>' && dashes >= 2) {
            break;
        } else {
            for (; dashes > 0; --dashes)
                Append(m_value, '-');
            Append(m_value, char(m_current));
        }
        Next();
    }
    for (; dashes > 2; --dashes)
        Append(m_value, '-');
    OnComment(m_value.c_str());
    NextAndSkip();
}

void CPlxXmlParser::ReadDeclaration()
{
    Next();
    if (m_current == '-') {
        ReadComment();
        return;
    }
    ReadName(m_name);
    if (m_name != "DOCTYPE")
        Fail("Only !DOCTYPE is recognized.");
    Skip();
    std::string name, publicId, systemId, subset;
    bool hasPublic = false, hasSystem = false;
    ReadName(name);
    Skip();
    if (m_current != '[') {
        std::string keyword;
        ReadName(keyword);
        if (keyword == "PUBLIC") {
            ReadLiteral(publicId);
            ReadLiteral(systemId);
            hasPublic = hasSystem = true;
        } else if (keyword == "SYSTEM") {
            ReadLiteral(systemId);
            hasSystem = true;
        } else {
            Fail("Only PUBLIC and SYSTEM can be specified here");
        }
    }
    if (m_current == '[') {
        Next();
        while (m_current != ']') {
            Expect(m_current >= 0, kEndOfFile);
            Append(subset, char(m_current));
            Next();
        }
        NextAndSkip();
    }
    Expect(m_current == '>', "Declaration must end with '>'.");
    OnDocType(name.c_str(), hasPublic ? publicId.c_str() : nullptr, hasSystem ? systemId.c_str() : nullptr,
              subset.c_str());
    NextAndSkip();
}

void CPlxXmlParser::ReadText()
{
    m_value.clear();
    while (m_current != '<') {
        Expect(m_current >= 0, kEndOfFile);
        if (m_current == '&')
            ReadEntity(m_value);
        else
            Append(m_value, char(m_current));
        Next();
    }
    OnText(m_value.c_str());
}

void CPlxXmlParser::ReadCData()
{
    for (const char* p = "CDATA["; *p; ++p) {
        Next();
        Expect(m_current == *p, "Must be CDATA here");
    }
    Next();
    CPlxCDataStream stream(*this);
    OnCData(stream);
    // What the handler left unread is consumed here.
    char rest[2048];
    while (!stream.HasEnded())
        stream.Read(rest, sizeof rest);
    if (!stream.IsClosed())
        Fail("Error while reading <[CDATA[...]]>");
    NextAndSkip();
}

void CPlxXmlParser::ReadElement(int depth)
{
    if (depth > kMaxDepth)
        Fail("Elements nested too deeply");
    ReadName(m_name);
    void* element = OnStartElement(m_name.c_str());
    Skip();
    while (m_current != '/' && m_current != '>') {
        ReadName(m_name);
        Skip();
        Expect(m_current == '=', "Attribute name must be followed by '='.");
        NextAndSkip();
        Expect(m_current == '"' || m_current == '\'', "Attribute value must begin with ''' or '\"'.");
        const int quote = m_current;
        m_value.clear();
        Next();
        while (m_current != quote) {
            Expect(m_current >= 0, kEndOfFile);
            if (m_current == '&')
                ReadEntity(m_value);
            else
                Append(m_value, char(m_current));
            Next();
        }
        OnAttribute(m_name.c_str(), m_value.c_str());
        NextAndSkip();
    }
    if (m_current == '/') {
        Next();
        Expect(m_current == '>', "Bad empty node closing.");
        OnEndElement(element);
        NextAndSkip();
        return;
    }
    NextAndSkip();
    for (;;) {
        if (m_current == '<') {
            Next();
            if (m_current == '/')
                break;
            if (m_current == '[')
                ReadCData();
            else
                ReadElement(depth + 1);
        } else {
            ReadText();
            Skip();
        }
    }
    Next();
    ReadName(m_name);
    Skip();
    if (m_current != '>') {
        if (m_current < 0)
            Fail(kEndOfFile);
        ThrowUnknownFailure();
    }
    OnEndElement(element);
    NextAndSkip();
}

void CPlxXmlParser::Parse(CPlxByteSource& source)
{
    if (m_input)
        ThrowUnknownFailure();
    try {
        m_input = std::make_unique<Input>();
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Can't allocate buffer.");
    }
    m_input->source = &source;
    m_current = 0;
    struct Drop {
        std::unique_ptr<Input>& input;
        ~Drop() { input.reset(); }
    } drop{m_input};

    NextAndSkip();
    if (m_current != '<')
        Fail("XML file must begin with <");
    for (;;) {
        Next();
        if (m_current == '?')
            ReadProcessingInstruction();
        else if (m_current == '!')
            ReadDeclaration();
        else
            break;
        if (m_current != '<')
            Fail("XML root must begin with '<'");
    }
    ReadElement(1);
    Skip();
    while (m_current == '<') {
        Next();
        if (m_current == '?') {
            ReadProcessingInstruction();
        } else if (m_current == '!') {
            Next();
            Expect(m_current == '-', "Only comments and processing instructions accepted here");
            ReadComment();
        } else {
            Fail("Only comments and processing instructions accepted here");
        }
        Skip();
    }
    if (m_current != -1)
        Fail("Only comments and processing instructions accepted here");
}

int CPlxCDataStream::Read(void* buffer, int capacity)
{
    auto* out = static_cast<char*>(buffer);
    int placed = 0;
    while (placed < capacity && !m_ended) {
        const int c = m_parser.m_current;
        if (c < 0) {
            m_ended = true;
            break;
        }
        if (c == ']') {
            if (m_held == 2)
                out[placed++] = ']';
            else
                ++m_held;
        } else if (c == '>' && m_held == 2) {
            m_ended = true;
            m_closed = true;
            break;
        } else if (m_held > 0) {
            out[placed++] = ']';
            --m_held;
            continue;
        } else {
            out[placed++] = char(c);
            // The bytes already in the window, up to the next "]", in one go.
            CPlxXmlParser::Input& in = *m_parser.m_input;
            const int room = capacity - placed;
            const int available = in.size - in.position;
            const int run = room < available ? room : available;
            const unsigned char* from = in.window + in.position;
            const void* bracket = std::memchr(from, ']', static_cast<std::size_t>(run));
            const int take = bracket ? static_cast<int>(static_cast<const unsigned char*>(bracket) - from) : run;
            std::memcpy(out + placed, from, static_cast<std::size_t>(take));
            placed += take;
            in.position += take;
        }
        try {
            m_parser.Next();
        } catch (...) {
            // A failing source ends the section; the parser reports it unclosed.
            m_parser.m_current = -1;
            m_ended = true;
        }
    }
    return placed;
}

} // namespace AvZur
