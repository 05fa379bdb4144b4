/*
 * Turns ASCII DXF text into a drawing in layers. CTagReader splits the text into group code and
 * value pairs with one tag of look-ahead, ReadRecord gathers the tags from one group 0 up to the
 * next, and Interpret turns such a record into an entity. ReadFile loads a regular file and hands
 * its text to ReadText, which walks the sections and at the end joins the model space entities to
 * their block. Tags are views into the text, so it must outlive the parsing; the drawing holds its
 * own strings. Faults leave as exceptions, so a caller gets a whole drawing or none.
 */
#include "platform/dwg/CpfDxfReader.h"

#include "platform/dwg/CpfDwgError.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using EKind = CpfDwgError::EKind;

// The value is a view into the text given to CTagReader, so a tag is valid only while that text
// lives. The value sits on the line after the group code, which is why errors about a number
// report line + 1.
struct STag {
    int code;
    std::string_view value;
    std::size_t line; // 1-based line of the group code
};

[[noreturn]] void Fail(std::size_t line, const std::string& what) {
    throw CpfDwgError(EKind::kInvalidFile, "line " + std::to_string(line) + ": " + what);
}

// Carriage returns go from the back as well, so names in a file with CRLF line ends compare equal
// to those in one with LF. Text of nothing but blanks becomes empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Makes a piece of the file fit for an error message: the first 40 bytes, with bytes outside
// printable ASCII shown as '?'. An overlong line therefore cannot swell the message.
std::string Shown(std::string_view s) {
    std::string text(s.substr(0, 40));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return "'" + text + (s.size() > 40 ? "...'" : "'");
}

// The code alone decides, so Next can check a value before it is known what entity it belongs to.
// A code in neither this list nor IsIntCode passes as text. The lists must not overlap, because
// Next asks this one first.
bool IsRealCode(int c) {
    return (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) ||
           (c >= 460 && c <= 469) || (c >= 1010 && c <= 1059);
}
bool IsIntCode(int c) {
    return (c >= 60 && c <= 79) || (c >= 90 && c <= 99) || (c >= 160 && c <= 179) || (c >= 270 && c <= 299) ||
           (c >= 370 && c <= 389) || (c >= 400 && c <= 409) || (c >= 420 && c <= 459) ||
           (c >= 1060 && c <= 1071);
}

// Splits the text into group code / value pairs and checks every one.
class CTagReader {
public:
    explicit CTagReader(std::string_view text) : m_text(text) {}

    // Keeps a copy of the tag in m_back so that PutBack can deliver it again. False means the text
    // ended before a group code; an end between code and value is an error instead.
    bool Next(STag& tag) {
        if (m_pending) {
            tag = m_back;
            m_pending = false;
            return true;
        }
        std::string_view codeLine;
        if (!Line(codeLine))
            return false;
        // Taken before the value is read, because Line advances m_line.
        const std::size_t line = m_line;
        std::string_view value;
        if (!Line(value))
            Fail(line, "the file ends after a group code, without its value");
        const std::string_view code = Trim(codeLine);
        int number = 0;
        const auto result = std::from_chars(code.data(), code.data() + code.size(), number);
        // from_chars stops at the first character that does not fit, so the end pointer is
        // compared too; otherwise "10x" would pass as 10.
        if (code.empty() || result.ec != std::errc() || result.ptr != code.data() + code.size())
            Fail(line, "group code " + Shown(code) + " is not a number");
        if (number < 0 || number > 1071)
            Fail(line, "group code " + std::to_string(number) + " does not exist");
        tag = {number, value, line};
        // Only the carriage return goes. Blanks stay, since they belong to the text in SAT lines;
        // callers trim where they need to.
        if (!value.empty() && value.back() == '\r')
            tag.value.remove_suffix(1);
        // The results are dropped; the calls are made for their errors, so a bad number is caught
        // even in a tag that nothing uses later.
        if (IsRealCode(number))
            Real(tag);
        else if (IsIntCode(number))
            Int(tag);
        m_back = tag;
        return true;
    }
    // There is room for one tag only: this repeats the tag of the last Next, and two calls in a
    // row still deliver it once.
    void PutBack() { m_pending = true; }
    bool Peek(STag& tag) {
        if (!Next(tag))
            return false;
        PutBack();
        return true;
    }

    // A number must fill its value (blanks around it aside) and be finite.
    static double Real(const STag& tag) {
        const std::string_view v = Trim(tag.value);
        std::string_view digits = v;
        // from_chars takes no leading plus sign, so one is dropped here. "+-5" keeps its plus and
        // is then refused instead of being read as -5.
        if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
            digits.remove_prefix(1);
        double x = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), x);
        // from_chars accepts "inf" and "nan" as doubles, hence the separate finite test. A number
        // beyond the range of a double, such as 1e999, comes back as an error code.
        if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() || !std::isfinite(x))
            Fail(tag.line + 1, "group " + std::to_string(tag.code) + " holds " + Shown(v) +
                                   ", which is not a finite number");
        return x;
    }
    // The range runs from the smallest signed to the largest unsigned 32-bit value, so a 32-bit
    // field may be written either way: -1 and 4294967295 pass, 4294967296 fails. Callers that need
    // 16 bits check again.
    static long Int(const STag& tag) {
        const std::string_view v = Trim(tag.value);
        std::string_view digits = v;
        if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
            digits.remove_prefix(1);
        long long x = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), x);
        if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() ||
            x < std::numeric_limits<std::int32_t>::min() || x > std::numeric_limits<std::uint32_t>::max())
            Fail(tag.line + 1, "group " + std::to_string(tag.code) + " holds " + Shown(v) +
                                   ", which is not an integer");
        return static_cast<long>(x);
    }

private:
    // A last line without a newline still counts, while a newline at the very end starts no
    // further line. After a call m_line is the 1-based number of the line handed out.
    bool Line(std::string_view& line) {
        if (m_pos >= m_text.size())
            return false;
        const std::size_t end = m_text.find('\n', m_pos);
        const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
        line = m_text.substr(m_pos, stop - m_pos);
        m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
        ++m_line;
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_line = 0;
    STag m_back{};
    bool m_pending = false;
};

// Null for a type the table does not hold; Interpret then builds a name from the type itself.
// POLYLINE and DIMENSION are settled by their flags, because one DXF type covers several classes.
const char* ClassOf(const std::string& type, long flags) {
    static const std::pair<const char*, const char*> names[] = {
        {"3DFACE", "AcDbFace"},         {"POINT", "AcDbPoint"},       {"LINE", "AcDbLine"},
        {"CIRCLE", "AcDbCircle"},       {"ARC", "AcDbArc"},           {"LWPOLYLINE", "AcDbPolyline"},
        {"INSERT", "AcDbBlockReference"}, {"3DSOLID", "AcDb3dSolid"}, {"BODY", "AcDbBody"},
        {"REGION", "AcDbRegion"},       {"TEXT", "AcDbText"},         {"MTEXT", "AcDbMText"},
        {"SOLID", "AcDbSolid"},         {"TRACE", "AcDbTrace"},       {"ELLIPSE", "AcDbEllipse"},
        {"SPLINE", "AcDbSpline"},       {"HATCH", "AcDbHatch"},       {"ATTDEF", "AcDbAttributeDefinition"},
        {"ATTRIB", "AcDbAttribute"},    {"VIEWPORT", "AcDbViewport"}, {"LEADER", "AcDbLeader"},
        {"MESH", "AcDbSubDMesh"},       {"RAY", "AcDbRay"},           {"XLINE", "AcDbXline"},
        {"SHAPE", "AcDbShape"},         {"TOLERANCE", "AcDbFcf"},     {"MLINE", "AcDbMline"},
        {"IMAGE", "AcDbRasterImage"},   {"WIPEOUT", "AcDbWipeout"},   {"SURFACE", "AcDbSurface"},
    };
    // The order of the tests decides when several bits are set. ReadPolylineVertices also lets 64
    // win over 16, and the two must agree.
    if (type == "POLYLINE")
        return flags & 64 ? "AcDbPolyFaceMesh" : flags & 16 ? "AcDbPolygonMesh" : flags & 8 ? "AcDb3dPolyline"
                                                                                          : "AcDb2dPolyline";
    if (type == "DIMENSION") {
        static const char* const kinds[] = {"AcDbRotatedDimension",        "AcDbAlignedDimension",
                                            "AcDb2LineAngularDimension",   "AcDbDiametricDimension",
                                            "AcDbRadialDimension",         "AcDb3PointAngularDimension",
                                            "AcDbOrdinateDimension",       "AcDbDimension"};
        // The kind is in the low three bits: flags 33 give 33 & 7 = 1, the aligned dimension, and
        // 37 gives 5, the three-point angular one. The mask also keeps the index within the eight
        // names.
        return kinds[flags & 7];
    }
    for (const auto& [dxf, name] : names)
        if (type == dxf)
            return name;
    return nullptr;
}

// One entity's own groups, up to the next group 0.
struct SRecord {
    std::string type;
    std::size_t line = 0;
    std::vector<STag> tags;
};

// Puts the next group 0 back, so the following call starts with it. Since EOF has to close the
// file, running out of tags inside a record is an error; false comes back only when no tag was
// left at the start. The record is overwritten, so one can serve a whole loop.
bool ReadRecord(CTagReader& reader, SRecord& record) {
    STag tag;
    if (!reader.Next(tag))
        return false;
    if (tag.code != 0)
        Fail(tag.line, "an object was expected (group 0), found group " + std::to_string(tag.code));
    record.type = std::string(Trim(tag.value));
    record.line = tag.line;
    record.tags.clear();
    while (reader.Next(tag)) {
        if (tag.code == 0) {
            reader.PutBack();
            return true;
        }
        record.tags.push_back(tag);
    }
    Fail(record.line, "the file ends inside " + Shown(record.type) + ", before EOF");
}

// The last digit of the code names the point and the tens digit the axis: 13, 23 and 33 are x, y
// and z of points[13]. A coordinate the file leaves out stays 0.
void SetCoordinate(CpfDxfEntity& entity, const STag& tag) {
    const int slot = tag.code % 10;
    CpfDxfPoint& p = entity.points[10 + slot];
    const double v = CTagReader::Real(tag);
    if (tag.code < 20)
        p.x = v;
    else if (tag.code < 30)
        p.y = v;
    else
        p.z = v;
}

// Interpret has already held groups 71 and 72 to 16 bits; this covers 73 and 74 as well.
int FaceIndex(const STag& tag) {
    const long v = CTagReader::Int(tag);
    if (v < -32768 || v > 32767)
        Fail(tag.line, "face record index " + std::to_string(v) + " is not a 16-bit value");
    return static_cast<int>(v);
}

// The entity's own groups into its fields.
CpfDxfEntity Interpret(const SRecord& record) {
    // The chain below depends on its order. In a LWPOLYLINE 10 and 20 repeat for the vertices, 42
    // is a bulge and 38 the elevation, so those branches stand before the general ones for points
    // and scale. When a single-valued group occurs twice, the last one wins.
    CpfDxfEntity e;
    e.type = record.type;
    e.handle = "0";
    bool lightweight = record.type == "LWPOLYLINE";
    const bool solid = record.type == "3DSOLID" || record.type == "BODY" || record.type == "REGION";
    bool hasSatLine = false;
    for (const STag& tag : record.tags) {
        const int c = tag.code;
        if (c == 5) {
            e.handle = std::string(Trim(tag.value));
        } else if (c == 70) {
            e.flags = static_cast<int>(CTagReader::Int(tag));
        } else if (c == 2) {
            e.blockName = std::string(Trim(tag.value));
        } else if (lightweight && (c == 10 || c == 20)) {
            const double v = CTagReader::Real(tag);
            // An x opens a vertex together with a bulge of 0, which keeps the two lists the same
            // length; y and bulge then fill in the newest vertex.
            if (c == 10) {
                e.vertices.push_back({v, 0, 0});
                e.bulges.push_back(0);
            } else if (e.vertices.empty()) {
                Fail(tag.line, "a polyline's y coordinate comes before its x");
            } else {
                e.vertices.back().y = v;
            }
        } else if (lightweight && c == 42) {
            if (e.bulges.empty())
                Fail(tag.line, "a polyline's bulge comes before its vertex");
            e.bulges.back() = CTagReader::Real(tag);
        } else if (lightweight && c == 38) {
            e.elevation = CTagReader::Real(tag);
        } else if (c >= 10 && c <= 38 && c % 10 <= 8) {
            SetCoordinate(e, tag);
        } else if (c >= 210 && c <= 230 && c % 10 == 0) {
            const double v = CTagReader::Real(tag);
            (c == 210 ? e.normal.x : c == 220 ? e.normal.y : e.normal.z) = v;
        } else if (c == 41 || c == 42 || c == 43) {
            const double v = CTagReader::Real(tag);
            (c == 41 ? e.scale.x : c == 42 ? e.scale.y : e.scale.z) = v;
        } else if (c == 50) {
            e.rotation = CTagReader::Real(tag);
        } else if (c == 71 || c == 72) {
            const long v = CTagReader::Int(tag);
            if (v < -32768 || v > 32767)
                Fail(tag.line, "group " + std::to_string(c) + " holds " + std::to_string(v) +
                                   ", which is not a 16-bit value");
            (c == 71 ? e.meshM : e.meshN) = static_cast<int>(v);
        } else if (solid && c == 1) {
            // Group 1 starts a line of SAT text and group 3 continues the current one. Groups 1,
            // 3, 1 that decode to a, b and c thus give "ab", a newline and "c".
            if (hasSatLine)
                e.sat += '\n';
            e.sat += CpfDxfReader::DecodeSat(tag.value);
            hasSatLine = true;
        } else if (solid && c == 3) {
            e.sat += CpfDxfReader::DecodeSat(tag.value);
        }
    }
    if (solid && !hasSatLine)
        e.binarySat = true;
    // Done after the loop because the normal and elevation may follow the vertices in the file.
    // With normal (0,0,-1) and elevation 5 the axes are (-1,0,0) and (0,1,0), so vertex (2,3)
    // becomes (-2,3,-5). A zero normal counts as +Z.
    if (lightweight) {
        // Vertices are given in the object system of the normal.
        const double length = e.normal.Length();
        const CpfDxfPoint n = length > 0 ? e.normal * (1 / length) : CpfDxfPoint{0, 0, 1};
        const CpfDxfPoint ax = CpfDxfPoint::ArbitraryXAxis(n), ay = CpfDxfPoint::Cross(n, ax);
        for (CpfDxfPoint& v : e.vertices)
            v = ax * v.x + ay * v.y + n * e.elevation;
    }
    const char* name = ClassOf(e.type, e.flags);
    e.className = name ? name : "AcDb" + e.type;
    return e;
}

// Reads the vertices of a POLYLINE up to its SEQEND into the entity.
void ReadPolylineVertices(CTagReader& reader, CpfDxfEntity& e, std::size_t line) {
    const bool polyface = (e.flags & 64) != 0;
    const bool polygonMesh = !polyface && (e.flags & 16) != 0;
    SRecord record;
    while (ReadRecord(reader, record)) {
        if (record.type == "SEQEND")
            break;
        if (record.type != "VERTEX")
            Fail(record.line, "a polyline's vertices end without SEQEND");
        CpfDxfEntity v = Interpret(record);
        // In a polyface mesh positions and faces both arrive as VERTEX. Bit 128 without 64 marks a
        // face record; 192, which is 128 + 64, is a position.
        if (polyface && (v.flags & 128) && !(v.flags & 64)) {
            std::array<int, 4> face{0, 0, 0, 0};
            for (const STag& tag : record.tags)
                if (tag.code >= 71 && tag.code <= 74)
                    face[static_cast<std::size_t>(tag.code - 71)] = FaceIndex(tag);
            e.faceRecords.push_back(face);
        } else {
            if (polyface && !e.faceRecords.empty())
                Fail(record.line, "a polyface mesh vertex follows its face records");
            e.vertices.push_back(v.Point(10));
            double bulge = 0;
            // Interpret takes group 42 for a scale factor here, so the bulge is fetched from the
            // tags again. A vertex without one gets 0, to keep both lists in step.
            for (const STag& tag : record.tags)
                if (tag.code == 42)
                    bulge = CTagReader::Real(tag);
            e.bulges.push_back(bulge);
        }
    }
    if (record.type != "SEQEND")
        Fail(line, "the file ends inside a polyline");
    if (polyface) {
        const long count = static_cast<long>(e.vertices.size());
        if (count > 32767)
            Fail(line, "a polyface mesh has more than 32767 vertices");
        // Indices count from 1 and only their magnitude is tested: with 4 vertices -4 passes and 5
        // fails. 0 passes too and names no vertex.
        for (const auto& face : e.faceRecords)
            for (int v : face)
                if (std::abs(v) > count)
                    Fail(line, "a face record names vertex " + std::to_string(v) + " of a mesh with " +
                                   std::to_string(count) + " vertices");
    }
    if (polygonMesh) {
        // The sizes must account for the vertices exactly: a 4 x 3 mesh needs 12.
        const long long expected = static_cast<long long>(e.meshM) * e.meshN;
        if (e.meshM < 1 || e.meshN < 1 || expected != static_cast<long long>(e.vertices.size()))
            Fail(line, "a polygon mesh of " + std::to_string(e.meshM) + " x " + std::to_string(e.meshN) +
                           " has " + std::to_string(e.vertices.size()) + " vertices");
    }
}

// Reads entities up to a record of the given ends (put back), into list.
void ReadEntities(CTagReader& reader, std::vector<CpfDxfEntity>& list, const char* end,
                  bool skipPaperSpace) {
    SRecord record;
    STag next;
    // The end record is only peeked at, so the caller reads and checks it. Stopping at ENDSEC as
    // well lets ReadText report a block that lacks its ENDBLK.
    while (reader.Peek(next)) {
        const std::string_view type = Trim(next.value);
        if (next.code == 0 && (type == end || type == "ENDSEC"))
            return;
        ReadRecord(reader, record);
        CpfDxfEntity e = Interpret(record);
        bool paper = false;
        bool follows = false;
        for (const STag& tag : record.tags) {
            if (tag.code == 67)
                paper = CTagReader::Int(tag) != 0;
            if (tag.code == 66)
                follows = CTagReader::Int(tag) != 0;
        }
        if (record.type == "POLYLINE") {
            ReadPolylineVertices(reader, e, record.line);
        } else if (record.type == "INSERT" && follows) {
            // Attributes are read to get past them and are not kept. Without this loop they and
            // the SEQEND would enter the list as entities of their own.
            SRecord attribute;
            while (ReadRecord(reader, attribute) && attribute.type != "SEQEND")
                if (attribute.type != "ATTRIB")
                    Fail(attribute.line, "a block reference's attributes end without SEQEND");
            if (attribute.type != "SEQEND")
                Fail(record.line, "the file ends inside a block reference");
        }
        // Tested only after vertices and attributes are consumed, so a paper space polyline is
        // dropped as a whole and the reader stands at the next entity.
        if (!(paper && skipPaperSpace))
            list.push_back(std::move(e));
    }
    Fail(record.line, "the file ends inside a section, before EOF");
}

// Case is ignored, so the *MODEL_SPACE that CpfDxfWriter writes is found too.
bool IsModelSpace(const std::string& name) { return strcasecmp(name.c_str(), "*Model_Space") == 0; }

} // namespace

// Maps the line byte by byte and keeps spaces. From 0x21 to 0x5D the result is 0x9F - c, so 'N'
// (0x4E) gives 'Q' (0x51); above 0x5F it is c ^ 0x5F, so 'o' (0x6F) gives '0' (0x30).
std::string CpfDxfReader::DecodeSat(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == ' ')
            text += ' ';
        else if (c == '@')
            text += '_';
        else if (c == '_')
            text += '@';
        else if (c == 0x5E) {
            text += 'A';
            ++i; // AutoCAD writes "^ " for "A"
        } else if (c >= 0x21 && c <= 0x5D)
            text += static_cast<char>(0x9F - c);
        else
            text += static_cast<char>(c ^ 0x5F);
    }
    return text;
}

CpfDxfDrawing CpfDxfReader::ReadFile(const std::string& path) {
    // Without O_NONBLOCK a FIFO waits for a writer; a device such as /dev/zero
    // never ends. Only regular files are drawings.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw CpfDwgError(EKind::kFileError, "cannot open " + path + ": " + std::strerror(errno));
    struct stat st;
    // The opened descriptor is examined rather than the path, so the file checked is the file
    // read. A directory can be opened for reading as well and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw CpfDwgError(EKind::kFileError, "cannot open " + path + ": not a regular file");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // From here the stream owns the descriptor and fclose closes both. When fdopen fails there is
    // no stream to do so, and the descriptor is closed by hand.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
    if (!file) {
        ::close(fd);
        throw CpfDwgError(EKind::kFileError, "cannot open " + path + ": " + std::strerror(errno));
    }
    std::string text;
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
        text.append(buffer, n);
    // fread returns 0 at the end and on an error alike; without this test a failed read would pass
    // as a short file.
    if (std::ferror(file.get()))
        throw CpfDwgError(EKind::kFileError, "cannot read " + path);
    return ReadText(text);
}

CpfDxfDrawing CpfDxfReader::ReadText(std::string_view text) {
    // Comes before the search for zero bytes, so DWG and binary DXF get the message that tells the
    // user what to do instead of the general one.
    if (text.substr(0, 4) == "AC10" || text.substr(0, 18) == "AutoCAD Binary DXF")
        throw CpfDwgError(EKind::kNotSupported, kNotSupported);
    if (text.find('\0') != std::string_view::npos)
        throw CpfDwgError(EKind::kInvalidFile, "the file holds binary data, not DXF text");

    CpfDxfDrawing drawing;
    // Kept aside because sections are accepted in any order, and the block these belong to is
    // known only when all have been read.
    std::vector<CpfDxfEntity> modelEntities;
    CTagReader reader(text);
    STag tag;
    bool ended = false;
    while (!ended && reader.Next(tag)) {
        if (tag.code == 999)
            continue;
        if (tag.code != 0)
            Fail(tag.line, "a section was expected (group 0), found group " + std::to_string(tag.code));
        const std::string_view type = Trim(tag.value);
        if (type == "EOF") {
            ended = true;
            break;
        }
        if (type != "SECTION")
            Fail(tag.line, "a section was expected, found " + Shown(type));
        STag name;
        if (!reader.Next(name) || name.code != 2)
            Fail(tag.line, "a section without its name");
        const std::string_view section = Trim(name.value);
        if (section == "HEADER") {
            std::string variable;
            // A group 9 names a header variable and its values follow, so the last name seen tells
            // what a group 1 belongs to.
            while (reader.Peek(tag) && tag.code != 0) {
                reader.Next(tag);
                if (tag.code == 9)
                    variable = std::string(Trim(tag.value));
                else if (variable == "$ACADVER" && tag.code == 1)
                    drawing.version = std::string(Trim(tag.value));
            }
        } else if (section == "BLOCKS") {
            SRecord record;
            while (reader.Peek(tag) && !(tag.code == 0 && Trim(tag.value) == "ENDSEC")) {
                ReadRecord(reader, record);
                if (record.type != "BLOCK")
                    Fail(record.line, "a block was expected, found " + Shown(record.type));
                CpfDxfBlock block;
                for (const STag& t : record.tags)
                    if (t.code == 2)
                        block.name = std::string(Trim(t.value));
                ReadEntities(reader, block.entities, "ENDBLK", false);
                SRecord end;
                if (!ReadRecord(reader, end) || end.type != "ENDBLK")
                    Fail(record.line, "block " + Shown(block.name) + " ends without ENDBLK");
                drawing.blocks.push_back(std::move(block));
            }
        } else if (section == "ENTITIES") {
            ReadEntities(reader, modelEntities, "ENDSEC", true);
        } else {
            // Other sections are passed over, but Next still checks their pairs, so a malformed
            // number there fails the file too.
            while (reader.Peek(tag) && !(tag.code == 0 && Trim(tag.value) == "ENDSEC"))
                reader.Next(tag);
        }
        if (!reader.Next(tag))
            Fail(name.line, "the file ends inside section " + Shown(section) + ", before EOF");
        if (tag.code != 0 || Trim(tag.value) != "ENDSEC")
            Fail(tag.line, "section " + Shown(section) + " ends without ENDSEC");
    }
    if (!ended)
        throw CpfDwgError(EKind::kInvalidFile, "the file ends before EOF (cut short?)");

    int model = -1;
    // The first match wins when several blocks bear the name.
    for (std::size_t b = 0; b < drawing.blocks.size(); ++b)
        if (model < 0 && IsModelSpace(drawing.blocks[b].name))
            model = static_cast<int>(b);
    if (model < 0) {
        drawing.blocks.insert(drawing.blocks.begin(), CpfDxfBlock{"*Model_Space", {}});
        model = 0;
    }
    drawing.modelSpace = model;
    // The reference is taken after the insertion above, which can move the blocks in memory.
    // Entities of the ENTITIES section follow those the block already had.
    auto& entities = drawing.blocks[static_cast<std::size_t>(model)].entities;
    entities.insert(entities.end(), std::make_move_iterator(modelEntities.begin()),
                    std::make_move_iterator(modelEntities.end()));
    return drawing;
}
