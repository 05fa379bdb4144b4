// An element: a name (a key of its document), its children and its
// attributes, both in document order. Lookups by name take keys, never
// plain texts.
#pragma once

#include "zur/base/CPlxList.h"
#include "zur/xml/CPlxXmlNode.h"

namespace AvZur {

class CPlxDataBlock;
class CPlxXmlAttribute;

class CPlxXmlElement : public CPlxXmlNode {
public:
    // With a parent the element becomes its last child.
    CPlxXmlElement(CPlxXmlElement* parent, const char* key);
    ~CPlxXmlElement() override;

    CPlxXmlElement* AsElement() override { return this; }
    void Write(CPlxXmlWriter& writer, int depth) override;
    CPlxXmlNode* CopyTo(CPlxXmlElement& element) override;

    virtual void AppendChild(CPlxXmlNode* node);
    // Does not destroy the node.
    virtual void RemoveChild(CPlxXmlNode* node);
    // A null before moves the node to the end.
    virtual void MoveChildBefore(CPlxXmlNode* node, CPlxXmlNode* before);
    // -1 when the node is not a child.
    virtual int IndexOfChild(const CPlxXmlNode* node) const;
    virtual CPlxXmlAttribute* NewAttribute(const char* key, const char* value);
    // Does not destroy the attribute.
    virtual void RemoveAttribute(CPlxXmlAttribute* attribute);
    virtual CPlxXmlNode* NewPI(const char* target, const char* data);
    virtual CPlxXmlNode* NewComment(const char* text);
    virtual CPlxXmlNode* NewDocType(const char* key, const char* publicId, const char* systemId, const char* subset);
    // "Only one data node for an element" when there is one already.
    virtual CPlxXmlNode* NewBlockData(CPlxDataBlock* block);
    virtual CPlxXmlNode* NewTextData(const char* text);
    virtual CPlxXmlElement* NewElement(const char* key);
    virtual CPlxXmlElement* NextSiblingElement() const;
    virtual CPlxXmlElement* NextSiblingNamed() const;
    virtual CPlxXmlData* GetData() const;
    virtual CPlxXmlNode* FirstChild() const;
    virtual CPlxXmlElement* FirstChildElement() const;
    // Counting elements only, from 0.
    virtual CPlxXmlElement* ChildElementAt(int index) const;
    virtual CPlxXmlElement* FindChildElement(const char* key) const;
    virtual int CountChildElements() const;
    // The next one is the attribute's NextAttribute.
    virtual CPlxXmlAttribute* FirstAttribute() const;
    virtual CPlxXmlAttribute* FindAttribute(const char* key) const;
    virtual bool AttributeEquals(const char* key, const char* text) const;

    const char* GetName() const { return m_name; }

protected:
    void WriteChildren(CPlxXmlWriter& writer, int depth);
    // Destroys the children and the attributes.
    void ClearContent();

private:
    void CheckNoData() const;

    const char* m_name;
    CPlxList m_children;
    CPlxList m_attributes;
};

} // namespace AvZur
