// The mesh element written from the mesh while the document is written:
// the same bytes as the element built in memory first, and the same as the
// save wrote before it streamed the mesh (data/rich-mesh-export.txt, written
// by the export that built the element).
#include "database/CqvDatabase.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "qvml/CqvmlDocument.h"
#include "qvml/CqvmlProject.h"
#include "qvml/CxmlFormatter.h"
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

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using V = CqvVect3<double>;

class TestMaterial : public CsgMaterial {
public:
    void Begin(CsgDrawContext&) override {}
    void End(CsgDrawContext&) override {}
    void Apply(CsgDrawContext&) override {}
};

struct Project {
    Project() : mesh(document.NewProject()->AddSceneObject()->AddMesh()) {}
    CqvmlDocument document;
    CqvmlMesh* mesh;
};

std::string TextOf(const Project& project, bool indent) {
    std::ostringstream out;
    CxmlFormatter formatter(out, indent);
    formatter.Write(project.document);
    EXPECT_TRUE(out.good());
    return out.str();
}

// Texture records on the corners of a face, in loop order, on a channel.
void MapFace(CsgMesh& mesh, CqvFace* face, int channel, double shift, int corners) {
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
        MapFace(mesh, faces[0], 0, 0.0, 3);
        MapFace(mesh, faces[1], 0, 0.0, 3);
        MapFace(mesh, faces[5], 0, 0.25, 2); // not every corner
        MapFace(mesh, faces[6], 1, 0.5, 3);
        MapFace(mesh, faces[6], 0, 0.75, 3);
        MapFace(mesh, faces[n - 2], 1, 0.125, 4);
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

TEST(MeshStreamTest, StreamedMeshWritesTheBuiltElementsBytes) {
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
            EXPECT_EQ(TextOf(streamed, indent), TextOf(element, indent)) << "indent " << indent;
        // The mesh is left as the built export leaves it.
        EXPECT_EQ(rich.mesh.GetTopoMesh().UVRecords().GetCount(), records);
        for (int i = 0; i < rich.mesh.GetVertexCount(); ++i)
            ASSERT_EQ(rich.mesh.GetVertex(i)->stamp, 0);
        built += std::string("== ") + c.name + "\n" + TextOf(element, false);
    }
    EXPECT_EQ(built, frozen);
}

TEST(MeshStreamTest, EmptyMeshIsAnEmptyElement) {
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
    const std::string text = TextOf(streamed, false);
    EXPECT_NE(text.find("<MESH/>"), std::string::npos) << text;
    EXPECT_EQ(text, TextOf(element, false));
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
TEST(MeshStreamTest, SaveThatRunsOutOfRoomKeepsTheOldFile) {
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
