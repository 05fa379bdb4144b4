#include "zur/xml/CPlxXmlComment.h"

#include "zur/xml/CPlxXmlElement.h"
#include "zur/xml/CPlxXmlWriter.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

CPlxXmlComment::CPlxXmlComment(CPlxXmlElement* parent, const char* text) : CPlxXmlNode(nullptr)
{
    SetText(text);
    if (parent)
        parent->AppendChild(this);
}

void CPlxXmlComment::SetText(const char* text)
{
    if (!text)
        ThrowUnknownFailure();
    m_text = text;
}

void CPlxXmlComment::Write(CPlxXmlWriter& writer, int depth)
{
    writer.Break(depth);
    writer.Put("<!--");
    writer.Put(m_text.c_str(), m_text.size());
    writer.Put("-->");
}

CPlxXmlNode* CPlxXmlComment::CopyTo(CPlxXmlElement& element) { return element.NewComment(m_text.c_str()); }

} // namespace AvZur
