#include "zur/CPlxXmlComment.h"

#include "zur/CPlxXmlElement.h"
#include "zur/CPlxXmlWriter.h"
#include "zur/zurFailure.h"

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
