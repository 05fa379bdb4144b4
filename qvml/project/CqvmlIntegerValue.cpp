/*
 * Maps a key and a 32-bit number to the "VINT" element, and keeps beside it a 64-bit reading of
 * the same text. Writing goes through the table and so uses the 32-bit value.
 */
#include "qvml/project/CqvmlIntegerValue.h"

CqvmlIntegerValue::CqvmlIntegerValue() : CxmlElement(xmlConstantTag<"VINT">())
{
    Attributes().ApplyDefaults(*this);
    // The wide value has no table row, so ApplyDefaults does not reach it.
    m_wideValue = m_value;
}

const TqvmlAttributeTable<CqvmlIntegerValue>& CqvmlIntegerValue::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlIntegerValue> table{
        {"n", K::Text, W::Always, &CqvmlIntegerValue::m_valueName},
        {"v", K::SignedInteger, W::Always, &CqvmlIntegerValue::m_value},
    };
    return table;
}

void CqvmlIntegerValue::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

EqvmlRead CqvmlIntegerValue::ReadAttribute(const std::string& name, const std::string& text,
                                           CxmlTranscoder& transcoder)
{
    const EqvmlRead read = Attributes().Read(*this, name, text, transcoder);
    // Read again from the text, since m_value is already cut to 32 bits.
    if (read == EqvmlRead::Taken && name == "v")
        m_wideValue = CxmlTranscoder::ToWideInt(text);
    return read;
}
