#include "qvml/xml/CxmlFormatter.h"

#include "qvml/xml/CxmlDocument.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/xmlText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <span>
#include <type_traits>

// Output is gathered in a buffer and handed to the stream when the outermost
// call ends (or the buffer grows large), not once per line.
class CxmlFormatter::Scope
{
public:
    explicit Scope(CxmlFormatter& f) : m_f(f) { ++m_f.m_nesting; }
    ~Scope()
    {
        if (--m_f.m_nesting == 0)
            m_f.Drain();
    }

private:
    CxmlFormatter& m_f;
};

namespace {

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Two digits of v < 100.
char* PutPair(char* text, std::uint32_t v)
{
    std::memcpy(text, kDigitPairs + 2 * v, 2);
    return text + 2;
}

// The last four digits of v < 10000, leading zeros included.
char* PutFour(char* text, std::uint32_t v)
{
    return PutPair(PutPair(text, v / 100), v % 100);
}

// The digits of v < 10000 without leading zeros.
char* PutUpToFour(char* text, std::uint32_t v)
{
    if (v < 10) {
        *text = static_cast<char>('0' + v);
        return text + 1;
    }
    if (v < 100)
        return PutPair(text, v);
    const std::uint32_t high = v / 100;
    if (high < 10)
        *text++ = static_cast<char>('0' + high);
    else
        text = PutPair(text, high);
    return PutPair(text, v % 100);
}

// The decimal digits of v at text, as std::to_chars writes them (at most
// ten); returns their end. Index lists are most of a large file: the digits
// come four at a time from divisions that do not wait on one another.
char* PutDecimal(char* text, std::uint32_t v)
{
    if (v < 10000)
        return PutUpToFour(text, v);
    if (v < 100000000)
        return PutFour(PutUpToFour(text, v / 10000), v % 10000);
    const std::uint32_t low = v % 100000000;
    return PutFour(PutFour(PutUpToFour(text, v / 100000000), low / 10000), low % 10000);
}

} // namespace

template <class T>
void CxmlFormatter::PutNumber(T value)
{
    char* at = Room(24);
    m_used += static_cast<std::size_t>(std::to_chars(at, at + 24, value).ptr - at);
}

CxmlFormatter::CxmlFormatter(std::ostream& stream, bool indent)
    : m_stream(stream), m_indent(indent), m_data(new char[kBufferSize]), m_capacity(kBufferSize)
{
}

CxmlFormatter::~CxmlFormatter()
{
    Drain();
}

void CxmlFormatter::Drain()
{
    if (m_used > 0) {
        m_stream.write(m_data.get(), static_cast<std::streamsize>(m_used));
        m_used = 0;
    }
}

void CxmlFormatter::MakeRoom(std::size_t count)
{
    Drain();
    if (count > m_capacity) {
        m_data.reset(new char[count]);
        m_capacity = count;
    }
}

void CxmlFormatter::PutTabs()
{
    const std::size_t count = static_cast<std::size_t>(m_depth > 0 ? m_depth : 0);
    std::memset(Room(count), '\t', count);
    m_used += count;
}

void CxmlFormatter::LineEnd()
{
    Put('\n');
}

void CxmlFormatter::PutText(std::string_view text, ExmlEscape kind)
{
    // Printable ASCII that the kind does not escape (names: any ASCII) goes
    // across as it stands; anything else is converted as a whole.
    bool plain = true;
    for (const char c : text) {
        const auto p = static_cast<unsigned char>(c);
        if (p < 0x20 || p >= 0x80 || p == '<' || p == '&' || p == '"' || p == '>') {
            if (kind != ExmlEscape::Name || p >= 0x80) {
                plain = false;
                break;
            }
        }
    }
    if (plain) {
        Put(text);
        return;
    }
    m_scratch.clear();
    m_failed = !xmlAppendLatin1(m_scratch, std::string(text), kind) || m_failed;
    Put(m_scratch);
}

void CxmlFormatter::PutName(std::string_view name)
{
    PutText(name, ExmlEscape::Name);
}

void CxmlFormatter::Write(const CxmlDocument& document)
{
    {
        Scope scope(*this);
        Put("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"");
        const CxmlElement* root = document.GetRoot();
        if (root && !document.GetDocTypeName().empty()) {
            Put("?>\n<!DOCTYPE ");
            PutName(root->GetName());
            Put(" SYSTEM \"");
            std::string file = document.GetDocTypeName();
            file.append(".dtd");
            PutText(file, ExmlEscape::Attribute);
            Put("\">");
        } else {
            Put(" standalone=\"yes\"?>");
        }
        LineEnd();
        if (root)
            WriteElementBody(*root);
    }
    m_stream.flush();
    // Text that would not read back as it is held makes the write fail.
    if (m_failed)
        m_stream.setstate(std::ios::failbit);
}

void CxmlFormatter::WriteElement(const CxmlElement& element)
{
    Scope scope(*this);
    WriteElementBody(element);
}

void CxmlFormatter::WriteElementBody(const CxmlElement& element)
{
    if (element.IsSkippedOnWrite())
        return;
    PutTabs();
    Put('<');
    PutName(element.GetName());
    element.WriteAttributes(*this);
    for (int i = 0; i < element.GetAttributeCount(); ++i)
        WriteAttribute(*element.GetAttribute(i));
    CxmlStreamedChildren* const streamed = element.GetStreamedChildren();
    const bool streams = streamed != nullptr && streamed->HasChildren();
    if (element.GetChildCount() > 0 || streams) {
        Put('>');
        LineEnd();
        if (element.HasText()) {
            element.WriteText(*this);
            LineEnd();
        }
        if (m_indent)
            ++m_depth;
        for (int i = 0; i < element.GetChildCount(); ++i)
            WriteElementBody(*element.GetChild(i));
        if (streams && !streamed->Write(*this))
            m_failed = true;
        if (m_indent)
            --m_depth;
        PutTabs();
        Put("</");
        PutName(element.GetName());
        Put('>');
        LineEnd();
    } else if (element.HasText()) {
        Put('>');
        element.WriteText(*this);
        Put("</");
        PutName(element.GetName());
        Put('>');
        LineEnd();
    } else {
        Put("/>");
        LineEnd();
    }
}

void CxmlFormatter::BeginEmptyElement(std::string_view tag)
{
    Scope scope(*this);
    PutTabs();
    Put('<');
    PutName(tag);
}

void CxmlFormatter::EndEmptyElement()
{
    Scope scope(*this);
    Put("/>");
    LineEnd();
}

namespace {

// Names that go across as they stand (PutName converts only the others).
bool IsPlainName(std::string_view name)
{
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Short texts (tags, attribute names, tabs) copied without a library call.
char* CopyShort(char* at, std::string_view text)
{
    for (const char c : text)
        *at++ = c;
    return at;
}

char* FillTabs(char* at, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        *at++ = '\t';
    return at;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// What std::to_chars(text, end, value) writes, for a value with at most about
// fifteen significant digits (most coordinates people type or grids make),
// without its general shortest-digits search; nullptr for any other value.
// Needs 32 bytes of room.
char* FormatShortDecimal(char* text, double value)
{
    const double a = std::fabs(value);
    if (a == 0.0) {
        if (std::signbit(value))
            *text++ = '-';
        *text++ = '0';
        return text;
    }
    // Also false for NaN and the infinities.
    if (!(a < 0x1p50))
        return nullptr;
    // a < 2^binary; below the normal range binary is -1022, and a is smaller
    // still.
    const int binary = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52) - 1022;
    // The most decimals k with a * 10^k < 2^50 (78913 / 2^18 is just under
    // log10(2)). Then the integers that read back as a at that scale lie
    // within 1/8 of a * 10^k: there is at most one, it is the nearest, and
    // every shorter decimal that reads back as a is the same number.
    const int most = ((50 - binary) * 78913) >> 18;
    const int k = most < 22 ? most : 22;
    const double power = kPowersOfTen[k];
    // The nearest integer: below 2^52, adding and taking away 2^52 rounds
    // to it.
    const double scaled = (a * power + 0x1p52) - 0x1p52;
    // Both sides round the same exact quotient to the nearest double.
    if (scaled / power != a)
        return nullptr;
    auto digits = static_cast<std::uint64_t>(scaled);
    int exponent = -k; // of the last digit
    // At most fifteen trailing zeros: 8 + 4 + 2 + 1, each step dividing by
    // a constant.
    const auto strip = [&digits, &exponent](auto power, int zeros) {
        if (digits % power == 0) {
            digits /= power;
            exponent += zeros;
        }
    };
    strip(std::integral_constant<std::uint64_t, 100000000>{}, 8);
    strip(std::integral_constant<std::uint64_t, 10000>{}, 4);
    strip(std::integral_constant<std::uint64_t, 100>{}, 2);
    strip(std::integral_constant<std::uint64_t, 10>{}, 1);
    char buffer[24];
    char* last = nullptr;
    if (digits < 100000000) {
        last = PutDecimal(buffer, static_cast<std::uint32_t>(digits));
    } else {
        // Below 2^50 < 10^16: the eight digits after the first ones.
        const auto low = static_cast<std::uint32_t>(digits % 100000000);
        last = PutDecimal(buffer, static_cast<std::uint32_t>(digits / 100000000));
        last = PutFour(PutFour(last, low / 10000), low % 10000);
    }
    const int count = static_cast<int>(last - buffer);
    const int leading = count - 1 + exponent; // the exponent in scientific form
    const int magnitude = leading < 0 ? -leading : leading;
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
    const int fixedLength = exponent >= 0 ? count + exponent : leading >= 0 ? count + 1 : 2 - exponent;
    if (std::signbit(value))
        *text++ = '-';
    const auto copy = [&text](const char* from, int n) {
        std::memcpy(text, from, static_cast<std::size_t>(n));
        text += n;
    };
    // The shorter form, fixed where both are as long.
    if (fixedLength <= scientificLength) {
        if (exponent >= 0) {
            copy(buffer, count);
            std::memset(text, '0', static_cast<std::size_t>(exponent));
            text += exponent;
        } else if (leading >= 0) {
            copy(buffer, leading + 1);
            *text++ = '.';
            copy(buffer + leading + 1, count - leading - 1);
        } else {
            *text++ = '0';
            *text++ = '.';
            std::memset(text, '0', static_cast<std::size_t>(-leading - 1));
            text += -leading - 1;
            copy(buffer, count);
        }
        return text;
    }
    *text++ = buffer[0];
    if (count > 1) {
        *text++ = '.';
        copy(buffer + 1, count - 1);
    }
    *text++ = 'e';
    *text++ = leading < 0 ? '-' : '+';
    if (magnitude < 10)
        *text++ = '0';
    return std::to_chars(text, text + 4, magnitude).ptr;
}

// The shortest text that reads back as the (rounded) value; returns its end.
char* FormatRealInto(char* text, char* end, double value, unsigned int scale)
{
    if (scale != 0) {
        const double scaled = value * scale;
        // Beyond 2^52 every double is already whole at this scale; rounding there
        // could only overflow.
        if (std::isfinite(scaled) && std::fabs(scaled) < 4503599627370496.0)
            value = std::floor(scaled + 0.5) / scale;
    }
    if (end - text >= 32)
        if (char* const written = FormatShortDecimal(text, value))
            return written;
    return std::to_chars(text, end, value).ptr;
}

} // namespace

// A childless element written in one piece: room(item) is the most an
// attribute's value takes, value(at, item) writes it and answers its end.
// Names that are not plain go through the usual writers (slow(item)).
template <class Item, class RoomOf, class Value, class Slow>
void CxmlFormatter::PutFlatElement(std::string_view tag, const Item* items, std::size_t count, RoomOf room,
                                   Value value, Slow slow)
{
    Scope scope(*this);
    const std::size_t tabs = static_cast<std::size_t>(m_depth > 0 ? m_depth : 0);
    bool plain = IsPlainName(tag);
    std::size_t most = tabs + tag.size() + 4;
    for (std::size_t i = 0; i < count; ++i) {
        plain = plain && IsPlainName(items[i].name);
        most += items[i].name.size() + 4 + room(items[i]);
    }
    if (!plain) {
        BeginEmptyElement(tag);
        for (std::size_t i = 0; i < count; ++i)
            slow(items[i]);
        EndEmptyElement();
        return;
    }
    char* const begin = Room(most);
    char* at = FillTabs(begin, tabs);
    *at++ = '<';
    at = CopyShort(at, tag);
    for (std::size_t i = 0; i < count; ++i) {
        *at++ = ' ';
        at = CopyShort(at, items[i].name);
        *at++ = '=';
        *at++ = '"';
        at = value(at, items[i]);
        *at++ = '"';
    }
    *at++ = '/';
    *at++ = '>';
    *at++ = '\n';
    m_used += static_cast<std::size_t>(at - begin);
}

CxmlFlatLayout::CxmlFlatLayout(std::string_view tag, std::initializer_list<std::string_view> names)
    : m_tag(tag), m_names(names.begin(), names.end()), m_count(names.size())
{
}

// The text PutFlatElement writes around the values, cut into pieces: the
// tabs, '<', the tag and the first name up to its quote; each further name
// between its quotes; the end. An element whose text does not fit, or whose
// names are not plain, is not laid out.
void CxmlFormatter::LayOut(CxmlFlatLayout& layout) const
{
    layout.m_depth = m_depth;
    layout.m_laid = false;
    const std::size_t count = layout.m_count;
    if (count > CxmlFlatLayout::kMost || !IsPlainName(layout.m_tag))
        return;
    std::string pieces[CxmlFlatLayout::kMost + 1];
    pieces[0].assign(static_cast<std::size_t>(m_depth > 0 ? m_depth : 0), '\t');
    pieces[0] += '<';
    pieces[0] += layout.m_tag;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = layout.m_names[i];
        if (!IsPlainName(name))
            return;
        if (i > 0)
            pieces[i] += '"';
        pieces[i] += ' ';
        pieces[i] += name;
        pieces[i] += "=\"";
    }
    pieces[count] += count > 0 ? "\"/>\n" : "/>\n";
    for (std::size_t i = 0; i <= count; ++i)
        if (pieces[i].size() > CxmlFlatLayout::kPiece)
            return;
    for (std::size_t i = 0; i <= count; ++i) {
        std::memcpy(layout.m_pieces[i], pieces[i].data(), pieces[i].size());
        layout.m_lengths[i] = static_cast<unsigned char>(pieces[i].size());
    }
    layout.m_laid = true;
}

// PutFlatElement's text with its fixed pieces from the layout, values[i]
// for name i; false (nothing written) where the layout does not hold it.
template <class Value, class RoomOf, class PutValue>
bool CxmlFormatter::PutLaidOutElement(CxmlFlatLayout& layout, const Value* values, RoomOf room, PutValue put)
{
    if (layout.m_depth != m_depth)
        LayOut(layout);
    if (!layout.m_laid)
        return false;
    constexpr std::size_t kPiece = CxmlFlatLayout::kPiece;
    const std::size_t count = layout.m_count;
    Scope scope(*this);
    std::size_t most = kPiece * (count + 1);
    for (std::size_t i = 0; i < count; ++i)
        most += room(values[i]);
    char* const begin = Room(most);
    char* at = begin;
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(at, layout.m_pieces[i], kPiece);
        at += layout.m_lengths[i];
        at = put(at, values[i]);
    }
    std::memcpy(at, layout.m_pieces[count], kPiece);
    at += layout.m_lengths[count];
    m_used += static_cast<std::size_t>(at - begin);
    return true;
}

namespace {

// A blank and at most ten digits a value.
constexpr auto kIndexListRoom = [](std::span<const int> list) { return 11 * list.size(); };
constexpr auto kIndexListValues = [](char* at, std::span<const int> list) {
    for (std::size_t j = 0; j < list.size(); ++j) {
        if (j > 0)
            *at++ = ' ';
        at = PutDecimal(at, static_cast<std::uint32_t>(list[j]));
    }
    return at;
};
constexpr auto kRealRoom = [](double) { return std::size_t(64); };

} // namespace

auto CxmlFormatter::RealValue(unsigned int scale)
{
    return [this, scale](char* at, double value) {
        // No reader takes a number that is not finite back: the write fails.
        if (!std::isfinite(value))
            m_failed = true;
        return FormatRealInto(at, at + 64, value, scale);
    };
}

void CxmlFormatter::WriteIndexListElement(CxmlFlatLayout& layout, const std::span<const int>* lists)
{
    if (PutLaidOutElement(layout, lists, kIndexListRoom, kIndexListValues))
        return;
    std::vector<SxmlIndexList> named;
    for (std::size_t i = 0; i < layout.m_count; ++i)
        named.push_back({layout.m_names[i], lists[i].data(), lists[i].size()});
    WriteIndexListElement(layout.m_tag, named.data(), named.size());
}

void CxmlFormatter::WriteRealElement(CxmlFlatLayout& layout, const double* values, unsigned int scale)
{
    if (PutLaidOutElement(layout, values, kRealRoom, RealValue(scale)))
        return;
    std::vector<SxmlRealValue> named;
    for (std::size_t i = 0; i < layout.m_count; ++i)
        named.push_back({layout.m_names[i], values[i], scale});
    WriteRealElement(layout.m_tag, named.data(), named.size());
}

void CxmlFormatter::WriteIndexListElement(std::string_view tag, const SxmlIndexList* lists, std::size_t count)
{
    PutFlatElement(
        tag, lists, count, [](const SxmlIndexList& list) { return kIndexListRoom({list.values, list.count}); },
        [](char* at, const SxmlIndexList& list) { return kIndexListValues(at, {list.values, list.count}); },
        [this](const SxmlIndexList& list) { PutIndexList(list.name, list.values, list.count, false); });
}

void CxmlFormatter::WriteRealElement(std::string_view tag, const SxmlRealValue* values, std::size_t count)
{
    PutFlatElement(
        tag, values, count, [](const SxmlRealValue&) { return kRealRoom(0.0); },
        [this](char* at, const SxmlRealValue& real) { return RealValue(real.scale)(at, real.value); },
        [this](const SxmlRealValue& real) { PutRealAttribute(real.name, real.value, real.scale); });
}

void CxmlFormatter::BeginAttribute(std::string_view name)
{
    Put(' ');
    PutName(name);
    Put("=\"");
}

void CxmlFormatter::WriteAttribute(const std::string& name, const std::string& value)
{
    PutTextAttribute(name, value);
}

void CxmlFormatter::PutTextAttribute(std::string_view name, std::string_view value)
{
    Scope scope(*this);
    BeginAttribute(name);
    PutText(value, ExmlEscape::Attribute);
    Put('"');
}

void CxmlFormatter::WriteAttribute(const std::string& name, const char* value)
{
    WriteAttribute(name, std::string(value ? value : ""));
}

void CxmlFormatter::WriteAttribute(const std::string& name, int value)
{
    PutIntAttribute(name, value);
}

void CxmlFormatter::PutIntAttribute(std::string_view name, int value)
{
    Scope scope(*this);
    BeginAttribute(name);
    PutNumber(value);
    Put('"');
}

void CxmlFormatter::WriteAttribute(const std::string& name, unsigned int value)
{
    PutUnsignedAttribute(name, value);
}

void CxmlFormatter::PutUnsignedAttribute(std::string_view name, unsigned int value)
{
    Scope scope(*this);
    BeginAttribute(name);
    PutNumber(value);
    Put('"');
}


std::string CxmlFormatter::FormatReal(double value, unsigned int scale)
{
    char text[64];
    return std::string(text, FormatRealInto(text, text + sizeof text, value, scale));
}

void CxmlFormatter::WriteAttribute(const std::string& name, double value, unsigned int scale)
{
    PutRealAttribute(name, value, scale);
}

void CxmlFormatter::PutRealAttribute(std::string_view name, double value, unsigned int scale)
{
    // No reader takes a number that is not finite back: the write fails.
    if (!std::isfinite(value))
        m_failed = true;
    Scope scope(*this);
    BeginAttribute(name);
    char* at = Room(64);
    m_used += static_cast<std::size_t>(FormatRealInto(at, at + 64, value, scale) - at);
    Put('"');
}

void CxmlFormatter::WriteAttribute(const std::string& name, bool value)
{
    PutBoolAttribute(name, value);
}

void CxmlFormatter::PutBoolAttribute(std::string_view name, bool value)
{
    Scope scope(*this);
    BeginAttribute(name);
    Put(value ? '1' : '0');
    Put('"');
}

void CxmlFormatter::WriteAttribute(const CxmlAttribute& attribute)
{
    WriteAttribute(attribute.GetName(), attribute.GetValue());
}

void CxmlFormatter::CloseRun()
{
    if (m_runStart == 0)
        return;
    if (!m_firstValue)
        Put(' ');
    m_firstValue = false;
    PutNumber(m_runStart);
    if (m_runEnd > m_runStart) {
        Put(m_runEnd > m_runStart + 1 ? '-' : ' ');
        PutNumber(m_runEnd);
    }
    m_runStart = 0;
}

void CxmlFormatter::WriteIndexList(const std::string& name, const std::vector<int>& values, bool compact)
{
    WriteIndexList(name, values.data(), values.size(), compact);
}

void CxmlFormatter::WriteIndexList(const std::string& name, const int* first, std::size_t count, bool compact)
{
    PutIndexList(name, first, count, compact);
}

void CxmlFormatter::PutIndexList(std::string_view name, const int* first, std::size_t count, bool compact)
{
    const std::span<const int> values(first, count);
    m_firstValue = true;
    m_runStart = 0;
    m_compact = compact;
    // Digits, blanks and dashes need no escaping: the list goes straight into
    // the output, with no text of its own.
    Scope scope(*this);
    BeginAttribute(name);
    if (!m_compact) {
        for (int v : values) {
            // A blank and at most ten digits.
            char* at = Room(11);
            char* end = at;
            if (!m_firstValue)
                *end++ = ' ';
            m_firstValue = false;
            end = PutDecimal(end, static_cast<std::uint32_t>(v));
            m_used += static_cast<std::size_t>(end - at);
        }
    } else {
        for (int value : values) {
            const auto v = static_cast<std::uint32_t>(value);
            if (m_runStart != 0 && m_runEnd != UINT32_MAX && v == m_runEnd + 1) {
                m_runEnd = v;
                continue;
            }
            CloseRun();
            m_runStart = m_runEnd = v;
        }
        CloseRun();
    }
    Put('"');
}

void CxmlFormatter::WriteRaw(const std::string& text)
{
    Scope scope(*this);
    Put(std::string_view(text));
}

void CxmlFormatter::WriteCharacterData(const std::string& text)
{
    Scope scope(*this);
    PutText(text, ExmlEscape::Text);
}

std::string xmlLineStart(const CxmlFormatter& formatter)
{
    std::string start(1 + static_cast<std::size_t>(formatter.GetDepth() > 0 ? formatter.GetDepth() : 0), '\t');
    start[0] = '\n';
    return start;
}

std::ostream& WriteXmlDocument(std::ostream& stream, const CxmlDocument& document)
{
    CxmlFormatter formatter(stream, true);
    formatter.Write(document);
    return stream;
}
