// A processing instruction: its target and data, written as they stand.
#pragma once

#include <string>

#include "zur/xml/CPlxXmlNode.h"

namespace AvZur {

class CPlxXmlPI : public CPlxXmlNode {
public:
    CPlxXmlPI(CPlxXmlElement* parent, const char* target, const char* data);

    CPlxXmlPI* AsPI() override { return this; }
    void Write(CPlxXmlWriter& writer, int depth) override;
    CPlxXmlNode* CopyTo(CPlxXmlElement& element) override;
    // A null text fails.
    virtual void SetTarget(const char* text);
    virtual void SetData(const char* text);

    const char* GetTarget() const { return m_target.c_str(); }
    const char* GetData() const { return m_data.c_str(); }

private:
    std::string m_target;
    std::string m_data;
};

} // namespace AvZur
