// Text helpers of the XML layer: the parser's 16-bit text to the tree's UTF-8,
// and the tree's UTF-8 to the ISO-8859-1 of written documents.
#pragma once

#include <cstddef>
#include <string>

// Bytes of names that are not UTF-8 (kept in the tree as the bytes themselves)
// are written as references to U+10FF80..U+10FFFF and read back as those bytes,
// so such a name survives a save byte for byte.
constexpr char32_t kxmlByteBase = 0x10FF00;
constexpr char32_t kxmlFirstByteCode = kxmlByteBase + 0x80;

// Control characters that XML 1.0 cannot hold even as references stand in the
// same way at U+10FF01..U+10FF1F; so do the bytes of U+FFFE and U+FFFF.
constexpr bool xmlIsStandIn(char32_t cp)
{
    return cp >= kxmlFirstByteCode || (cp > kxmlByteBase && cp < kxmlByteBase + 0x20);
}

// Appends UTF-16 text as UTF-8; a lone surrogate becomes U+FFFD, a stand-in
// the byte it stands for.
void xmlAppendUtf8(std::string& out, const char16_t* text, std::size_t length);
std::string xmlToUtf8(const char16_t* text);

// Decodes one UTF-8 sequence at text[i]; answers its code point and advances i.
// A byte that starts no valid sequence answers the byte itself (read as ISO-8859-1).
char32_t xmlDecodeUtf8(const std::string& text, std::size_t& i);

enum class ExmlEscape {
    Attribute, // value in double quotes
    Text,      // character data
    Name       // tag and attribute names: no escapes possible
};

// Appends text in ISO-8859-1 with the escapes of its kind. Characters beyond
// ISO-8859-1 become character references in values and text, bytes that are not
// UTF-8 references to their stand-ins. Answers false when the text holds one of
// those stand-ins itself, which could not be read back as written.
bool xmlAppendLatin1(std::string& out, const std::string& text, ExmlEscape kind);
