// A document type declaration; each identifier and the subset may be absent.
#pragma once

#include <optional>
#include <string>

#include "zur/xml/CPlxXmlNode.h"

namespace AvZur {

class CPlxXmlDocType : public CPlxXmlNode {
public:
    // The name is a key of the parent's document; null texts are absent parts.
    CPlxXmlDocType(CPlxXmlElement* parent, const char* key, const char* publicId, const char* systemId,
                   const char* subset);

    CPlxXmlDocType* AsDocType() override { return this; }
    void Write(CPlxXmlWriter& writer, int depth) override;
    CPlxXmlNode* CopyTo(CPlxXmlElement& element) override;
    virtual void SetPublicId(const char* text);
    virtual void SetSystemId(const char* text);
    virtual void SetSubset(const char* text);

    const char* GetName() const { return m_name; }
    const char* GetPublicId() const { return m_public ? m_public->c_str() : nullptr; }
    const char* GetSystemId() const { return m_system ? m_system->c_str() : nullptr; }
    const char* GetSubset() const { return m_subset ? m_subset->c_str() : nullptr; }

private:
    const char* m_name;
    std::optional<std::string> m_public;
    std::optional<std::string> m_system;
    std::optional<std::string> m_subset;
};

} // namespace AvZur
