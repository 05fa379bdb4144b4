#include "zur/xml/CPlxXmlElement.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "zur/streams/CPlxDataBlock.h"
#include "zur/xml/CPlxXmlAttribute.h"
#include "zur/xml/CPlxXmlComment.h"
#include "zur/xml/CPlxXmlData.h"
#include "zur/xml/CPlxXmlDocType.h"
#include "zur/xml/CPlxXmlPI.h"
#include "zur/xml/CPlxXmlWriter.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

namespace {

// A new node that cannot be allocated fails with the kind's message.
template <class Make>
auto Allocate(const char* message, Make make)
{
    try {
        return make();
    } catch (const std::bad_alloc&) {
        throw std::runtime_error(message);
    }
}

} // namespace

CPlxXmlElement::CPlxXmlElement(CPlxXmlElement* parent, const char* key) : CPlxXmlNode(parent), m_name(key) {}

CPlxXmlElement::~CPlxXmlElement() { ClearContent(); }

void CPlxXmlElement::ClearContent()
{
    m_attributes.Clear();
    m_children.Clear();
}

void CPlxXmlElement::AppendChild(CPlxXmlNode* node)
{
    if (!node)
        ThrowUnknownFailure();
    if (node->m_parent)
        node->m_parent->RemoveChild(node);
    m_children.Append(node);
    node->m_parent = this;
}

void CPlxXmlElement::RemoveChild(CPlxXmlNode* node)
{
    if (!node || node->m_parent != this)
        return;
    m_children.Remove(node);
    node->m_parent = nullptr;
}

void CPlxXmlElement::MoveChildBefore(CPlxXmlNode* node, CPlxXmlNode* before)
{
    if (!node || node->m_parent != this || (before && before->m_parent != this))
        ThrowUnknownFailure();
    if (node == before || node->NextSibling() == before)
        return;
    m_children.Remove(node);
    m_children.InsertBefore(node, before);
}

int CPlxXmlElement::IndexOfChild(const CPlxXmlNode* node) const
{
    int index = 0;
    for (CPlxXmlNode* p = FirstChild(); p; p = p->NextSibling(), ++index)
        if (p == node)
            return index;
    return -1;
}

CPlxXmlAttribute* CPlxXmlElement::NewAttribute(const char* key, const char* value)
{
    if (!key || !value)
        ThrowUnknownFailure();
    auto* attribute =
        Allocate("Can't allocate attribute node.", [&] { return new CPlxXmlAttribute(this, key, value); });
    m_attributes.Append(attribute);
    return attribute;
}

void CPlxXmlElement::RemoveAttribute(CPlxXmlAttribute* attribute)
{
    if (!attribute || attribute->m_element != this)
        return;
    m_attributes.Remove(attribute);
    attribute->m_element = nullptr;
}

CPlxXmlNode* CPlxXmlElement::NewPI(const char* target, const char* data)
{
    return Allocate("Can't allocate PI node.", [&] { return new CPlxXmlPI(this, target, data); });
}

CPlxXmlNode* CPlxXmlElement::NewComment(const char* text)
{
    return Allocate("Can't allocate Comment node.", [&] { return new CPlxXmlComment(this, text); });
}

CPlxXmlNode* CPlxXmlElement::NewDocType(const char* key, const char* publicId, const char* systemId,
                                        const char* subset)
{
    return Allocate("Can't allocate DocType node.",
                    [&] { return new CPlxXmlDocType(this, key, publicId, systemId, subset); });
}

void CPlxXmlElement::CheckNoData() const
{
    if (GetData())
        throw std::runtime_error("Only one data node for an element");
}

CPlxXmlNode* CPlxXmlElement::NewBlockData(CPlxDataBlock* block)
{
    if (!block)
        ThrowUnknownFailure();
    CheckNoData();
    return Allocate("Can't allocate data node.", [&] { return new CPlxXmlData(this, block); });
}

CPlxXmlNode* CPlxXmlElement::NewTextData(const char* text)
{
    if (!text)
        ThrowUnknownFailure();
    CheckNoData();
    return Allocate("Can't allocate data node.", [&] { return new CPlxXmlData(this, text); });
}

CPlxXmlElement* CPlxXmlElement::NewElement(const char* key)
{
    if (!key)
        ThrowUnknownFailure();
    return Allocate("Can't allocate element node.", [&] { return new CPlxXmlElement(this, key); });
}

CPlxXmlElement* CPlxXmlElement::NextSiblingElement() const
{
    for (CPlxXmlNode* p = NextSibling(); p; p = p->NextSibling())
        if (CPlxXmlElement* e = p->AsElement())
            return e;
    return nullptr;
}

CPlxXmlElement* CPlxXmlElement::NextSiblingNamed() const
{
    for (CPlxXmlElement* e = NextSiblingElement(); e; e = e->NextSiblingElement())
        if (e->m_name == m_name)
            return e;
    return nullptr;
}

CPlxXmlData* CPlxXmlElement::GetData() const
{
    for (CPlxXmlNode* p = FirstChild(); p; p = p->NextSibling())
        if (CPlxXmlData* d = p->AsData())
            return d;
    return nullptr;
}

CPlxXmlNode* CPlxXmlElement::FirstChild() const { return static_cast<CPlxXmlNode*>(m_children.First()); }

CPlxXmlElement* CPlxXmlElement::FirstChildElement() const { return ChildElementAt(0); }

CPlxXmlElement* CPlxXmlElement::ChildElementAt(int index) const
{
    if (index < 0)
        return nullptr;
    for (CPlxXmlNode* p = FirstChild(); p; p = p->NextSibling())
        if (CPlxXmlElement* e = p->AsElement(); e && index-- == 0)
            return e;
    return nullptr;
}

CPlxXmlElement* CPlxXmlElement::FindChildElement(const char* key) const
{
    for (CPlxXmlNode* p = FirstChild(); p; p = p->NextSibling())
        if (CPlxXmlElement* e = p->AsElement(); e && e->m_name == key)
            return e;
    return nullptr;
}

int CPlxXmlElement::CountChildElements() const
{
    int count = 0;
    for (CPlxXmlNode* p = FirstChild(); p; p = p->NextSibling())
        count += p->AsElement() != nullptr;
    return count;
}

CPlxXmlAttribute* CPlxXmlElement::FirstAttribute() const
{
    return static_cast<CPlxXmlAttribute*>(m_attributes.First());
}

CPlxXmlAttribute* CPlxXmlElement::FindAttribute(const char* key) const
{
    for (CPlxXmlAttribute* a = FirstAttribute(); a; a = a->NextAttribute())
        if (a->GetName() == key)
            return a;
    return nullptr;
}

bool CPlxXmlElement::AttributeEquals(const char* key, const char* text) const
{
    const CPlxXmlAttribute* a = FindAttribute(key);
    return a && text && std::strcmp(a->GetValue(), text) == 0;
}

void CPlxXmlElement::WriteChildren(CPlxXmlWriter& writer, int depth)
{
    for (CPlxXmlNode* p = FirstChild(); p; p = p->NextSibling())
        p->Write(writer, depth);
}

void CPlxXmlElement::Write(CPlxXmlWriter& writer, int depth)
{
    writer.Break(depth);
    writer.Put("<");
    writer.Put(m_name);
    const bool ownLines = FirstAttribute() && FirstAttribute()->NextAttribute();
    for (CPlxXmlAttribute* a = FirstAttribute(); a; a = a->NextAttribute()) {
        if (ownLines)
            writer.Break(depth + 1);
        writer.Put(" ");
        writer.Put(a->GetName());
        writer.Put("=");
        writer.PutEscapedAttribute(a->GetValue());
    }
    if (!FirstChild()) {
        writer.Put("/>");
        return;
    }
    writer.Put(">");
    WriteChildren(writer, depth + 1);
    writer.Break(depth);
    writer.Put("</");
    writer.Put(m_name);
    writer.Put(">");
}

CPlxXmlNode* CPlxXmlElement::CopyTo(CPlxXmlElement& element)
{
    if (!m_name)
        ThrowUnknownFailure();
    CPlxXmlElement* copy = element.NewElement(element.GetKey(m_name));
    for (CPlxXmlAttribute* a = FirstAttribute(); a; a = a->NextAttribute())
        a->CopyTo(*copy);
    for (CPlxXmlNode* p = FirstChild(); p; p = p->NextSibling())
        p->CopyTo(*copy);
    return copy;
}

} // namespace AvZur
