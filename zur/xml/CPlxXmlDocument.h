// A whole document: an element without a name whose children are the
// top-level nodes, and the table of its keys.
#pragma once

#include "zur/xml/CPlxXmlElement.h"
#include "zur/xml/CPlxXmlKeyTable.h"

namespace AvZur {

class CPlxXmlDocument : public CPlxXmlElement {
public:
    CPlxXmlDocument();
    ~CPlxXmlDocument() override;

    void Write(CPlxXmlWriter& writer, int depth) override;
    const char* GetKey(const char* name) override;
    // A document cannot be copied into an element.
    CPlxXmlNode* CopyTo(CPlxXmlElement& element) override;

    const CPlxXmlKeyTable& Keys() const { return m_keys; }

private:
    CPlxXmlKeyTable m_keys;
};

} // namespace AvZur
