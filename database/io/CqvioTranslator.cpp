/*
 * Writes the translator's attributes, leaving out an empty vendor or version, and creates its
 * target.
 */
#include "database/io/CqvioTranslator.h"

#include "qvml/xml/CxmlFormatter.h"

void CqvioTranslator::WriteAttributes(CxmlFormatter& formatter) const {
    if (!m_vendor.empty())
        formatter.WriteAttribute("vendor", m_vendor);
    if (!m_version.empty())
        formatter.WriteAttribute("version", m_version);
    // This attribute and the command are written even when empty.
    formatter.WriteAttribute("qvml", m_qvml);
    formatter.WriteAttribute("command", m_command);
}

CqvioTargetFormat* CqvioTranslator::AddTargetFormat() {
    CqvioTargetFormat* target = AddTypedChild<CqvioTargetFormat>();
    // Later targets are created and returned too, but do not replace the first.
    if (!m_target)
        m_target = target;
    return target;
}
