/*
 * Reads a drawing and walks its model space entity by entity, turning each known class into QVML
 * objects. importDrawing opens the project, runs the reader and translateModelSpace inside one try
 * block, and turns exceptions into a result and a failure text. translateModelSpace picks an
 * import method by class name, and these share m_current, the scene object that receives geometry,
 * so the order of entities decides which mesh they land in. Block references are recorded during a
 * pass and looked up at its end to place the last object. Mesh faces name their vertices by
 * numbers that start at 1.
 */
#include "converters/Dwg2Qvml/CDwgImporter.h"

#include "platform/dwg/CpfDwgError.h"
#include "platform/dwg/CpfDxfReader.h"
#include "platform/dwg/CpfSatReader.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/geometry/CqvmlFace.h"
#include "qvml/project/CqvmlLocator.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/geometry/CqvmlPosition.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/CqvmlRotation.h"
#include "qvml/geometry/CqvmlRuler.h"
#include "qvml/geometry/CqvmlSceneObject.h"
#include "qvml/geometry/CqvmlTransform.h"
#include "qvml/geometry/CqvmlTranslation.h"
#include "qvml/geometry/CqvmlVertex.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

void Log(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
}

// Numbers of the trace: six significant digits.
std::string Num(double v) {
    // Rounding touches the trace alone: 1234567.8 prints as 1.23457e+06, while the geometry gets
    // the unrounded coordinates.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string Xyz(const CpfDxfPoint& p, const char* separator = ", ") {
    return Num(p.x) + separator + Num(p.y) + separator + Num(p.z);
}

void NotImported(const std::string& className) {
    // Standard output is flushed first so that, when both streams go to one place, the message
    // follows the trace lines that led to it.
    std::fflush(stdout);
    std::fprintf(stderr, "\nEntity not imported : %s\n", className.c_str());
}

void AddVertex(CqvmlMesh* mesh, const CpfDxfPoint& p) {
    CqvmlVertex* v = mesh->AddVertex();
    v->SetX(p.x);
    v->SetY(p.y);
    v->SetZ(p.z);
}

} // namespace

CDwgImporter::~CDwgImporter() = default;

// Gives each new object its mesh at once, because the import methods call GetMesh on m_current
// without a check.
CqvmlSceneObject* CDwgImporter::NewSceneObject() {
    m_current = m_project->AddSceneObject();
    m_current->AddMesh();
    return m_current;
}

int CDwgImporter::importDrawing(CqvmlDocument* document, const CqvString& path) {
    m_project = document->NewProject();
    if (!m_project) {
        m_failure = "the document has a project already";
        return 1;
    }
    m_project->SetApplication("Dwg2Qvml");
    // A pointer left from an earlier call would belong to another project.
    m_current = nullptr;
    // Appended, not added: GCC 12 takes "literal" + ... for an overflow here.
    std::string developed = "Developed using ";
    developed.append(CpfDxfReader::kProductName).append(", ").append(CpfDxfReader::kVersion);
    Log(developed);
    int result = 0;
    try {
        const CpfDxfDrawing drawing = CpfDxfReader::ReadFile(std::string(path.ToCharString()));
        translateModelSpace(drawing);
    } catch (const CpfDwgError& error) {
        Log("\nOdError thrown:" + error.GetDescription());
        m_failure = error.GetDescription();
        result = 1;
    } catch (const std::exception& error) {
        std::fputs("\nException thrown during readFile, exiting\n", stdout);
        m_failure = error.what();
        return 1;
    }
    std::fflush(stdout);
    return result;
}

void CDwgImporter::translateModelSpace(const CpfDxfDrawing& database) {
    for (std::size_t b = 0; b < database.blocks.size(); ++b) {
        const CpfDxfBlock& block = database.blocks[b];
        // modelSpace is an index into blocks. Other blocks are logged and skipped, though the
        // INSERT entities in them still count as references below.
        const bool model = static_cast<int>(b) == database.modelSpace;
        Log("Block Name: " + block.name);
        Log(model ? "Is model space: 1" : "Is model space: 0");
        if (!model)
            continue;

        // The pointers lead into database, which stays unchanged for the whole call. Names are
        // compared without regard to case.
        std::vector<const CpfDxfEntity*> references;
        for (const CpfDxfBlock& other : database.blocks)
            for (const CpfDxfEntity& e : other.entities)
                if (e.type == "INSERT" && strcasecmp(e.blockName.c_str(), block.name.c_str()) == 0)
                    references.push_back(&e);
        Log("Number of reference: " + std::to_string(references.size()));
        for (std::size_t i = 0; i < references.size(); ++i)
            Log("   Reference Id: " + std::to_string(i) + ", id: " + references[i]->handle);

        // A model space that nothing references is still translated once.
        const std::size_t passes = references.empty() ? 1 : references.size();
        // Every reference repeats the whole model space, so a model space that
        // inserts itself n times holds n^2 entities. The repetition is bounded
        // by a multiple of what the drawing holds.
        std::size_t held = 0;
        for (const CpfDxfBlock& other : database.blocks)
            held += other.entities.size();
        // With 100 entities held, the budget is 16 * 100 + 4096 = 5696. A model space of 50
        // entities may then run 5696 / 50 = 113 passes, and 114 throw. Dividing avoids an overflow
        // in passes * size, and the test for an empty block avoids dividing by zero.
        const std::size_t budget = kExpansionPerEntity * held + kExpansionFloor;
        if (!block.entities.empty() && passes > budget / block.entities.size())
            throw CpfDwgError(CpfDwgError::EKind::kInvalidFile,
                              "the model space is referenced " + std::to_string(passes) + " times over its " +
                                  std::to_string(block.entities.size()) +
                                  " entities: the expansion exceeds what the drawing can hold");
        for (std::size_t pass = 0; pass < passes; ++pass) {
            // Makes a polyface mesh that comes first in a pass open its own object instead of
            // adding to the last one of the pass before.
            m_passStarted = false;
            Log("Entities:");
            for (const CpfDxfEntity& e : block.entities) {
                // The object current before this entity takes the entity's class name, even if the
                // entity then opens an object of its own.
                if (m_current)
                    m_current->SetName(e.className);
                const std::string& c = e.className;
                if (c == "AcDb2LineAngularDimension") {
                    // The dimension is given by two lines, A to B and C to D. A ruler is made only
                    // when they share an end point, and that corner goes first: if B equals C, the
                    // ruler is C, A, D. Lines that don't meet at an end are passed over without a
                    // message.
                    const CpfDxfPoint A = e.Point(13), B = e.Point(14), C = e.Point(15), D = e.Point(10);
                    if (A.IsEqualTo(C))
                        AddRuler({A, B, D});
                    else if (A.IsEqualTo(D))
                        AddRuler({A, B, C});
                    else if (B.IsEqualTo(C))
                        AddRuler({C, A, D});
                    else if (B.IsEqualTo(D))
                        AddRuler({B, A, C});
                } else if (c == "AcDb3PointAngularDimension") {
                    // Point 15 is the vertex of the angle, so the corner comes first here too.
                    AddRuler({e.Point(15), e.Point(13), e.Point(14)});
                } else if (c == "AcDbAlignedDimension") {
                    AddRuler({e.Point(13), e.Point(14)});
                } else if (c == "AcDbPolyline") {
                    ImportPolyline(e);
                } else if (c == "AcDbPolyFaceMesh") {
                    ImportPolyFaceMesh(e);
                } else if (c == "AcDbBlockReference") {
                    ImportBlockReference(e);
                } else if (c == "AcDbPolygonMesh") {
                    ImportPolygonMesh(e);
                } else if (c == "AcDbFace") {
                    ImportFace(e);
                } else if (c == "AcDbPoint") {
                    ImportPoint(e);
                } else if ((c == "AcDb3dSolid" || c == "AcDbBody" || c == "AcDbRegion") && !e.binarySat) {
                    // An entity with empty SAT text is passed over without a message, while one
                    // flagged binarySat goes to NotImported.
                    if (!e.sat.empty()) {
                        std::printf("\n\n%s Entity, Handle: %s\n", c.c_str(), e.handle.c_str());
                        importSolid(e.sat, e);
                    }
                } else {
                    NotImported(c);
                }
                // Set after any entity, imported or not, so a later polyface mesh joins the
                // current object if there is one.
                m_passStarted = true;
            }
            if (!references.empty()) {
                // The lookup has to follow the entity loop, since ImportBlockReference fills the
                // records during it. A reference that sits in another block has no record, so its
                // pass gets no transform.
                const auto it = m_insertRecords.find(references[pass]->handle);
                if (it != m_insertRecords.end() && m_current) {
                    const SInsertRecord& r = it->second;
                    CqvmlTransform* xf = m_current->AddTransform();
                    CqvmlRotation* rotation = xf->AddRotation();
                    // The record holds radians; the factor is 180 / pi, so a quarter turn is
                    // written as 90.
                    rotation->SetX(r.rotation[0] * 57.29577951308232);
                    rotation->SetY(r.rotation[1] * 57.29577951308232);
                    rotation->SetZ(r.rotation[2] * 57.29577951308232);
                    CqvmlTranslation* translation = xf->AddTranslation();
                    translation->SetX(r.translation[0]);
                    translation->SetY(r.translation[1]);
                    translation->SetZ(r.translation[2]);
                }
            }
        }
    }
}

void CDwgImporter::AddRuler(std::initializer_list<CpfDxfPoint> points) {
    CqvmlRuler* ruler = m_project->AddRuler();
    for (const CpfDxfPoint& p : points) {
        CqvmlVertex* v = ruler->AddVertex();
        v->SetX(p.x);
        v->SetY(p.y);
        v->SetZ(p.z);
    }
}

void CDwgImporter::ImportPolyline(const CpfDxfEntity& e) {
    const std::size_t n = e.vertices.size();
    // Open polylines and those with fewer than three vertices are dropped without a message,
    // before an object is made.
    if (!e.IsClosed() || n <= 2)
        return;
    NewSceneObject()->SetName(e.className);
    CqvmlMesh* mesh = m_current->GetMesh();
    m_pendingIndices.clear();
    const std::string indent = "      ";
    for (std::size_t k = 0; k < n; ++k) {
        const CpfDxfPoint& p = e.vertices[k];
        Log(indent + "Point: " + Xyz(p));
        AddVertex(mesh, p);
        // The mesh is new, so vertex k has number k + 1 without an offset.
        m_pendingIndices.push_back(static_cast<std::uint32_t>(k + 1));
        // The list of bulges may be shorter than that of the vertices; a missing one counts as a
        // straight segment. Bulges only reach the trace, and the face joins the vertices by
        // straight edges.
        const double bulge = k < e.bulges.size() ? e.bulges[k] : 0;
        if (bulge != 0) {
            Log(indent + "Bulge: " + Num(bulge));
            // Every segment exists here: the polyline is closed.
            Log(indent + "Arc Start: " + Xyz(p));
            // The modulo closes the ring: with four vertices, the arc that starts at index 3 ends
            // at index 0.
            Log(indent + "Arc End: " + Xyz(e.vertices[(k + 1) % n]));
        }
    }
    if (m_pendingIndices.size() >= 3) {
        CqvmlFace* face = mesh->AddFace();
        for (std::uint32_t i : m_pendingIndices)
            face->AddVertex(static_cast<int>(i));
    }
    m_pendingIndices.clear();
}

void CDwgImporter::ImportPolyFaceMesh(const CpfDxfEntity& e) {
    if (!m_current || !m_passStarted) {
        NewSceneObject()->SetName(e.className);
    }
    CqvmlMesh* mesh = m_current->GetMesh();
    // Taken before any vertex is added, because the records count from 1 within this entity while
    // the mesh may already hold others.
    const int base = mesh->GetVertexCount();
    const std::string indent = "      ";
    Log(indent + "N Verts: " + std::to_string(e.vertices.size()) + "\tN Faces: " +
        std::to_string(e.faceRecords.size()));
    for (const CpfDxfPoint& p : e.vertices) {
        Log(indent + e.className + "\t\t" + Xyz(p, ",\t"));
        AddVertex(mesh, p);
    }
    for (const auto& record : e.faceRecords) {
        std::string line = indent + e.className + "\t\tVertex indices:";
        for (int v : record)
            line += "\t" + std::to_string(v);
        Log(line);
        std::vector<int> corners;
        for (int i = 0; i < 4; ++i) {
            const int v = record[static_cast<std::size_t>(i)];
            // Zero marks an unused corner, and a fourth corner equal to the first only closes a
            // triangle. The sign tells whether an edge is visible and is dropped: with base 8, the
            // record 1, -2, 3, 0 gives corners 9, 10, 11.
            if (v == 0 || (i == 3 && std::abs(v) == std::abs(record[0])))
                continue;
            corners.push_back(std::abs(v) + base);
        }
        // A record of zeros names no corner and makes no face.
        if (corners.empty())
            continue;
        CqvmlFace* face = mesh->AddFace();
        for (int v : corners)
            face->AddVertex(v);
    }
}

void CDwgImporter::ImportPolygonMesh(const CpfDxfEntity& e) {
    for (const CpfDxfPoint& p : e.vertices)
        Log(" X= " + Num(p.x) + " Y= " + Num(p.y) + " Z= " + Num(p.z));
    NewSceneObject();
    CqvmlMesh* mesh = m_current->GetMesh();
    const long base = 0;
    for (const CpfDxfPoint& p : e.vertices)
        AddVertex(mesh, p);
    const long M = e.meshM, N = e.meshN;
    // Vertices lie row by row, N to a row, and i is the first corner of a cell. For M = 3 and N =
    // 4, i runs from 1 to 8 without 4 and 8, which end a row, so 6 cells give 12 triangles; cell 1
    // gives 1, 6, 2 and 1, 5, 6. Numbers reach M * N, so the entity must bring that many vertices.
    // If N is 0 the loop never starts, and the modulo is not reached.
    for (long i = base + 1; i <= base + (M - 1) * N; ++i) {
        if (i % N == 0)
            continue;
        for (const auto& t : {std::array<long, 3>{i, i + N + 1, i + 1}, std::array<long, 3>{i, i + N, i + N + 1}}) {
            CqvmlFace* face = mesh->AddFace();
            for (long v : t)
                face->AddVertex(static_cast<int>(v));
        }
    }
}

void CDwgImporter::ImportFace(const CpfDxfEntity& e) {
    for (int i = 0; i < 4; ++i) {
        const CpfDxfPoint p = e.Point(10 + i);
        Log(" point " + std::to_string(i) + " X= " + Num(p.x) + " Y= " + Num(p.y) + " Z= " + Num(p.z));
    }
    // Faces collect in the current object, so a run of them shares one mesh and each needs the
    // offset taken below.
    if (m_project->GetSceneObjectCount() == 0 || !m_current)
        NewSceneObject();
    CqvmlMesh* mesh = m_current->GetMesh();
    const int base = mesh->GetVertexCount();
    for (int i = 0; i < 4; ++i)
        AddVertex(mesh, e.Point(10 + i));
    CqvmlFace* face = mesh->AddFace();
    for (int i = 1; i <= 4; ++i)
        face->AddVertex(base + i);
}

void CDwgImporter::ImportPoint(const CpfDxfEntity& e) {
    const CpfDxfPoint p = e.Point(10);
    Log(" X= " + Num(p.x) + " Y= " + Num(p.y) + " Z= " + Num(p.z));
    CqvmlLocator* locator = m_project->AddLocator();
    locator->SetU(3);
    CqvmlPosition* position = locator->AddPosition();
    position->SetX(p.x);
    position->SetY(p.y);
    position->SetZ(p.z);
}

void CDwgImporter::ImportBlockReference(const CpfDxfEntity& e) {
    const CpfDxfPoint p = e.Point(10);
    Log(" X= " + Num(p.x) + " Y= " + Num(p.y) + " Z= " + Num(p.z));
    const auto m = e.BlockTransform();
    Log("Matrice: ");
    for (int r = 0; r < 4; ++r) {
        std::string line;
        for (int c = 0; c < 4; ++c)
            line += "[" + std::to_string(r) + "],[" + std::to_string(c) + "] = " + Num(m[r][c]) + "  |  ";
        Log(line);
    }
    // This is the length of the first column's X and Y part, and it vanishes when the turn about Y
    // reaches 90 degrees. Otherwise the angles follow directly: a quarter turn about Z has m[0][0]
    // = 0 and m[1][0] = 1, so z becomes pi / 2.
    const double s = std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]);
    double x, y, z;
    if (s > 1e-10) {
        x = std::atan2(m[2][1], m[2][2]);
        y = std::atan2(-m[2][0], s);
        z = std::atan2(m[1][0], m[0][0]);
    } else {
        // Here the X and Z turns act about the same axis and cannot be told apart, so Z is set to
        // 0 and X takes the whole turn.
        x = std::atan2(-m[1][2], m[1][1]);
        y = std::atan2(-m[2][0], s);
        z = 0;
    }
    Log("X= " + Num(x * 57.29577951308232) + ", Y= " + Num(y * 57.29577951308232) +
        ", Z= " + Num(z * 57.29577951308232));
    // Keyed by handle, so a repeated pass overwrites its own record. translateModelSpace reads it
    // at the end of the pass.
    m_insertRecords[e.handle] = {{m[0][3], m[1][3], m[2][3]}, {e.scale.x, e.scale.y, e.scale.z}, {x, y, z}};
    const unsigned long long handle = std::strtoull(e.handle.c_str(), nullptr, 16);
    // Prints the low 32 bits of the hexadecimal handle as a signed number, so FFFFFFFF appears as
    // -1.
    std::printf("@@@@@@@@@@: %d\n", static_cast<int>(static_cast<std::uint32_t>(handle)));
}

void CDwgImporter::importSolid(const std::string& sat, const CpfDxfEntity& entity) {
    Log("ACIS DATA : " + entity.handle);
    const std::vector<CpfSatFace> faces = CpfSatReader::ReadFaces(sat);
    // An object is reused only while its mesh is empty, so that a solid never mixes with earlier
    // geometry.
    if (!m_current || m_current->GetMesh()->GetFaceCount() > 0 || m_current->GetMesh()->GetVertexCount() > 0)
        NewSceneObject();
    m_current->SetName(entity.handle);
    Log("Start at which Complex (-1 to start with first): ");
    CqvmlMesh* mesh = m_current->GetMesh();
    for (const CpfSatFace& face : faces) {
        // Every loop adds its vertices, even when no face follows: an outline of four points with
        // a hole of four leaves eight vertices and no face.
        for (const auto& loop : face.loops) {
            m_pendingIndices.clear();
            for (const CpfDxfPoint& p : loop) {
                AddVertex(mesh, p);
                // The count just after adding is the number of the new vertex, which holds across
                // loops and faces without a separate offset.
                m_pendingIndices.push_back(static_cast<std::uint32_t>(mesh->GetVertexCount()));
            }
            // A face bounded by one loop becomes a mesh face.
            if (face.loops.size() == 1 && m_pendingIndices.size() >= 3) {
                CqvmlFace* f = mesh->AddFace();
                for (std::uint32_t i : m_pendingIndices)
                    f->AddVertex(static_cast<int>(i));
            }
        }
    }
    m_pendingIndices.clear();
}
