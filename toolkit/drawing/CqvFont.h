// A font description: face, size in points and style bits (1 bold, 2 italic,
// 4 underline). The drawing object makes the device font when it is set.
#pragma once

#include "foundation/text/CqvString.h"

class CqvFont {
public:
    CqvFont() = default;
    // System font kinds: 0 and 4 the interface font, 1 bold, 2 and 5 "Small
    // Fonts" 7, 3 the same bold, above 5 the system font.
    explicit CqvFont(int systemKind);
    CqvFont(const CqvString& face, int size, int style);
    virtual ~CqvFont() = default;
    CqvFont(const CqvFont&) = default;
    CqvFont& operator=(const CqvFont&) = default;

    const CqvString& GetFace() const { return face; }
    void SetFace(const CqvString& f) { face = f; }
    int GetSize() const { return size; }
    void SetSize(int s) { size = s; }
    int GetStyle() const { return style; }
    void SetStyle(int s) { style = s; }
    bool IsBold() const { return (style & 1) != 0; }
    bool IsItalic() const { return (style & 2) != 0; }
    bool IsUnderline() const { return (style & 4) != 0; }
    void SetBold(bool on) { SetBit(1, on); }
    void SetItalic(bool on) { SetBit(2, on); }
    void SetUnderline(bool on) { SetBit(4, on); }

    bool operator==(const CqvFont& o) const { return face == o.face && size == o.size && style == o.style; }
    bool operator!=(const CqvFont& o) const { return !(*this == o); }

private:
    void SetBit(int bit, bool on) { style = on ? (style | bit) : (style & ~bit); }

    CqvString face; // empty: the platform's choice
    int size = 8;
    int style = 0;
};
