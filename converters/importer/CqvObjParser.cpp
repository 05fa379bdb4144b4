#include "converters/importer/CqvObjParser.h"

#include "ObjParser.h"
#include "converters/importer/CqvMeshParsed.h"
#include "converters/importer/cvScanText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r' || c == '\f';
}

// A number as the matcher reads it, when one stands at p followed by a blank
// or the line's end: digits with a sign are an integer (kept to 32 bits), with
// a fraction or an exponent a real. Moves p past it.
bool TakeNumber(const char*& p, const char* end, double& value) {
    const char* q = p;
    if (q < end && (*q == '+' || *q == '-'))
        ++q;
    const char* digits = q;
    while (q < end && IsDigit(*q))
        ++q;
    const bool whole = q > digits;
    bool real = false;
    if (q < end && *q == '.') {
        ++q;
        real = true;
        const char* fraction = q;
        while (q < end && IsDigit(*q))
            ++q;
        if (!whole && q == fraction)
            return false;
    } else if (!whole) {
        return false;
    }
    if (q < end && (*q == 'e' || *q == 'E')) {
        ++q;
        real = true;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        const char* exponent = q;
        while (q < end && IsDigit(*q))
            ++q;
        if (q == exponent)
            return false;
    }
    if (q < end && !IsBlank(*q))
        return false;
    const std::string_view text(p, static_cast<std::size_t>(q - p));
    value = real ? cvScanText::RealPrefix(text) : cvScanText::ToInt32(text);
    p = q;
    return true;
}

// An integer (a sign and digits), kept to 32 bits as the matcher keeps it.
bool TakeInteger(const char*& p, const char* end, std::int32_t& value) {
    const char* q = p;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-'))
        negative = *q++ == '-';
    const char* digits = q;
    constexpr std::int64_t kLimit = std::int64_t(INT32_MAX) + 1;
    std::int64_t magnitude = 0;
    for (; q < end && IsDigit(*q); ++q)
        if (magnitude < kLimit)
            magnitude = magnitude * 10 + (*q - '0');
    if (q == digits)
        return false;
    value = static_cast<std::int32_t>(std::clamp<std::int64_t>(negative ? -magnitude : magnitude, INT32_MIN, INT32_MAX));
    p = q;
    return true;
}

// A face element followed by a blank or the line's end: its form (1 "v",
// 2 "v/t", 3 "v//n", 4 "v/t/n") and numbers. Moves p past it.
bool TakeElement(const char*& p, const char* end, int& form, std::int32_t* parts) {
    const char* q = p;
    if (!TakeInteger(q, end, parts[0]))
        return false;
    form = 1;
    if (q < end && *q == '/') {
        ++q;
        if (q < end && *q == '/') {
            ++q;
            if (!TakeInteger(q, end, parts[1]))
                return false;
            form = 3;
        } else {
            if (!TakeInteger(q, end, parts[1]))
                return false;
            form = 2;
            if (q < end && *q == '/') {
                ++q;
                if (!TakeInteger(q, end, parts[2]))
                    return false;
                form = 4;
            }
        }
    }
    if (q < end && !IsBlank(*q))
        return false;
    p = q;
    return true;
}

} // namespace

CqvObjParser::CqvObjParser(std::FILE* input, CqvMeshParsed* target) : m_scanner(input), m_target(target) {}

int CqvObjParser::Parse() {
    try {
        return m_shortcuts ? ParseLines() : qvobjparse(*this);
    } catch (const CqvScannerFailure& failure) {
        ReportError(failure.what());
        return 3;
    }
}

void CqvObjParser::ReportError(const char*) {
    m_target->OnSyntaxError(m_scanner.GetLine(), m_scanner.GetText());
}

int CqvObjParser::NextToken(SqvScanValue* value) {
    return m_scanner.NextToken(value);
}

bool CqvObjParser::ReadLine(const char* p, const char* end) {
    while (p < end && IsBlank(*p))
        ++p;
    SLine& line = m_line;
    line.count = 0;
    // A blank line, or one of blanks and a comment: no statement.
    if (p == end || *p == '#') {
        line.kind = SLine::kBlank;
        return true;
    }
    // The keyword in lower case, with the blanks after it.
    if (p + 1 < end && p[0] == 'v' && IsBlank(p[1])) {
        line.kind = SLine::kVertex;
        p += 1;
    } else if (p + 2 < end && p[0] == 'v' && p[1] == 't' && IsBlank(p[2])) {
        line.kind = SLine::kTextureVertex;
        p += 2;
    } else if (p + 2 < end && p[0] == 'v' && p[1] == 'n' && IsBlank(p[2])) {
        line.kind = SLine::kNormal;
        p += 2;
    } else if (p + 1 < end && p[0] == 'f' && IsBlank(p[1])) {
        line.kind = SLine::kFace;
        p += 1;
    } else {
        return false;
    }
    while (p < end && IsBlank(*p))
        ++p;
    if (line.kind == SLine::kFace) {
        while (p < end) {
            int form = 0;
            if (line.count == kMaxElements || !TakeElement(p, end, form, line.parts[line.count]))
                return false;
            if (line.count > 0 && form != line.form)
                return false;
            line.form = form;
            ++line.count;
            while (p < end && IsBlank(*p))
                ++p;
        }
        return line.count > 0;
    }
    while (p < end) {
        if (line.count == 3 || !TakeNumber(p, end, line.numbers[line.count]))
            return false;
        ++line.count;
        while (p < end && IsBlank(*p))
            ++p;
    }
    return line.kind == SLine::kTextureVertex ? line.count >= 2 : line.count == 3;
}

void CqvObjParser::UseLine() {
    // As the grammar does: the line end is read before the statement's
    // actions run, and list elements reach the target from the last.
    const SLine& line = m_line;
    m_scanner.LineEndRead();
    CqvMeshParsed& target = *m_target;
    switch (line.kind) {
    case SLine::kBlank:
        break;
    case SLine::kVertex:
        target.OnVertex(line.numbers[0], line.numbers[1], line.numbers[2], 1.0);
        target.OnStatementRead(GetLine());
        break;
    case SLine::kTextureVertex:
        target.OnTextureVertex(line.numbers[0], line.numbers[1], line.count == 3 ? line.numbers[2] : 1.0);
        break;
    case SLine::kNormal:
        target.OnNormal(line.numbers[0], line.numbers[1], line.numbers[2]);
        target.OnStatementRead(GetLine());
        break;
    case SLine::kFace: {
        const bool texture = line.form == 2 || line.form == 4;
        const bool normal = line.form == 3 || line.form == 4;
        for (int i = line.count - 1; i >= 0; --i) {
            target.AddVertexIndex(line.parts[i][0]);
            if (texture)
                target.AddTextureVertexIndex(line.parts[i][1]);
            if (normal)
                target.AddNormalIndex(line.parts[i][texture ? 2 : 1]);
        }
        target.EndFace();
        target.OnStatementRead(GetLine());
        break;
    }
    }
}

int CqvObjParser::ParseText(const char* data, std::size_t size) {
    m_scanner.ServeInput(data, size);
    return qvobjparse(*this);
}

int CqvObjParser::ParseLines() {
    // Lines of the common forms are read here; runs of other lines go to the
    // matcher and the grammar as they stand. A run is cut only after a line
    // end that no backslash continues, where every statement has ended.
    constexpr std::size_t kChunk = std::size_t(1) << 20;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<char> text;
    std::size_t filled = 0, pos = 0, slow = kNone;
    // How far the line from pos was searched for its end, and whether a
    // backslash continued it (it then goes to the matcher).
    std::size_t searched = 0;
    bool continued = false;
    bool atEnd = false;
    const auto flushSlow = [&](std::size_t upTo) {
        const int result = slow == kNone ? 0 : ParseText(text.data() + slow, upTo - slow);
        slow = kNone;
        return result;
    };
    for (;;) {
        // The line from pos: where its line end starts and where the next line starts.
        std::size_t lineEnd = kNone, next = kNone;
        std::size_t i = searched;
        for (; i < filled; ++i) {
            if (!IsLineEnd(text[i]))
                continue;
            std::size_t after = i + 1;
            if (text[i] == '\r') {
                if (after == filled && !atEnd)
                    break; // a "\r\n" may be cut: searched again from here
                if (after < filled && text[after] == '\n')
                    ++after;
            }
            if (i > pos && text[i - 1] == '\\') {
                continued = true;
                i = after - 1;
                continue;
            }
            lineEnd = i;
            next = after;
            break;
        }
        searched = i;
        if (next == kNone && atEnd && pos < filled) {
            // The last line, without a line end: the matcher ends its statement.
            lineEnd = next = filled;
            continued = true;
        }
        if (next == kNone) {
            if (atEnd)
                break;
            // More input: what was handed on is dropped, the rest kept.
            const std::size_t keep = slow != kNone ? slow : pos;
            if (keep > 0)
                std::memmove(text.data(), text.data() + keep, filled - keep);
            filled -= keep;
            pos -= keep;
            searched -= keep;
            if (slow != kNone)
                slow -= keep;
            // A line longer than the buffer doubles it, so reading stays linear.
            const std::size_t room = std::min<std::size_t>(std::max(kChunk, filled), std::size_t(1) << 30);
            if (text.size() < filled + room)
                text.resize(filled + room);
            const int got = m_scanner.ReadFile(text.data() + filled, static_cast<int>(room));
            filled += static_cast<std::size_t>(got);
            atEnd = got == 0;
            continue;
        }
        if (!continued && ReadLine(text.data() + pos, text.data() + lineEnd)) {
            if (const int result = flushSlow(pos); result != 0)
                return result;
            UseLine();
        } else {
            if (slow == kNone)
                slow = pos;
            if (next - slow >= kChunk) {
                if (const int result = flushSlow(next); result != 0)
                    return result;
            }
        }
        pos = searched = next;
        continued = false;
    }
    return flushSlow(filled);
}
