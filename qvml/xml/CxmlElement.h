// A tagged element of an XML tree. It owns its attributes and its whole subtree;
// typed subclasses keep their typed lists as views into the children.
//
// Text in the tree is the platform's 8-bit form (UTF-8); the writer turns it into
// the document's ISO-8859-1.
#pragma once

#include "qvml/xml/CxmlAttribute.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class CxmlFormatter;

// Children of an element whose text is made while the document is written,
// straight into the output, after the element's own children: a large part
// of a document (a mesh) need not be built in memory first. Whatever it
// reads must stay as it is until the document has been written.
class CxmlStreamedChildren
{
public:
    virtual ~CxmlStreamedChildren() = default;
    // Whether Write writes any child: the element's form depends on it.
    virtual bool HasChildren() const = 0;
    // Writes the children through the formatter's element writers; false
    // fails the write as text that cannot be written does.
    virtual bool Write(CxmlFormatter& formatter) = 0;
};

// The tag of a kind whose elements all carry it: one shared string per kind,
// so an element need not hold its own copy.
template <std::size_t N>
struct SxmlTagText {
    constexpr SxmlTagText(const char (&text)[N])
    {
        for (std::size_t i = 0; i < N; ++i)
            chars[i] = text[i];
    }
    char chars[N];
};

template <SxmlTagText Tag>
const std::string* xmlConstantTag()
{
    static const std::string tag(Tag.chars);
    return &tag;
}

class CxmlElement
{
public:
    explicit CxmlElement(std::string tag);
    CxmlElement(const CxmlElement&) = delete;
    CxmlElement& operator=(const CxmlElement&) = delete;
    virtual ~CxmlElement();

    // True leaves the element and its subtree out of the written document.
    virtual bool IsSkippedOnWrite() const;
    virtual void WriteAttributes(CxmlFormatter& formatter) const;
    virtual bool HasText() const;
    virtual void WriteText(CxmlFormatter& formatter) const;
    // Normalises one run of parsed character data and appends it to the text.
    virtual void SetParsedText(const std::string& chunk);

    const std::string& GetName() const { return *m_tag; }
    void SetName(const std::string& tag);

    int GetAttributeCount() const { return m_more ? static_cast<int>(m_more->attributes.size()) : 0; }
    CxmlAttribute* GetAttribute(int index);
    const CxmlAttribute* GetAttribute(int index) const;
    void AddAttribute(const std::string& name, const std::string& value);
    void AddAttributeCopy(const CxmlAttribute& attribute);

    int GetChildCount() const { return m_more ? static_cast<int>(m_more->children.size()) : 0; }
    CxmlElement* GetChild(int index);
    const CxmlElement* GetChild(int index) const;
    // Takes ownership; a null element is ignored.
    void AddChild(CxmlElement* child);
    CxmlElement* AddChildElement(const std::string& tag);

    // Children made while the document is written (null: none), owned by
    // the element; they are not among GetChild's.
    void SetStreamedChildren(std::unique_ptr<CxmlStreamedChildren> children)
    {
        More().streamed = std::move(children);
    }
    CxmlStreamedChildren* GetStreamedChildren() const { return m_more ? m_more->streamed.get() : nullptr; }

    const std::string& GetText() const;
    void SetText(const std::string& text) { More().text = text; }
    void AppendText(const std::string& text) { More().text += text; }

protected:
    // For kinds with one fixed tag (xmlConstantTag).
    explicit CxmlElement(const std::string* constantTag) noexcept : m_tag(constantTag) {}

    // True when the element holds anything the typed fields do not describe:
    // generic attributes, text, or a child that would be written. Skip rules of
    // typed kinds never drop such content.
    bool HasContentBeyondDefaults() const;

    // Typed adders: creates the child, appends it and answers it.
    template <class T>
    T* AddTypedChild()
    {
        auto child = std::make_unique<T>();
        T* raw = child.get();
        AddChild(child.release());
        return raw;
    }
    // Appends a child whose storage the subclass keeps (compact lists); it is
    // destroyed with that storage, not by this element.
    void AddKeptChild(CxmlElement* child);

private:
    // Everything beyond the tag, made on first use: most elements of a large
    // document have typed attributes only.
    struct Extra {
        std::string name; // the tag, unless it is a kind's constant one
        std::vector<std::unique_ptr<CxmlAttribute>> attributes;
        // Children in order; the low bit marks a child kept by the subclass.
        std::vector<std::uintptr_t> children;
        std::string text;
        std::unique_ptr<CxmlStreamedChildren> streamed;
    };
    Extra& More();
    static CxmlElement* ChildOf(std::uintptr_t entry)
    {
        return reinterpret_cast<CxmlElement*>(entry & ~std::uintptr_t(1));
    }

    const std::string* m_tag;
    std::unique_ptr<Extra> m_more;
};

// The element as T, or null: the exact class is checked first, which is
// cheaper than a general cast and the usual case for typed children.
template <class T>
T* xmlCast(CxmlElement* element)
{
    if (!element)
        return nullptr;
    if (typeid(*element) == typeid(T))
        return static_cast<T*>(element);
    return dynamic_cast<T*>(element);
}

// Checked access to the typed lists and index-based getters.
[[noreturn]] void xmlThrowSubscript();

template <class V>
auto& xmlCheckedAt(V& list, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        xmlThrowSubscript();
    return list[static_cast<std::size_t>(index)];
}
