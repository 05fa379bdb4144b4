// "target": the foreign format a converter reads or writes: who owns it, its
// name and version, and its file extensions.
#pragma once

#include "database/io/CqvioFileExtension.h"
#include "qvml/xml/CxmlElement.h"

#include <string>
#include <vector>

// Stores three texts as given and a list of extensions. Extensions have to come from AddExtension
// to be reachable by index; AddChild alone does not record them here.
class CqvioTargetFormat : public CxmlElement {
public:
    CqvioTargetFormat() : CxmlElement("target") {}

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetOwner(const std::string& owner) { m_owner = owner; }
    const std::string& GetOwner() const { return m_owner; }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetTitle() const { return m_title; }
    void SetVersion(const std::string& version) { m_version = version; }
    const std::string& GetVersion() const { return m_version; }

    CqvioFileExtension* AddExtension();
    // Zero for a target without extensions; otherwise GetExtension takes indexes from 0 to one
    // below this count.
    int GetExtensionCount() const { return static_cast<int>(m_extensions.size()); }
    CqvioFileExtension* GetExtension(int index) { return xmlCheckedAt(m_extensions, index); }
    const CqvioFileExtension* GetExtension(int index) const { return xmlCheckedAt(m_extensions, index); }

private:
    // Empty means not given, and WriteAttributes then leaves the attribute out. The same holds for
    // m_version, but not for m_title.
    std::string m_owner;
    std::string m_title;
    std::string m_version;
    // In creation order, which is the order of the indexes.
    std::vector<CqvioFileExtension*> m_extensions;
};
