/*
 * Fills small meshes, runs the drawers over them and compares the float arrays, counts and results
 * they leave. A drawer gathers corners through AddFace or Build, hands them out through GetArray
 * and GetUsedCount, and keeps them until Reset. Tests that compare whole smooth builds read them
 * through DrawnCorners, since a build may leave corners drawn by index. The select buffer is
 * checked by the calls it makes, which a subclass records. The tests share one piece of state, the
 * smooth drawer's static face threshold, and those that change it put it back on leaving.
 */
#include "mesh/CqvEdge.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "mesh/TopoHelpers.h"
#include "scene/drawing/CglDefaultSubDrawer.h"
#include "scene/drawing/CglFaceDrawer.h"
#include "scene/drawing/CglFlatDrawer.h"
#include "scene/drawing/CglLineDrawer.h"
#include "scene/drawing/CglMaterialSubDrawer.h"
#include "scene/drawing/CglSelectBuffer.h"
#include "scene/drawing/CglSmoothDrawer.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "scene/tests/drawing/DrawnCorners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>
#include <utility>

using scenetest::BuildBox;
using scenetest::BuildFaces;
using scenetest::DrawnCorners;

namespace {

// Refuses each face and edge but counts Begin and End, so a test can tell a filter that was run
// and refused from one that was not consulted.
class CountingFilter : public CglSubDrawer {
public:
    using CglSubDrawer::Accept;
    // Overriding some overloads of Accept would hide the base's others; the using declaration
    // above keeps them callable.
    bool Accept(CqvFace*) override { return false; }
    bool Accept(CqvEdge*) override { return false; }
    void Begin(CqvTopoMesh&) override { ++begins; }
    void End(CqvTopoMesh&) override { ++ends; }
    int begins = 0;
    int ends = 0;
};

// Records what the select buffer would send to the selection pass.
class RecordingSelectBuffer : public CglSelectBuffer {
public:
    // One entry per PushName, in call order. Triangles are only counted, while polygons leave
    // their corner count, so a quad sent whole reads as triangles 0 and polygonSizes {4}.
    struct Sent {
        int name;
        int triangles = 0;
        std::vector<int> polygonSizes;
    };
    std::vector<Sent> sent;
    // Names pushed and not yet popped; zero after a build means the pushes and pops balance.
    int depth = 0;

protected:
    void PushName(int name) override {
        ++depth;
        sent.push_back({name, 0, {}});
    }
    void PopName() override { --depth; }
    // Adds to the entry of the latest name, so a name must have been pushed first: back() on an
    // empty vector is undefined. The same holds for SendPolygon.
    void SendTriangle(int, int, int) override { ++sent.back().triangles; }
    void SendPolygon(const int*, int count) override { sent.back().polygonSizes.push_back(count); }
};

// Gives the draw hooks empty bodies so that a material can be made without drawing; the filter
// test needs just its id and face groups.
class TestMaterial : public CsgMaterial {
public:
    void Begin(CsgDrawContext&) override {}
    void End(CsgDrawContext&) override {}
    void Apply(CsgDrawContext&) override {}
};

} // namespace

// An empty mesh and a mesh with all faces refused both leave a valid drawer with nothing to draw,
// but Build tells them apart: true for the first, false for the second. Validity says that a build
// ran, not that it found anything.
TEST(DrawersTest, EmptyMeshAndRefusingFilter) {
    CqvTopoMesh empty;
    CglFaceDrawer plain;
    EXPECT_FALSE(plain.IsValid());
    EXPECT_TRUE(plain.Build(empty, nullptr));
    EXPECT_TRUE(plain.IsValid());
    EXPECT_FALSE(plain.Draw());

    CqvTopoMesh box;
    BuildBox(box);
    CountingFilter none;
    CglSmoothDrawer smooth;
    EXPECT_FALSE(smooth.Build(box, &none));
    EXPECT_TRUE(smooth.IsValid());
    EXPECT_FALSE(smooth.Draw());
    EXPECT_EQ(none.begins, 1);
    EXPECT_EQ(none.ends, 1);

    CglLineDrawer lines;
    EXPECT_FALSE(lines.Build(box, &none));
    EXPECT_TRUE(lines.IsValid());
    EXPECT_FALSE(lines.Draw());
    // The filter also served the smooth build above, so its count goes on from 1.
    EXPECT_EQ(none.begins, 2);
}

// Each format costs a fixed number of floats per corner. The quad makes two triangles and the
// other face one, so the smooth drawer holds 2 * 3 * 8 = 48 floats after the first face and 72
// after the second.
TEST(DrawersTest, TrianglesPerFaceAndFloatsPerVertex) {
    CqvTopoMesh mesh;
    BuildFaces(mesh, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {3, 0, 0}, {4, 0, 0}, {4, 1, 0}},
               {{0, 1, 2, 3}, {4, 5, 6}});
    struct Case {
        const char* name;
        CglFaceDrawer* drawer;
        int floats;
    };
    CglFaceDrawer plain;
    CglFlatDrawer flat;
    CglSmoothDrawer smooth;
    for (const Case& c : {Case{"plain", &plain, 3}, Case{"flat", &flat, 4}, Case{"smooth", &smooth, 8}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.drawer->AddFace(mesh.GetFace(0)));
        EXPECT_EQ(c.drawer->GetUsedCount(), 2 * 3 * c.floats); // a quad: two triangles
        EXPECT_TRUE(c.drawer->AddFace(mesh.GetFace(1)));
        EXPECT_EQ(c.drawer->GetUsedCount(), 3 * 3 * c.floats);
        EXPECT_TRUE(c.drawer->Draw());
    }
    // The last triangle's corners are the triangle's own positions.
    const float* a = plain.GetArray() + 18;
    // The quad's six corners take the first 6 * 3 = 18 floats, so the triangle begins there. Its
    // corners are sorted so that the check does not depend on which one the drawer starts from.
    std::vector<std::vector<float>> corners;
    for (int i = 0; i < 3; ++i)
        corners.push_back({a[3 * i], a[3 * i + 1], a[3 * i + 2]});
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<std::vector<float>>{{3, 0, 0}, {4, 0, 0}, {4, 1, 0}}));
}

// The select buffer sends names and shapes during Build itself, so Build returns false, the buffer
// stays invalid and Draw has nothing to do. The filter passed in gets no Begin, and its refusals
// drop no face.
TEST(DrawersTest, SelectBufferNamesEveryFaceAndSendsConvexRestWhole) {
    CqvTopoMesh mesh;
    // The middle face is flat as a line: it yields nothing but keeps its name.
    BuildFaces(mesh,
               {{0, 0, 0},
                {1, 0, 0},
                {1, 1, 0},
                {0, 1, 0},
                {5, 0, 0},
                {6, 0, 0},
                {7, 0, 0},
                {9, 0, 0},
                {10, 0, 0},
                {10, 1, 0},
                {8, 0, 0}},
               {{0, 1, 2, 3}, {4, 5, 6, 10}, {7, 8, 9}});
    RecordingSelectBuffer buffer;
    CountingFilter ignored;
    EXPECT_FALSE(buffer.Build(mesh, &ignored));
    EXPECT_FALSE(buffer.IsValid());
    EXPECT_EQ(ignored.begins, 0);
    EXPECT_EQ(buffer.depth, 0);
    ASSERT_EQ(buffer.sent.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(buffer.sent[static_cast<std::size_t>(i)].name, i);
    EXPECT_EQ(buffer.sent[0].triangles, 0);
    EXPECT_EQ(buffer.sent[0].polygonSizes, std::vector<int>{4});
    EXPECT_EQ(buffer.sent[1].triangles, 0);
    EXPECT_TRUE(buffer.sent[1].polygonSizes.empty());
    // A triangle may go out by either call, so the two counts together must make one.
    EXPECT_EQ(buffer.sent[2].triangles + static_cast<int>(buffer.sent[2].polygonSizes.size()), 1);
    EXPECT_FALSE(buffer.Draw());
}

// A face is left out when all its corners lie beyond the same plane of the pick volume. One whose
// corners lie beyond different planes is kept, since it may still cross the volume.
TEST(DrawersTest, SelectBufferLeavesOutOnlyFacesWhollyBeyondOnePlane) {
    // The clip volume of identity matrices is the cube [-1, 1]^3; the model
    // view moves the mesh along x.
    CqvTopoMesh mesh;
    BuildFaces(mesh,
               {{0, 0, 0},
                {0.5, 0, 0},
                {0, 0.5, 0}, // 0: inside
                {2, 0, 0},
                {3, 0, 0},
                {2, 1, 0}, // 1: beyond x = 1
                {-5, -5, 0},
                {5, -5, 0},
                {0, 5, 0}, // 2: over the volume, corners beyond different planes
                {0, 0, -2},
                {1, 0, -2},
                {0, 1, -2}, // 3: beyond z = -1
                {1.000001, 0, 0},
                {2, 0, 0},
                {2, 0.5, 0}, // 4: one corner on x = 1 within rounding
                {0.5, 2, 0.5},
                {0.5, 2, -3},
                {3, 2, -3}}, // 5: beyond y = 1 only
               {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14}, {15, 16, 17}});
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The names left after a shift along x. With -2.5, face 1 comes to x from -0.5 to 0.5 and
    // enters, face 0 goes to -2.5 to -2 and drops out, and face 2 spans -7.5 to 2.5 and stays.
    // With 20, even face 2 starts at 15, beyond x = 1.
    struct Case {
        double shiftX;
        std::vector<int> names;
    } cases[] = {{0.0, {0, 2, 4}}, {-2.5, {1, 2, 4}}, {3.0, {2}}, {20.0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shiftX);
        double modelView[16];
        std::copy(std::begin(identity), std::end(identity), modelView);
        // The matrix is stored by columns, as in OpenGL, so element 12 is the translation along x.
        modelView[12] = c.shiftX;
        RecordingSelectBuffer buffer;
        buffer.SetPickVolume(CglPickVolume(identity, modelView));
        buffer.Build(mesh, nullptr);
        std::vector<int> names;
        for (const auto& sent : buffer.sent)
            names.push_back(sent.name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(buffer.depth, 0);
        // Without a volume every face goes again.
        buffer.SetPickVolume(std::nullopt);
        buffer.sent.clear();
        buffer.Build(mesh, nullptr);
        EXPECT_EQ(buffer.sent.size(), 6u);
    }
}

// Each triangle adds 9 floats. Three fit into 32 (27), the fourth needs 36 and doubles the array
// to 64, seven fit there (63), and the eighth needs 72 and doubles it to 128, which holds all 99.
// Reset drops the contents but keeps the room.
TEST(DrawersTest, ArrayGrowsByDoublingAndResetKeepsIt) {
    CqvTopoMesh mesh;
    std::vector<CqvFace*> faces;
    for (int i = 0; i < 11; ++i) {
        const double x = 2.0 * i;
        // BuildFaces adds to the mesh and returns the faces of this call, so made[0] is the new
        // triangle.
        auto made = BuildFaces(mesh, {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}}, {{0, 1, 2}});
        faces.push_back(made[0]);
    }
    CglFaceDrawer drawer;
    EXPECT_EQ(drawer.GetCapacity(), 32);
    std::vector<std::int64_t> capacities{drawer.GetCapacity()};
    for (CqvFace* f : faces) {
        drawer.AddFace(f);
        if (drawer.GetCapacity() != capacities.back())
            capacities.push_back(drawer.GetCapacity());
    }
    EXPECT_EQ(drawer.GetUsedCount(), 99);
    EXPECT_EQ(capacities, (std::vector<std::int64_t>{32, 64, 128}));
    drawer.Reset();
    EXPECT_EQ(drawer.GetCapacity(), 128);
    EXPECT_EQ(drawer.GetUsedCount(), 0);
    EXPECT_FALSE(drawer.Draw());
    // Build appends: a second build without reset doubles the contents.
    EXPECT_TRUE(drawer.Build(mesh, nullptr));
    EXPECT_TRUE(drawer.Build(mesh, nullptr));
    EXPECT_EQ(drawer.GetUsedCount(), 198);
}

// A growth large enough to ask for large pages keeps what was written and
// gives the room asked for.
TEST(DrawersTest, LargeGrowthKeepsTheArray) {
    // Makes the base's growth functions callable from the test. They work on a bare array and its
    // capacity, so no drawer is needed.
    struct Growing : CglFaceDrawer {
        using CglFaceDrawer::Grow;
        using CglFaceDrawer::kLargeArrayBytes;
        using CglFaceDrawer::MakeRoom;
    };
    std::int64_t capacity = 1000;
    // Taken with malloc and given back with free at the end, so a growth must leave memory that
    // free accepts.
    float* array = static_cast<float*>(std::malloc(static_cast<std::size_t>(capacity) * sizeof(float)));
    ASSERT_NE(array, nullptr);
    for (std::int64_t i = 0; i < capacity; ++i)
        array[i] = static_cast<float>(i);
    // Five floats past the size in kLargeArrayBytes, so both growths below are in the large range.
    const std::int64_t large = Growing::kLargeArrayBytes / static_cast<std::int64_t>(sizeof(float)) + 5;
    Growing::Grow(array, capacity, large);
    EXPECT_EQ(capacity, large);
    // One float is still free and two are asked for, so the capacity doubles. Grow, by contrast,
    // gave exactly the size passed to it.
    Growing::MakeRoom(array, capacity - 1, capacity, 2);
    EXPECT_EQ(capacity, 2 * large);
    // Writes up to the last element, to show that the reported capacity can be used. Values below
    // 1024 are exact in a float, so == is enough to compare them.
    for (std::int64_t i = 1000; i < capacity; ++i)
        array[i] = static_cast<float>(i % 1024);
    bool kept = true;
    for (std::int64_t i = 0; i < 1000; ++i)
        kept = kept && array[i] == static_cast<float>(i);
    EXPECT_TRUE(kept);
    EXPECT_EQ(array[capacity - 1], static_cast<float>((capacity - 1) % 1024));
    std::free(array);
}

// The first float of each vertex holds the face index as bytes, lowest first: 258 is 1 * 256 + 2,
// which reads 2, 1, 0, 0.
TEST(DrawersTest, FlatDrawerCodesTheFaceIndexInTheColourBytes) {
    CqvTopoMesh mesh;
    auto faces = BuildFaces(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // Differs from the face's place in the list, which is 0, so the colour is seen to come from
    // this field.
    faces[0]->index = 258;
    CglFlatDrawer flat;
    flat.Build(mesh, nullptr);
    ASSERT_EQ(flat.GetUsedCount(), 12);
    for (int v = 0; v < 3; ++v) {
        unsigned char bytes[4];
        std::memcpy(bytes, flat.GetArray() + 4 * v, 4);
        EXPECT_EQ(bytes[0], 2);
        EXPECT_EQ(bytes[1], 1);
        EXPECT_EQ(bytes[2], 0);
        EXPECT_EQ(bytes[3], 0);
    }
}

// A corner is laid out as texture coordinates at 0 and 1, normal at 2 to 4 and position at 5 to 7.
// A corner without a mapping gets 0, 0 and nothing from its mapped neighbour.
TEST(DrawersTest, SmoothDrawerCarriesTextureAndNormal) {
    CqvTopoMesh mesh;
    auto faces = BuildFaces(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // One corner mapped, the others not.
    CqvHalfEdge* mapped = faces[0]->halfEdge;
    auto* uv = new CqvUV(CqvVect3<double>(0.25, 0.75, 0));
    mesh.AdoptUV(uv);
    mapped->SetUV(0, uv);
    CglSmoothDrawer smooth;
    smooth.Build(mesh, nullptr);
    ASSERT_EQ(smooth.GetUsedCount(), 24);
    int seenMapped = 0;
    for (int v = 0; v < 3; ++v) {
        const float* f = smooth.GetArray() + 8 * v;
        // Finds the mapped corner by position, as the drawer may start the triangle elsewhere. The
        // three corners differ in x and y, so one alone can match.
        const bool isMapped =
            f[5] == static_cast<float>(mapped->origin->x) && f[6] == static_cast<float>(mapped->origin->y);
        if (isMapped) {
            ++seenMapped;
            EXPECT_EQ(f[0], 0.25f);
            EXPECT_EQ(f[1], 0.75f);
        } else {
            EXPECT_EQ(f[0], 0.0f);
            EXPECT_EQ(f[1], 0.0f);
        }
        // The triangle faces +z or -z; its unit normal is along z.
        EXPECT_FLOAT_EQ(f[2] * f[2] + f[3] * f[3] + f[4] * f[4], 1.0f);
        EXPECT_FLOAT_EQ(std::abs(f[4]), 1.0f);
    }
    EXPECT_EQ(seenMapped, 1);
}

namespace {

// What the smooth drawer emitted, the faces added one at a time (each face's
// normal worked out where it is needed), as the reference for a build.
std::vector<float> FaceByFace(CqvTopoMesh& mesh, CglSubDrawer* filter) {
    // Skips the empty slots that deleted faces leave in the list. The array can be read directly
    // because AddFace alone filled it.
    CglSmoothDrawer drawer;
    CqvEntityList<CqvFace>& faces = mesh.Faces();
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i] != nullptr && (filter == nullptr || filter->Accept(faces[i])))
            drawer.AddFace(faces[i]);
    return std::vector<float>(drawer.GetArray(), drawer.GetArray() + drawer.GetUsedCount());
}

std::vector<float> Built(CglSmoothDrawer& drawer, CqvTopoMesh& mesh, CglSubDrawer* filter) {
    // Build appends, and callers use one drawer for several builds, so the old contents must go
    // first.
    drawer.Reset();
    drawer.Build(mesh, filter);
    return DrawnCorners(drawer);
}

} // namespace

TEST(DrawersTest, SmoothBuildEmitsWhatFaceByFaceEmits) {
    // A sheet folded up along x = 2, the fold sharp in its lower half and
    // smooth in its upper half; quads and two triangles.
    CqvTopoMesh mesh;
    auto faces = BuildFaces(mesh,
                            {{0, 0, 0},
                             {1, 0, 0},
                             {2, 0, 0},
                             {3, 0, 1},
                             {0, 1, 0},
                             {1, 1, 0},
                             {2, 1, 0},
                             {3, 1, 1},
                             {0, 2, 0},
                             {1, 2, 0},
                             {2, 2, 0},
                             {3, 2, 1}},
                            {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {4, 5, 9}, {4, 9, 8}, {5, 6, 10, 9}, {6, 7, 11, 10}});
    // The edge from (2, 0) to (2, 1), the lower half of the fold.
    FindEdgeBetween(mesh.Vertices()[2], mesh.Vertices()[6])->sharp = true;
    // The default filter takes faces without a material, so this mark makes its build differ from
    // the full one.
    faces[2]->AddMaterialId(5);
    CglSmoothDrawer drawer;
    CglDefaultSubDrawer byDefault;

    const std::vector<float> all = Built(drawer, mesh, nullptr);
    // Five quads of two triangles and two single triangles: 12 * 3 * 8 = 288 floats.
    ASSERT_EQ(all.size(), std::size_t{(5 * 2 + 2) * 3 * 8});
    EXPECT_EQ(all, FaceByFace(mesh, nullptr));
    EXPECT_EQ(Built(drawer, mesh, &byDefault), FaceByFace(mesh, &byDefault));

    // Corner (2, 0) of the flat face and of the raised face: the sharp fold
    // keeps their normals apart; corner (2, 2) across the smooth half of the
    // fold has one normal on both sides.
    auto normalAt = [&](const std::vector<float>& array, int face, float x, float y) {
        // Draws the face alone to get its corner at (x, y), looks for the same eight floats in the
        // built array and returns the normal. A corner that is not there fails the test and gives
        // an empty vector.
        CglSmoothDrawer one;
        one.AddFace(faces[static_cast<std::size_t>(face)]);
        for (std::int64_t v = 0; v < one.GetUsedCount(); v += 8) {
            const float* f = one.GetArray() + v;
            if (f[5] == x && f[6] == y) {
                // The same corner with the same normal in the built array.
                bool found = false;
                for (std::size_t w = 0; w < array.size(); w += 8)
                    found = found || std::equal(f, f + 8, array.begin() + static_cast<std::ptrdiff_t>(w));
                EXPECT_TRUE(found);
                return std::vector<float>(f + 2, f + 5);
            }
        }
        ADD_FAILURE() << "no corner at " << x << ", " << y;
        return std::vector<float>{};
    };
    EXPECT_NE(normalAt(all, 1, 2, 0), normalAt(all, 2, 2, 0));
    EXPECT_EQ(normalAt(all, 5, 2, 2), normalAt(all, 6, 2, 2));

    // After an edit the next build sees the new shape: a corner moved, a
    // face gone (a hole in the face list).
    mesh.Vertices()[7]->z = 3;
    // The z above is written straight into the vertex, so the stamp is raised by hand to mark the
    // change.
    ++mesh.stamp;
    ASSERT_TRUE(mesh.DeleteFaceKeepVertices(faces[0]));
    const std::vector<float> edited = Built(drawer, mesh, nullptr);
    EXPECT_EQ(edited.size(), std::size_t{(4 * 2 + 2) * 3 * 8});
    EXPECT_EQ(edited, FaceByFace(mesh, nullptr));
    // The deleted quad came first and took 2 * 3 * 8 = 48 floats. If only its removal showed, the
    // rest of the old array would equal the new one, so a difference shows that the moved corner
    // was seen too.
    EXPECT_NE(edited, std::vector<float>(all.begin() + 2 * 3 * 8, all.end()));
}

namespace {

// Accepts every third face and the whole last row; notes the threads it was called on.
class SomeFacesFilter : public CglSubDrawer {
public:
    using CglSubDrawer::Accept;
    // The choice rests on the slot alone, so two filters of this class pick the same faces. The
    // vector has no lock, so the drawer must ask from one thread at a time.
    bool Accept(CqvFace* face) override {
        seen.push_back(std::this_thread::get_id());
        return face->meshSlot % 3 == 0 || face->meshSlot > 360;
    }
    void Begin(CqvTopoMesh&) override { seen.push_back(std::this_thread::get_id()); }
    void End(CqvTopoMesh&) override { seen.push_back(std::this_thread::get_id()); }
    std::vector<std::thread::id> seen;
};

} // namespace

// Threaded builds must give the floats and the capacity of a build on one thread. That build is
// itself held against the face-by-face array, so the two cannot pass by merely agreeing with each
// other.
TEST(DrawersTest, ThreadedSmoothBuildEmitsWhatOneThreadEmits) {
    // A bumpy grid of quads and triangles with a sharp crease, some mapped
    // corners and faces of no area (fewer triangles than their sides allow).
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    constexpr int n = 20;
    std::vector<CqvVertex*> v;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            v.push_back(api.AddVertex(CqvVect3<double>(x, y, 0.3 * std::sin(0.7 * x) * std::cos(0.4 * y))));
    // Vertices were added row by row, 21 to a row, so (x, y) is number y * 21 + x.
    auto at = [&](int x, int y) { return v[static_cast<std::size_t>(y * (n + 1) + x)]; };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            CqvCollection<CqvVertex*> chain;
            // Four cells in each row of 20 are split into triangles, so a face's place in the list
            // does not tell where its corners start in the output.
            if ((x + y) % 5 == 0) {
                for (CqvVertex* c : {at(x, y), at(x + 1, y), at(x + 1, y + 1)})
                    chain.Add(c);
                ASSERT_NE(api.AddFace(chain), nullptr);
                chain = CqvCollection<CqvVertex*>();
                for (CqvVertex* c : {at(x, y), at(x + 1, y + 1), at(x, y + 1)})
                    chain.Add(c);
            } else {
                for (CqvVertex* c : {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)})
                    chain.Add(c);
            }
            ASSERT_NE(api.AddFace(chain), nullptr);
        }
        // Rows 3, 10 and 17 are followed by a quad with its corners on one line, which puts empty
        // faces between faces that draw.
        if (y % 7 == 3) {
            CqvCollection<CqvVertex*> flat;
            for (int k = 0; k < 4; ++k)
                flat.Add(api.AddVertex(CqvVect3<double>(30 + k, y, 0)));
            ASSERT_NE(api.AddFace(flat), nullptr);
        }
    }
    // Closed fans about a raised centre: a ring as long as a vertex's ring
    // is kept for, and one longer.
    for (int sides : {8, 9}) {
        // Centres at x = 64 and 67 with radius 1 keep the fans clear of each other and of the
        // grid.
        const double cx = 40 + 3 * sides;
        CqvVertex* centre = api.AddVertex(CqvVect3<double>(cx, 5, 0.5));
        std::vector<CqvVertex*> rim;
        for (int k = 0; k < sides; ++k) {
            const double a = 6.283185307179586 * k / sides;
            rim.push_back(api.AddVertex(CqvVect3<double>(cx + std::cos(a), 5 + std::sin(a), 0.1 * k)));
        }
        for (int k = 0; k < sides; ++k) {
            CqvCollection<CqvVertex*> triangle;
            for (CqvVertex* c : {centre, rim[static_cast<std::size_t>(k)], rim[static_cast<std::size_t>((k + 1) % sides)]})
                triangle.Add(c);
            ASSERT_NE(api.AddFace(triangle), nullptr);
        }
    }
    for (int y = 0; y < n; ++y)
        FindEdgeBetween(at(8, y), at(8, y + 1))->sharp = true;
    CqvEntityList<CqvFace>& faces = mesh.Faces();
    for (int i = 0; i < faces.GetCount(); i += 4) {
        auto* uv = new CqvUV(CqvVect3<double>(0.01 * i, 0.5, 0));
        mesh.AdoptUV(uv);
        faces[i]->halfEdge->SetUV(0, uv);
    }

    // The setter returns the value it replaces, so the initialiser saves the old threshold and the
    // destructor puts it back, even when an ASSERT leaves the test early. The setting is static
    // and would otherwise reach later tests.
    struct Threshold {
        int kept = CglSmoothDrawer::SetThreadedBuildFaces(0);
        ~Threshold() { CglSmoothDrawer::SetThreadedBuildFaces(kept); }
    } restore;
    const auto build = [&](int threshold, CglSubDrawer* filter) {
        CglSmoothDrawer::SetThreadedBuildFaces(threshold);
        CglSmoothDrawer drawer;
        drawer.Build(mesh, filter);
        return std::make_pair(DrawnCorners(drawer), drawer.GetCapacity());
    };
    const auto one = build(INT_MAX, nullptr);
    // Two triangles per cell and the fans' 17; the faces of no area give none.
    ASSERT_EQ(one.first.size(), std::size_t{(400 * 2 + 17) * 3 * 8});
    EXPECT_EQ(one.first, FaceByFace(mesh, nullptr));
    // The mesh has 320 quads, 160 triangles from split cells, 3 faces of no area and 17 fan
    // triangles, 500 faces in all: 1 and 7 lie below that number and 1000 above it.
    for (int threshold : {1, 7, 1000}) {
        SCOPED_TRACE(threshold);
        const auto threaded = build(threshold, nullptr);
        EXPECT_EQ(threaded.first, one.first);
        EXPECT_EQ(threaded.second, one.second);

        SomeFacesFilter oneFilter;
        SomeFacesFilter threadedFilter;
        const auto someOne = build(INT_MAX, &oneFilter);
        const auto someThreaded = build(threshold, &threadedFilter);
        // Together with the next check this shows that the filter takes some faces and refuses
        // others.
        EXPECT_GT(someOne.first.size(), std::size_t{0});
        EXPECT_LT(someOne.first.size(), one.first.size());
        EXPECT_EQ(someThreaded.first, someOne.first);
        // Begin, then one Accept per face, then End, all on this thread.
        EXPECT_EQ(threadedFilter.seen.size(), static_cast<std::size_t>(faces.GetCount()) + 2);
        EXPECT_TRUE(std::all_of(threadedFilter.seen.begin(), threadedFilter.seen.end(),
                                [](std::thread::id id) { return id == std::this_thread::get_id(); }));
    }
}

// The material filter matches the serial, the low part of the id: (4 << 24) | 7 takes faces marked
// 7 but not face 3, marked with the whole number. Face groups, once added, replace the serial, so
// with 9 and 3 face 0 drops out and face 1 comes in. Face 2 carries both 3 and 7 and is taken
// either way.
TEST(DrawersTest, MaterialAndDefaultFilters) {
    CqvTopoMesh mesh;
    auto faces = BuildBox(mesh);
    TestMaterial material;
    material.SetId((4 << 24) | 7);
    faces[0]->AddMaterialId(7);
    faces[1]->AddMaterialId(9);
    faces[2]->AddMaterialId(3);
    faces[2]->AddMaterialId(7);
    faces[3]->AddMaterialId((4 << 24) | 7); // the full element id is not the serial

    CglMaterialSubDrawer byMaterial;
    CglDefaultSubDrawer byDefault;
    auto accepted = [&](CglSubDrawer& filter) {
        std::vector<int> which;
        for (int i = 0; i < 6; ++i)
            if (filter.Accept(faces[static_cast<std::size_t>(i)]))
                which.push_back(i);
        return which;
    };
    EXPECT_EQ(accepted(byMaterial), std::vector<int>{}); // no material set
    byMaterial.SetMaterial(&material);
    EXPECT_EQ(accepted(byMaterial), (std::vector<int>{0, 2}));
    material.AddFaceGroup(9);
    material.AddFaceGroup(3);
    EXPECT_EQ(accepted(byMaterial), (std::vector<int>{1, 2}));
    EXPECT_EQ(accepted(byDefault), (std::vector<int>{4, 5}));

    CglSmoothDrawer drawer;
    EXPECT_TRUE(drawer.Build(mesh, &byDefault));
    // Faces 4 and 5 have no material: two quads of two triangles, 96 floats.
    EXPECT_EQ(drawer.GetUsedCount(), 2 * 2 * 3 * 8);
}

// An edge takes two positions of three floats, so the box's 12 edges fill 72 and the array doubles
// twice, from 32 to 64 to 128.
TEST(DrawersTest, LineDrawerHoldsBothEndsOfEveryEdge) {
    CqvTopoMesh mesh;
    BuildBox(mesh);
    CglLineDrawer lines;
    EXPECT_TRUE(lines.Build(mesh, nullptr));
    ASSERT_EQ(lines.GetUsedCount(), 12 * 6);
    EXPECT_EQ(lines.GetCapacity(), 128);
    for (int e = 0; e < 12; ++e) {
        // Entries follow the edge list, the ends in the order GetVertices gives, so edge e starts
        // at float 6 * e.
        CqvVertex* a = nullptr;
        CqvVertex* b = nullptr;
        mesh.GetEdge(static_cast<std::uint32_t>(e))->GetVertices(a, b);
        const float* f = lines.GetArray() + 6 * e;
        EXPECT_EQ(f[0], static_cast<float>(a->x));
        EXPECT_EQ(f[2], static_cast<float>(a->z));
        EXPECT_EQ(f[3], static_cast<float>(b->x));
        EXPECT_EQ(f[5], static_cast<float>(b->z));
    }
    EXPECT_TRUE(lines.Draw());
    // Add returns false for a kind of entity the drawer does not draw: a face for the line drawer,
    // an edge for the face drawer.
    EXPECT_FALSE(lines.Add(mesh.GetFace(0)));
    CglFaceDrawer faces;
    EXPECT_FALSE(faces.Add(mesh.GetEdge(0)));
}

namespace {

// The threaded build's threshold for one scope.
class ThreadedFrom {
public:
    // Keeps the value the setter replaces. Of two nested scopes the inner one ends first and so
    // gives back the outer one's threshold.
    explicit ThreadedFrom(int faces) : m_kept(CglSmoothDrawer::SetThreadedBuildFaces(faces)) {}
    ~ThreadedFrom() { CglSmoothDrawer::SetThreadedBuildFaces(m_kept); }
    // A copy would put the threshold back a second time, at the end of its own life.
    ThreadedFrom(const ThreadedFrom&) = delete;
    ThreadedFrom& operator=(const ThreadedFrom&) = delete;

private:
    int m_kept;
};

} // namespace

// Cuts the first two of each eight floats out of the textured array and wants the untextured one
// to equal the rest, so a triangle's 24 floats become 18. This is done on one thread and again
// with a threshold of 1.
TEST(DrawersTest, UntexturedSmoothDrawerLeavesOutOnlyTheTextureCoordinates) {
    // A bumpy sheet of quads and triangles with a sharp crease across it and
    // some mapped corners: inner vertices with whole rings, border vertices
    // and the crease's without.
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    constexpr int n = 8;
    std::vector<CqvVertex*> v;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            v.push_back(api.AddVertex(CqvVect3<double>(x, y, 0.4 * std::sin(0.9 * x) * std::cos(0.6 * y))));
    auto at = [&](int x, int y) { return v[static_cast<std::size_t>(y * (n + 1) + x)]; };
    // Returns whether the face was made, so that the ASSERT can stand in the test body and end the
    // test; inside the lambda it would leave only the lambda.
    auto add = [&](std::initializer_list<CqvVertex*> loop) {
        CqvCollection<CqvVertex*> chain;
        for (CqvVertex* c : loop)
            chain.Add(c);
        return api.AddFace(chain) != nullptr;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if ((x + 2 * y) % 3 == 0) {
                ASSERT_TRUE(add({at(x, y), at(x + 1, y), at(x + 1, y + 1)}));
                ASSERT_TRUE(add({at(x, y), at(x + 1, y + 1), at(x, y + 1)}));
            } else {
                ASSERT_TRUE(add({at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)}));
            }
        }
    for (int x = 0; x < n; ++x)
        FindEdgeBetween(at(x, 5), at(x + 1, 5))->sharp = true;
    // Face 0 gets a first coordinate of 0, which looks like an unmapped corner. Later ones, such
    // as face 3 with 0.06, are what the last check of the test finds.
    for (int i = 0; i < mesh.Faces().GetCount(); i += 3) {
        CqvUV* uv = new CqvUV(CqvVect3<double>(0.02 * i, 0.25, 0));
        mesh.AdoptUV(uv);
        mesh.Faces()[i]->halfEdge->SetUV(0, uv);
    }

    for (int threshold : {INT_MAX, 1}) {
        SCOPED_TRACE(threshold);
        const ThreadedFrom threaded(threshold);
        CglSmoothDrawer textured;
        CglSmoothDrawer untextured(CglSmoothDrawer::Corners::kUntextured);
        EXPECT_EQ(textured.GetFormat(), CglFaceDrawer::kFormatT2F_N3F_V3F);
        EXPECT_EQ(untextured.GetFormat(), CglFaceDrawer::kFormatN3F_V3F);
        const std::vector<float> full = Built(textured, mesh, nullptr);
        const std::vector<float> bare = Built(untextured, mesh, nullptr);
        ASSERT_GT(full.size(), std::size_t{0});
        ASSERT_EQ(full.size() % 8, std::size_t{0});
        ASSERT_EQ(bare.size(), full.size() / 8 * 6);
        std::vector<float> stripped;
        for (std::size_t c = 0; c < full.size(); c += 8)
            stripped.insert(stripped.end(), full.begin() + static_cast<std::ptrdiff_t>(c + 2),
                            full.begin() + static_cast<std::ptrdiff_t>(c + 8));
        EXPECT_EQ(bare, stripped);
        // Some corners are mapped: the texture coordinates were there to leave out.
        bool mapped = false;
        for (std::size_t c = 0; c < full.size(); c += 8)
            mapped = mapped || full[c] != 0.0f;
        EXPECT_TRUE(mapped);
    }
}
