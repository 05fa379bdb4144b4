/*
 * Turns raw bytes into meshes by two routes, mesh elements of a parsed document and triangles of
 * an OBJ text, and checks the results. Each public entry counts the live mesh entities, runs its
 * worker, and counts again after the worker's local objects are destroyed. Sound judges the meshes
 * by walking their half-edge loops.
 */
#include "scene/fuzz/SceneFuzzEntry.h"

#include "database/document/CqvDatabase.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/project/CqvmlParser.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/drawing/CsgMaterialMgr.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgObjTriangleReader.h"

#include <array>
#include <vector>

namespace {

// Supplies empty drawing methods, so that materials can be entered into a database without any
// drawing.
class FuzzMaterial : public CsgMaterial {
public:
    void Begin(CsgDrawContext&) override {}
    void End(CsgDrawContext&) override {}
    void Apply(CsgDrawContext&) override {}
};

// Depth first, a parent before its children. The pointers belong to the document, which has to
// outlive the list.
void CollectMeshes(CxmlElement* element, std::vector<CqvmlMesh*>& out) {
    if (element == nullptr)
        return;
    if (CqvmlMesh* mesh = xmlCast<CqvmlMesh>(element))
        out.push_back(mesh);
    for (int i = 0; i < element->GetChildCount(); ++i)
        CollectMeshes(element->GetChild(i), out);
}

// Every face a closed loop of at least three corners, no longer than the
// edges allow.
bool Sound(CsgMesh& mesh) {
    // An edge has two sides, so no loop can have more corners than twice the edge count. A lone
    // triangle has 3 edges and a limit of 6; a chain that never returns to its start is stopped at
    // the seventh corner instead of looping for ever.
    const int limit = 2 * mesh.GetEdgeCount();
    for (int i = 0; i < mesh.GetFaceCount(); ++i) {
        const CqvFace* f = mesh.GetFace(i);
        if (f == nullptr || f->halfEdge == nullptr)
            return false;
        int corners = 0;
        const CqvHalfEdge* h = f->halfEdge;
        do {
            // The null test comes first because a broken chain can end in null after any step.
            if (h == nullptr || h->face != f || ++corners > limit)
                return false;
            h = h->previous;
        } while (h != f->halfEdge);
        if (corners < 3)
            return false;
    }
    return true;
}

// Mesh entities alive; the same before and after an entry, once its meshes
// are gone, or something leaked.
std::array<std::int64_t, 4> LiveEntities() {
    return {CqvEntityPool<CqvVertex>::Instance().LiveCount(), CqvEntityPool<CqvEdge>::Instance().LiveCount(),
            CqvEntityPool<CqvHalfEdge>::Instance().LiveCount(),
            CqvEntityPool<CqvFace>::Instance().LiveCount()};
}

int MeshElements(const std::uint8_t* data, std::size_t size);
int ObjTriangles(const std::uint8_t* data, std::size_t size);

} // namespace

int sceneFuzzMeshElements(const std::uint8_t* data, std::size_t size) {
    // The worker is a separate function so that its document, database and meshes are gone before
    // the second count. A difference overrides whatever the worker answered, a refusal included.
    const auto before = LiveEntities();
    const int result = MeshElements(data, size);
    return LiveEntities() == before ? result : kSceneFuzzBroken;
}

int sceneFuzzObjTriangles(const std::uint8_t* data, std::size_t size) {
    const auto before = LiveEntities();
    const int result = ObjTriangles(data, size);
    return LiveEntities() == before ? result : kSceneFuzzBroken;
}

namespace {

int MeshElements(const std::uint8_t* data, std::size_t size) {
    CqvmlDocument document;
    CqvmlParser parser;
    if (!parser.ParseMemory(reinterpret_cast<const char*>(data), size, &document))
        return kSceneFuzzRefused;
    std::vector<CqvmlMesh*> meshes;
    CollectMeshes(document.GetRoot(), meshes);

    CqvDatabase database(true);
    CsgMaterialMgr manager(&database);
    database.SetMaterialMgr(&manager);
    // Entered before the imports, so that material references in the input have something to meet.
    for (int i = 0; i < 3; ++i)
        database.AddEntity(new FuzzMaterial, false);
    manager.GetLoadedIds()[1] = (4 << 24) | 2;
    manager.GetLoadedIds()[2] = 12345;

    for (CqvmlMesh* element : meshes) {
        // Each element is imported twice, first without a database and then with one, into a new
        // mesh each time.
        for (CqvDatabase* db : {static_cast<CqvDatabase*>(nullptr), &database}) {
            CsgMesh mesh;
            // The document has already parsed, so a failed import counts as broken and not as
            // refused.
            if (!mesh.ImportFromQvml(element, db, 1) || !Sound(mesh))
                return kSceneFuzzBroken;
            CqvmlMesh written;
            CsgMeshExportOptions options;
            options.mesh = &written;
            options.materialMgr = db != nullptr ? &manager : nullptr;
            options.defaultMaterialId = 3;
            options.writeNormals = true;
            options.writeMaterialGroups = true;
            if (!mesh.ExportToQvml(options))
                return kSceneFuzzBroken;
            CsgMesh again;
            // The second import has to keep the face and vertex counts of the first; positions and
            // materials are not compared.
            if (!again.ImportFromQvml(&written, db, 0) || !Sound(again) ||
                again.GetFaceCount() != mesh.GetFaceCount() ||
                again.GetVertexCount() != mesh.GetVertexCount())
                return kSceneFuzzBroken;
        }
    }
    // A document without mesh elements gives 0, which is not a refusal.
    return static_cast<int>(meshes.size());
}

int ObjTriangles(const std::uint8_t* data, std::size_t size) {
    CsgObjTriangleReader reader;
    // A reader that refuses its text must leave both lists empty; leftovers count as broken.
    if (!reader.ReadText(reinterpret_cast<const char*>(data), size))
        return reader.m_vertices.empty() && reader.m_triangles.empty() ? kSceneFuzzRefused : kSceneFuzzBroken;
    // Checked before the build, which takes the indices from the reader. The negative test
    // precedes the cast, which would turn -1 into a huge unsigned number.
    for (const auto& t : reader.m_triangles)
        for (std::int32_t i : t)
            if (i < 0 || static_cast<std::size_t>(i) >= reader.m_vertices.size())
                return kSceneFuzzBroken;
    CsgMesh mesh;
    mesh.BuildFromObjTriangles(reader);
    // The mesh may have fewer faces than the text has triangles, but not more.
    if (!Sound(mesh) || mesh.GetFaceCount() > static_cast<int>(reader.m_triangles.size()))
        return kSceneFuzzBroken;
    return static_cast<int>(reader.m_triangles.size());
}

} // namespace
