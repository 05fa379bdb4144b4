// One token of the text databases: a number, an option word ("-" and a
// letter), a word, a quoted text or the end of the input, with the stream
// position where it starts.
#pragma once

#include <cstdint>
#include <string>

#include "zur/base/CTextBuffer.h"

namespace AvZur {

class CPlxStream;

enum ETokenKind { eTokenNumber = 0, eTokenOption = 1, eTokenWord = 2, eTokenText = 3, eTokenEnd = 4 };

class CPlxToken {
public:
    CPlxToken();

    // The next token of the stream; false at the end of the input (kind 4,
    // empty text).
    bool scan(CPlxStream* stream);
    // The text as "%d" reads it; "Error converting token to decimal!" for an
    // empty text or one beyond 32 bits.
    std::int32_t toInt() const;
    // The text as "%lf" reads it; "Error converting token to double!" for an
    // empty text.
    double toDouble() const;
    std::string textCopy() const { return m_text.c_str(); }

    int getKind() const { return m_kind; }
    int getStart() const { return m_start; }
    // Where the scan began, before the blanks and comments it passed over.
    int getScanStart() const { return m_scanStart; }
    const char* getText() const { return m_text.c_str(); }

private:
    int m_kind = eTokenEnd;
    int m_start = 0;
    int m_scanStart = 0;
    CTextBuffer m_text;
};

} // namespace AvZur
