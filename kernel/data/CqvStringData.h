// An item value made of one text: a row of a list.
#pragma once

#include "kernel/data/CqvData.h"

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <string>

class CqvStringData : public CqvData {
public:
    CqvStringData() = default;
    explicit CqvStringData(const CqvString& text) : m_text(text) {}
    // 8-bit text is UTF-8; null gives the empty text.
    explicit CqvStringData(const char* text) : m_text(text) {}
    explicit CqvStringData(const std::string& text) : m_text(text) {}
    // The number printed with "%d".
    explicit CqvStringData(std::int32_t number);
    ~CqvStringData() override;

    const CqvString& GetText() const { return m_text; }

private:
    CqvString m_text;
};
