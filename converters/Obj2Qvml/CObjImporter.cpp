/*
 * Builds a scene in a QVML document from the callbacks that CqvObjParser makes while it reads an
 * OBJ file. Vertices and texture coordinates are first gathered in file-wide arrays, then moved
 * into the current object's mesh at a group statement or before a face. Faces are translated from
 * file-wide numbers to mesh positions through owner and position arrays that run parallel to the
 * coordinates. The callbacks rely on the document, project and parser pointers that Import sets
 * before parsing. The first failure is kept and stops further faces from being built, while
 * problems in material libraries only add warnings.
 */
#include "converters/Obj2Qvml/CObjImporter.h"

#include "converters/exporter/cvFiles.h"
#include "converters/importer/CqvMaterialParsedFromMtl.h"
#include "converters/importer/CqvObjParser.h"
#include "converters/importer/cvScanText.h"
#include "foundation/files/PathUtils.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlProject.h"

#include <cmath>
#include <limits>

int CObjImporter::Import(CqvmlDocument* document, const CqvString& inputPath) {
    const std::string path = inputPath.ToCharString();
    std::string why;
    std::FILE* file = cvFiles::OpenRegularFile(path, why);
    if (!file) {
        // Even an input that cannot be opened leaves the document with a project marked with this
        // application's name, if one can be made; a project that is already there is not touched.
        if (!document->GetProject() && document->NewProject())
            document->GetProject()->SetApplication("Obj2Qvml");
        m_failure = cvFiles::Shown(path) + ": cannot be read: " + why;
        m_failed = true;
        return 1;
    }
    // The identity is taken from the open handle rather than the path, so it belongs to the very
    // file being parsed.
    cvFiles::ProtectInput(cvFiles::IdOf(file));
    const int result = Import(document, file, inputPath);
    std::fclose(file);
    return result;
}

int CObjImporter::Import(CqvmlDocument* document, std::FILE* file, const CqvString& inputPath) {
    m_document = document;
    m_project = document->GetProject() ? document->GetProject() : document->NewProject();
    if (!m_project)
        return 1;
    m_project->SetApplication("Obj2Qvml");
    m_inputPath = inputPath;
    m_failed = false;
    m_failure.clear();
    m_warnings.clear();
    CqvObjParser parser(file, this);
    m_parser = &parser;
    const int result = parser.Parse();
    // The parser is a local of this method, so the pointer must not outlive it. With it cleared,
    // Where() gives the path without a line number in the message below.
    m_parser = nullptr;
    // The parser has told the target already; these say more than "unexpected".
    if (result == 2)
        m_failure = Where() + "a list longer than the parser takes (10000 entries)";
    else if (result == 3)
        m_failure = cvFiles::Shown(m_inputPath.ToCharString()) + ": cannot be read";
    // The result follows m_failed, not the parser's code, so a face or coordinate refused inside a
    // callback counts as well.
    return m_failed ? 1 : 0;
}

void CObjImporter::Fail(const std::string& why) {
    if (!m_failed)
        m_failure = why;
    m_failed = true;
}

std::string CObjImporter::Where() const {
    std::string where = cvFiles::Shown(m_inputPath.ToCharString());
    if (m_parser)
        where += ":" + std::to_string(m_parser->GetTokenLine());
    return where + ": ";
}

void CObjImporter::OnSyntaxError(int line, std::string lastToken) {
    // The counter has passed the line end that was not expected.
    const bool lineEnd = !lastToken.empty() && lastToken.find_first_not_of("\r\n\f") == std::string::npos;
    std::string what = lastToken.empty() ? "end of file"
                       : lineEnd         ? "end of line"
                                         : "\"" + cvScanText::Excerpt(lastToken) + "\"";
    Fail(cvFiles::Shown(m_inputPath.ToCharString()) + ":" + std::to_string(lineEnd ? line - 1 : line) +
         ": unexpected " + what);
}

bool CObjImporter::CheckFinite(const char* what, std::initializer_list<double> values) {
    for (const double value : values)
        if (!std::isfinite(value)) {
            Fail(Where() + what + " has a coordinate that is not a finite number");
            return false;
        }
    return true;
}

// A coordinate that is not finite marks the import as failed but is still stored, so later
// vertices keep their file numbers. The three vertex arrays must grow together. Owner 0 means no
// object yet, since serials start at 1.
bool CObjImporter::OnVertex(double x, double y, double z, double w) {
    CheckFinite("the vertex", {x, y, z, w});
    m_vertices.push_back({x, y, z});
    m_vertexOwner.push_back(0);
    m_vertexLocal.push_back(0);
    return CqvMeshParsed::OnVertex(x, y, z, w);
}

bool CObjImporter::OnNormal(double x, double y, double z) {
    CheckFinite("the normal", {x, y, z});
    return CqvMeshParsed::OnNormal(x, y, z);
}

// A w above machine epsilon divides u and v; a zero, tiny or negative one leaves them as read. So
// (1, 0.5, 2) is stored as (0.5, 0.25), and (1, 0.5, 0) as (1, 0.5).
bool CObjImporter::OnTextureVertex(double u, double v, double w) {
    if (w > std::numeric_limits<double>::epsilon())
        m_textures.push_back({u / w, v / w});
    else
        m_textures.push_back({u, v});
    // The quotients are checked too, because a large u over a small w can overflow to infinity
    // from finite input.
    CheckFinite("the texture vertex", {u, v, w, m_textures.back()[0], m_textures.back()[1]});
    m_textureOwner.push_back(0);
    m_textureLocal.push_back(0);
    return CqvMeshParsed::OnTextureVertex(u, v, w);
}

void CObjImporter::OnStatementRead(int) {}

// Polylines and points add nothing to the mesh, and neither counts as a failure.
bool CObjImporter::OnPolyline(int, const std::int32_t*, const std::int32_t*) {
    return false;
}

bool CObjImporter::OnPoints(int, const std::int32_t*) {
    return false;
}

void CObjImporter::OnReservedText(CqvString) {}

// Needs a current mesh. Each element's position is the mesh's count right after the add, so it
// starts at 1: if file vertices 5 to 8 are pending for a new object, they become its vertices 1 to
// 4.
void CObjImporter::MovePending() {
    for (std::size_t k = m_pendingVertexFrom; k < m_vertices.size(); ++k) {
        CqvmlVertex* vertex = m_mesh->AddVertex();
        vertex->SetX(m_vertices[k][0]);
        vertex->SetY(m_vertices[k][1]);
        vertex->SetZ(m_vertices[k][2]);
        m_vertexOwner[k] = m_objectSerial;
        m_vertexLocal[k] = static_cast<std::uint32_t>(m_mesh->GetVertexCount());
    }
    for (std::size_t k = m_pendingTextureFrom; k < m_textures.size(); ++k) {
        CqvmlTextureCoordinate* coordinate = m_mesh->AddTextureCoordinate();
        coordinate->SetU(m_textures[k][0]);
        coordinate->SetV(m_textures[k][1]);
        m_textureOwner[k] = m_objectSerial;
        m_textureLocal[k] = static_cast<std::uint32_t>(m_mesh->GetTextureCoordinateCount());
    }
    // Moving both marks to the end makes a further call with nothing new do nothing, so it can run
    // before each face.
    m_pendingVertexFrom = m_vertices.size();
    m_pendingTextureFrom = m_textures.size();
}

bool CObjImporter::OnGroup(int count, const std::string* names) {
    if (m_oneObjectPerGroup || !m_object) {
        // Decided once, at the first object. Vertices already waiting mean the file lists them
        // ahead of its groups, and bulk moves then happen only at group statements; otherwise
        // OnMaterialFace moves pending ones as well.
        if (!m_object)
            m_groupsOnly = m_pendingVertexFrom < m_vertices.size();
        m_object = m_project->AddSceneObject();
        m_mesh = m_object->AddMesh();
        m_object->SetName(count > 0 ? names[0] : std::string());
        // Raising the serial makes all earlier ownership entries stale at once, so shared vertices
        // are copied afresh into the new mesh.
        ++m_objectSerial;
    }
    MovePending();
    return true;
}

std::int32_t CObjImporter::LocalVertex(std::int32_t fileIndex) {
    if (fileIndex < 1 || static_cast<std::size_t>(fileIndex) > m_vertices.size())
        return 0;
    const std::size_t k = static_cast<std::size_t>(fileIndex) - 1;
    // If vertex 3 belongs to object 1 and a face of object 2 names it while that mesh holds 5
    // vertices, it is copied as position 6, and later uses return 6. One entry per vertex is
    // enough because an object is not returned to once the next has begun.
    if (m_vertexOwner[k] != m_objectSerial) {
        CqvmlVertex* vertex = m_mesh->AddVertex();
        vertex->SetX(m_vertices[k][0]);
        vertex->SetY(m_vertices[k][1]);
        vertex->SetZ(m_vertices[k][2]);
        m_vertexOwner[k] = m_objectSerial;
        m_vertexLocal[k] = static_cast<std::uint32_t>(m_mesh->GetVertexCount());
    }
    return static_cast<std::int32_t>(m_vertexLocal[k]);
}

std::int32_t CObjImporter::LocalTexture(std::int32_t fileIndex) {
    if (fileIndex < 1 || static_cast<std::size_t>(fileIndex) > m_textures.size())
        return 0;
    const std::size_t k = static_cast<std::size_t>(fileIndex) - 1;
    if (m_textureOwner[k] != m_objectSerial) {
        CqvmlTextureCoordinate* coordinate = m_mesh->AddTextureCoordinate();
        coordinate->SetU(m_textures[k][0]);
        coordinate->SetV(m_textures[k][1]);
        m_textureOwner[k] = m_objectSerial;
        m_textureLocal[k] = static_cast<std::uint32_t>(m_mesh->GetTextureCoordinateCount());
    }
    return static_cast<std::int32_t>(m_textureLocal[k]);
}

bool CObjImporter::OnMaterialFace(int count, const std::int32_t* vertices,
                                  const std::int32_t* textureVertices, const std::int32_t*, int material) {
    if (m_failed)
        return false;
    // A face ahead of any group statement gets an object of its own, and OnGroup also moves in the
    // vertices read so far.
    if (!m_object) {
        const std::string name = "Object";
        OnGroup(1, &name);
    } else if (!m_groupsOnly) {
        MovePending();
    }
    // All indices are checked before anything is added, so a refused face leaves nothing half
    // built in the mesh.
    for (int i = 0; i < count; ++i) {
        if (vertices[i] < 1 || static_cast<std::size_t>(vertices[i]) > m_vertices.size()) {
            Fail(Where() + "the face names the vertex " + std::to_string(vertices[i]) +
                 ", which the file does not have");
            return false;
        }
        if (textureVertices &&
            (textureVertices[i] < 1 || static_cast<std::size_t>(textureVertices[i]) > m_textures.size())) {
            Fail(Where() + "the face names the texture vertex " + std::to_string(textureVertices[i]) +
                 ", which the file does not have");
            return false;
        }
    }
    CqvmlFace* face = m_mesh->AddFace();
    for (int i = 0; i < count; ++i)
        face->AddVertex(LocalVertex(vertices[i]));
    // A face whose material no library defined is left without a group; the
    // exporters give such faces their default material.
    if (m_document->FindMaterial(static_cast<std::uint32_t>(material) + 1)) {
        // The callback counts materials from 0 and the document from 1, so material 0 is id 1. The
        // face was just added, so the face count is its position from 1.
        CqvmlMaterialGroup* group = m_mesh->AddMaterialGroup();
        group->SetMaterialId(material + 1);
        group->AddFace(m_mesh->GetFaceCount());
    }
    if (textureVertices)
        for (int i = 0; i < count; ++i)
            face->AddTextureCoordinate(LocalTexture(textureVertices[i]));
    return true;
}

bool CObjImporter::OnMaterialLibrary(CqvString& fileName) {
    const CqvString libraryPath = GetFolderPath(m_inputPath) + fileName;
    const int before = m_project->GetMaterialCount();
    CqvMaterialParsedFromMtl reader;
    const bool result = reader.Read(libraryPath, m_project);
    if (!reader.GetProblem().empty())
        m_warnings.push_back(Where() + "the material library " + reader.GetProblem());
    // Only what this library added is registered: with 3 materials before and 5 after, indices 3
    // and 4.
    for (int i = before; i < m_project->GetMaterialCount(); ++i) {
        CqvmlMaterial* created = m_project->GetMaterial(i);
        m_document->RegisterElement(static_cast<std::uint32_t>(created->GetId()), created);
    }
    AddMaterialNames(reader.GetMaterialNames());
    return result;
}
