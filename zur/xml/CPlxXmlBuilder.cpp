#include "zur/xml/CPlxXmlBuilder.h"

#include "zur/streams/CPlxDataBlockReader.h"
#include "zur/xml/CPlxXmlDocument.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

CPlxXmlBuilder::CPlxXmlBuilder(CPlxDataBlockReader* reader) : m_reader(reader) {}

CPlxXmlBuilder::~CPlxXmlBuilder() = default;

std::unique_ptr<CPlxXmlDocument> CPlxXmlBuilder::Build(CPlxByteSource& source)
{
    if (m_document)
        ThrowUnknownFailure();
    m_document = std::make_unique<CPlxXmlDocument>();
    m_current = m_document.get();
    try {
        Parse(source);
    } catch (...) {
        m_current = nullptr;
        m_document.reset();
        throw;
    }
    m_current = nullptr;
    return std::move(m_document);
}

void CPlxXmlBuilder::OnComment(const char* text) { m_current->NewComment(text); }

void CPlxXmlBuilder::OnProcessingInstruction(const char* target, const char* data)
{
    m_current->NewPI(target, data);
}

void CPlxXmlBuilder::OnDocType(const char* name, const char* publicId, const char* systemId, const char* subset)
{
    m_current->NewDocType(m_document->GetKey(name), publicId, systemId, subset);
}

void* CPlxXmlBuilder::OnStartElement(const char* name)
{
    m_current = m_current->NewElement(m_document->GetKey(name));
    return m_current;
}

void CPlxXmlBuilder::OnAttribute(const char* name, const char* value)
{
    m_current->NewAttribute(m_document->GetKey(name), value);
}

void CPlxXmlBuilder::OnText(const char* text) { m_current->NewTextData(text); }

void CPlxXmlBuilder::OnCData(CPlxCDataStream& stream)
{
    if (!m_reader) {
        CPlxXmlParser::OnCData(stream);
        return;
    }
    if (!m_reader->ReadBlock(*m_current, stream))
        ThrowUnknownFailure();
}

void CPlxXmlBuilder::OnEndElement(void* element)
{
    if (element != m_current || m_current == m_document.get())
        ThrowUnknownFailure();
    m_current = m_current->GetParent();
}

} // namespace AvZur
