#include "toolkit/core/CqvLabel.h"

#include "foundation/text/CqvMessageServer.h"

namespace {

const CqvString kEscapedTab("\\t");

bool Fetch(std::int32_t id, CqvString& text) {
    text.Empty();
    return id != -1 && CqvMessageServer::GetInstance().FindMessage(id, text);
}

// The part-th line (0 first); empty when the text has fewer lines.
CqvString Part(const CqvString& text, int part) {
    int start = 0;
    for (int i = 0; i < part; ++i) {
        const int newline = text.Find(CqvString("\n"), start);
        if (newline < 0)
            return CqvString();
        start = newline + 1;
    }
    const int end = text.Find(CqvString("\n"), start);
    return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

// Position and length of the accelerator separator in a line, or -1.
int FindSeparator(const CqvString& line, int& length) {
    int at = line.Find(kEscapedTab);
    if (at >= 0) {
        length = 2;
        return at;
    }
    length = 1;
    return line.Find(CqvString("\t"));
}

} // namespace

bool CqvLabel::GetMenuLabel(std::int32_t id, CqvString& out) {
    CqvString text;
    out.Empty();
    if (!Fetch(id, text))
        return false;
    const CqvString line = Part(text, 0);
    const int at = line.Find(kEscapedTab);
    if (at < 0) {
        out = line;
        return true;
    }
    CqvString accelerator;
    GetAccelerator(id, accelerator);
    out = line.Left(at) + u'\t' + accelerator;
    return true;
}

bool CqvLabel::GetShortLabel(std::int32_t id, CqvString& out) {
    CqvString text;
    out.Empty();
    if (!Fetch(id, text))
        return false;
    const CqvString line = Part(text, 0);
    int length = 0;
    const int at = FindSeparator(line, length);
    out = at < 0 ? line : line.Left(at);
    return true;
}

bool CqvLabel::GetAccelerator(std::int32_t id, CqvString& out) {
    CqvString text;
    out.Empty();
    if (!Fetch(id, text))
        return false;
    const CqvString line = Part(text, 0);
    int length = 0;
    const int at = FindSeparator(line, length);
    if (at < 0)
        return false;
    out = line.Mid(at + length);
    return true;
}

bool CqvLabel::GetStatusText(std::int32_t id, CqvString& out) {
    CqvString text;
    out.Empty();
    if (!Fetch(id, text))
        return false;
    out = Part(text, 1);
    return true;
}

bool CqvLabel::GetToolTip(std::int32_t id, CqvString& out) {
    CqvString text;
    out.Empty();
    if (!Fetch(id, text))
        return false;
    // Everything after the second line break.
    const int first = text.Find(CqvString("\n"));
    const int second = first < 0 ? -1 : text.Find(CqvString("\n"), first + 1);
    if (second >= 0)
        out = text.Mid(second + 1);
    return true;
}

CqvString CqvLabel::StripMnemonics(const CqvString& text) {
    CqvString result;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        const char16_t c = text.GetAt(i);
        if (c == u'&') {
            if (i + 1 < length && text.GetAt(i + 1) == u'&') {
                result += u'&';
                ++i;
            }
            continue;
        }
        result += c;
    }
    return result;
}
