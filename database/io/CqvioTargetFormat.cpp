/*
 * Writes the target's attributes, owner and version only when set, and collects its file
 * extensions.
 */
#include "database/io/CqvioTargetFormat.h"

#include "qvml/xml/CxmlFormatter.h"

void CqvioTargetFormat::WriteAttributes(CxmlFormatter& formatter) const {
    if (!m_owner.empty())
        formatter.WriteAttribute("owner", m_owner);
    // The title is written even when empty, unlike the two attributes around it.
    formatter.WriteAttribute("title", m_title);
    if (!m_version.empty())
        formatter.WriteAttribute("version", m_version);
}

CqvioFileExtension* CqvioTargetFormat::AddExtension() {
    CqvioFileExtension* extension = AddTypedChild<CqvioFileExtension>();
    m_extensions.push_back(extension);
    return extension;
}
