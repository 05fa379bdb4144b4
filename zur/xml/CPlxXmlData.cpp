#include "zur/xml/CPlxXmlData.h"

#include "zur/streams/CPlxDataBlock.h"
#include "zur/xml/CPlxXmlElement.h"
#include "zur/xml/CPlxXmlWriter.h"
#include "zur/base/zurFailure.h"
#include "zur/base/zurXmlFormat.h"

namespace AvZur {

CPlxXmlData::CPlxXmlData(CPlxXmlElement* parent, const char* text) : CPlxXmlNode(parent), m_text(text) {}

CPlxXmlData::CPlxXmlData(CPlxXmlElement* parent, CPlxDataBlock* block) : CPlxXmlNode(parent), m_block(block) {}

CPlxXmlData::~CPlxXmlData()
{
    if (m_block)
        m_block->Release();
}

const char* CPlxXmlData::GetText() const
{
    if (m_block)
        ThrowUnknownFailure();
    return m_text.c_str();
}

void CPlxXmlData::Scan(const char* format, std::int32_t* out) const
{
    if (!ScanXmlValue(GetText(), format, out))
        ThrowUnknownFailure();
}

void CPlxXmlData::Scan(const char* format, std::uint32_t* out) const
{
    if (!ScanXmlValue(GetText(), format, out))
        ThrowUnknownFailure();
}

void CPlxXmlData::Scan(const char* format, double* out) const
{
    if (!ScanXmlValue(GetText(), format, out))
        ThrowUnknownFailure();
}

void CPlxXmlData::SetText(const char* text)
{
    if (m_block || !text)
        ThrowUnknownFailure();
    m_text = text;
}

namespace {

template <class T>
void FormatInto(CPlxXmlData& node, const char* format, T value)
{
    auto text = FormatXmlValue(format, value);
    if (!text || text->size() > 2047)
        ThrowUnknownFailure();
    node.SetText(text->c_str());
}

} // namespace

void CPlxXmlData::Format(const char* format, std::int32_t value) { FormatInto(*this, format, value); }
void CPlxXmlData::Format(const char* format, std::uint32_t value) { FormatInto(*this, format, value); }
void CPlxXmlData::Format(const char* format, double value) { FormatInto(*this, format, value); }

void CPlxXmlData::Write(CPlxXmlWriter& writer, int depth)
{
    if (!m_block) {
        writer.PutEscapedText(m_text.c_str());
        // The parent's end tag follows the text on its line.
        writer.SkipNextBreak();
        return;
    }
    writer.Put("<[CDATA[");
    if (!m_block->Write(writer.Sink(), depth))
        ThrowUnknownFailure();
    writer.Put("]]>");
}

CPlxXmlNode* CPlxXmlData::CopyTo(CPlxXmlElement& element)
{
    if (!m_block)
        return element.NewTextData(m_text.c_str());
    CPlxDataBlock* copy = m_block->Clone();
    if (!copy)
        ThrowUnknownFailure();
    try {
        return element.NewBlockData(copy);
    } catch (...) {
        copy->Release();
        throw;
    }
}

} // namespace AvZur
