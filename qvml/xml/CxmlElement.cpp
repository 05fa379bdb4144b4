/*
 * Stores an element's tag, attributes, children and text, and supplies the default answers the
 * formatter asks for while writing. Everything but the tag pointer sits in one block that More()
 * creates on the first change, so readers treat a missing block as empty. Child entries are
 * pointers whose low bit tells who destroys the child.
 */
#include "qvml/xml/CxmlElement.h"

#include "qvml/xml/CxmlFormatter.h"

#include <stdexcept>

void xmlThrowSubscript()
{
    throw std::out_of_range("invalid vector<T> subscript");
}

CxmlElement::CxmlElement(std::string tag) : m_more(std::make_unique<Extra>())
{
    m_more->name = std::move(tag);
    // The name lives in the heap block, which is never replaced once made, so this pointer stays
    // valid.
    m_tag = &m_more->name;
}

CxmlElement::~CxmlElement()
{
    if (!m_more)
        return;
    // Subclass members are already destroyed here, so a marked child may be gone: test its bit,
    // but don't follow the pointer.
    for (const std::uintptr_t entry : m_more->children)
        if (!(entry & 1))
            delete ChildOf(entry);
}

CxmlElement::Extra& CxmlElement::More()
{
    if (!m_more)
        m_more = std::make_unique<Extra>();
    return *m_more;
}

void CxmlElement::SetName(const std::string& tag)
{
    Extra& more = More();
    // Writes to the element's own name, leaving a shared constant tag untouched for its other
    // users.
    more.name = tag;
    m_tag = &more.name;
}

const std::string& CxmlElement::GetText() const
{
    static const std::string empty;
    return m_more ? m_more->text : empty;
}

bool CxmlElement::IsSkippedOnWrite() const
{
    return false;
}

void CxmlElement::WriteAttributes(CxmlFormatter&) const {}

bool CxmlElement::HasText() const
{
    return m_more && !m_more->text.empty();
}

void CxmlElement::WriteText(CxmlFormatter& formatter) const
{
    formatter.WriteCharacterData(GetText());
}

void CxmlElement::SetParsedText(const std::string& chunk)
{
    // Starting as if after a blank drops leading white space; a trailing run still leaves one
    // separator, so " a \n b " becomes "a b ".
    bool afterBlank = true;
    int column = 0;
    std::string out;
    out.reserve(chunk.size());
    for (char c : chunk) {
        const bool white = c == '\t' || c == '\n' || c == ' ';
        if (!white) {
            out += c;
            ++column;
            afterBlank = false;
        } else if (!afterBlank) {
            afterBlank = true;
            // The first blank run after 80 or more characters becomes a line break; words are
            // never split. The column restarts with each chunk.
            if (column < 80) {
                out += ' ';
                ++column;
            } else {
                out += '\n';
                column = 0;
            }
        }
    }
    if (!out.empty())
        More().text += out;
}

CxmlAttribute* CxmlElement::GetAttribute(int index)
{
    if (!m_more)
        xmlThrowSubscript();
    return xmlCheckedAt(m_more->attributes, index).get();
}

const CxmlAttribute* CxmlElement::GetAttribute(int index) const
{
    if (!m_more)
        xmlThrowSubscript();
    return xmlCheckedAt(m_more->attributes, index).get();
}

void CxmlElement::AddAttribute(const std::string& name, const std::string& value)
{
    More().attributes.push_back(std::make_unique<CxmlAttribute>(name, value));
}

void CxmlElement::AddAttributeCopy(const CxmlAttribute& attribute)
{
    More().attributes.push_back(std::make_unique<CxmlAttribute>(attribute));
}

CxmlElement* CxmlElement::GetChild(int index)
{
    if (!m_more)
        xmlThrowSubscript();
    return ChildOf(xmlCheckedAt(m_more->children, index));
}

const CxmlElement* CxmlElement::GetChild(int index) const
{
    if (!m_more)
        xmlThrowSubscript();
    return ChildOf(xmlCheckedAt(m_more->children, index));
}

void CxmlElement::AddChild(CxmlElement* child)
{
    if (!child)
        return;
    // Holds the child so that it is freed if growing the list throws.
    std::unique_ptr<CxmlElement> owned(child);
    More().children.push_back(reinterpret_cast<std::uintptr_t>(child));
    owned.release();
}

void CxmlElement::AddKeptChild(CxmlElement* child)
{
    // Elements hold pointers, so their addresses are even and the low bit is free for the mark.
    More().children.push_back(reinterpret_cast<std::uintptr_t>(child) | 1);
}

CxmlElement* CxmlElement::AddChildElement(const std::string& tag)
{
    auto* child = new CxmlElement(tag);
    AddChild(child);
    return child;
}

bool CxmlElement::HasContentBeyondDefaults() const
{
    if (!m_more)
        return false;
    if (!m_more->attributes.empty() || !m_more->text.empty())
        return true;
    if (m_more->streamed && m_more->streamed->HasChildren())
        return true;
    // One child that would be written is enough; kept children count too.
    for (const std::uintptr_t entry : m_more->children)
        if (!ChildOf(entry)->IsSkippedOnWrite())
            return true;
    return false;
}
