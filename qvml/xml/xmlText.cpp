#include "qvml/xml/xmlText.h"

namespace {

void PutUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void PutReference(std::string& out, char32_t cp)
{
    out += "&#";
    out += std::to_string(static_cast<unsigned long>(cp));
    out += ';';
}

} // namespace

void xmlAppendUtf8(std::string& out, const char16_t* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        // A run of ASCII goes across in one step.
        std::size_t end = i;
        while (end < length && text[end] < 0x80)
            ++end;
        if (end > i) {
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            char* to = out.data() + at;
            for (; i < end; ++i)
                *to++ = static_cast<char>(text[i]);
            if (i == length)
                break;
        }
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (xmlIsStandIn(c)) {
            out += static_cast<char>(c - kxmlByteBase);
            continue;
        }
        PutUtf8(out, c);
    }
}

std::string xmlToUtf8(const char16_t* text)
{
    std::string out;
    if (!text)
        return out;
    std::size_t length = 0;
    while (text[length])
        ++length;
    xmlAppendUtf8(out, text, length);
    return out;
}

char32_t xmlDecodeUtf8(const std::string& text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    }
    if (extra == 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return lead;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return lead;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool xmlAppendLatin1(std::string& out, const std::string& text, ExmlEscape kind)
{
    bool kept = true;
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of printable ASCII that no kind escapes go across at once.
        std::size_t plain = i;
        while (plain < text.size()) {
            const unsigned char p = static_cast<unsigned char>(text[plain]);
            if (p < 0x20 || p >= 0x80 || p == '<' || p == '&' || p == '"' || p == '>')
                break;
            ++plain;
        }
        if (plain > i) {
            out.append(text, i, plain - i);
            i = plain;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t start = i;
            char32_t cp = xmlDecodeUtf8(text, i);
            if (i == start + 1) // a byte that starts no UTF-8 sequence
                cp = kxmlByteBase + c;
            else if (xmlIsStandIn(cp))
                kept = false;
            if (cp == 0xFFFE || cp == 0xFFFF) {
                // No XML 1.0 document can hold these: their bytes go as stand-ins,
                // which the reader turns back into the same UTF-8.
                for (std::size_t k = start; k < i; ++k) {
                    if (kind == ExmlEscape::Name)
                        out += '_';
                    else
                        PutReference(out, kxmlByteBase + static_cast<unsigned char>(text[k]));
                }
                continue;
            }
            if (cp <= 0xFF)
                out += static_cast<char>(cp);
            else if (kind == ExmlEscape::Name)
                out += '_';
            else
                PutReference(out, cp);
            continue;
        }
        ++i;
        if (kind == ExmlEscape::Name) {
            out += static_cast<char>(c);
            continue;
        }
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '&':
            // A value that already holds "&amp;" keeps it as it stands.
            if (kind == ExmlEscape::Attribute && text.compare(i - 1, 5, "&amp;") == 0) {
                out += "&amp;";
                i += 4;
            } else {
                out += "&amp;";
            }
            break;
        case '"':
            if (kind == ExmlEscape::Attribute)
                out += "&quot;";
            else
                out += '"';
            break;
        case '\t':
        case '\n':
            // A parser turns white space of a value into blanks; references keep it.
            if (kind == ExmlEscape::Attribute)
                PutReference(out, c);
            else
                out += static_cast<char>(c);
            break;
        case '\r':
            PutReference(out, c);
            break;
        case '>':
            // "]]>" may not stand in character data.
            if (kind == ExmlEscape::Text && out.size() >= 2 && out.compare(out.size() - 2, 2, "]]") == 0)
                out += "&gt;";
            else
                out += '>';
            break;
        default:
            // Other control characters cannot appear in an XML 1.0 document in any
            // form, not even as references: they go as their stand-ins.
            if (c >= 0x20)
                out += static_cast<char>(c);
            else
                PutReference(out, kxmlByteBase + c);
            break;
        }
    }
    return kept;
}
