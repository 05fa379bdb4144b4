#include "zur/xml/CPlxXmlDocument.h"

#include "zur/xml/CPlxXmlWriter.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

CPlxXmlDocument::CPlxXmlDocument() : CPlxXmlElement(nullptr, nullptr) {}

// The nodes go before the keys they point at.
CPlxXmlDocument::~CPlxXmlDocument() { ClearContent(); }

void CPlxXmlDocument::Write(CPlxXmlWriter& writer, int depth)
{
    WriteChildren(writer, depth);
    writer.Put("\n", 1);
}

const char* CPlxXmlDocument::GetKey(const char* name) { return m_keys.GetKey(name); }

CPlxXmlNode* CPlxXmlDocument::CopyTo(CPlxXmlElement&) { ThrowUnknownFailure(); }

} // namespace AvZur
