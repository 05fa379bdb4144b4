// Every chart the energy layout makes, on synthetic surfaces and on the
// meshes of other tools kept in the repository, faces one way, overlaps
// nowhere and stays close to the surface's own lengths.
#include "ChartChecker.h"
#include "MeshObjectFixtures.h"
#include "PatchFixtures.h"
#include "TestUnfolder.h"

#include "scene/objects/CsgObjTriangleReader.h"
#include "texture/CtxSimpleMeshPartitioner.h"

#include <gtest/gtest.h>

#include <string>

using namespace txtest;

namespace {

struct Laid {
    int status = -2;
    int width = 0, height = 0;
    CqvTxEnergyUnfolder::Result result = CqvTxEnergyUnfolder::Result::None;
    ChartReport report;
};

Laid LayOut(CqvTopoMesh* mesh, const CqvCollection<CqvFace*>& faces) {
    Laid out;
    CqvTxUVPatch patch(mesh);
    if (!patch.Build(faces, false))
        return out;
    auto* unfolder = new CountingUnfolder(&patch);
    patch.SetUnfolder(unfolder);
    patch.Layout(512, out.width, out.height, true, true, 0.0, 0, out.status);
    out.result = unfolder->GetResult();
    out.report = CheckChart(patch, out.width, out.height);
    return out;
}

TEST(ChartQuality, SurfacesUnfoldCleanAndNearlyIsometric) {
    struct Case {
        const char* name;
        std::function<void(Mesh&)> make;
        double stretch; // largest Sander L2 stretch accepted
    };
    const std::vector<Case> cases = {
        {"height field", [](Mesh& m) { Grid(m, 40, 36, 0.1, true, Bump); }, 1.06},
        {"steep height field",
         [](Mesh& m) { Grid(m, 30, 30, 0.1, true, [](double x, double y) { return 4.0 * Bump(x, y); }); },
         1.06},
        {"height field with a hole",
         [](Mesh& m) {
             Grid(m, 30, 30, 0.1, true, Bump,
                  [](int i, int j) { return i >= 10 && i < 18 && j >= 12 && j < 20; });
         },
         1.06},
        {"hemisphere", [](Mesh& m) { Hemisphere(m, 64, 24, 1.0); }, 1.14},
        {"half cylinder", [](Mesh& m) { Cylinder(m, 24, 8, 1.0, 2.0, std::numbers::pi); }, 1.06},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        c.make(m);
        const Laid laid = LayOut(&m.mesh, m.AllFaces());
        EXPECT_EQ(laid.status, 0);
        EXPECT_TRUE(laid.report.Clean()) << laid.report.Describe();
        EXPECT_LT(laid.report.stretchL2, c.stretch) << laid.report.Describe();
        EXPECT_EQ(laid.result, CqvTxEnergyUnfolder::Result::Energy);
    }
}

// OBJ files written by other programs, kept with the converters' tests and
// the samples.
TEST(ChartQuality, OtherToolsMeshesGiveCleanCharts) {
    const std::string root = TF_SOURCE_DIR;
    const std::vector<std::string> files = {
        "converters/tests/data/obj/tools/blender-cube.obj", "converters/tests/data/obj/tools/max-groups.obj",
        "converters/tests/data/obj/tools/meshlab-colours.obj",
        "converters/tests/data/obj/tools/numbered-no-final-newline.obj", "samples/house.obj"};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        CsgObjTriangleReader reader;
        ASSERT_TRUE(reader.Read(CqvString((root + "/" + file).c_str())));
        for (const bool greedy : {false, true}) {
            SCOPED_TRACE(greedy ? "greedy partition" : "partition by angle");
            MeshObject m;
            for (const auto& p : reader.m_vertices)
                m.Vertex(p[0], p[1], p[2]);
            for (const auto& t : reader.m_triangles)
                m.Face({t[0], t[1], t[2]});
            ASSERT_GT(m.object.GetFaces().GetCount(), 0);
            CtxSimpleMeshPartitioner partitioner(&m.object);
            if (greedy)
                partitioner.PartitionGreedy(60.0);
            else
                partitioner.PartitionSimple(60.0);
            const CqvCollection<CqvCollection<CqvFace*>>& patches = partitioner.GetPatches();
            ASSERT_GT(patches.GetCount(), 0);
            for (int i = 0; i < patches.GetCount(); ++i) {
                SCOPED_TRACE("patch " + std::to_string(i));
                const Laid laid = LayOut(&m.object.GetTopoMesh(), patches[i]);
                EXPECT_EQ(laid.status, 0);
                EXPECT_TRUE(laid.report.Clean()) << laid.report.Describe();
            }
        }
    }
}

} // namespace
