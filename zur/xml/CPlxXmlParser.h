// The library's own event parser of its XML subset. Texts given to the
// handlers are zero-terminated and live only during the call.
#pragma once

#include <memory>
#include <string>

namespace AvZur {

class CPlxByteSource;
class CPlxCDataStream;

class CPlxXmlParser {
public:
    // Deeper elements fail the parse, so no input can exhaust the stack.
    static constexpr int kMaxDepth = 256;
    static constexpr int kEntityCapacity = 256;

    CPlxXmlParser();
    virtual ~CPlxXmlParser();
    CPlxXmlParser(const CPlxXmlParser&) = delete;
    CPlxXmlParser& operator=(const CPlxXmlParser&) = delete;

    virtual void OnComment(const char* text);
    virtual void OnProcessingInstruction(const char* target, const char* data);
    // The subset is empty when the declaration had none.
    virtual void OnDocType(const char* name, const char* publicId, const char* systemId, const char* subset);
    virtual void* OnStartElement(const char* name) = 0;
    virtual void OnAttribute(const char* name, const char* value) = 0;
    virtual void OnText(const char* text) = 0;
    // The default reads the whole section and passes it on as one text.
    virtual void OnCData(CPlxCDataStream& stream);
    virtual void OnEndElement(void* element) = 0;
    // The buffer holds the entity's name; a handler that knows it puts the
    // replacement there (zero-terminated, within kEntityCapacity bytes) and
    // answers true.
    virtual bool OnUnknownEntity(char* buffer);

    // Throws std::runtime_error with the reason on malformed input.
    void Parse(CPlxByteSource& source);

private:
    friend class CPlxCDataStream;
    struct Input;

    int Next();
    void Skip();
    void NextAndSkip();
    [[noreturn]] void Fail(const char* message) const;
    // Fails with the message, or with the end of file when the input ended.
    void Expect(bool condition, const char* message) const;
    bool IsDelimiter(int c) const;
    void ReadName(std::string& out);
    void ReadEntity(std::string& out);
    void ReadLiteral(std::string& out);
    void ReadProcessingInstruction();
    void ReadDeclaration();
    void ReadComment();
    void ReadElement(int depth);
    void ReadText();
    void ReadCData();
    void Append(std::string& buffer, char c);

    std::string m_name;
    std::string m_value;
    int m_current = 0;
    std::unique_ptr<Input> m_input;
};

} // namespace AvZur
