// The text reader the library uses: the shared lexical rules, with colours,
// float lists, words and tokens taken token by token.
#pragma once

#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxToken.h"

namespace AvZur {

class CPlxTokenReader : public CPlxTextReader {
public:
    CPlxTokenReader(CPlxMgr* manager, CPlxStream* stream);
    ~CPlxTokenReader() override;

    // Three tokens as integers; "Invalid color value" when one is outside 0
    // to 255 (its low byte is kept).
    CPlxColor readColor() override;
    CPlxFloatArray* readFloatList(int count) override;
    // "Reading wrong data type!" when the next token is no word.
    CTextBuffer readWord() override;
    // A copy of the next token; seek to its start to put it back.
    CPlxToken readToken() override;

private:
    CPlxToken m_token;
};

} // namespace AvZur
