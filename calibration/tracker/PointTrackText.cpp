/*
 * Turns point tracks into text and back through standard streams. WriteTrack puts a header and one
 * line per frame around WriteTrackPoint, and ReadTrack sends a quoted name to ReadWrittenForm,
 * which parses line by line with strict checks. The other form is read word by word, through
 * ReadTrackEntries and ReadTrackPoint, with its bracket words taken unchecked. The two forms order
 * an entry differently: written lines put the position before the kind word, the reading form puts
 * the word first. Words are split at white space, so the blanks inside "ka( 0.5 )" belong to the
 * format.
 */
#include "calibration/tracker/PointTrackText.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <sstream>
#include <string>

namespace {

// More entries than any image sequence holds: a larger count is a broken text.
constexpr long long kMaxEntries = 1000000;

const char* KeyWord(std::int32_t kind) {
    switch (kind) {
    case CqvTrackPoint::kKindA:
        return "ka( ";
    case CqvTrackPoint::kKindB:
        return "kb( ";
    case CqvTrackPoint::kKindE:
        return "ke( ";
    case CqvTrackPoint::kKindS:
        return "ks( ";
    default:
        return "ki( ";
    }
}

// The kind of a key word of either form ("ka" or "ka("), or 0.
std::int32_t KindOfWord(const std::string& word) {
    // The index is added to kKindA, so this order must match consecutive kind values; inserting a
    // word in the middle would shift the kinds after it.
    static const char* const words[] = {"ka", "kb", "ke", "ks", "ki"};
    for (int i = 0; i < 5; ++i)
        if (word == words[i] || word == std::string(words[i]) + "(")
            return CqvTrackPoint::kKindA + i;
    return 0;
}

void MakeKeyOfKind(CqvTrackPoint& point, std::int32_t kind) {
    if (kind == CqvTrackPoint::kKindA) {
        // A ka key keeps its extents and value.
        point.m_key = true;
        // The fields are set directly here because SetKey is kept for the other kinds; ParseEntry
        // and ReadTrackPoint fill in the value and extents afterwards.
        point.m_kind = kind;
    } else {
        point.SetKey(kind);
    }
}

// Accepts a word only if the number uses all of it: "0.5" passes, "0.5)" and an empty word fail.
// std::from_chars ignores locales, so the decimal sign is a point everywhere.
bool ParseDouble(const std::string& word, double& value) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::istringstream LineStream(const std::string& line) {
    std::istringstream in(line);
    // A stream starts with the global locale, which could expect a decimal comma or digit
    // grouping; the classic one keeps the format the same on every machine.
    in.imbue(std::locale::classic());
    return in;
}

bool Expect(std::istream& in, const char* word) {
    std::string got;
    return static_cast<bool>(in >> got) && got == word;
}

// Uses up a word if there is one, so it is only fit as the last check on a line. Trailing blanks
// and tabs still count as the end.
bool AtEnd(std::istream& in) {
    std::string rest;
    return !(in >> rest);
}

// Header after the keyword: "name"  rgb( r g b )  and the option words.
bool ParseHeader(const std::string& line, CqvPointTrack& track) {
    const auto open = line.find('"');
    // The name runs from the first quote to the last, so a name that holds quotes itself survives:
    // "a"b" gives a"b. A single quote makes both positions equal and is refused.
    const auto close = line.rfind('"');
    if (open == std::string::npos || close == open)
        return false;
    for (std::size_t i = 0; i < open; ++i)
        if (line[i] != ' ' && line[i] != '\t')
            return false;
    std::istringstream in = LineStream(line.substr(close + 1));
    int rgb[3];
    if (!Expect(in, "rgb(") || !(in >> rgb[0] >> rgb[1] >> rgb[2]) || !Expect(in, ")"))
        return false;
    std::uint32_t colour = 0;
    for (int i = 0; i < 3; ++i) {
        if (rgb[i] < 0 || rgb[i] > 255)
            return false;
        // Red lands in the lowest byte: 255 128 0 gives 255 + 128 * 256 = 33023. WriteTrack takes
        // the bytes apart in the same order.
        colour |= static_cast<std::uint32_t>(rgb[i]) << (8 * i);
    }
    // Both options are on unless their word appears, which is why WriteTrack writes a word only
    // for an option that is off.
    bool first = true, second = true;
    std::string word;
    while (in >> word) {
        if (word == "-nc")
            first = false;
        else if (word == "-nr")
            second = false;
        else
            return false;
    }
    // The track is touched only after the whole header has passed.
    track.m_name = line.substr(open + 1, close - open - 1);
    track.m_colour = colour;
    track.m_firstOption = first;
    track.m_secondOption = second;
    return true;
}

// One written entry line: frame, position, kind word, value, extents or cp mark.
bool ParseEntry(const std::string& line, std::int32_t& frame, CqvTrackPoint& point) {
    std::istringstream in = LineStream(line);
    std::string word;
    if (!(in >> frame >> point.m_x >> point.m_y >> word))
        return false;
    // A trailing bracket tells a kind or tag word from a plain value. A bare "ka" therefore falls
    // through to ParseDouble and fails; only the reading form uses words without a bracket.
    if (word.size() > 1 && word.back() == '(') {
        if (const std::int32_t kind = KindOfWord(word))
            MakeKeyOfKind(point, kind);
        else if (word == "p+(")
            point.SetTag(CqvTrackPoint::kTagPlus);
        else if (word == "p-(")
            point.SetTag(CqvTrackPoint::kTagMinus);
        else if (word == "p*(")
            point.SetTag(CqvTrackPoint::kTagStar);
        else
            return false;
        if (!(in >> word))
            return false;
    }
    // An untagged point has no kind word: the value stands right after the position.
    if (!ParseDouble(word, point.m_value) || !Expect(in, ")"))
        return false;
    // MakeKeyOfKind has set m_key by now for a key word. Keys must carry four search and four
    // pattern extents, and nothing may follow them.
    if (point.m_key) {
        if (!Expect(in, "s("))
            return false;
        for (int& e : point.m_searchExtents)
            if (!(in >> e))
                return false;
        if (!Expect(in, ")") || !Expect(in, "p("))
            return false;
        for (int& e : point.m_patternExtents)
            if (!(in >> e))
                return false;
        return Expect(in, ")") && AtEnd(in);
    }
    // The mark is inverted: a line that ends after the value has the cp tag, and "-ncp" states its
    // absence. Any other word fails the entry.
    if (!(in >> word)) {
        point.m_tags |= CqvTrackPoint::kTagCp;
        return true;
    }
    return word == "-ncp" && AtEnd(in);
}

// std::getline cuts at the line feed only, so text with CR LF ends would leave a CR that spoils
// the search for exact words.
void StripCr(std::string& line) {
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
}

void ReadWrittenForm(std::istream& in, CqvPointTrack& track) {
    // Everything is gathered in a local track, so a failure halfway leaves the caller's track as
    // it was.
    CqvPointTrack read;
    std::string line;
    bool ok = static_cast<bool>(std::getline(in, line));
    StripCr(line);
    ok = ok && ParseHeader(line, read);
    ok = ok && std::getline(in, line);
    StripCr(line);
    ok = ok && LineStream(line) >> line && line == "{";
    bool closed = false;
    while (ok && !closed && std::getline(in, line)) {
        StripCr(line);
        std::istringstream probe = LineStream(line);
        std::string first;
        if (!(probe >> first))
            continue;
        // The closing brace must stand alone on its line. Input that ends before it leaves closed
        // false and counts as a failure.
        if (first == "}") {
            closed = AtEnd(probe);
            ok = closed;
            break;
        }
        std::int32_t frame = 0;
        CqvTrackPoint point;
        // The limit counts distinct frames, since a repeated frame replaces the earlier point. It
        // is tested before parsing, so the map cannot grow past it.
        ok = static_cast<long long>(read.m_entries.size()) < kMaxEntries && ParseEntry(line, frame, point);
        if (ok)
            read.m_entries[frame] = point;
    }
    if (!ok || !closed) {
        in.setstate(std::ios::failbit);
        return;
    }
    // Only the fields this form carries are copied, so m_number and the written frame range keep
    // their values. Entries are merged: a frame already in the track is replaced, and other frames
    // stay.
    track.m_name = read.m_name;
    track.m_colour = read.m_colour;
    track.m_firstOption = read.m_firstOption;
    track.m_secondOption = read.m_secondOption;
    for (const auto& [frame, point] : read.m_entries)
        track.m_entries[frame] = point;
}

} // namespace

std::ostream& WriteTrackPoint(std::ostream& out, const CqvTrackPoint& point) {
    char text[96];
    // Positions are rounded to three decimals, so 1.23456 reads back as 1.235; only the value
    // below keeps full precision.
    std::snprintf(text, sizeof text, "%10.3f  %10.3f", static_cast<double>(point.m_x),
                  static_cast<double>(point.m_y));
    out << text << "    ";
    if (point.m_key)
        out << KeyWord(point.m_kind);
    else if (point.m_tags & CqvTrackPoint::kTagPlus)
        out << " p+( ";
    else if (point.m_tags & CqvTrackPoint::kTagMinus)
        out << " p-( ";
    else if (point.m_tags & CqvTrackPoint::kTagStar)
        out << " p*( ";
    // The shortest text that reads back as the same double.
    auto [end, ec] = std::to_chars(text, text + sizeof text, point.m_value);
    // std::to_chars adds no terminating zero, so the length comes from its end pointer. Reusing
    // the buffer is fine because the position is already in the stream.
    out.write(text, ec == std::errc() ? end - text : 0);
    out << " )\t";
    if (point.m_key) {
        out << "    s( " << point.m_searchExtents[0] << ' ' << point.m_searchExtents[1] << ' '
            << point.m_searchExtents[2] << ' ' << point.m_searchExtents[3] << " )  p( "
            << point.m_patternExtents[0] << ' ' << point.m_patternExtents[1] << ' '
            << point.m_patternExtents[2] << ' ' << point.m_patternExtents[3] << " )\n";
    } else {
        out << ((point.m_tags & CqvTrackPoint::kTagCp) ? "\n" : "-ncp\n");
    }
    return out;
}

std::ostream& WriteTrackEntries(std::ostream& out, const CqvPointTrack& track) {
    out << track.m_entries.size();
    for (const auto& [frame, point] : track.m_entries) {
        out << '\t' << frame << '\t';
        WriteTrackPoint(out, point);
    }
    return out;
}

std::ostream& WriteTrack(std::ostream& out, const CqvPointTrack& track) {
    // A track without an entry inside the written range produces no text at all, not even a
    // header.
    const auto first = track.m_entries.lower_bound(track.m_firstWrittenFrame);
    if (first == track.m_entries.end() || first->first > track.m_lastWrittenFrame)
        return out;
    const std::uint32_t colour = track.m_colour;
    out << "pointTrack  \"" << track.m_name.ToCharString() << "\"  rgb( " << (colour & 0xff) << ' '
        << ((colour >> 8) & 0xff) << ' ' << ((colour >> 16) & 0xff) << " )\t";
    if (!track.m_firstOption)
        out << "-nc\t";
    if (!track.m_secondOption)
        out << "-nr\t";
    out << std::endl;
    out << "{\n";
    // Frames are renumbered relative to the range: with offset 1 and first written frame 10, frame
    // 12 is written as 3.
    for (auto it = first; it != track.m_entries.end() && it->first <= track.m_lastWrittenFrame; ++it) {
        // 64 bits: offset and frames are anything a caller set.
        out << '\t' << static_cast<long long>(track.m_writtenOffset) + it->first - track.m_firstWrittenFrame
            << '\t';
        WriteTrackPoint(out, it->second);
    }
    out << "}" << std::endl;
    return out;
}

std::istream& ReadTrackPoint(std::istream& in, CqvTrackPoint& point) {
    std::string word;
    in >> word;
    // A nonzero kind implies a word that isn't empty, so back() is valid. The bracketed form is
    // not a key here and ends up in the tag branch.
    if (const std::int32_t kind = KindOfWord(word); kind != 0 && word.back() != '(') {
        MakeKeyOfKind(point, kind);
    } else {
        // Any word other than "p+" and "p-" gives the star tag. The assignment drops earlier tags,
        // and a point that came in as a ka key stays a key and must bring extents.
        point.m_tags = word == "p+"   ? CqvTrackPoint::kTagPlus
                       : word == "p-" ? CqvTrackPoint::kTagMinus
                                      : CqvTrackPoint::kTagStar;
        point.m_key = point.m_key && point.m_kind == CqvTrackPoint::kKindA;
    }
    in >> point.m_x >> point.m_y >> point.m_value;
    if (point.m_key) {
        in >> word >> point.m_searchExtents[0] >> point.m_searchExtents[1] >> point.m_searchExtents[2] >>
            point.m_searchExtents[3];
        in >> word >> word >> point.m_patternExtents[0] >> point.m_patternExtents[1] >>
            point.m_patternExtents[2] >> point.m_patternExtents[3] >> word;
    } else {
        // A failed read can leave the old word in place, so it is cleared first. One word is
        // consumed here whatever it says; without it the next frame number would be swallowed.
        word.clear();
        in >> word;
        if (word == "-cp")
            point.m_tags |= CqvTrackPoint::kTagCp;
        else
            point.m_tags &= ~static_cast<std::uint32_t>(CqvTrackPoint::kTagCp);
    }
    return in;
}

std::istream& ReadTrackEntries(std::istream& in, CqvPointTrack& track) {
    long long count = 0;
    // The count is checked before the loop, so a negative or huge one fails at once.
    if (!(in >> count) || count < 0 || count > kMaxEntries) {
        in.setstate(std::ios::failbit);
        return in;
    }
    for (long long i = 0; i < count && in; ++i) {
        std::int32_t frame = 0;
        CqvTrackPoint point;
        // The first bad entry ends the loop and is not stored, while those before it remain in the
        // track.
        if (!(in >> frame) || !ReadTrackPoint(in, point))
            break;
        track.m_entries[frame] = point;
    }
    return in;
}

std::istream& ReadTrack(std::istream& in, CqvPointTrack& track) {
    std::string word;
    if (!(in >> word))
        return in;
    in >> std::ws;
    if (in.peek() == '"') {
        ReadWrittenForm(in, track);
        return in;
    }
    in >> track.m_number;
    word.clear();
    in >> word;
    // Drops the first and last character around the name, so (abc) gives abc. A word shorter than
    // two characters gives an empty name, which also keeps the length from wrapping below zero.
    track.m_name = word.size() >= 2 ? word.substr(1, word.size() - 2) : std::string();
    in >> word >> track.m_colour >> word;
    if (in >> word)
        track.m_firstOption = word == "-r";
    if (in >> word)
        track.m_secondOption = word == "-c";
    in >> word;
    ReadTrackEntries(in, track);
    in >> word;
    return in;
}
