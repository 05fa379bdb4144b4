#include "zur/xml/CPlxXmlNode.h"

#include <stdexcept>

#include "zur/xml/CPlxXmlElement.h"

namespace AvZur {

CPlxXmlNode::CPlxXmlNode(CPlxXmlElement* parent)
{
    if (parent)
        parent->AppendChild(this);
}

CPlxXmlNode::~CPlxXmlNode()
{
    if (m_parent)
        m_parent->RemoveChild(this);
}

int CPlxXmlNode::IndexInParent() { return m_parent ? m_parent->IndexOfChild(this) : -1; }

const char* CPlxXmlNode::GetKey(const char* name)
{
    // Up to the top without recursion; only a document answers there.
    CPlxXmlNode* top = this;
    while (top->m_parent)
        top = top->m_parent;
    if (top == this)
        throw std::runtime_error("Can't reach root node");
    return top->GetKey(name);
}

} // namespace AvZur
