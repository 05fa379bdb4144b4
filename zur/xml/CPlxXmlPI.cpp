#include "zur/xml/CPlxXmlPI.h"

#include "zur/xml/CPlxXmlElement.h"
#include "zur/xml/CPlxXmlWriter.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

CPlxXmlPI::CPlxXmlPI(CPlxXmlElement* parent, const char* target, const char* data) : CPlxXmlNode(nullptr)
{
    SetTarget(target);
    SetData(data);
    if (parent)
        parent->AppendChild(this);
}

void CPlxXmlPI::SetTarget(const char* text)
{
    if (!text)
        ThrowUnknownFailure();
    m_target = text;
}

void CPlxXmlPI::SetData(const char* text)
{
    if (!text)
        ThrowUnknownFailure();
    m_data = text;
}

void CPlxXmlPI::Write(CPlxXmlWriter& writer, int depth)
{
    writer.Break(depth);
    writer.Put("<?");
    writer.Put(m_target.c_str(), m_target.size());
    writer.Put(" ");
    writer.Put(m_data.c_str(), m_data.size());
    writer.Put("?>");
}

CPlxXmlNode* CPlxXmlPI::CopyTo(CPlxXmlElement& element) { return element.NewPI(m_target.c_str(), m_data.c_str()); }

} // namespace AvZur
