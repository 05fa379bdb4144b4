/*
 * Turns the scene's meshes and rulers into DXF text, which a CpfDxfWriter builds in memory before
 * the output is opened. ExportDocument drives the run: exportMesh places each object's triangles
 * in world coordinates and splits objects too large for one polyface mesh, then exportRulers adds
 * the dimensions. A CpfDwgError thrown on the way ends the export and becomes its failure message.
 * Small helpers supply the transforms, perpendiculars and plane normals that both steps draw on.
 */
#include "converters/Qvml2Dwg/CDwgExporter.h"

#include "platform/dwg/CpfDwgError.h"
#include "platform/dwg/CpfDxfReader.h"
#include "platform/dwg/CpfDxfWriter.h"
#include "qvml/geometry/CqvmlRuler.h"
#include "qvml/geometry/CqvmlVertex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Treats the point as a column vector, so the translation is the fourth column. The bottom row is
// ignored, which holds for affine matrices only.
CpfDxfPoint Map(const CqvMatrix44& m, double x, double y, double z) {
    return {m(0, 0) * x + m(0, 1) * y + m(0, 2) * z + m(0, 3), m(1, 0) * x + m(1, 1) * y + m(1, 2) * z + m(1, 3),
            m(2, 0) * x + m(2, 1) * y + m(2, 2) * z + m(2, 3)};
}

// The arbitrary-axis perpendicular of d, not normalised.
CpfDxfPoint Perpendicular(const CpfDxfPoint& d) {
    // The first case is the Y axis crossed with d and the second the Z axis crossed with d: (0, 0,
    // 5) gives (5, 0, 0), and (3, 4, 0) gives (-4, 3, 0).
    if (std::fabs(d.x) < 1.0 / 64 && std::fabs(d.y) < 1.0 / 64)
        return {d.z, 0, -d.x};
    return {-d.y, d.x, 0};
}

// Divides by the length, so p must not be the zero vector.
CpfDxfPoint Unit(const CpfDxfPoint& p) { return p * (1 / p.Length()); }

// Folds ASCII letters only, independent of the locale, so "A.DWG" matches as well.
bool EndsWithDwg(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".dwg";
}

} // namespace

CpfDxfPoint CDwgExporter::PlaneNormal(const CpfDxfPoint& u, const CpfDxfPoint& v) {
    const CpfDxfPoint n = CpfDxfPoint::Cross(u, v);
    // A cross product of zero length, or one that overflowed, counts as no plane. For u = (1, 0,
    // 0) and v = (2, 0, 0) the longer v is used, and the result is (0, 1, 0).
    if (n.Length() > 0 && std::isfinite(n.Length()))
        return Unit(n);
    const CpfDxfPoint& d = u.Length() >= v.Length() ? u : v;
    if (!(d.Length() > 0))
        return {0, 0, 1};
    return Unit(Perpendicular(d));
}

int CDwgExporter::ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                                 unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                                 int f6) {
    // DWG is refused both by the format setting and by the output name, so a path ending in .dwg
    // fails even when DXF was chosen.
    if (m_fileFormat != 1 || EndsWithDwg(std::string(outputPath.ToCharString()))) {
        SetFailure(CpfDxfReader::kNotSupported);
        return 1;
    }
    if (PrepareExport(document, outputPath, f1, f2, f3, f4, f5, f6) != 0)
        return 1;
    std::string text;
    try {
        CpfDxfWriter drawing;
        drawing.SetMeasurement(0);
        drawing.AddTextStyle("OdtStyle", 0.2, 1.0, 0.2, 0, "txt");
        for (int o = 0; o < GetObjectCount(); ++o)
            exportMesh(drawing, o);
        exportRulers(drawing);
        text = drawing.SaveDxf();
    } catch (const CpfDwgError& error) {
        SetFailure(error.GetDescription());
        return 1;
    }
    CqvAtomicTextFile& out = OpenOutput();
    out.Write(text);
    return FinishOutput();
}

// Tries the simple form first, one polyface mesh with the vertices in mesh order, and shares the
// faces out over several only when a vertex or triangle count passes the writer's limit. Vertices
// that no face uses are written in both forms.
int CDwgExporter::exportMesh(CpfDxfWriter& modelSpace, int o) {
    const CqvCollection<CqvmlVertex*> vertices = GetVertices(o);
    const CqvMatrix44 m = GetWorldMatrix(o);
    std::unordered_map<const CqvmlVertex*, unsigned> index;
    std::vector<CpfDxfPoint> world;
    for (int k = 0; k < vertices.GetCount(); ++k) {
        // Positions count from 1, as face records do. A vertex listed twice keeps its first
        // position, while world still gets an entry for each, so position k stays at world[k - 1].
        index.emplace(vertices[k], static_cast<unsigned>(k + 1));
        world.push_back(Map(m, vertices[k]->GetX(), vertices[k]->GetY(), vertices[k]->GetZ()));
    }
    const auto position = [&](const CqvmlVertex* v) {
        const auto it = index.find(v);
        if (it == index.end())
            throw CpfDwgError(CpfDwgError::EKind::kInvalidValue, "a face names a vertex outside its mesh");
        return it->second;
    };

    // Each face's triangles as 1-based vertex positions, three a triangle.
    std::vector<std::vector<unsigned>> faces;
    std::size_t triangleCount = 0;
    for (int f = 0; f < GetFaceCount(o); ++f) {
        const CqvCollection<CqvTriangle> triangles = GetFaceTriangles(o, f);
        std::vector<unsigned>& corners = faces.emplace_back();
        for (int t = 0; t < triangles.GetCount(); ++t)
            for (const CqvmlVertex* v : {triangles[t].m_first, triangles[t].m_second, triangles[t].m_third})
                corners.push_back(position(v));
        triangleCount += corners.size() / 3;
    }

    if (vertices.GetCount() <= CpfDxfWriter::kMaxMeshVertices &&
        triangleCount <= static_cast<std::size_t>(CpfDxfWriter::kMaxMeshFaces)) {
        const int mesh = modelSpace.AppendPolyFaceMesh();
        for (const CpfDxfPoint& p : world)
            modelSpace.AppendPolyFaceMeshVertex(mesh, p);
        // The closing 0 leaves the fourth corner of the record unused, since these are triangles.
        for (const std::vector<unsigned>& corners : faces)
            for (std::size_t c = 0; c + 2 < corners.size(); c += 3)
                modelSpace.AppendFaceRecord(mesh, static_cast<int>(corners[c]), static_cast<int>(corners[c + 1]),
                                            static_cast<int>(corners[c + 2]), 0);
        return 0;
    }

    // More than 16-bit indices and counts reach: several meshes, each face
    // whole in one of them, vertices that no face uses in the last ones.
    struct SPart {
        std::vector<unsigned> vertices;          // global 1-based positions
        std::unordered_map<unsigned, int> local; // global -> local 1-based
        std::vector<std::array<int, 3>> triangles;
    };
    const std::size_t maxVertices = CpfDxfWriter::kMaxMeshVertices;
    const std::size_t maxFaces = CpfDxfWriter::kMaxMeshFaces;
    std::vector<SPart> parts(1);
    // Indexed by position from 1, so element 0 is spare.
    std::vector<bool> used(world.size() + 1, false);
    // Numbers a vertex within the part on first use, starting at 1, and returns the same number
    // for each later use.
    const auto localOf = [](SPart& part, unsigned global) {
        const auto [it, added] = part.local.emplace(global, static_cast<int>(part.vertices.size() + 1));
        if (added)
            part.vertices.push_back(global);
        return it->second;
    };
    for (const std::vector<unsigned>& corners : faces) {
        // Corners repeat between triangles: a quad split into (1, 2, 3) and (1, 3, 4) has six
        // corners but needs only four vertices.
        std::vector<unsigned> distinct = corners;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        if (distinct.size() > maxVertices || corners.size() / 3 > maxFaces)
            throw CpfDwgError(CpfDwgError::EKind::kInvalidValue,
                              "a face is larger than one polyface mesh can index");
        // Only corners the current part lacks add to it. If the limit were 100, a part of 98
        // vertices would take a face with two new corners, while one with three would open a new
        // part.
        std::size_t fresh = 0;
        for (unsigned g : distinct)
            fresh += parts.back().local.count(g) ? 0 : 1;
        if (parts.back().vertices.size() + fresh > maxVertices ||
            parts.back().triangles.size() + corners.size() / 3 > maxFaces)
            parts.emplace_back();
        // Taken after the possible emplace_back, which can move the parts and leave an older
        // reference dangling.
        SPart& part = parts.back();
        for (std::size_t c = 0; c + 2 < corners.size(); c += 3) {
            part.triangles.push_back({localOf(part, corners[c]), localOf(part, corners[c + 1]),
                                      localOf(part, corners[c + 2])});
            used[corners[c]] = used[corners[c + 1]] = used[corners[c + 2]] = true;
        }
    }
    for (unsigned g = 1; g <= world.size(); ++g) {
        if (used[g])
            continue;
        if (parts.back().vertices.size() >= maxVertices)
            parts.emplace_back();
        localOf(parts.back(), g);
    }
    for (const SPart& part : parts) {
        if (part.vertices.empty())
            continue;
        const int mesh = modelSpace.AppendPolyFaceMesh();
        // Written in the order localOf numbered them, so that the local indices in the face
        // records point at the right vertices.
        for (unsigned g : part.vertices)
            modelSpace.AppendPolyFaceMeshVertex(mesh, world[g - 1]);
        for (const auto& t : part.triangles)
            modelSpace.AppendFaceRecord(mesh, t[0], t[1], t[2], 0);
    }
    return 0;
}

void CDwgExporter::exportRulers(CpfDxfWriter& modelSpace) {
    const CqvCollection<CqvmlRuler*> rulers = GetRulers();
    for (int r = 0; r < rulers.GetCount(); ++r) {
        const CqvmlRuler* ruler = rulers[r];
        const int count = ruler->GetVertexCount();
        if (count < 2) {
            AddWarning("ruler " + std::to_string(r + 1) + " has fewer than two points and is left out");
            continue;
        }
        const CqvmlTransform* xf = ruler->GetTransform();
        const CqvVect3<double> t = ReadTranslation(xf);
        const CqvVect3<double> a = ReadRotation(xf);
        // With column vectors the right-hand factor acts first: points are rotated, then moved.
        const CqvMatrix44 matrix = cv44::Multiply(cv44::Translation(t.x, t.y, t.z), cv44::RotationZYX(a.x, a.y, a.z));
        const auto point = [&](int i) {
            const CqvmlVertex* v = ruler->GetVertex(i);
            return Map(matrix, v->GetX(), v->GetY(), v->GetZ());
        };
        if (count > 2) {
            // The first three points define the angle and later ones are not used. The dot product
            // is the plane's offset from the origin along n: for n = (0, 0, 1) and C = (4, 5, 2)
            // it is 2.
            const CpfDxfPoint A = point(0), B = point(1), C = point(2);
            const CpfDxfPoint n = PlaneNormal(B - C, A - C);
            modelSpace.Append3PointAngularDimension(n, CpfDxfPoint::Dot(n, C), C, B, A);
        } else {
            const CpfDxfPoint A = point(0), B = point(1);
            const CpfDxfPoint d = A - B;
            CpfDxfPoint w = Perpendicular(d);
            // Coincident points give no direction: the X axis of the world plane.
            w = w.Length() > 0 ? Unit(w) : CpfDxfPoint{1, 0, 0};
            // L lies one unit from A at right angles to the segment, so the three points span a
            // plane. For A = (2, 0, 0) and B = (0, 0, 0), w is (0, 1, 0), L is (2, 1, 0) and the
            // normal is (0, 0, 1).
            const CpfDxfPoint L = A + w;
            const CpfDxfPoint n = PlaneNormal(A - B, L - B);
            modelSpace.AppendAlignedDimension(n, CpfDxfPoint::Dot(n, B), L, A, B);
        }
    }
}
