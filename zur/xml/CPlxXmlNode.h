// The base of every node of the library's XML document model.
#pragma once

#include "zur/base/CPlxListable.h"

namespace AvZur {

class CPlxXmlComment;
class CPlxXmlData;
class CPlxXmlDocType;
class CPlxXmlElement;
class CPlxXmlPI;
class CPlxXmlWriter;

class CPlxXmlNode : public CPlxListable {
public:
    virtual CPlxXmlPI* AsPI() { return nullptr; }
    virtual CPlxXmlComment* AsComment() { return nullptr; }
    virtual CPlxXmlDocType* AsDocType() { return nullptr; }
    virtual CPlxXmlData* AsData() { return nullptr; }
    virtual CPlxXmlElement* AsElement() { return nullptr; }
    virtual void Write(CPlxXmlWriter& writer, int depth) = 0;
    // -1 without a parent.
    virtual int IndexInParent();
    // The document's key of the name; "Can't reach root node" when this node
    // is not in a document.
    virtual const char* GetKey(const char* name);
    // A copy of this node and everything below it as the new last child of
    // the element, which may belong to another document.
    virtual CPlxXmlNode* CopyTo(CPlxXmlElement& element) = 0;
    // Takes the node out of its parent first.
    ~CPlxXmlNode() override;
    virtual void Destroy() { delete this; }

    CPlxXmlElement* GetParent() const { return m_parent; }
    // The next node of the parent's children; null for the last.
    CPlxXmlNode* NextSibling() const { return static_cast<CPlxXmlNode*>(NextListed()); }

protected:
    // With a parent the node becomes its last child.
    explicit CPlxXmlNode(CPlxXmlElement* parent);

private:
    friend class CPlxXmlElement;
    CPlxXmlElement* m_parent = nullptr;
};

} // namespace AvZur
