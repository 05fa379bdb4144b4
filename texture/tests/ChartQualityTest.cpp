// Every chart the energy layout makes, on synthetic surfaces and on the
// meshes of other tools kept in the repository, faces one way, overlaps
// nowhere, stays close to the surface's own lengths and keeps its angles
// about as well as a conformal map of the same faces. A chart that no flat
// map fits is split by the partition, or flagged.
#include "ChartChecker.h"
#include "MeshObjectFixtures.h"
#include "PatchFixtures.h"
#include "TestUnfolder.h"

#include "scene/objects/CsgObjTriangleReader.h"
#include "texture/CqvTxPatchBorder.h"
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

// Scales and moves the coordinates, one factor for both, into the unit
// square, as the checker reads them.
void Normalise(CqvTxUVPatch& patch) {
    double u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        const CqvTxPoint2D* p = patch.Points()[i];
        u0 = std::min(u0, p->u), u1 = std::max(u1, p->u);
        v0 = std::min(v0, p->v), v1 = std::max(v1, p->v);
    }
    const double side = std::max(u1 - u0, v1 - v0) * 1.02;
    for (int i = 0; i < patch.Points().GetCount(); ++i) {
        CqvTxPoint2D* p = patch.Points()[i];
        p->u = 0.01 + (p->u - u0) / side;
        p->v = 0.01 + (p->v - v0) / side;
    }
}

// The reference: the unfolder's own conformal (least-squares) map of the
// same faces, checked like the layouts.
ChartReport Conformal(CqvTopoMesh* mesh, const CqvCollection<CqvFace*>& faces) {
    CqvTxUVPatch patch(mesh);
    if (!patch.Build(faces, false))
        return {};
    CountingUnfolder unfolder(&patch);
    unfolder.Unfold();
    if (!unfolder.LayConformal())
        return {};
    Normalise(patch);
    return CheckChart(patch);
}

// Mean angle distortion within 1.02 times the conformal map's, the 99th
// percentile within 1.1 times, Sander's L2 stretch within 1.05 times.
void ExpectNearConformal(const ChartReport& laid, const ChartReport& conformal) {
    constexpr double kRounding = 1.0 + 1e-9;
    ASSERT_GT(conformal.angleMean, 0.0) << "no conformal map";
    EXPECT_LE(laid.angleMean, 1.02 * kRounding * conformal.angleMean)
        << laid.Describe() << "\nconformal " << conformal.Describe();
    EXPECT_LE(laid.angleHigh, 1.1 * kRounding * conformal.angleHigh)
        << laid.Describe() << "\nconformal " << conformal.Describe();
    EXPECT_LE(laid.stretchL2, 1.05 * kRounding * conformal.stretchL2)
        << laid.Describe() << "\nconformal " << conformal.Describe();
}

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

// Partitions the object by the angle and lays out every patch: each clean
// and near its conformal map.
void ExpectEveryPatchNearConformal(MeshObject& m, bool greedy, double angle, int leastPatches) {
    CtxSimpleMeshPartitioner partitioner(&m.object);
    if (greedy)
        partitioner.PartitionGreedy(angle);
    else
        partitioner.PartitionSimple(angle);
    const CqvCollection<CqvCollection<CqvFace*>>& patches = partitioner.GetPatches();
    ASSERT_GE(patches.GetCount(), leastPatches);
    for (int i = 0; i < patches.GetCount(); ++i) {
        SCOPED_TRACE("patch " + std::to_string(i));
        const Laid laid = LayOut(&m.object.GetTopoMesh(), patches[i]);
        EXPECT_EQ(laid.status, 0);
        EXPECT_TRUE(laid.report.Clean()) << laid.report.Describe();
        ExpectNearConformal(laid.report, Conformal(&m.object.GetTopoMesh(), patches[i]));
    }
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
        {"height field of 50,000 faces", [](Mesh& m) { Grid(m, 159, 158, 0.05, true, Bump); }, 1.06},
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
        ExpectNearConformal(laid.report, Conformal(&m.mesh, m.AllFaces()));
    }
}

// Closed shapes come apart into charts by the partition's angle; each chart
// keeps its angles like a conformal map of it.
TEST(ChartQuality, PartitionedClosedShapesKeepTheirAngles) {
    struct Case {
        const char* name;
        std::function<void(MeshObject&)> make;
    };
    const std::vector<Case> cases = {
        {"capped cylinder", [](MeshObject& m) { CappedCylinder(m, 32, 8, 1.0, 2.0); }},
        {"sphere", [](MeshObject& m) { Sphere(m, 48, 24, 1.0); }},
    };
    for (const Case& c : cases)
        for (const bool greedy : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (greedy ? ", greedy partition" : ", partition by angle"));
            MeshObject m;
            c.make(m);
            ExpectEveryPatchNearConformal(m, greedy, 90.0, 3);
        }
}

// A spiral ramp: one patch by its normals, yet every flat map of its six
// turns overlaps itself. Laid out whole it is flagged; the partition splits
// it into pieces that each lie clean and keep their angles.
TEST(ChartQuality, RibbonThatNoFlatMapFitsIsSplitIntoCleanCharts) {
    MeshObject m;
    Ribbon(m, 0.2, 6.0, 0.1, 1000, 6);
    ASSERT_EQ(m.object.GetFaces().GetCount(), 12000);
    CtxSimpleMeshPartitioner partitioner(&m.object);
    partitioner.PartitionSimple(90.0);
    ASSERT_EQ(partitioner.GetPatches().GetCount(), 1);
    const Laid whole = LayOut(&m.object.GetTopoMesh(), partitioner.GetPatches()[0]);
    EXPECT_GT(whole.status, 0) << "not silently kept: " << whole.report.Describe();

    EXPECT_GT(partitioner.SplitUnflattenable(), 0);
    const CqvCollection<CqvCollection<CqvFace*>>& pieces = partitioner.GetPatches();
    ASSERT_GE(pieces.GetCount(), 7) << "more than a turn does not lie flat";
    int faces = 0;
    for (int i = 0; i < pieces.GetCount(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        faces += pieces[i].GetCount();
        const Laid laid = LayOut(&m.object.GetTopoMesh(), pieces[i]);
        EXPECT_EQ(laid.status, 0);
        EXPECT_TRUE(laid.report.Clean()) << laid.report.Describe();
        const ChartReport conformal = Conformal(&m.object.GetTopoMesh(), pieces[i]);
        EXPECT_EQ(conformal.overlapping, 0);
        ExpectNearConformal(laid.report, conformal);
        EXPECT_LT(laid.report.maxDistortion, 1.5) << "no face takes far more than its share";
    }
    EXPECT_EQ(faces, 12000);
}

// A finger four times as long as its radius, laid out whole: its conformal
// map, and every layout near it, gives the closed end a sliver of its
// share of the texels. Flagged whole, it is split into clean charts.
TEST(ChartQuality, LimbThatAConformalMapShrinksIsFlaggedAndSplit) {
    MeshObject m;
    Finger(m, 24, 24, 0.25, 1.0);
    const int total = m.object.GetFaces().GetCount();
    CqvCollection<CqvFace*> all;
    for (int i = 0; i < total; ++i)
        all.Add(m.object.GetFaces()[i]);
    CqvTopoMesh* mesh = &m.object.GetTopoMesh();
    const Laid whole = LayOut(mesh, all);
    EXPECT_GT(whole.status, 0) << "not silently kept: " << whole.report.Describe();
    EXPECT_GT(whole.report.stretchL2, 1.5) << whole.report.Describe();

    CtxSimpleMeshPartitioner partitioner(&m.object);
    partitioner.GetPatches().Add(all);
    EXPECT_GT(partitioner.SplitUnflattenable(), 0);
    const CqvCollection<CqvCollection<CqvFace*>>& pieces = partitioner.GetPatches();
    int faces = 0;
    for (int i = 0; i < pieces.GetCount(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        faces += pieces[i].GetCount();
        const Laid laid = LayOut(mesh, pieces[i]);
        EXPECT_EQ(laid.status, 0);
        EXPECT_TRUE(laid.report.Clean()) << laid.report.Describe();
        EXPECT_LT(laid.report.stretchL2, 1.5) << laid.report.Describe();
        ExpectNearConformal(laid.report, Conformal(mesh, pieces[i]));
    }
    EXPECT_EQ(faces, total);
}

// A spider-like mesh, laid out as the extraction does a mesh of its size:
// partition by angle, split what no flat map fits, lay out each patch. The
// strips of the body around the legs' joints project flat only by
// squeezing steep faces, and every map near their own shape overlaps
// itself; by a wide angle the legs join the body's charts, and a conformal
// map shrinks them to a few texels. Such a patch is never laid out
// silently, and the split leaves none of them.
TEST(ChartQuality, SpiderLikeMeshGivesCleanChartsOrAWarning) {
    struct Case {
        double angle;                  // of the partition
        double stretch, share, angles; // largest L2 stretch, face share, face angle distortion
        bool unsplit;                  // the partition's patches laid out too (the wide ones are slow
                                       // to flatten, and the finger shows them flagged)
    };
    for (const Case& c : {Case{90.0, 1.25, 4.0, 2.0, true}, Case{180.0, 1.5, 10.0, 3.0, false}}) {
        SCOPED_TRACE("partition by " + std::to_string(c.angle) + " degrees");
        MeshObject m;
        Spider(m);
        const int total = m.object.GetFaces().GetCount();
        ASSERT_GE(total, 5000);
        ASSERT_LE(total, 20000);
        CqvTopoMesh* mesh = &m.object.GetTopoMesh();
        {
            CqvCollection<CqvFace*> all;
            for (int i = 0; i < total; ++i)
                all.Add(m.object.GetFaces()[i]);
            CqvTxUVPatch whole(mesh);
            ASSERT_TRUE(whole.Build(all, false));
            ASSERT_EQ(CqvTxPatchBorder(&whole).Trace(), 0) << "the legs are joined to the body";
        }
        CtxSimpleMeshPartitioner partitioner(&m.object);
        partitioner.PartitionSimple(c.angle);
        const CqvCollection<CqvCollection<CqvFace*>>& patches = partitioner.GetPatches();
        ASSERT_GT(patches.GetCount(), 8);

        // Unsplit: a patch is laid out within bounds or flagged.
        int flagged = 0;
        for (int i = 0; c.unsplit && i < patches.GetCount(); ++i) {
            SCOPED_TRACE("patch " + std::to_string(i) + " of the partition");
            const Laid laid = LayOut(mesh, patches[i]);
            if (laid.status > 0) {
                ++flagged;
                continue;
            }
            EXPECT_EQ(laid.status, 0);
            EXPECT_TRUE(laid.report.Clean()) << laid.report.Describe();
            ExpectNearConformal(laid.report, Conformal(mesh, patches[i]));
            EXPECT_LT(laid.report.stretchL2, c.stretch * CqvTxEnergyUnfolder::kStretchAllowance)
                << laid.report.Describe();
        }
        if (c.unsplit) {
            EXPECT_GT(flagged, 0) << "some patch of the partition has no flat map within bounds";
        }

        EXPECT_GT(partitioner.SplitUnflattenable(), 0);
        const CqvCollection<CqvCollection<CqvFace*>>& pieces = partitioner.GetPatches();
        int faces = 0;
        for (int i = 0; i < pieces.GetCount(); ++i) {
            SCOPED_TRACE("piece " + std::to_string(i) + " of " + std::to_string(pieces[i].GetCount()) +
                         " faces");
            faces += pieces[i].GetCount();
            const Laid laid = LayOut(mesh, pieces[i]);
            EXPECT_EQ(laid.status, 0);
            EXPECT_TRUE(laid.report.Clean()) << laid.report.Describe();
            const ChartReport conformal = Conformal(mesh, pieces[i]);
            EXPECT_EQ(conformal.overlapping, 0) << conformal.Describe();
            ExpectNearConformal(laid.report, conformal);
            EXPECT_LT(laid.report.angleMax, c.angles) << laid.report.Describe();
            EXPECT_LT(laid.report.stretchL2, c.stretch) << laid.report.Describe();
            EXPECT_LT(laid.report.maxDistortion, c.share) << "no face takes far more than its share";
        }
        EXPECT_EQ(faces, total);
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
            ExpectEveryPatchNearConformal(m, greedy, 60.0, 1);
        }
    }
}

} // namespace
