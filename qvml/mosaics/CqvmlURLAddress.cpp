/*
 * Maps a link's kind and address to the "URL" element through one shared table used for defaults
 * and writing.
 */
#include "qvml/mosaics/CqvmlURLAddress.h"

namespace {

// The words count from 1, so the default 0 matches none of them and marks a kind not yet set.
const SqvmlWords kKinds{{{"http", 1}, {"mail", 2}, {"ftp", 3}, {"other", 4}}, 0};

} // namespace

CqvmlURLAddress::CqvmlURLAddress() : CxmlElement(xmlConstantTag<"URL">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlURLAddress>& CqvmlURLAddress::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlURLAddress> table{
        {"t", K::Word, W::Always, &CqvmlURLAddress::m_t, 0, "", 0, false, &kKinds},
        {"a", K::Text, W::NotDefault, &CqvmlURLAddress::m_a},
    };
    return table;
}

void CqvmlURLAddress::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
