/*
 * Collects meshes, dimensions and text styles in memory and writes them as one ASCII DXF text. The
 * Append calls check and store their input, with m_order keeping the sequence of meshes and
 * dimensions; SaveDxf then emits the sections through CTagOut, which also numbers the objects. A
 * mesh needs its calls in order: AppendPolyFaceMesh, the vertices, then the face records. A
 * dimension is written twice, as a DIMENSION entity and as a block with its drawn lines and label.
 * SaveDxf changes no member, so it can run again after more has been appended.
 */
#include "platform/dwg/CpfDxfWriter.h"

#include "platform/dwg/CpfDwgError.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Writes group code / value pairs and hands out handles.
class CTagOut {
public:
    explicit CTagOut(unsigned firstHandle) : m_next(firstHandle) {}

    unsigned NewHandle() { return m_next++; }
    unsigned NextHandle() const { return m_next; }

    // The code is padded to three places, as in "  0", and code and value take a line each. The
    // value must hold no line break, since that would shift the pairs after it.
    void Text(int code, const std::string& value) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%3d\n", code);
        m_text += buffer;
        m_text += value;
        m_text += '\n';
    }
    void Int(int code, long value) { Text(code, std::to_string(value)); }
    void Real(int code, double value) { Text(code, CpfDxfWriter::FormatReal(value)); }
    void Handle(int code, unsigned handle) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%X", handle);
        Text(code, buffer);
    }
    // The axes of a point are ten codes apart: code 11 writes 11, 21 and 31, and code 210 writes
    // 210, 220 and 230.
    void Point(int code, CpfDxfPoint p) {
        Real(code, p.x);
        Real(code + 10, p.y);
        Real(code + 20, p.z);
    }
    // The start of an object: type, handle, owner.
    unsigned Begin(const char* type, unsigned owner, int handleCode = 5) {
        Text(0, type);
        const unsigned handle = NewHandle();
        Handle(handleCode, handle);
        Handle(330, owner);
        return handle;
    }
    // Takes exactly one handle, through Begin, but does not return it; SaveDxf counts on this to
    // find a polyline's handle. Entities go on layer 0, the one layer SaveDxf defines.
    void Entity(const char* type, unsigned owner, const char* subclass, bool paperSpace = false) {
        Begin(type, owner);
        Text(100, "AcDbEntity");
        if (paperSpace)
            Int(67, 1);
        Text(8, "0");
        Text(100, subclass);
    }

    std::string& Result() { return m_text; }

private:
    std::string m_text;
    unsigned m_next;
};

// FormatReal would write an infinity or NaN as a word, which CpfDxfReader refuses, so such
// coordinates are stopped when they are appended.
void Check(double v) {
    if (!std::isfinite(v))
        throw CpfDwgError(CpfDwgError::EKind::kInvalidValue, "a coordinate is not a finite number");
}
void Check(CpfDxfPoint p) {
    Check(p.x);
    Check(p.y);
    Check(p.z);
}

// World to the object coordinate system of a unit normal.
CpfDxfPoint ToObjectSystem(CpfDxfPoint p, CpfDxfPoint normal) {
    // The axes are perpendicular unit vectors, so a dot product with each gives the coordinates.
    // For normal (0,0,-1) they are (-1,0,0) and (0,1,0), and world point (-2,3,-5) becomes
    // (2,3,5).
    const CpfDxfPoint ax = CpfDxfPoint::ArbitraryXAxis(normal);
    const CpfDxfPoint ay = CpfDxfPoint::Cross(normal, ax);
    return {CpfDxfPoint::Dot(p, ax), CpfDxfPoint::Dot(p, ay), CpfDxfPoint::Dot(p, normal)};
}

void Line(CTagOut& out, unsigned owner, CpfDxfPoint a, CpfDxfPoint b) {
    out.Entity("LINE", owner, "AcDbLine");
    out.Point(10, a);
    out.Point(11, b);
}

// A DXF text entity carries the AcDbText marker twice, so the second one must stay. The style
// named here is the one SaveDxf puts first in the STYLE table.
void Label(CTagOut& out, unsigned owner, CpfDxfPoint at, const std::string& text) {
    out.Entity("TEXT", owner, "AcDbText");
    out.Point(10, at);
    out.Real(40, 0.18);
    out.Text(1, text);
    out.Text(7, "STANDARD");
    out.Text(100, "AcDbText");
}

// The suffix is an argument and not part of the format, so both percent signs of "%%d", the degree
// sign in DXF text, survive: 90 gives "90.0000%%d".
std::string Measure(double value, const char* suffix) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f%s", value, suffix);
    return buffer;
}

} // namespace

CpfDxfWriter::CpfDxfWriter() = default;

// to_chars gives the shortest text that reads back as the same double and ignores the locale, so
// the decimal mark is a point. Such text has at most 24 characters, which the buffer holds.
std::string CpfDxfWriter::FormatReal(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void CpfDxfWriter::AddTextStyle(const std::string& name, double height, double widthFactor, double lastHeight,
                                double obliqueAngle, const std::string& fontFile) {
    m_styles.push_back({name, height, widthFactor, lastHeight, obliqueAngle, fontFile});
}

// The number returned is the mesh's place in m_meshes, which the vertex and face calls expect. Its
// place in m_order can differ, because dimensions count there too.
int CpfDxfWriter::AppendPolyFaceMesh() {
    m_meshes.emplace_back();
    m_order.push_back({false, static_cast<int>(m_meshes.size() - 1)});
    return static_cast<int>(m_meshes.size() - 1);
}

void CpfDxfWriter::AppendPolyFaceMeshVertex(int mesh, CpfDxfPoint position) {
    // at() throws std::out_of_range for a number that names no mesh; a negative one turns into a
    // huge index and fails the same way.
    SMesh& m = m_meshes.at(static_cast<std::size_t>(mesh));
    if (!m.faces.empty())
        throw CpfDwgError(CpfDwgError::EKind::kInvalidValue,
                          "a polyface mesh vertex cannot follow its face records");
    if (m.vertices.size() >= kMaxMeshVertices)
        throw CpfDwgError(CpfDwgError::EKind::kInvalidValue, "a polyface mesh holds at most 32767 vertices");
    Check(position);
    m.vertices.push_back(position);
}

void CpfDxfWriter::AppendFaceRecord(int mesh, int v1, int v2, int v3, int v4) {
    SMesh& m = m_meshes.at(static_cast<std::size_t>(mesh));
    if (m.faces.size() >= kMaxMeshFaces)
        throw CpfDwgError(CpfDwgError::EKind::kInvalidValue, "a polyface mesh holds at most 32767 face records");
    // Indices count from 1 and are compared with the vertices appended so far. 0 passes, for a
    // corner not used, and a negative index is measured by its magnitude. The cast comes before
    // abs because the smallest int has no positive counterpart in int.
    for (int v : {v1, v2, v3, v4})
        if (std::abs(static_cast<long>(v)) > static_cast<long>(m.vertices.size()))
            throw CpfDwgError(CpfDwgError::EKind::kInvalidValue,
                              "a face record names a vertex its polyface mesh does not have");
    m.faces.push_back({v1, v2, v3, v4});
}

void CpfDxfWriter::AppendAlignedDimension(CpfDxfPoint normal, double elevation, CpfDxfPoint dimensionLinePoint,
                                          CpfDxfPoint extensionLine1, CpfDxfPoint extensionLine2) {
    // Tested before anything is stored, so a refused dimension leaves both lists as they were. The
    // length of the normal is tested only in SaveDxf.
    for (CpfDxfPoint p : {normal, dimensionLinePoint, extensionLine1, extensionLine2})
        Check(p);
    Check(elevation);
    m_dimensions.push_back({false, normal, elevation, dimensionLinePoint, extensionLine1, extensionLine2, {}});
    m_order.push_back({true, static_cast<int>(m_dimensions.size() - 1)});
}

void CpfDxfWriter::Append3PointAngularDimension(CpfDxfPoint normal, double elevation, CpfDxfPoint extensionLine1,
                                                CpfDxfPoint extensionLine2, CpfDxfPoint angleVertex) {
    for (CpfDxfPoint p : {normal, extensionLine1, extensionLine2, angleVertex})
        Check(p);
    Check(elevation);
    m_dimensions.push_back({true, normal, elevation, {}, extensionLine1, extensionLine2, angleVertex});
    m_order.push_back({true, static_cast<int>(m_dimensions.size() - 1)});
}

std::string CpfDxfWriter::SaveDxf() const {
    // ToObjectSystem needs a unit normal, so (0,0,2) stops the save although the append accepted
    // it. This runs before any text is produced.
    for (const SDimension& d : m_dimensions)
        if (std::fabs(d.normal.Length() - 1) > 1e-9)
            throw CpfDwgError(CpfDwgError::EKind::kInvalidValue, "a dimension's normal is not a unit vector");

    CTagOut out(0x20);
    const auto section = [&](const char* name) {
        out.Text(0, "SECTION");
        out.Text(2, name);
    };
    const auto endSection = [&] { out.Text(0, "ENDSEC"); };
    // Returns the table's handle so that its records can name it as owner. The count has to match
    // the number of records written after it.
    const auto table = [&](const char* name, int count) {
        out.Text(0, "TABLE");
        out.Text(2, name);
        const unsigned handle = out.NewHandle();
        out.Handle(5, handle);
        out.Handle(330, 0);
        out.Text(100, "AcDbSymbolTable");
        out.Int(70, count);
        return handle;
    };
    // DIMSTYLE carries its handle in group 105 instead of 5, hence the last parameter.
    const auto record = [&](const char* type, unsigned owner, const char* subclass, const std::string& name,
                            int handleCode = 5) {
        out.Begin(type, owner, handleCode);
        out.Text(100, "AcDbSymbolTableRecord");
        out.Text(100, subclass);
        out.Text(2, name);
        out.Int(70, 0);
    };

    section("CLASSES");
    endSection();

    section("TABLES");
    unsigned t = table("VPORT", 1);
    record("VPORT", t, "AcDbViewportTableRecord", "*ACTIVE");
    out.Point(10, {0, 0, 0});
    out.Point(11, {1, 1, 0});
    out.Real(40, 10);
    out.Real(41, 1);
    out.Text(0, "ENDTAB");

    t = table("LTYPE", 3);
    for (const char* name : {"BYBLOCK", "BYLAYER", "CONTINUOUS"}) {
        record("LTYPE", t, "AcDbLinetypeTableRecord", name);
        out.Text(3, name[0] == 'C' ? "Solid line" : "");
        out.Int(72, 65);
        out.Int(73, 0);
        out.Real(40, 0);
    }
    out.Text(0, "ENDTAB");

    t = table("LAYER", 1);
    record("LAYER", t, "AcDbLayerTableRecord", "0");
    out.Int(62, 7);
    out.Text(6, "CONTINUOUS");
    out.Text(0, "ENDTAB");

    t = table("STYLE", static_cast<int>(m_styles.size() + 1));
    // Captures t by reference, so it must be called while t still holds the STYLE table's handle;
    // the next table overwrites it.
    const auto style = [&](const STextStyle& s) {
        record("STYLE", t, "AcDbTextStyleTableRecord", s.name);
        out.Real(40, s.height);
        out.Real(41, s.widthFactor);
        out.Real(50, s.obliqueAngle);
        out.Int(71, 0);
        out.Real(42, s.lastHeight);
        out.Text(3, s.fontFile);
        out.Text(4, "");
    };
    style({"STANDARD", 0, 1, 0.2, 0, "txt"});
    for (const STextStyle& s : m_styles)
        style(s);
    out.Text(0, "ENDTAB");

    table("VIEW", 0);
    out.Text(0, "ENDTAB");
    table("UCS", 0);
    out.Text(0, "ENDTAB");

    t = table("APPID", 1);
    record("APPID", t, "AcDbRegAppTableRecord", "ACAD");
    out.Text(0, "ENDTAB");

    t = table("DIMSTYLE", 1);
    record("DIMSTYLE", t, "AcDbDimStyleTableRecord", "STANDARD", 105);
    out.Text(0, "ENDTAB");

    // Block records: model space, paper space, then one anonymous block per dimension.
    t = table("BLOCK_RECORD", static_cast<int>(2 + m_dimensions.size()));
    // Runs parallel to blockNames: 0 is model space, 1 is paper space, and from 2 on block b draws
    // m_dimensions[b - 2]. The first dimension is thus "*D1" at index 2, the name its DIMENSION
    // entity gives in group 2.
    std::vector<unsigned> blockRecords;
    std::vector<std::string> blockNames{"*MODEL_SPACE", "*PAPER_SPACE"};
    for (std::size_t d = 0; d < m_dimensions.size(); ++d)
        blockNames.push_back("*D" + std::to_string(d + 1));
    for (const std::string& name : blockNames) {
        out.Text(0, "BLOCK_RECORD");
        blockRecords.push_back(out.NewHandle());
        out.Handle(5, blockRecords.back());
        out.Handle(330, t);
        out.Text(100, "AcDbSymbolTableRecord");
        out.Text(100, "AcDbBlockTableRecord");
        out.Text(2, name);
    }
    out.Text(0, "ENDTAB");
    endSection();

    section("BLOCKS");
    for (std::size_t b = 0; b < blockNames.size(); ++b) {
        // Paper space's block entities say where they live.
        out.Entity("BLOCK", blockRecords[b], "AcDbBlockBegin", b == 1);
        out.Text(2, blockNames[b]);
        out.Int(70, b < 2 ? 0 : 1);
        out.Point(10, {0, 0, 0});
        out.Text(3, blockNames[b]);
        out.Text(1, "");
        if (b >= 2) {
            const SDimension& d = m_dimensions[b - 2];
            const unsigned owner = blockRecords[b];
            if (d.angular) {
                Line(out, owner, d.p15, d.p13);
                Line(out, owner, d.p15, d.p14);
                const CpfDxfPoint u = d.p13 - d.p15, v = d.p14 - d.p15;
                const double lu = u.Length(), lv = v.Length();
                double angle = 0;
                // A side of no length leaves the angle at 0 instead of dividing by zero. The clamp
                // is there because rounding can carry the quotient just past 1, where acos gives
                // NaN. Sides (1,0,0) and (0,2,0) give acos(0), or 90 degrees.
                if (lu > 0 && lv > 0)
                    angle = std::acos(std::fmax(-1.0, std::fmin(1.0, CpfDxfPoint::Dot(u, v) / (lu * lv)))) *
                            180 / 3.14159265358979323846;
                Label(out, owner, d.p15, Measure(angle, "%%d"));
            } else {
                // One offset shifts both measured points, so the dimension line runs parallel to
                // them. With p13 (0,0,0), p14 (4,0,0) and p10 (0,1,0) it goes from (0,1,0) to
                // (4,1,0), labelled "4.0000" at (2,1,0).
                const CpfDxfPoint offset = d.p10 - d.p13;
                const CpfDxfPoint a = d.p13 + offset, b2 = d.p14 + offset;
                Line(out, owner, d.p13, a);
                Line(out, owner, d.p14, b2);
                Line(out, owner, a, b2);
                Label(out, owner, (a + b2) * 0.5, Measure((d.p13 - d.p14).Length(), ""));
            }
        }
        out.Entity("ENDBLK", blockRecords[b], "AcDbBlockEnd", b == 1);
    }
    endSection();

    section("ENTITIES");
    const unsigned modelSpace = blockRecords[0];
    for (const SEntity& e : m_order) {
        if (!e.dimension) {
            const SMesh& m = m_meshes[static_cast<std::size_t>(e.index)];
            out.Entity("POLYLINE", modelSpace, "AcDbPolyFaceMesh");
            // Entity took one handle, so the polyline's is the one before the next. No call that
            // takes a handle may come between the two.
            const unsigned polyline = out.NextHandle() - 1;
            out.Int(66, 1);
            out.Point(10, {0, 0, 0});
            out.Int(70, 64);
            out.Int(71, static_cast<long>(m.vertices.size()));
            out.Int(72, static_cast<long>(m.faces.size()));
            for (const CpfDxfPoint& v : m.vertices) {
                out.Entity("VERTEX", polyline, "AcDbVertex");
                out.Text(100, "AcDbPolyFaceMeshVertex");
                out.Point(10, v);
                // 192 is 128 + 64 and marks a position; the face records below carry 128 alone.
                // CpfDxfReader tells the two apart by these bits.
                out.Int(70, 192);
            }
            for (const auto& f : m.faces) {
                out.Entity("VERTEX", polyline, "AcDbFaceRecord");
                out.Point(10, {0, 0, 0});
                out.Int(70, 128);
                for (int k = 0; k < 4; ++k)
                    out.Int(71 + k, f[static_cast<std::size_t>(k)]);
            }
            out.Begin("SEQEND", polyline);
            out.Text(100, "AcDbEntity");
            out.Text(8, "0");
        } else {
            const SDimension& d = m_dimensions[static_cast<std::size_t>(e.index)];
            out.Entity("DIMENSION", modelSpace, "AcDbDimension");
            out.Text(2, "*D" + std::to_string(e.index + 1));
            out.Point(10, d.p10);
            // The same spot as the label in the dimension's block, but group 11 is in the object
            // system, so the point is converted and its depth replaced by the given elevation.
            CpfDxfPoint text = d.angular ? d.p15 : (d.p13 + d.p14) * 0.5 + (d.p10 - d.p13);
            text = ToObjectSystem(text, d.normal);
            text.z = d.elevation;
            out.Point(11, text);
            // The low bits hold the kind, giving 37 or 33 in all; ClassOf in the reader masks with
            // 7 and gets 5 or 1 back.
            out.Int(70, d.angular ? 5 | 32 : 1 | 32);
            out.Text(1, "");
            out.Text(3, "STANDARD");
            out.Point(210, d.normal);
            if (d.angular) {
                out.Text(100, "AcDb3PointAngularDimension");
                out.Point(13, d.p13);
                out.Point(14, d.p14);
                out.Point(15, d.p15);
            } else {
                out.Text(100, "AcDbAlignedDimension");
                out.Point(13, d.p13);
                out.Point(14, d.p14);
            }
        }
    }
    endSection();

    section("OBJECTS");
    // Both handles are taken beforehand because the root dictionary names the second one before
    // that is written. Begin is not used here, as it would take new handles.
    const unsigned root = out.NewHandle();
    const unsigned groups = out.NewHandle();
    out.Text(0, "DICTIONARY");
    out.Handle(5, root);
    out.Handle(330, 0);
    out.Text(100, "AcDbDictionary");
    out.Text(3, "ACAD_GROUP");
    out.Handle(350, groups);
    out.Text(0, "DICTIONARY");
    out.Handle(5, groups);
    out.Handle(330, root);
    out.Text(100, "AcDbDictionary");
    endSection();
    out.Text(0, "EOF");

    // The header comes last because it carries the next free handle.
    CTagOut header(0);
    header.Text(0, "SECTION");
    header.Text(2, "HEADER");
    header.Text(9, "$ACADVER");
    header.Text(1, "AC1014");
    header.Text(9, "$DWGCODEPAGE");
    header.Text(3, "ANSI_1252");
    header.Text(9, "$HANDSEED");
    // Read after the last object has been numbered, so it lies above the handles in use.
    header.Handle(5, out.NextHandle());
    header.Text(9, "$MEASUREMENT");
    header.Int(70, m_measurement);
    header.Text(0, "ENDSEC");
    return header.Result() + out.Result();
}
