// A comment, written as it stands.
#pragma once

#include <string>

#include "zur/xml/CPlxXmlNode.h"

namespace AvZur {

class CPlxXmlComment : public CPlxXmlNode {
public:
    CPlxXmlComment(CPlxXmlElement* parent, const char* text);

    CPlxXmlComment* AsComment() override { return this; }
    void Write(CPlxXmlWriter& writer, int depth) override;
    CPlxXmlNode* CopyTo(CPlxXmlElement& element) override;
    // A null text fails.
    virtual void SetText(const char* text);

    const char* GetText() const { return m_text.c_str(); }

private:
    std::string m_text;
};

} // namespace AvZur
