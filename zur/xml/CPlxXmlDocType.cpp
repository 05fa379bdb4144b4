#include "zur/xml/CPlxXmlDocType.h"

#include "zur/xml/CPlxXmlElement.h"
#include "zur/xml/CPlxXmlWriter.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

CPlxXmlDocType::CPlxXmlDocType(CPlxXmlElement* parent, const char* key, const char* publicId,
                               const char* systemId, const char* subset)
    : CPlxXmlNode(nullptr), m_name(key)
{
    if (!key)
        ThrowUnknownFailure();
    SetPublicId(publicId);
    SetSystemId(systemId);
    SetSubset(subset);
    if (parent)
        parent->AppendChild(this);
}

namespace {

void Assign(std::optional<std::string>& part, const char* text)
{
    if (text)
        part = text;
    else
        part.reset();
}

} // namespace

void CPlxXmlDocType::SetPublicId(const char* text) { Assign(m_public, text); }
void CPlxXmlDocType::SetSystemId(const char* text) { Assign(m_system, text); }
void CPlxXmlDocType::SetSubset(const char* text) { Assign(m_subset, text); }

void CPlxXmlDocType::Write(CPlxXmlWriter& writer, int depth)
{
    writer.Break(depth);
    writer.Put("<!DOCTYPE ");
    writer.Put(m_name);
    // A public identifier needs a system one after it: empty when absent.
    if (m_public) {
        writer.Put(" PUBLIC \"");
        writer.Put(m_public->c_str(), m_public->size());
        writer.Put("\" \"");
        if (m_system)
            writer.Put(m_system->c_str(), m_system->size());
        writer.Put("\"");
    } else if (m_system) {
        writer.Put(" SYSTEM \"");
        writer.Put(m_system->c_str(), m_system->size());
        writer.Put("\"");
    }
    if (m_subset) {
        writer.Put(" [");
        writer.Put(m_subset->c_str(), m_subset->size());
        writer.Put("]");
    }
    writer.Put(">");
}

CPlxXmlNode* CPlxXmlDocType::CopyTo(CPlxXmlElement& element)
{
    return element.NewDocType(element.GetKey(m_name), GetPublicId(), GetSystemId(), GetSubset());
}

} // namespace AvZur
