/*
 * Turns SAT text into faces made of vertex loops. CSat first splits the whole text into records
 * held in order of appearance, and a pointer such as "$5" is then simply an index into that list.
 * ReadFaces starts from the body records and walks down with nested Chain calls through lumps,
 * shells, faces and loops, and LoopVertices follows coedges to edges, vertices and points. Text is
 * checked when it is used: At checks pointers and Number checks coordinates, so an unread field
 * may hold anything. A fault throws out of the whole walk, and no partial list is returned.
 */
#include "platform/dwg/CpfSatReader.h"

#include "platform/dwg/CpfDwgError.h"

#include <charconv>
#include <cmath>
#include <string>
#include <unordered_set>

namespace {

// The type is a copy, but the fields are views into the text given to ReadFaces, so a record must
// not outlive that text.
struct SRecord {
    std::string type;
    std::vector<std::string_view> fields; // after the common prefix
};

[[noreturn]] void Fail(const std::string& what) {
    throw CpfDwgError(CpfDwgError::EKind::kInvalidFile, "ACIS data: " + what);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class CSat {
public:
    // Reads the whole record list at once, since a pointer may name a record that comes later in
    // the text. After construction the list does not change, which keeps references to its records
    // valid.
    explicit CSat(std::string_view text) {
        // Three header lines: version and counts, product, units.
        std::size_t pos = 0;
        for (int line = 0; line < 3; ++line) {
            const std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos)
                Fail("the header is cut short");
            if (line == 0) {
                const std::string_view first = text.substr(pos, end - pos);
                // Reading stops at the first character that is not a digit, so a line starting
                // "700 0 1 0" gives 700. Leading blanks are not skipped and make the header fail.
                const auto r = std::from_chars(first.data(), first.data() + first.size(), m_version);
                if (r.ec != std::errc())
                    Fail("the header gives no version");
            }
            pos = end + 1;
        }
        Tokenize(text.substr(pos));
    }

    // Resolves "$12" to the thirteenth record and insists on the type the caller expects. The
    // number must fill the rest of the token, so "$12x" is refused. A negative index is refused
    // too, so callers test IsNull before following a link that may be "$-1".
    const SRecord& At(std::string_view pointer, const char* type) const {
        if (pointer.size() < 2 || pointer[0] != '$')
            Fail("a pointer was expected, found '" + std::string(pointer.substr(0, 20)) + "'");
        long index = 0;
        const auto r = std::from_chars(pointer.data() + 1, pointer.data() + pointer.size(), index);
        if (r.ec != std::errc() || r.ptr != pointer.data() + pointer.size() || index < 0 ||
            index >= static_cast<long>(m_records.size()))
            Fail("pointer " + std::string(pointer) + " names no record");
        const SRecord& record = m_records[static_cast<std::size_t>(index)];
        if (record.type != type)
            Fail("pointer " + std::string(pointer) + " names a " + record.type + ", not a " + type);
        return record;
    }
    static bool IsNull(std::string_view pointer) { return pointer == "$-1"; }
    static std::string_view Field(const SRecord& r, std::size_t i) {
        if (i >= r.fields.size())
            Fail("a " + r.type + " record is cut short");
        return r.fields[i];
    }
    const std::vector<SRecord>& Records() const { return m_records; }

private:
    // Splits the text at white space and gathers tokens until a lone "#" closes the record. The
    // first token outside a record is its type. An end marker counts only between records; text
    // without one is accepted if its last record is closed.
    void Tokenize(std::string_view text) {
        std::size_t pos = 0;
        SRecord record;
        bool inRecord = false;
        std::vector<std::string_view> tokens;
        while (pos < text.size()) {
            while (pos < text.size() && IsSpace(text[pos]))
                ++pos;
            if (pos >= text.size())
                break;
            std::size_t end = pos;
            if (text[pos] == '@') {
                // A string given with its length: "@7 unknown".
                std::size_t length = 0;
                const auto r = std::from_chars(text.data() + pos + 1, text.data() + text.size(), length);
                // A length beyond the text is refused before it enters the sum below, which
                // therefore cannot wrap round.
                if (r.ec != std::errc() || length > text.size())
                    Fail("a string without its length");
                // The 1 stands for the separator after the length. For "@7 unknown" at position 0
                // the digits end at 2, so the end is 2 + 1 + 7 = 10. Blanks or a "#" inside the
                // string thus stay part of one token.
                end = static_cast<std::size_t>(r.ptr - text.data()) + 1 + length;
                if (end > text.size())
                    Fail("a string runs past the end");
            } else {
                while (end < text.size() && !IsSpace(text[end]))
                    ++end;
            }
            std::string_view token = text.substr(pos, end - pos);
            pos = end;
            if (!inRecord) {
                if (token == "End-of-ACIS-data" || token == "End-of-ASM-data")
                    return;
                // Records may carry their number first ("-12 face ...").
                if (token.size() > 1 && token[0] == '-' && token[1] >= '0' && token[1] <= '9')
                    continue;
                record.type = std::string(token);
                tokens.clear();
                inRecord = true;
                continue;
            }
            if (token == "#") {
                // The common prefix: attribute pointer, and from version 7 the
                // history number and one more pointer.
                const std::size_t prefix = m_version >= 700 ? 3 : 1;
                if (tokens.size() < prefix)
                    Fail("a " + record.type + " record is cut short");
                record.fields.assign(tokens.begin() + static_cast<std::ptrdiff_t>(prefix), tokens.end());
                // The list gets a copy, so the same record object can be filled again for the next
                // one.
                m_records.push_back(record);
                inRecord = false;
                continue;
            }
            tokens.push_back(token);
        }
        if (inRecord)
            Fail("the last record ends without '#'");
    }

    long m_version = 0;
    std::vector<SRecord> m_records;
};

// The token must be used up to its end, so "1.5x" fails. The finite test is needed because
// from_chars also accepts "inf" and "nan".
double Number(std::string_view s) {
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        Fail("'" + std::string(s.substr(0, 20)) + "' is not a finite number");
    return v;
}

// Walks a chain of records linked by their "next" field.
template <class Visit>
void Chain(const CSat& sat, std::string_view first, const char* type, std::size_t nextField, Visit visit) {
    // Records are known by their address, and the set belongs to this one walk. Meeting a record
    // again ends the walk quietly; it is not an error.
    std::unordered_set<const SRecord*> seen;
    for (std::string_view p = first; !CSat::IsNull(p);) {
        const SRecord& r = sat.At(p, type);
        if (!seen.insert(&r).second)
            break;
        visit(r);
        p = CSat::Field(r, nextField);
    }
}

// Collects one point per coedge. Coedges of a closed loop form a ring, so returning to the first
// one is the usual end of this walk, while an open chain ends at a null pointer. Coedges without
// an edge or without a vertex add no point.
std::vector<CpfDxfPoint> LoopVertices(const CSat& sat, const SRecord& loop) {
    std::vector<CpfDxfPoint> points;
    std::unordered_set<const SRecord*> seen;
    for (std::string_view p = CSat::Field(loop, 1); !CSat::IsNull(p);) {
        const SRecord& coedge = sat.At(p, "coedge");
        if (!seen.insert(&coedge).second)
            break;
        const std::string_view edgePointer = CSat::Field(coedge, 3);
        const bool reversed = CSat::Field(coedge, 4) == "reversed";
        if (!CSat::IsNull(edgePointer)) {
            const SRecord& edge = sat.At(edgePointer, "edge");
            // The edge's first two pointers are its start and end vertices.
            std::string_view ends[2];
            int found = 0;
            // The two vertices are found by their "$" and not by position, since other values may
            // stand between them: fields "$4 0 $5 1 $9" give $4 and $5.
            for (std::string_view f : edge.fields)
                if (found < 2 && !f.empty() && f[0] == '$')
                    ends[found++] = f;
            if (found < 2)
                Fail("an edge without its vertices");
            // Takes the vertex where the coedge starts, which is the edge's end when the sense is
            // reversed. The coedge's other end comes from the next coedge, so a ring of four edges
            // gives four points with no corner repeated.
            const std::string_view vertexPointer = ends[reversed ? 1 : 0];
            if (!CSat::IsNull(vertexPointer)) {
                const SRecord& vertex = sat.At(vertexPointer, "vertex");
                const SRecord& point = sat.At(CSat::Field(vertex, 1), "point");
                points.push_back({Number(CSat::Field(point, 0)), Number(CSat::Field(point, 1)),
                                  Number(CSat::Field(point, 2))});
            }
        }
        p = CSat::Field(coedge, 0);
    }
    return points;
}

} // namespace

std::vector<CpfSatFace> CpfSatReader::ReadFaces(std::string_view text) {
    const CSat sat(text);
    std::vector<CpfSatFace> faces;
    for (std::size_t b = 0; b < sat.Records().size(); ++b) {
        const SRecord& body = sat.Records()[b];
        if (body.type != "body")
            continue;
        // Field 0 links a lump, shell, face or loop to its next sibling. The way down is field 0
        // of a body, 1 of a lump, 2 of a shell and 1 of a face.
        Chain(sat, CSat::Field(body, 0), "lump", 0, [&](const SRecord& lump) {
            Chain(sat, CSat::Field(lump, 1), "shell", 0, [&](const SRecord& shell) {
                Chain(sat, CSat::Field(shell, 2), "face", 0, [&](const SRecord& face) {
                    // A face with no loops is still added, with an empty list.
                    CpfSatFace out;
                    Chain(sat, CSat::Field(face, 1), "loop", 0,
                          [&](const SRecord& loop) { out.loops.push_back(LoopVertices(sat, loop)); });
                    faces.push_back(std::move(out));
                });
            });
        });
    }
    return faces;
}
