/*
 * Both ways of setting the root refuse once one exists; after a false SetRoot the caller still
 * owns its element.
 */
#include "qvml/xml/CxmlDocument.h"

bool CxmlDocument::SetRoot(CxmlElement* root)
{
    if (m_root || !root)
        return false;
    m_root.reset(root);
    return true;
}

CxmlElement* CxmlDocument::NewRoot(const std::string& tag)
{
    if (m_root)
        return nullptr;
    m_root = std::make_unique<CxmlElement>(tag);
    return m_root.get();
}
