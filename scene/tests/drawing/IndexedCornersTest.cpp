/*
 * Checks that a smooth build which shares corners through indices draws the same corners as faces
 * added one by one. Sheet supplies the mesh, IndexedBuild sets the static face threshold and
 * thread count for a scope, and FaceByFace gives the reference array. DrawnCorners turns a
 * drawer's indices and entries back into one run of corners, which can be compared with that
 * reference. The last test draws both forms through OpenGL and compares the pixels.
 */
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "scene/drawing/CglSmoothDrawer.h"
#include "scene/tests/SceneGLFixture.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "scene/tests/drawing/DrawnCorners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

// A bumpy sheet of quads and triangle pairs in view of SceneGLFixture's
// camera: a sharp crease across it, a face of no area first, a closed fan and a
// shared texture coordinate per vertex with a seam down column kSeam,
// where the faces on its right map the column's vertices elsewhere.
struct Sheet {
    static constexpr int n = 12;
    static constexpr int kSeam = 6;
    CqvTopoMesh mesh;
    std::vector<CqvVertex*> v;
    // Vertices lie row by row, 13 to a row, so (3, 4) is number 4 * 13 + 3 = 55.
    CqvVertex* at(int x, int y) const { return v[static_cast<std::size_t>(y * (n + 1) + x)]; }

    // The order of steps matters. The grid's vertices go in first, so their slots are 0 to 168,
    // which the texture lookup in add relies on. The crease can be marked only when the faces
    // along it exist.
    Sheet() {
        CqvTopoMeshAPI api(&mesh);
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x <= n; ++x)
                v.push_back(api.AddVertex(CqvVect3<double>(0.6 * (x - n / 2), 0.6 * (y - n / 2),
                                                           0.5 * std::sin(0.8 * x) * std::cos(0.5 * y))));
        // First in the face list, so that the threads' shares after it move up.
        CqvCollection<CqvVertex*> flat;
        for (int k = 0; k < 4; ++k)
            flat.Add(api.AddVertex(CqvVect3<double>(5 + k, -3, 0)));
        // ASSERT cannot be used in a constructor, as it returns from the function, so the checks
        // here are EXPECT.
        EXPECT_NE(api.AddFace(flat), nullptr);
        std::vector<CqvUV*> left, right;
        // Both lists are indexed by vertex number, up to 12 * 13 + 12 = 168. They share their UVs
        // except in column 6, where left has 0.05 * 6 = 0.3 and right has 0.9.
        for (int i = 0; i <= n * (n + 1) + n; ++i) {
            const int x = i % (n + 1), y = i / (n + 1);
            left.push_back(Adopt(0.05 * x, 0.05 * y));
            right.push_back(x == kSeam ? Adopt(0.9, 0.05 * y) : left.back());
        }
        // A failed ASSERT leaves only this lambda, which keeps the null face from being followed
        // below; the constructor goes on.
        auto add = [&](std::initializer_list<std::pair<int, int>> loop) {
            CqvCollection<CqvVertex*> chain;
            for (const auto& [x, y] : loop)
                chain.Add(at(x, y));
            CqvFace* face = api.AddFace(chain);
            ASSERT_NE(face, nullptr);
            bool rightOfSeam = true;
            // Cell 5 has corners in columns 5 and 6 and takes left; cell 6 has them in 6 and 7 and
            // takes right. The seam's vertices so get a different UV from each side.
            for (const auto& [x, y] : loop)
                rightOfSeam = rightOfSeam && x >= kSeam;
            CqvHalfEdge* h = face->halfEdge;
            do {
                const int slot = h->origin->meshSlot;
                h->SetUV(0, (rightOfSeam ? right : left)[static_cast<std::size_t>(slot)]);
                h = h->previous;
            } while (h != face->halfEdge);
        };
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                if ((x + 2 * y) % 3 == 0) {
                    add({{x, y}, {x + 1, y}, {x + 1, y + 1}});
                    add({{x, y}, {x + 1, y + 1}, {x, y + 1}});
                } else {
                    add({{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}});
                }
            }
        for (int x = 0; x < n; ++x)
            FindEdgeBetween(at(x, 8), at(x + 1, 8))->sharp = true;
        // The fan shares no vertex with the grid, so its rim is a border, while six triangles
        // close round the centre.
        CqvVertex* centre = api.AddVertex(CqvVect3<double>(-3, -3, 0.5));
        std::vector<CqvVertex*> rim;
        for (int k = 0; k < 6; ++k)
            rim.push_back(api.AddVertex(
                CqvVect3<double>(-3 + 0.8 * std::cos(1.0471975511965976 * k), -3 + 0.8 * std::sin(1.0471975511965976 * k), 0.1 * k)));
        for (int k = 0; k < 6; ++k) {
            CqvCollection<CqvVertex*> triangle;
            for (CqvVertex* c : {centre, rim[static_cast<std::size_t>(k)], rim[static_cast<std::size_t>((k + 1) % 6)]})
                triangle.Add(c);
            EXPECT_NE(api.AddFace(triangle), nullptr);
        }
    }
    CqvUV* Adopt(double u, double w) {
        auto* uv = new CqvUV(CqvVect3<double>(u, w, 0));
        mesh.AdoptUV(uv);
        return uv;
    }
};

// The indexed build's thresholds for one scope: every build indexed, on the given threads.
class IndexedBuild {
public:
    // Both settings are static, so both old values are kept and put back. The initialisers run in
    // the order the members are declared.
    explicit IndexedBuild(int threads)
        : m_faces(CglSmoothDrawer::SetThreadedBuildFaces(1)), m_threads(CglSmoothDrawer::SetBuildThreads(threads)) {}
    ~IndexedBuild() {
        CglSmoothDrawer::SetThreadedBuildFaces(m_faces);
        CglSmoothDrawer::SetBuildThreads(m_threads);
    }
    IndexedBuild(const IndexedBuild&) = delete;
    IndexedBuild& operator=(const IndexedBuild&) = delete;

private:
    int m_faces;
    int m_threads;
};

// The plain array that AddFace alone leaves, with nothing indexed. Sheet deletes no face, so the
// slots are passed on unchecked, and the result is ignored because the face of no area adds no
// corners.
std::vector<float> FaceByFace(CqvTopoMesh& mesh, CglSmoothDrawer::Corners corners) {
    CglSmoothDrawer drawer(corners);
    for (int i = 0; i < mesh.Faces().GetCount(); ++i)
        drawer.AddFace(mesh.Faces()[i]);
    return std::vector<float>(drawer.GetArray(), drawer.GetArray() + drawer.GetUsedCount());
}

} // namespace

using scenetest::BuildFaces;
using scenetest::DrawnCorners;

TEST(IndexedCornersTest, CornersDrawnByIndexAreThoseOfAFaceByFaceBuildEachSharedVertexWrittenOnce) {
    Sheet sheet;
    struct Case {
        const char* name;
        CglSmoothDrawer::Corners corners;
        int floats;
        int threads;
    };
    for (const Case& c : {Case{"textured, one thread", CglSmoothDrawer::Corners::kTextured, 8, 1},
                          Case{"textured, three threads", CglSmoothDrawer::Corners::kTextured, 8, 3},
                          Case{"untextured, one thread", CglSmoothDrawer::Corners::kUntextured, 6, 1},
                          Case{"untextured, four threads", CglSmoothDrawer::Corners::kUntextured, 6, 4}}) {
        SCOPED_TRACE(c.name);
        const IndexedBuild indexed(c.threads);
        CglSmoothDrawer drawer(c.corners);
        drawer.Build(sheet.mesh, nullptr);
        // The corners drawn are the per-corner array of a face-by-face build.
        const std::vector<float> corners = DrawnCorners(drawer);
        // DrawnCorners returns an empty array when an index is out of range, so this comparison
        // checks the indices as well as the floats.
        ASSERT_EQ(corners, FaceByFace(sheet.mesh, c.corners));
        const auto count = static_cast<std::int64_t>(corners.size()) / c.floats;
        ASSERT_EQ(drawer.GetIndexedCount(), count);
        const std::int64_t entries = drawer.GetUsedCount() / c.floats;
        ASSERT_EQ(drawer.GetIndexedEntryCount(), entries);
        const std::uint32_t* index = drawer.GetIndices();
        std::set<std::vector<float>> distinct;
        std::set<std::uint32_t> used;
        for (std::int64_t k = 0; k < count; ++k) {
            ASSERT_LT(index[k], entries) << "corner " << k;
            distinct.emplace(corners.begin() + k * c.floats, corners.begin() + (k + 1) * c.floats);
            used.insert(index[k]);
        }
        // Every entry is drawn, and most corners share one: the vertices of
        // whole smooth rings are written once each, those on the crease, the
        // border, the fan's rim and (textured) the seam's corners unlike their
        // ring's first once per corner.
        EXPECT_EQ(used.size(), static_cast<std::size_t>(entries));
        // The 144 cells give 288 triangles and the fan 6, so 882 corners must come from fewer than
        // 441 entries. Equal floats may stand in several entries, but one entry cannot stand for
        // two different corners, hence the next check.
        EXPECT_LT(2 * entries, count);
        EXPECT_GE(used.size(), distinct.size());
        // The threads leave the entries and indices one thread writes.
        if (c.threads > 1) {
            // Sets one thread for this block and then gives back the outer scope's count. The
            // threshold stays at 1, so this build is indexed too.
            const IndexedBuild alone(1);
            CglSmoothDrawer one(c.corners);
            one.Build(sheet.mesh, nullptr);
            ASSERT_EQ(one.GetUsedCount(), drawer.GetUsedCount());
            EXPECT_TRUE(std::equal(one.GetArray(), one.GetArray() + one.GetUsedCount(), drawer.GetArray()));
            EXPECT_TRUE(std::equal(one.GetIndices(), one.GetIndices() + count, index));
        }

        // Counts the different indices used at one vertex. The position is the last three floats
        // of a corner, from 5 in the textured layout and from 3 in the untextured one.
        const auto indicesAt = [&](const CqvVertex* vertex) {
            std::set<std::uint32_t> named;
            for (std::int64_t k = 0; k < count; ++k) {
                const float* f = &corners[static_cast<std::size_t>(k * c.floats + c.floats - 3)];
                if (f[0] == static_cast<float>(vertex->x) && f[1] == static_cast<float>(vertex->y))
                    named.insert(index[k]);
            }
            return named.size();
        };
        // An inner vertex off the crease in row 8 and the seam in column 6, so all its corners
        // share one entry.
        EXPECT_EQ(indicesAt(sheet.at(3, 4)), 1u);
        // Across the seam the texture coordinates keep the sides apart.
        if (c.floats == 8)
            EXPECT_GT(indicesAt(sheet.at(Sheet::kSeam, 4)), 1u);
        else
            EXPECT_EQ(indicesAt(sheet.at(Sheet::kSeam, 4)), 1u);
    }
}

// Swaps only the slot numbers that two vertices or faces hold; the lists stay as they are. The
// faces and their drawing order do not change, so the array from before the swap is still the
// right answer.
TEST(IndexedCornersTest, AVertexOrFaceAtAnotherPlaceInItsListTakesNoRingOfThatPlace) {
    // Two neighbours swap their list places: a build must not take the
    // ring, the normal or the shared corner kept for the other.
    struct Case {
        const char* name;
        bool faces;
        int threads;
    };
    for (const Case& c : {Case{"vertices, one thread", false, 1}, Case{"vertices, three threads", false, 3},
                          Case{"faces, one thread", true, 1}, Case{"faces, two threads", true, 2}}) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        std::int32_t* a = nullptr;
        std::int32_t* b = nullptr;
        if (c.faces) {
            CqvHalfEdge* h = sheet.at(4, 4)->halfEdge;
            // If both sides were the same face, the swap would change nothing and the test would
            // show nothing.
            ASSERT_NE(h->face, h->twin->face);
            a = &h->face->meshSlot;
            b = &h->twin->face->meshSlot;
        } else {
            a = &sheet.at(3, 4)->meshSlot;
            b = &sheet.at(4, 4)->meshSlot;
        }
        const std::vector<float> expected = FaceByFace(sheet.mesh, CglSmoothDrawer::Corners::kTextured);
        std::swap(*a, *b);
        // Declared after sheet and so destroyed before it: the slots are right again when the mesh
        // is torn down, also after a failed ASSERT.
        struct Restore {
            std::int32_t* a;
            std::int32_t* b;
            ~Restore() { std::swap(*a, *b); }
        } restore{a, b};
        const IndexedBuild indexed(c.threads);
        CglSmoothDrawer drawer;
        drawer.Build(sheet.mesh, nullptr);
        // The corners must still all be drawn by index; falling back to plain corners would not
        // pass.
        ASSERT_EQ(drawer.GetIndexedCount(), static_cast<std::int64_t>(expected.size() / 8));
        ASSERT_EQ(drawer.GetIndexedEntryCount(), drawer.GetUsedCount() / 8);
        EXPECT_EQ(DrawnCorners(drawer), expected);
    }
}

TEST(IndexedCornersTest, OnlyWhatABuildWritesAfterIndexedCornersIsIndexed) {
    Sheet sheet;
    const IndexedBuild indexed(2);
    CglSmoothDrawer drawer;
    // A face added by hand first: the build after it leaves its corners out.
    ASSERT_TRUE(drawer.AddFace(sheet.mesh.Faces()[1]));
    drawer.Build(sheet.mesh, nullptr);
    // Indexed entries lie at the front of the array and plain corners after them, the layout
    // DrawnCorners reads. With plain corners already in front, the build adds its own as plain
    // ones too.
    EXPECT_EQ(drawer.GetIndexedCount(), 0);
    const std::vector<float> sheetCorners = FaceByFace(sheet.mesh, CglSmoothDrawer::Corners::kTextured);
    CglSmoothDrawer alone;
    ASSERT_TRUE(alone.AddFace(sheet.mesh.Faces()[1]));
    const std::vector<float> faceCorners(alone.GetArray(), alone.GetArray() + alone.GetUsedCount());
    std::vector<float> expected = faceCorners;
    expected.insert(expected.end(), sheetCorners.begin(), sheetCorners.end());
    EXPECT_EQ(DrawnCorners(drawer), expected);
    // After a reset the build indexes all, and a second build appends to it.
    drawer.Reset();
    drawer.Build(sheet.mesh, nullptr);
    const std::int64_t once = drawer.GetIndexedCount();
    const std::int64_t onceEntries = drawer.GetIndexedEntryCount();
    ASSERT_EQ(once, static_cast<std::int64_t>(sheetCorners.size() / 8));
    ASSERT_EQ(onceEntries, drawer.GetUsedCount() / 8);
    drawer.Build(sheet.mesh, nullptr);
    ASSERT_EQ(drawer.GetIndexedCount(), 2 * once);
    ASSERT_EQ(drawer.GetIndexedEntryCount(), 2 * onceEntries);
    // The second build's entries follow the first's, so its indices are the same ones moved on:
    // with 400 entries in the first build, index 7 would come back as 407.
    for (std::int64_t k = once; k < 2 * once; ++k)
        ASSERT_EQ(drawer.GetIndices()[k], drawer.GetIndices()[k - once] + onceEntries);
    // Corners added by hand after it are drawn as they are, after the sheet's twice.
    ASSERT_TRUE(drawer.AddFace(sheet.mesh.Faces()[1]));
    EXPECT_EQ(drawer.GetIndexedCount(), 2 * once);
    EXPECT_EQ(drawer.GetIndexedEntryCount(), 2 * onceEntries);
    expected = sheetCorners;
    expected.insert(expected.end(), sheetCorners.begin(), sheetCorners.end());
    expected.insert(expected.end(), faceCorners.begin(), faceCorners.end());
    EXPECT_EQ(DrawnCorners(drawer), expected);
    drawer.Reset();
    EXPECT_EQ(drawer.GetIndexedCount(), 0);
}

class IndexedCornersDraw : public SceneGLFixture {
protected:
    // glFinish waits for the drawing to end. Rows of four-byte pixels need no padding under
    // OpenGL's default pack alignment, so w * h * 4 bytes hold the frame.
    std::vector<unsigned char> Frame() {
        glFinish();
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w * h * 4));
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(IndexedCornersDraw, DrawsThePixelsOfTheCornersDrawnAsTheyAre) {
    Sheet sheet;
    CqvTopoMesh corner;
    // Lies beyond the sheet's edge at 3.6, so no pixel of the sheet can hide that this triangle is
    // missing.
    BuildFaces(corner, {{3.8, 3.8, 0}, {4.8, 3.8, 0}, {4.8, 4.8, 0}}, {{0, 1, 2}});
    const IndexedBuild indexed(3);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    const GLfloat light[4] = {0.3f, 0.4f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    for (CglSmoothDrawer::Corners corners : {CglSmoothDrawer::Corners::kTextured, CglSmoothDrawer::Corners::kUntextured}) {
        CglSmoothDrawer drawer(corners);
        drawer.Build(sheet.mesh, nullptr);
        ASSERT_GT(drawer.GetIndexedCount(), 0);
        // A corner past the indexed ones, drawn after them where the sheet is not.
        ASSERT_TRUE(drawer.AddFace(corner.GetFace(0)));
        ASSERT_GT(drawer.GetUsedCount() / CglFaceDrawer::FloatsPerVertex(drawer.GetFormat()), drawer.GetIndexedEntryCount());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ASSERT_TRUE(drawer.Draw());
        const std::vector<unsigned char> byIndex = Frame();
        // Depth must be cleared as well: under OpenGL's default less-than test the second drawing
        // would fail against its own equal depths and leave no pixels.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const int floats = CglFaceDrawer::FloatsPerVertex(drawer.GetFormat());
        const std::vector<float> corners = DrawnCorners(drawer);
        ASSERT_EQ(corners.size() % floats, 0u);
        CglFaceDrawer::DrawInterleaved(drawer.GetFormat(), floats, GL_TRIANGLES, 3, corners.data(),
                                       static_cast<std::int64_t>(corners.size()) / floats);
        const std::vector<unsigned char> asTheyAre = Frame();
        // The sheet covers much of the view, lit unevenly.
        std::set<unsigned> shades;
        // Collects the red byte of each pixel. More than 20 values rule out that two blank frames
        // pass as equal.
        for (std::size_t p = 0; p < asTheyAre.size(); p += 4)
            shades.insert(asTheyAre[p]);
        EXPECT_GT(shades.size(), 20u);
        EXPECT_TRUE(byIndex == asTheyAre);
    }
}
