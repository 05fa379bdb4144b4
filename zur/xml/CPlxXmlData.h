// The data of an element: a text, or a block object that writes a
// "<[CDATA[" section when the document is written; never both.
#pragma once

#include <cstdint>
#include <string>

#include "zur/xml/CPlxXmlNode.h"

namespace AvZur {

class CPlxDataBlock;

class CPlxXmlData : public CPlxXmlNode {
public:
    // The node owns the block (null for a text node).
    CPlxXmlData(CPlxXmlElement* parent, const char* text);
    CPlxXmlData(CPlxXmlElement* parent, CPlxDataBlock* block);
    ~CPlxXmlData() override;

    CPlxXmlData* AsData() override { return this; }
    void Write(CPlxXmlWriter& writer, int depth) override;
    CPlxXmlNode* CopyTo(CPlxXmlElement& element) override;
    // Each of these fails on a block node.
    virtual void Scan(const char* format, std::int32_t* out) const;
    virtual void Scan(const char* format, std::uint32_t* out) const;
    virtual void Scan(const char* format, double* out) const;
    virtual void SetText(const char* text);
    // At most 2047 characters.
    virtual void Format(const char* format, std::int32_t value);
    virtual void Format(const char* format, std::uint32_t value);
    virtual void Format(const char* format, double value);

    const char* GetText() const;
    CPlxDataBlock* GetBlock() const { return m_block; }

private:
    std::string m_text;
    CPlxDataBlock* m_block = nullptr;
};

} // namespace AvZur
