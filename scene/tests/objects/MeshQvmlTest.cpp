#include "database/document/CqvDatabase.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "mesh/TopoHelpers.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/xml/CxmlFormatter.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/drawing/CsgMaterialMgr.h"
#include "scene/files/CsgMeshQvmlStream.h"
#include "scene/objects/CsgMesh.h"
#include "scene/tests/SceneMeshFixtures.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using V = CqvVect3<double>;

class TestMaterial : public CsgMaterial {
public:
    void Begin(CsgDrawContext&) override {}
    void End(CsgDrawContext&) override {}
    void Apply(CsgDrawContext&) override {}
};

// A project document holding one scene object with one mesh element, or an
// empty document for the reader to fill.
struct Project {
    explicit Project(bool withMesh = true) {
        if (withMesh)
            mesh = document.NewProject()->AddSceneObject()->AddMesh();
    }
    CqvmlDocument document;
    CqvmlMesh* mesh = nullptr;
};

// The element written as project text and read back by the QVML reader.
std::unique_ptr<Project> ThroughText(const Project& written) {
    std::ostringstream out;
    CxmlFormatter formatter(out, false);
    formatter.Write(written.document);
    const std::string text = out.str();
    auto read = std::make_unique<Project>(false);
    CqvmlParser parser;
    EXPECT_TRUE(parser.ParseMemory(text.data(), text.size(), &read->document));
    read->mesh = read->document.GetProject()->GetSceneObject(0)->GetMesh();
    return read;
}

std::string TextOf(const Project& project) {
    std::ostringstream out;
    CxmlFormatter formatter(out, false);
    formatter.Write(project.document);
    return out.str();
}

int SharpCount(CsgMesh& mesh) {
    int n = 0;
    for (int i = 0; i < mesh.GetEdgeCount(); ++i)
        n += mesh.GetEdge(i)->sharp ? 1 : 0;
    return n;
}

// Corner positions of a face in loop order, starting at the smallest.
std::vector<std::vector<double>> Corners(const CqvFace* f) {
    std::vector<std::vector<double>> c;
    const CqvHalfEdge* h = f->halfEdge;
    do {
        c.push_back({h->origin->x, h->origin->y, h->origin->z});
        h = h->previous;
    } while (h != f->halfEdge);
    std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
    return c;
}

std::vector<std::vector<std::vector<double>>> FaceSignature(CsgMesh& mesh) {
    std::vector<std::vector<std::vector<double>>> s;
    for (int i = 0; i < mesh.GetFaceCount(); ++i)
        s.push_back(Corners(mesh.GetFace(i)));
    return s;
}

void MapFace(CsgMesh& mesh, CqvFace* face, const std::vector<V>& coords) {
    CqvHalfEdge* h = face->halfEdge;
    for (const V& c : coords) {
        auto* uv = new CqvUV(c);
        mesh.GetTopoMesh().AdoptUV(uv);
        h->SetUV(0, uv);
        h = h->previous;
    }
}

} // namespace

TEST(MeshQvmlTest, SharpBoxKeepsItsEdgesThroughNormals) {
    CsgMesh box;
    scenetest::BuildBox(box.GetTopoMesh());
    box.UpdateEdgeSharpness(30.0);
    ASSERT_EQ(SharpCount(box), 12);

    Project saved;
    CsgMeshExportOptions options;
    options.mesh = saved.mesh;
    options.writeNormals = true;
    ASSERT_TRUE(box.ExportToQvml(options));
    EXPECT_EQ(saved.mesh->GetVertexCount(), 8);
    ASSERT_EQ(saved.mesh->GetFaceCount(), 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(saved.mesh->GetFace(k)->GetVertexCount(), 4);
        EXPECT_EQ(saved.mesh->GetFace(k)->GetNormalCount(), 4);
        EXPECT_EQ(saved.mesh->GetFace(k)->GetTextureCoordinateCount(), 0);
    }
    ASSERT_EQ(saved.mesh->GetNormalCount(), 6);
    std::vector<std::vector<double>> normals;
    for (int i = 0; i < 6; ++i) {
        const CqvmlNormal* n = saved.mesh->GetNormal(i);
        normals.push_back({n->GetX(), n->GetY(), n->GetZ()});
    }
    std::sort(normals.begin(), normals.end());
    EXPECT_EQ(normals, (std::vector<std::vector<double>>{
                           {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}}));
    // The normals follow the faces among the children.
    const int children = saved.mesh->GetChildCount();
    EXPECT_EQ(saved.mesh->GetChild(children - 1)->GetName(), "N");
    EXPECT_EQ(saved.mesh->GetChild(children - 7)->GetName(), "F");
    // Stamps are scratch numbers of the export only.
    for (int i = 0; i < box.GetVertexCount(); ++i)
        EXPECT_EQ(box.GetVertex(i)->stamp, 0);

    auto read = ThroughText(saved);
    CsgMesh loaded;
    ASSERT_TRUE(loaded.ImportFromQvml(read->mesh, nullptr, 0));
    EXPECT_EQ(loaded.GetVertexCount(), 8);
    EXPECT_EQ(loaded.GetEdgeCount(), 12);
    EXPECT_EQ(loaded.GetFaceCount(), 6);
    EXPECT_EQ(SharpCount(loaded), 12);
    EXPECT_EQ(FaceSignature(loaded), FaceSignature(box));

    // Without normals nothing carries the sharp flags.
    Project plain;
    options.mesh = plain.mesh;
    options.writeNormals = false;
    ASSERT_TRUE(box.ExportToQvml(options));
    EXPECT_EQ(plain.mesh->GetNormalCount(), 0);
    CsgMesh soft;
    ASSERT_TRUE(soft.ImportFromQvml(plain.mesh, nullptr, 0));
    EXPECT_EQ(SharpCount(soft), 0);
}

// Sharp edges that the normals cannot carry (between coplanar faces, on the
// border) are written as sharp-edge pairs and read back; the box above,
// whose normals carry all of its edges, gets none.
TEST(MeshQvmlTest, SharpEdgesBetweenCoplanarFacesAndOnTheBorderComeBack) {
    // Two flat quads side by side: the edge between them and one border edge.
    CsgMesh grid;
    scenetest::BuildFaces(grid.GetTopoMesh(),
                          {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
                          {{0, 1, 4, 3}, {1, 2, 5, 4}});
    CqvEdge* inner = FindEdgeBetween(grid.GetVertex(1), grid.GetVertex(4));
    CqvEdge* border = FindEdgeBetween(grid.GetVertex(0), grid.GetVertex(1));
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(border, nullptr);
    inner->sharp = true;
    border->sharp = true;
    for (const bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "built");
        Project saved;
        CsgMeshExportOptions options;
        options.mesh = saved.mesh;
        options.writeNormals = true;
        ASSERT_TRUE(streamed ? CsgStreamMeshToQvml(grid, options) : grid.ExportToQvml(options));
        auto read = ThroughText(saved);
        EXPECT_EQ(read->mesh->GetSharpEdgeCount(), 2);
        CsgMesh loaded;
        ASSERT_TRUE(loaded.ImportFromQvml(read->mesh, nullptr, 0));
        EXPECT_EQ(SharpCount(loaded), 2);
        // Read and saved again, the same file.
        Project again;
        options.mesh = again.mesh;
        ASSERT_TRUE(loaded.ExportToQvml(options));
        EXPECT_EQ(TextOf(again), TextOf(*ThroughText(saved)));
    }

    CsgMesh box;
    scenetest::BuildBox(box.GetTopoMesh());
    box.UpdateEdgeSharpness(30.0);
    Project saved;
    CsgMeshExportOptions options;
    options.mesh = saved.mesh;
    options.writeNormals = true;
    ASSERT_TRUE(box.ExportToQvml(options));
    EXPECT_EQ(saved.mesh->GetSharpEdgeCount(), 0);
}

TEST(MeshQvmlTest, SmoothEdgesStaySmooth) {
    CsgMesh strip;
    // Two coplanar quads: the normals agree across the middle edge.
    scenetest::BuildFaces(strip.GetTopoMesh(),
                          {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}},
                          {{0, 1, 4, 5}, {1, 2, 3, 4}});
    Project saved;
    CsgMeshExportOptions options;
    options.mesh = saved.mesh;
    options.writeNormals = true;
    ASSERT_TRUE(strip.ExportToQvml(options));
    EXPECT_EQ(saved.mesh->GetNormalCount(), 1);
    CsgMesh loaded;
    ASSERT_TRUE(loaded.ImportFromQvml(ThroughText(saved)->mesh, nullptr, 0));
    EXPECT_EQ(loaded.GetEdgeCount(), 7);
    EXPECT_EQ(SharpCount(loaded), 0);
}

TEST(MeshQvmlTest, TextureCoordinatesOnEveryCornerOnly) {
    CsgMesh mesh;
    auto faces = scenetest::BuildFaces(mesh.GetTopoMesh(),
                                       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                                       {{0, 1, 2, 3}, {1, 4, 5, 2}});
    // Each corner mapped at (x / 2, y / 4); the second face misses one.
    auto cornerUV = [](const CqvHalfEdge* h) { return V(h->origin->x / 2, h->origin->y / 4, 0); };
    const CqvHalfEdge* h0 = faces[0]->halfEdge;
    const CqvHalfEdge* h1 = faces[1]->halfEdge;
    MapFace(mesh, faces[0],
            {cornerUV(h0), cornerUV(h0->previous), cornerUV(h0->previous->previous),
             cornerUV(h0->previous->previous->previous)});
    MapFace(mesh, faces[1], {cornerUV(h1), cornerUV(h1->previous), cornerUV(h1->previous->previous)});
    Project saved;
    CsgMeshExportOptions options;
    options.mesh = saved.mesh;
    ASSERT_TRUE(mesh.ExportToQvml(options));
    // The second face's coordinates could not come back: they are not written.
    EXPECT_EQ(saved.mesh->GetTextureCoordinateCount(), 4);
    EXPECT_EQ(saved.mesh->GetFace(0)->GetTextureCoordinateCount(), 4);
    EXPECT_EQ(saved.mesh->GetFace(1)->GetTextureCoordinateCount(), 0);

    CsgMesh loaded;
    ASSERT_TRUE(loaded.ImportFromQvml(ThroughText(saved)->mesh, nullptr, 0));
    ASSERT_EQ(loaded.GetFaceCount(), 2);
    // Each corner of the first face keeps its coordinates, (0, 0) included.
    const CqvFace* f = loaded.GetFace(0);
    const CqvHalfEdge* h = f->halfEdge;
    int mapped = 0;
    do {
        CqvVect3<double> uv;
        ASSERT_TRUE(h->GetCurrentUVCoords(uv));
        EXPECT_DOUBLE_EQ(uv.x, h->origin->x / 2);
        EXPECT_DOUBLE_EQ(uv.y, h->origin->y / 4);
        EXPECT_EQ(uv.z, 1.0);
        ++mapped;
        h = h->previous;
    } while (h != f->halfEdge);
    EXPECT_EQ(mapped, 4);
    h = loaded.GetFace(1)->halfEdge;
    do {
        EXPECT_EQ(h->GetCurrentUV(), nullptr);
        h = h->previous;
    } while (h != loaded.GetFace(1)->halfEdge);
}

// Saved again after reading, a mesh gives back the element it was read
// from: vertices in their order, each face from its first corner, texture
// coordinates and normals under their numbers.
TEST(MeshQvmlTest, SavingAReadMeshGivesBackItsElement) {
    CsgMesh mesh;
    // Vertices listed in another order than the faces first use them.
    auto faces = scenetest::BuildFaces(
        mesh.GetTopoMesh(), {{2, 1, 0}, {0, 0, 0}, {1, 1, 1}, {2, 0, 0}, {0, 1, 0}, {1, 0, 0}, {3, 0.5, 0}},
        {{5, 3, 0, 2}, {1, 5, 2, 4}, {3, 6, 0}});
    const CqvHalfEdge* h = faces[1]->halfEdge;
    MapFace(mesh, faces[1], {V(0.1, 0.2, 0), V(0.3, 0.4, 0), V(0.5, 0.6, 0), V(0.7, 0.8, 0)});
    ASSERT_NE(h->GetCurrentUV(), nullptr);
    mesh.UpdateEdgeSharpness(30.0);
    ASSERT_GT(SharpCount(mesh), 0);

    CsgMeshExportOptions options;
    options.writeNormals = true;
    Project saved;
    options.mesh = saved.mesh;
    ASSERT_TRUE(mesh.ExportToQvml(options));
    const std::string text = TextOf(saved);

    CsgMesh loaded;
    ASSERT_TRUE(loaded.ImportFromQvml(ThroughText(saved)->mesh, nullptr, 0));
    EXPECT_EQ(SharpCount(loaded), SharpCount(mesh));
    Project again;
    options.mesh = again.mesh;
    ASSERT_TRUE(loaded.ExportToQvml(options));
    EXPECT_EQ(TextOf(again), text);
}

TEST(MeshQvmlTest, MaterialGroupsThroughTheManager) {
    CqvDatabase source(true);
    CsgMaterialMgr sourceMgr(&source);
    source.SetMaterialMgr(&sourceMgr);
    auto* red = new TestMaterial;
    auto* blue = new TestMaterial;
    source.AddEntity(red, false);
    source.AddEntity(blue, false);
    const int redGroup = sourceMgr.NewFaceGroupForMaterial(red);
    const int blueGroup = sourceMgr.NewFaceGroupForMaterial(blue);

    CsgMesh box;
    auto faces = scenetest::BuildBox(box.GetTopoMesh());
    faces[1]->AddMaterialId(blueGroup);
    faces[2]->AddMaterialId(redGroup);
    faces[4]->AddMaterialId(blueGroup);
    faces[5]->AddMaterialId(77); // no recorded group: written as it is

    struct Case {
        const char* name;
        int defaultId;
        std::vector<std::pair<int, std::vector<int>>> groups; // material id, face numbers
    };
    const int redSerial = GetElementCounter(red->GetId());
    const int blueSerial = GetElementCounter(blue->GetId());
    const Case cases[] = {
        {"no default", 0, {{blueSerial, {2, 5}}, {redSerial, {3}}, {77, {6}}}},
        {"default 9", 9, {{9, {1, 4}}, {blueSerial, {2, 5}}, {redSerial, {3}}, {77, {6}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project saved;
        CsgMeshExportOptions options;
        options.mesh = saved.mesh;
        options.materialMgr = &sourceMgr;
        options.defaultMaterialId = c.defaultId;
        options.writeMaterialGroups = true;
        ASSERT_TRUE(box.ExportToQvml(options));
        std::vector<std::pair<int, std::vector<int>>> groups;
        for (int g = 0; g < saved.mesh->GetMaterialGroupCount(); ++g) {
            const CqvmlMaterialGroup* group = saved.mesh->GetMaterialGroup(g);
            std::vector<int> numbers;
            for (int i = 0; i < group->GetFaceCount(); ++i)
                numbers.push_back(group->GetFace(i));
            groups.push_back({group->GetMaterialId(), numbers});
        }
        EXPECT_EQ(groups, c.groups);
    }

    // Loading into another document whose materials got other ids.
    Project saved;
    CsgMeshExportOptions options;
    options.mesh = saved.mesh;
    options.materialMgr = &sourceMgr;
    options.writeMaterialGroups = true;
    ASSERT_TRUE(box.ExportToQvml(options));
    auto read = ThroughText(saved);

    CqvDatabase target(true);
    CsgMaterialMgr targetMgr(&target);
    target.SetMaterialMgr(&targetMgr);
    auto* filler = new TestMaterial;
    auto* newBlue = new TestMaterial;
    target.AddEntity(filler, false);
    target.AddEntity(newBlue, false);
    targetMgr.GetLoadedIds()[blueSerial] = newBlue->GetId();
    // Red is not in the table: its group is ignored; 77 neither.
    CsgMesh loaded;
    ASSERT_TRUE(loaded.ImportFromQvml(read->mesh, &target, 0));
    ASSERT_EQ(loaded.GetFaceCount(), 6);
    CqvCollection<int> blueGroups;
    newBlue->GetFaceGroups(blueGroups);
    ASSERT_EQ(blueGroups.GetCount(), 1);
    EXPECT_EQ(targetMgr.GetFaceGroupOwner(blueGroups[0]), newBlue->GetId());
    for (int k = 0; k < 6; ++k) {
        const CqvFace* f = loaded.GetFace(k);
        if (k == 1 || k == 4)
            EXPECT_TRUE(f->HasMaterialId(blueGroups[0])) << k;
        else
            EXPECT_TRUE(f->HasNoMaterial()) << k;
    }

    // Without a manager the ids are entity ids, the offset added.
    CqvDatabase bare(true);
    auto* material = new TestMaterial;
    bare.AddEntity(material, false); // entity counter 1
    CsgMesh direct;
    ASSERT_TRUE(direct.ImportFromQvml(read->mesh, &bare, material->GetId() - blueSerial));
    EXPECT_TRUE(direct.GetFace(1)->HasMaterialId(material->GetId()));
    EXPECT_TRUE(direct.GetFace(5)->HasMaterialId(
        static_cast<int>((4u << 24) | ((material->GetId() - blueSerial + 77) & 0xFFFFFF))));
}

TEST(MeshQvmlTest, DuplicateFacesAndUnusedVertices) {
    Project project;
    CqvmlMesh* m = project.mesh;
    const double points[][3] = {{9, 9, 9}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
    for (const auto& p : points) {
        CqvmlVertex* v = m->AddVertex();
        v->SetX(p[0]);
        v->SetY(p[1]);
        v->SetZ(p[2]);
    }
    auto face = [&](std::initializer_list<int> numbers) {
        CqvmlFace* f = m->AddFace();
        for (int n : numbers)
            f->AddVertex(n);
    };
    face({3, 4, 5});  // 1: starts with vertex 3
    face({3, 4, 5});  // 2: the same again, built on copies
    face({2, 3, 5});  // 3
    face({2, 6, 3});  // 4
    face({2, 2, 3});  // 5: a repeated corner, left out
    face({2, 40, 3}); // 6: two usable corners, left out
    face({-1, 0});    // 7: nothing usable
    face({6, 3, 2});  // 8: refused twice (a copy of face 4 the other way would clash), or built
    CqvmlMaterialGroup* group = m->AddMaterialGroup();
    group->SetMaterialId(5);
    for (int n : {2, 3, 5, 6, 7, 99, 0, -4})
        group->AddFace(n);

    const scenetest::LiveEntities before;
    auto owned = std::make_unique<CsgMesh>();
    CsgMesh& mesh = *owned;
    ASSERT_TRUE(mesh.ImportFromQvml(m, nullptr, 100));
    // Vertex 1 is used by no face; the others keep the file's order, the
    // copies made for face 2 follow them.
    ASSERT_GE(mesh.GetFaceCount(), 4);
    ASSERT_GE(mesh.GetVertexCount(), 8);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(mesh.GetVertex(i)->x, points[i + 1][0]) << i;
        EXPECT_EQ(mesh.GetVertex(i)->y, points[i + 1][1]) << i;
    }
    for (int i = 0; i < mesh.GetVertexCount(); ++i)
        EXPECT_FALSE(mesh.GetVertex(i)->x == 9) << i;
    // Faces 1 and 2 lie on the same positions, on different vertices.
    const CqvFace* first = mesh.GetFace(0);
    const CqvFace* second = mesh.GetFace(1);
    EXPECT_EQ(Corners(first), Corners(second));
    CqvCollection<CqvVertex*> a, b;
    first->GetVertices(a);
    second->GetVertices(b);
    for (int i = 0; i < a.GetCount(); ++i)
        for (int k = 0; k < b.GetCount(); ++k)
            EXPECT_NE(a[i], b[k]);
    // The group reaches faces 2 and 3 by number; the left-out ones are skipped.
    const int id = (4 << 24) | 105;
    EXPECT_FALSE(first->HasMaterialId(id));
    EXPECT_TRUE(second->HasMaterialId(id));
    EXPECT_TRUE(mesh.GetFace(2)->HasMaterialId(id));
    EXPECT_FALSE(mesh.GetFace(3)->HasMaterialId(id));
    for (int i = 0; i < mesh.GetFaceCount(); ++i)
        EXPECT_EQ(mesh.GetFace(i)->sideCount, 3);
    for (int i = 0; i < mesh.GetVertexCount(); ++i)
        EXPECT_EQ(mesh.GetVertex(i)->stamp, 0);
    EXPECT_TRUE(mesh.IsGeometryChanged());
    // Unused vertices and the copies of refused faces were freed.
    owned.reset();
    EXPECT_TRUE(scenetest::LiveEntities() == before);
}

TEST(MeshQvmlTest, HostileElementsAreSkippedWithoutHarm) {
    Project project;
    CqvmlMesh* m = project.mesh;
    for (int i = 0; i < 4; ++i) {
        CqvmlVertex* v = m->AddVertex();
        v->SetX(i & 1);
        v->SetY(i >> 1);
    }
    m->AddTextureCoordinate()->SetU(0.5);
    CqvmlFace* f = m->AddFace(); // good corners, wild normals and coordinates
    for (int n : {1, 2, 4})
        f->AddVertex(n);
    for (int n : {-7, 2147483647, 0})
        f->AddNormal(n);
    for (int n : {1, 99, -1})
        f->AddTextureCoordinate(n);
    CqvmlFace* g = m->AddFace(); // more normal numbers than corners
    for (int n : {1, 4, 3})
        g->AddVertex(n);
    for (int n : {1, 2, 3, 4})
        g->AddNormal(n);
    m->AddFace(); // empty
    CqvmlSharpEdge* se = m->AddSharpEdge();
    for (int n : {1, 4, 99, 4, 1, -3, 2, 2})
        se->AddVertex(n);
    CqvmlMaterialGroup* mg = m->AddMaterialGroup();
    mg->SetMaterialId(2147483647);
    mg->AddFace(1);

    CqvDatabase database(true);
    CsgMaterialMgr manager(&database);
    database.SetMaterialMgr(&manager);
    manager.GetLoadedIds()[2147483647] = 12345;
    const scenetest::LiveEntities before;
    for (CqvDatabase* db : {static_cast<CqvDatabase*>(nullptr), &database}) {
        CsgMesh mesh;
        ASSERT_TRUE(mesh.ImportFromQvml(m, db, 2147483647));
        EXPECT_EQ(mesh.GetFaceCount(), 2);
        EXPECT_EQ(mesh.GetVertexCount(), 4);
        // Only the edge 1-4, named by the sharp chain, becomes sharp.
        EXPECT_EQ(SharpCount(mesh), 1);
        Project again;
        CsgMeshExportOptions options;
        options.mesh = again.mesh;
        options.writeNormals = true;
        options.writeMaterialGroups = true;
        EXPECT_TRUE(mesh.ExportToQvml(options));
    }
    EXPECT_TRUE(scenetest::LiveEntities() == before);
    CsgMesh mesh;
    EXPECT_FALSE(mesh.ImportFromQvml(nullptr, &database, 0));
    EXPECT_FALSE(mesh.ExportToQvml(CsgMeshExportOptions()));
}

namespace {

double Rounded(double c) {
    return std::floor(c * 1000 + 0.5) * 0.001;
}

} // namespace

// Each corner's written normal is its vertex's smooth normal around that
// corner's face (stopping at sharp edges and borders), rounded, and the
// normals are numbered in the order the faces first use them.
TEST(MeshQvmlTest, EachCornerTakesTheSmoothNormalAroundItsFace) {
    struct Case {
        int cells;
        int spokes;
    };
    for (const Case c : {Case{4, 3}, Case{6, 20}, Case{12, 40}}) {
        SCOPED_TRACE(c.cells);
        CsgMesh mesh;
        scenetest::BuildBumpyField(mesh.GetTopoMesh(), c.cells, c.spokes);
        Project saved;
        CsgMeshExportOptions options;
        options.mesh = saved.mesh;
        options.writeNormals = true;
        ASSERT_TRUE(mesh.ExportToQvml(options));
        ASSERT_EQ(saved.mesh->GetFaceCount(), mesh.GetFaceCount());
        int nextNew = 1;
        int checked = 0;
        for (int k = 0; k < mesh.GetFaceCount(); ++k) {
            const CqvFace* face = mesh.GetFace(k);
            const CqvmlFace* written = saved.mesh->GetFace(k);
            ASSERT_EQ(written->GetNormalCount(), 3);
            const CqvHalfEdge* h = face->halfEdge;
            for (int i = 0; i < 3; ++i, h = h->previous) {
                const int number = written->GetNormal(i);
                ASSERT_GE(number, 1);
                ASSERT_LE(number, nextNew);
                nextNew += number == nextNew ? 1 : 0;
                V expected = h->origin->GetSmoothNormal(face);
                expected = expected.Divide(std::sqrt(expected.Dot(expected)));
                const CqvmlNormal* n = saved.mesh->GetNormal(number - 1);
                EXPECT_EQ(n->GetX(), Rounded(expected.x)) << "face " << k << " corner " << i;
                EXPECT_EQ(n->GetY(), Rounded(expected.y)) << "face " << k << " corner " << i;
                EXPECT_EQ(n->GetZ(), Rounded(expected.z)) << "face " << k << " corner " << i;
                ++checked;
            }
        }
        EXPECT_EQ(saved.mesh->GetNormalCount(), nextNew - 1);
        EXPECT_EQ(checked, 3 * mesh.GetFaceCount());
    }
}

// The mesh written with its normals.
void ExportWithNormals(CsgMesh& mesh, Project& saved) {
    CsgMeshExportOptions options;
    options.mesh = saved.mesh;
    options.writeNormals = true;
    ASSERT_TRUE(mesh.ExportToQvml(options));
}

// Every listed face is written in its place with its loop's corners: each
// corner's vertex by its place in the list, and the number of the vertex's
// rounded smooth normal about the face.
void ExpectFacesAsListed(CsgMesh& mesh, const Project& saved) {
    std::map<const CqvVertex*, int> numberOf;
    for (int i = 0; i < mesh.GetVertexCount(); ++i)
        numberOf[mesh.GetVertex(i)] = i + 1;
    ASSERT_EQ(saved.mesh->GetFaceCount(), mesh.GetFaceCount());
    for (int k = 0; k < mesh.GetFaceCount(); ++k) {
        const CqvFace* face = mesh.GetFace(k);
        const CqvmlFace* written = saved.mesh->GetFace(k);
        int corners = 0;
        const CqvHalfEdge* h = face->halfEdge;
        do {
            ++corners;
            h = h->previous;
        } while (h != face->halfEdge);
        ASSERT_EQ(written->GetVertexCount(), corners) << "face " << k;
        ASSERT_EQ(written->GetNormalCount(), corners) << "face " << k;
        for (int i = 0; i < corners; ++i, h = h->previous) {
            EXPECT_EQ(written->GetVertex(i), numberOf.at(h->origin)) << "face " << k << " corner " << i;
            V expected = h->origin->GetSmoothNormal(face);
            expected = expected.Divide(std::sqrt(expected.Dot(expected)));
            const int number = written->GetNormal(i);
            ASSERT_GE(number, 1);
            ASSERT_LE(number, saved.mesh->GetNormalCount());
            const CqvmlNormal* n = saved.mesh->GetNormal(number - 1);
            EXPECT_EQ(n->GetX(), Rounded(expected.x)) << "face " << k << " corner " << i;
            EXPECT_EQ(n->GetY(), Rounded(expected.y)) << "face " << k << " corner " << i;
            EXPECT_EQ(n->GetZ(), Rounded(expected.z)) << "face " << k << " corner " << i;
        }
    }
}

// Faces of many corners take a normal at every corner, as triangles do: two
// polygons of as many corners, bent along the edge they share.
TEST(MeshQvmlTest, EveryCornerOfALargeFaceHasItsNormal) {
    for (const int corners : {3, 8, 9, 17}) {
        SCOPED_TRACE(corners);
        CsgMesh mesh;
        CqvTopoMeshAPI api(&mesh.GetTopoMesh());
        std::vector<CqvVertex*> ring;
        for (int i = 0; i < corners; ++i) {
            const double a = 2.0 * M_PI * i / corners;
            ring.push_back(api.AddVertex(std::cos(a), std::sin(a), 0.0));
        }
        std::vector<CqvVertex*> other{ring[1], ring[0]};
        for (int i = 0; i + 2 < corners; ++i) {
            const double a = M_PI * (i + 1) / (corners - 1);
            other.push_back(api.AddVertex(std::cos(a) * 0.5 + 0.5, -std::sin(a), 0.3 + 0.01 * i));
        }
        for (const auto* loop : {&ring, &other}) {
            CqvCollection<CqvVertex*> chain;
            for (CqvVertex* v : *loop)
                chain.Add(v);
            ASSERT_NE(api.AddFace(chain), nullptr);
        }
        Project saved;
        ExportWithNormals(mesh, saved);
        ExpectFacesAsListed(mesh, saved);
    }
}

// The corners' table of a thread's first export starts small and grows a
// few places at a time, within a face and from face to face: a polygon of
// many corners ringed by a triangle on each of its edges, each put before
// or after it in the list, exported on a thread of its own.
TEST(MeshQvmlTest, FacesOfManyCornersGrowTheCornersTable) {
    for (const int corners : {40, 65, 140})
        for (const bool polygonFirst : {true, false}) {
            SCOPED_TRACE(std::to_string(corners) + (polygonFirst ? ", polygon first" : ", polygon last"));
            CsgMesh mesh;
            CqvTopoMeshAPI api(&mesh.GetTopoMesh());
            std::vector<CqvVertex*> ring;
            for (int i = 0; i < corners; ++i) {
                const double a = 2.0 * M_PI * i / corners;
                ring.push_back(api.AddVertex(std::cos(a), std::sin(a), 0.01 * (i % 3)));
            }
            const auto add = [&api](const std::vector<CqvVertex*>& loop) {
                CqvCollection<CqvVertex*> chain;
                for (CqvVertex* v : loop)
                    chain.Add(v);
                return api.AddFace(chain) != nullptr;
            };
            if (polygonFirst) {
                ASSERT_TRUE(add(ring));
            }
            for (int i = 0; i < corners; ++i) {
                const double a = 2.0 * M_PI * (i + 0.5) / corners;
                CqvVertex* tip = api.AddVertex(1.5 * std::cos(a), 1.5 * std::sin(a), 0.2);
                const auto at = [&ring](int j) { return ring[static_cast<std::size_t>(j)]; };
                ASSERT_TRUE(add({at((i + 1) % corners), at(i), tip}));
            }
            if (!polygonFirst) {
                ASSERT_TRUE(add(ring));
            }
            Project saved;
            std::thread([&] { ExportWithNormals(mesh, saved); }).join();
            ExpectFacesAsListed(mesh, saved);
        }
}

// A face taken out of the list is not written, yet the corners around it
// still sum its normal, whether its place is cleared or names another face
// of the list (which must not stand in for it).
TEST(MeshQvmlTest, FaceOutOfTheListIsSummedButNotWritten) {
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale);
        CsgMesh mesh;
        CqvTopoMesh& topo = mesh.GetTopoMesh();
        scenetest::BuildBumpyField(topo, 4, 3);
        CqvFace* out = mesh.GetFace(9);
        ASSERT_TRUE(topo.DetachFace(out));
        if (stale)
            out->meshSlot = 4; // a listed face's place, read before face 9's corners
        Project saved;
        ExportWithNormals(mesh, saved);
        ExpectFacesAsListed(mesh, saved);
        // Listed again, so that the mesh frees it with the rest.
        ASSERT_TRUE(topo.AppendFace(out));
    }
}

// Normals are numbered from 1 in the order first asked for, after scaling to
// unit length and rounding to thousandths; equal rounded normals share one
// number however many there are.
TEST(MeshQvmlTest, NormalNumbersByRoundedDirection) {
    CsgQvmlNormalMap map;
    const struct {
        V normal;
        int number;
    } cases[] = {
        {V(0, 0, 2), 1}, {V(0, 0, 1), 1}, {V(0, 0.0004, 1), 1}, {V(0, 0.0006, 1), 2},   {V(0, 0, -5), 3},
        {V(0, 0, 0), 4}, {V(0, 0, 0), 4}, {V(3, 4, 0), 5},      {V(0.6, 0.8, 1e-9), 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetQvmlNormalNumber(map, c.normal), c.number)
            << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    ASSERT_EQ(map.normals.size(), 5u);
    EXPECT_EQ(map.normals[4].x, 0.6);
    EXPECT_EQ(map.normals[4].y, 0.8);
    EXPECT_EQ(map.normals[1].y, 0.001);

    // Thousands of directions, each asked for twice.
    CsgQvmlNormalMap many;
    std::vector<V> directions;
    for (int i = 0; i < 4000; ++i) {
        const double a = i * 0.0015;
        directions.emplace_back(std::cos(a), std::sin(a), 0.0);
    }
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < directions.size(); ++i)
            ASSERT_EQ(GetQvmlNormalNumber(many, directions[i]), static_cast<int>(i) + 1) << "pass " << pass;
    EXPECT_EQ(many.normals.size(), directions.size());
}

// Each component is rounded to the nearest thousandth, halves upwards, on
// either side of zero.
TEST(MeshQvmlTest, NormalComponentsRoundToNearestThousandth) {
    const struct {
        V normal;
        V rounded;
    } cases[] = {
        {V(-0.0012, 0, 1), V(-0.001, 0, 1)},      {V(-0.0018, 0, 1), V(-0.002, 0, 1)},
        {V(0.0012, 0, 1), V(0.001, 0, 1)},        {V(-0.6, -0.8, 0), V(-0.6, -0.8, 0)},
        {V(0, 0, -5), V(0, 0, -1)},               {V(-0.0005, 0, 1), V(0, 0, 1)},
        {V(-3, -4, 0), V(-0.6, -0.8, 0)},         {V(0.001, -0.0025, 1), V(0.001, -0.002, 1)},
    };
    for (const auto& c : cases) {
        CsgQvmlNormalMap map;
        EXPECT_EQ(GetQvmlNormalNumber(map, c.normal), 1);
        ASSERT_EQ(map.normals.size(), 1u);
        EXPECT_EQ(map.normals[0].x, c.rounded.x) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
        EXPECT_EQ(map.normals[0].y, c.rounded.y) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
        EXPECT_EQ(map.normals[0].z, c.rounded.z) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    }
}

// The mesh element written from the mesh while the document is written:
// the same bytes as the element built in memory first, and the same as the
// save wrote before it streamed the mesh (data/rich-mesh-export.txt, written
// by the export that built the element).
namespace {

// The document as written, plain or indented.
std::string WrittenText(const Project& project, bool indent) {
    std::ostringstream out;
    CxmlFormatter formatter(out, indent);
    formatter.Write(project.document);
    EXPECT_TRUE(out.good());
    return out.str();
}

// Texture records on the corners of a face, in loop order, on a channel.
void MapFaceOn(CsgMesh& mesh, CqvFace* face, int channel, double shift, int corners) {
    CqvHalfEdge* h = face->halfEdge;
    for (int i = 0; i < corners; ++i, h = h->previous) {
        auto* uv = new CqvUV(V(h->origin->x / 7 + shift, h->origin->y / 3 - shift, 1));
        mesh.GetTopoMesh().AdoptUV(uv);
        h->SetUV(channel, uv);
    }
}

// What the export treats apart: a fan of more sides than the fan reader
// keeps, borders, sharp edges, quads and a pentagon, a vertex no face
// takes, texture records on two channels (faces mapped at every corner, one
// that is not, corners whose current channel is the second), and faces
// with no material, one and two.
struct RichMesh {
    CqvDatabase database{true};
    CsgMaterialMgr manager{&database};
    CsgMesh mesh;
    std::vector<CqvFace*> faces;

    RichMesh() {
        database.SetMaterialMgr(&manager);
        auto* red = new TestMaterial;
        auto* blue = new TestMaterial;
        database.AddEntity(red, false);
        database.AddEntity(blue, false);
        const int redGroup = manager.NewFaceGroupForMaterial(red);
        const int blueGroup = manager.NewFaceGroupForMaterial(blue);

        CqvTopoMesh& topo = mesh.GetTopoMesh();
        scenetest::BuildBumpyField(topo, 4, 18);
        CqvTopoMeshAPI(&topo).AddVertex(V(9, 9, 9));
        scenetest::BuildFaces(
            topo, {{10, 0, 0}, {11, 0, 0.5}, {12, 0, 0}, {12, 1, 0}, {11, 1, 1}, {10, 1, 0}, {11, 2, 0}},
            {{0, 1, 4, 5}, {1, 2, 3, 4}, {5, 4, 3, 6, 0}});
        for (int i = 0; i < mesh.GetFaceCount(); ++i)
            faces.push_back(mesh.GetFace(i));
        const int n = static_cast<int>(faces.size());
        MapFaceOn(mesh, faces[0], 0, 0.0, 3);
        MapFaceOn(mesh, faces[1], 0, 0.0, 3);
        MapFaceOn(mesh, faces[5], 0, 0.25, 2); // not every corner
        MapFaceOn(mesh, faces[6], 1, 0.5, 3);
        MapFaceOn(mesh, faces[6], 0, 0.75, 3);
        MapFaceOn(mesh, faces[n - 2], 1, 0.125, 4);
        for (CqvHalfEdge* h = faces[n - 2]->halfEdge;;) {
            h->channel = 1;
            h = h->previous;
            if (h == faces[n - 2]->halfEdge)
                break;
        }
        faces[2]->AddMaterialId(redGroup);
        faces[3]->AddMaterialId(blueGroup);
        faces[3]->AddMaterialId(redGroup);
        faces[7]->AddMaterialId(77); // no recorded group: written as it is
        faces[n - 1]->AddMaterialId(blueGroup);
        faces[n - 3]->AddMaterialId(9); // the default material's own id
    }
};

struct Case {
    const char* name;
    bool normals;
    bool groups;
    int defaultId;
    bool manager;
};

const Case kCases[] = {
    {"plain", false, false, 0, false},  {"normals", true, false, 0, false},  {"groups", false, true, 9, true},
    {"raw ids", false, true, 0, false}, {"everything", true, true, 9, true},
};

CsgMeshExportOptions OptionsOf(const Case& c, RichMesh& rich, CqvmlMesh* element) {
    CsgMeshExportOptions options;
    options.mesh = element;
    options.writeNormals = c.normals;
    options.writeMaterialGroups = c.groups;
    options.defaultMaterialId = c.defaultId;
    options.materialMgr = c.manager ? &rich.manager : nullptr;
    return options;
}

} // namespace

TEST(MeshQvmlTest, StreamedMeshWritesTheBuiltElementsBytes) {
    RichMesh rich;
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/rich-mesh-export.txt", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string frozen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::string built;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Project element;
        ASSERT_TRUE(rich.mesh.ExportToQvml(OptionsOf(c, rich, element.mesh)));
        const int records = rich.mesh.GetTopoMesh().UVRecords().GetCount();
        Project streamed;
        ASSERT_TRUE(CsgStreamMeshToQvml(rich.mesh, OptionsOf(c, rich, streamed.mesh)));
        // Nothing is made before the document is written.
        EXPECT_EQ(streamed.mesh->GetChildCount(), 0);
        for (const bool indent : {false, true})
            EXPECT_EQ(WrittenText(streamed, indent), WrittenText(element, indent)) << "indent " << indent;
        // The mesh is left as the built export leaves it.
        EXPECT_EQ(rich.mesh.GetTopoMesh().UVRecords().GetCount(), records);
        for (int i = 0; i < rich.mesh.GetVertexCount(); ++i)
            ASSERT_EQ(rich.mesh.GetVertex(i)->stamp, 0);
        built += std::string("== ") + c.name + "\n" + WrittenText(element, false);
    }
    EXPECT_EQ(built, frozen);
}

// The export's tables stay from one export to the next on a thread: what a
// larger mesh left in them (states, normals, corners and swept sums of every
// face and vertex) must not show in the next mesh's element: the rich mesh's
// mapped faces and crossed fans leave some of them unset, and a plain field
// is written from the recorded corners.
TEST(MeshQvmlTest, ExportAfterALargerMeshWritesWhatAFirstExportDoes) {
    RichMesh rich;
    CsgMesh field;
    scenetest::BuildBumpyField(field.GetTopoMesh(), 3, 4);
    const Case& everything = kCases[4];
    struct Target {
        const char* name;
        CsgMesh& mesh;
        std::string first;
    };
    Target targets[] = {{"rich", rich.mesh, {}}, {"field", field, {}}};
    for (Target& target : targets)
        std::thread([&] {
            Project element;
            ASSERT_TRUE(CsgStreamMeshToQvml(target.mesh, OptionsOf(everything, rich, element.mesh)));
            target.first = WrittenText(element, false);
        }).join();

    CsgMesh larger;
    scenetest::BuildBumpyField(larger.GetTopoMesh(), 9, 5);
    for (const bool largerNormals : {true, false})
        for (Target& target : targets)
            for (const bool streamed : {true, false}) {
                SCOPED_TRACE(std::string(target.name) + (largerNormals ? " after normals" : " after none") +
                             (streamed ? ", streamed" : ", built"));
                ASSERT_FALSE(target.first.empty());
                Project before;
                CsgMeshExportOptions options;
                options.mesh = before.mesh;
                options.writeNormals = largerNormals;
                ASSERT_TRUE(CsgStreamMeshToQvml(larger, options));
                WrittenText(before, false);
                Project element;
                const CsgMeshExportOptions targetOptions = OptionsOf(everything, rich, element.mesh);
                ASSERT_TRUE(streamed ? CsgStreamMeshToQvml(target.mesh, targetOptions)
                                     : target.mesh.ExportToQvml(targetOptions));
                EXPECT_EQ(WrittenText(element, false), target.first);
            }
}

// Stamps that other work left on the mesh neither change the element nor
// outlive the export: it leaves every stamp at 0, as it always has.
TEST(MeshQvmlTest, ExportIgnoresAndClearsLeftStamps) {
    RichMesh rich;
    CqvTopoMesh& topo = rich.mesh.GetTopoMesh();
    // Calls visit(stamp) for the mesh's own and every listed entity's stamp.
    const auto eachStamp = [&topo](auto visit) {
        const auto all = [&visit](auto& list) {
            for (int i = 0; i < list.GetCount(); ++i)
                visit(list[i]->stamp);
        };
        all(topo.Vertices());
        all(topo.Faces());
        all(topo.Edges());
        all(topo.UVRecords());
        visit(topo.stamp);
    };
    const auto stampAll = [&](std::int32_t value) {
        eachStamp([value](std::int32_t& stamp) { stamp = value; });
    };
    const auto allCleared = [&] {
        int left = 0;
        eachStamp([&left](std::int32_t& stamp) { left += stamp != 0 ? 1 : 0; });
        return left == 0;
    };
    for (const Case& c : kCases)
        for (const bool streamed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (streamed ? ", streamed" : ", built"));
            const auto exported = [&] {
                Project element;
                const CsgMeshExportOptions options = OptionsOf(c, rich, element.mesh);
                EXPECT_TRUE(streamed ? CsgStreamMeshToQvml(rich.mesh, options)
                                     : rich.mesh.ExportToQvml(options));
                return WrittenText(element, false);
            };
            stampAll(0);
            const std::string clean = exported();
            for (const std::int32_t left : {5, -3}) {
                stampAll(left);
                EXPECT_EQ(exported(), clean) << "stamps " << left;
                EXPECT_TRUE(allCleared()) << "stamps " << left;
            }
        }
}

TEST(MeshQvmlTest, EmptyMeshIsAnEmptyElement) {
    CsgMesh mesh;
    Project element;
    Project streamed;
    CsgMeshExportOptions options;
    options.writeNormals = true;
    options.writeMaterialGroups = true;
    options.defaultMaterialId = 3;
    options.mesh = element.mesh;
    ASSERT_TRUE(mesh.ExportToQvml(options));
    options.mesh = streamed.mesh;
    ASSERT_TRUE(CsgStreamMeshToQvml(mesh, options));
    const std::string text = WrittenText(streamed, false);
    EXPECT_NE(text.find("<MESH/>"), std::string::npos) << text;
    EXPECT_EQ(text, WrittenText(element, false));
    options.mesh = nullptr;
    EXPECT_FALSE(CsgStreamMeshToQvml(mesh, options));
}

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(dir);
    }
    return names;
}

} // namespace

// The file may grow no further (as on a full disk) while the mesh is being
// written into it: the save fails and the old file stays as it was.
TEST(MeshQvmlTest, SaveThatRunsOutOfRoomKeepsTheOldFile) {
    std::string folder = ::testing::TempDir() + "tfmeshstream-XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/project.qvi";
    {
        CqvDatabase database(true);
        CsgMaterialMgr manager(&database);
        database.SetMaterialMgr(&manager);
        auto* mesh = new CsgMesh;
        mesh->SetName("field");
        scenetest::BuildBumpyField(mesh->GetTopoMesh(), 60, 5);
        database.AddEntity(mesh, false);
        ASSERT_TRUE(database.SaveQvml(CqvString(path), 2, -1, true));
        const std::string old = ReadFile(path);
        ASSERT_GT(old.size(), std::size_t(4) << 16);
        mesh->GetVertex(0)->z = 0.5;

        rlimit saved{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = std::size_t(1) << 16;
        const auto handler = ::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = database.SaveQvml(CqvString(path), 2, -1, true);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, handler);
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"project.qvi"});

        // With room again the change is saved.
        ASSERT_TRUE(database.SaveQvml(CqvString(path), 2, -1, true));
        EXPECT_NE(ReadFile(path), old);
        database.RemoveAll();
    }
    for (const std::string& name : NamesIn(folder))
        ::unlink((folder + "/" + name).c_str());
    ::rmdir(folder.c_str());
}
