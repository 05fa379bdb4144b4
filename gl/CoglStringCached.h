// A text compiled once into a display list of 8 x 13 pixel glyphs.
#pragma once

#include "foundation/text/CqvString.h"

class CoglStringCached {
public:
    explicit CoglStringCached(const CqvString& text);
    bool Matches(const CqvString& text) const;
    unsigned GetList() const { return m_list; }

    // The built-in glyphs: 13 rows per character code, bottom row first.
    static const unsigned char kGlyphs[256][13];

private:
    unsigned m_list = 0;
    CqvString m_text;
    int m_length = 0;
};
