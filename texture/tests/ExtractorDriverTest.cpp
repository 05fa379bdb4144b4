// The extraction driver over calibrated shots of a placed cube, with a
// visibility manager that casts exact rays.
#include "texture/CtxTextureExtractor.h"

#include "MeshObjectFixtures.h"
#include "RayVisibilityManager.h"
#include "ShotFixtures.h"
#include "kernel/data/CqvSubscriber.h"
#include "scene/kernel/CtxFaceExtractedNotifier.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CqvTxPoint2D.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxSimpleMeshPartitioner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

constexpr int kWidth = 400, kHeight = 300;
constexpr double kFocal = 350, kCx = 200, kCy = 150;
// Where the cube object stands in the world.
const V3 kPlace(3.0, -2.0, 1.0);

// Eye and target are offsets that AddShots adds to kPlace, so a cube corner keeps its own
// coordinates in the test tables. The up vector is a direction and is used without the offset.
struct ShotSetup {
    int id;
    V3 eye;    // relative to the object's place
    V3 target; // relative to the object's place
    V3 up;
};

// Records progress kinds; answers the first query with 8 when asked to.
class Listener : public CqvSubscriber {
public:
    // Subscribing happens here, so a Listener has to exist before the extractor call it is meant
    // to hear. The cancel tests put it in a block of its own to limit how long it answers.
    explicit Listener(bool cancel = false) : m_cancel(cancel) {
        Subscribe(CtxFaceExtractedNotifier::kClassId, CtxFaceExtractedNotifier::kSubId);
    }
    void Notify(CqvNotifier& notifier) override {
        // The cast is unchecked. It relies on the constructor subscribing to this one class and
        // sub id.
        auto& n = static_cast<CtxFaceExtractedNotifier&>(notifier);
        // Kind 0 is a question, and the answer goes back to the sender in the same field. Without
        // a cancel the field stays 0 and nothing is recorded, so kinds holds progress reports
        // only.
        if (n.m_kind == 0) {
            if (m_cancel)
                n.m_kind = 8;
        } else {
            kinds.push_back(n.m_kind);
        }
    }
    std::vector<int> kinds;

private:
    bool m_cancel;
};

class Driver : public testing::Test {
protected:
    // The cube object (or another mesh) placed at kPlace.
    void Place(const std::function<void(txtest::MeshObject&)>& build = [](txtest::MeshObject& m) {
        txtest::Cube(m);
    }) {
        build(m_object);
        // The mesh vertices keep their local coordinates; only the transform moves the cube. The
        // world matrix is taken afterwards because it has to include this translation.
        m_object.object.GetTransformParams().SetTranslation(kPlace);
        CtxTextureExtractor::TakeWorldMatrix(&m_object.object);
    }
    // Builds one shot per setup, with its own image file and camera. The order of the setups is
    // the order in m_shotList, which decides ties in the corner and point tests.
    void AddShots(const std::vector<ShotSetup>& setups) {
        for (const ShotSetup& s : setups) {
            CqvCameraParameters camera(kCx, kCy, kFocal, 0.0,
                                       txtest::LookAt(kPlace + s.eye, kPlace + s.target, s.up));
            // The constructor receives the intrinsics and the rotation from LookAt, but not the
            // eye, so the position is set separately.
            camera.m_position = kPlace + s.eye;
            // The list holds raw pointers. Each shot has its own allocation, so those pointers
            // stay valid when the vector grows.
            m_shots.push_back(std::make_unique<CqvShot>());
            CqvImageT<CqvColor> image(kWidth, kHeight, true);
            ASSERT_TRUE(txtest::MakeShot(*m_shots.back(), m_folder, "s" + std::to_string(s.id) + ".ppm",
                                         image, camera));
            // Ids differ from list positions on purpose: shots 3 and 7 sit at positions 0 and 1.
            // The extractor's tables are keyed by id, and -1 stands for no shot, so ids must not
            // be negative.
            m_shots.back()->SetId(s.id);
            m_shotList.Add(m_shots.back().get());
        }
    }
    void Start(CtxTextureExtractor& extractor) {
        // The placed object is the only occluder, so a face can be hidden only by the object
        // itself. Place has to come first. The fixture owns the manager, which therefore outlives
        // an extractor declared in a test body.
        m_visibility =
            std::make_unique<txtest::RayVisibilityManager>(std::vector<CsgMesh*>{&m_object.object});
        extractor.SetShots(m_shotList);
        extractor.SetVisibility(m_visibility.get());
    }
    CqvCollection<CqvFace*> Faces(std::initializer_list<int> positions) {
        CqvCollection<CqvFace*> out;
        for (int p : positions)
            out.Add(m_object.object.GetFaces()[p]);
        return out;
    }
    // The patch index equals the face position, which lets tests select the top face as patch 1
    // and the bottom face as patch 0.
    CqvCollection<CqvCollection<CqvFace*>> OnePatchPerFace() {
        CqvCollection<CqvCollection<CqvFace*>> lists;
        for (int f = 0; f < m_object.object.GetFaceCount(); ++f)
            lists.Add(Faces({f}));
        return lists;
    }

    // Members are destroyed in reverse order: the visibility manager goes before the object it
    // points at, and the folder goes after the shots made in it.
    txtest::TempFolder m_folder;
    txtest::MeshObject m_object;
    std::vector<std::unique_ptr<CqvShot>> m_shots;
    CqvCollection<CqvShot*> m_shotList;
    std::unique_ptr<txtest::RayVisibilityManager> m_visibility;
};

const V3 kCentre(0.5, 0.5, 0.5);
// The up vector must not be parallel to the viewing direction. Shots looking straight down or up
// therefore use kNorth, and the slanted ones use kUp.
const V3 kNorth(0, 1, 0), kUp(0, 0, 1);

TEST_F(Driver, VisibilityIsPreparedOncePerShotForAllPatches) {
    Place();
    AddShots({{3, V3(0.5, 0.5, 5), kCentre, kNorth}, {7, V3(5, 0.5, 3), kCentre, kUp}});
    Listener listener;
    CtxTextureExtractor extractor;
    Start(extractor);
    extractor.CreatePatches(&m_object.object, OnePatchPerFace());
    // Two shots and six patches give 2 preparations. Preparing per patch would give 12. Equal
    // counts of prepares and releases show that each preparation is paired with a release.
    EXPECT_EQ(m_visibility->prepares, 2);
    EXPECT_EQ(m_visibility->releases, 2);
    EXPECT_EQ(listener.kinds, (std::vector<int>{7, 7}));
    // Top face (position 1) seen by both, bottom face (position 0) by none.
    const CqvTxUVPatch* top = extractor.SelectPatch(1);
    const CqvTxUVPatch* bottom = extractor.SelectPatch(0);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    // Each point maps shot id to a projection: x and y are the image position, and z is a
    // visibility flag, 1.0 for seen and 0.0 for not seen.
    for (int i = 0; i < top->Points().GetCount(); ++i) {
        const CqvTxPoint2D* p = top->Points()[i];
        ASSERT_EQ(p->shotProjections.size(), 2u);
        EXPECT_EQ(p->shotProjections.at(3).z, 1.0);
        EXPECT_EQ(p->shotProjections.at(7).z, 1.0);
        // The stored position is the shot's own projection of the world point.
        CqvVect2<double> q;
        CtxShot(m_shots[0].get()).Project(p->GetWorld(), q, false);
        EXPECT_NEAR(p->shotProjections.at(3).x, q.x, 1e-9);
        EXPECT_NEAR(p->shotProjections.at(3).y, q.y, 1e-9);
    }
    // Here the flag is read from the faces' own tables rather than from the points. The loop
    // checks the entries that are present and does not demand one per shot.
    for (int i = 0; i < bottom->Faces().GetCount(); ++i)
        for (const auto& [shot, projection] : bottom->Faces()[i]->shotProjections)
            EXPECT_EQ(projection.z, 0.0) << shot;
    // The cube has patches 0 to 5, so 6 and -1 are the nearest indices outside the range. Both
    // must give null.
    EXPECT_EQ(extractor.SelectPatch(6), nullptr);
    EXPECT_EQ(extractor.SelectPatch(-1), nullptr);
}

// Shot ids are expected here, with -1 where no shot sees the face.
struct CornerCase {
    std::string name;
    std::vector<ShotSetup> shots;
    int top;    // corner shot of every corner of the top face
    int bottom; // of the bottom face
};

class CornerShots : public Driver, public testing::WithParamInterface<CornerCase> {};

TEST_P(CornerShots, BestScoreWinsAndTheEarlierShotKeepsATie) {
    const CornerCase& c = GetParam();
    Place();
    AddShots(c.shots);
    CtxTextureExtractor extractor;
    Start(extractor);
    extractor.CreatePatches(&m_object.object, OnePatchPerFace());
    CtxExtractTextureData data;
    data.useUnfold = false;
    // One extractor serves both faces in turn: UnfoldPatch makes the patch at the given position
    // current, and ReleasePatch clears it before the next round.
    for (const auto& [position, expected] : {std::pair{1, c.top}, std::pair{0, c.bottom}}) {
        int width = 0, height = 0, status = 0;
        extractor.UnfoldPatch(&m_object.object, data, position, width, height, status);
        const CqvTxUVPatch* patch = extractor.GetCurrentPatch();
        ASSERT_NE(patch, nullptr);
        // A cube face is a quad that the patch stores as two triangles, hence two faces with three
        // corners each.
        ASSERT_EQ(patch->Faces().GetCount(), 2);
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(patch->Faces()[f]->cornerShots[k], expected) << position << " " << f << " " << k;
        extractor.ReleasePatch();
        EXPECT_EQ(extractor.GetCurrentPatch(), nullptr);
    }
}

// In the nearer case the eyes are 5 and 2 above the top face, so its unit edge covers 350 / 5 = 70
// or 350 / 2 = 175 pixels. Shot 7 wins although it comes second, so order matters only for equal
// scores. The bottom stays at -1 because the cube hides it from above.
INSTANTIATE_TEST_SUITE_P(
    Driver, CornerShots,
    testing::Values(CornerCase{"SamePoseTieGoesToTheEarlierShot",
                               {{3, V3(0.5, 0.5, 5), kCentre, kNorth}, {7, V3(0.5, 0.5, 5), kCentre, kNorth}},
                               3,
                               -1},
                    CornerCase{"NearerShotWins",
                               {{3, V3(0.5, 0.5, 6), kCentre, kNorth}, {7, V3(0.5, 0.5, 3), kCentre, kNorth}},
                               7,
                               -1},
                    CornerCase{
                        "NoShotSeesTheCube", {{3, V3(0.5, 0.5, 5), V3(0.5, 0.5, 10), kNorth}}, -1, -1}),
    [](const testing::TestParamInfo<CornerCase>& info) { return info.param.name; });

// Unlike the corner test, which picks the best score, these cases expect the first shot in the
// list that qualifies for a point.
struct PointCase {
    std::string name;
    std::vector<ShotSetup> shots;
    // Shot chosen for the top-only corners, the shared edge and the side's
    // lower corners; -1 for an empty table.
    int topOnly, edge, lower;
};

class PointShots : public Driver, public testing::WithParamInterface<PointCase> {};

// The patch of the top face and the side x = 1.
TEST_P(PointShots, FirstShotSeeingThePointAndAllAroundIt) {
    const PointCase& c = GetParam();
    Place();
    AddShots(c.shots);
    CtxTextureExtractor extractor;
    Start(extractor);
    CqvCollection<CqvCollection<CqvFace*>> lists;
    // Both faces go into one patch, so the points on their common edge have neighbours on the top
    // and on the side. The top corners at x = 0 also touch the side x = 0, which is hidden from
    // above, yet shot 3 is expected there: only faces of the patch count as surroundings.
    lists.Add(Faces({1, 5}));
    extractor.CreatePatches(&m_object.object, lists);
    CtxExtractTextureData data;
    data.useUnfold = false;
    int width = 0, height = 0, status = 0;
    extractor.UnfoldPatch(&m_object.object, data, 0, width, height, status);
    const CqvTxUVPatch* patch = extractor.GetCurrentPatch();
    ASSERT_NE(patch, nullptr);
    // Two quads have 4 + 4 corners, and the 2 on the common edge are shared, which leaves 6
    // points.
    ASSERT_EQ(patch->Points().GetCount(), 6);
    for (int i = 0; i < patch->Points().GetCount(); ++i) {
        const CqvTxPoint2D* p = patch->Points()[i];
        const CqvVertex* v = p->GetVertex();
        // The z test must come first, because the side's lower corners also have x = 1 and would
        // otherwise pass as edge points. The vertex gives local coordinates, so kPlace plays no
        // part.
        const int expected = v->z == 0 ? c.lower : v->x == 1 ? c.edge : c.topOnly;
        if (expected < 0) {
            EXPECT_TRUE(p->shotWeights.empty()) << v->x << " " << v->y << " " << v->z;
        } else {
            // The whole map is compared, so a second shot with a small weight would fail the test
            // too.
            EXPECT_EQ(p->shotWeights, (std::map<int, double>{{expected, 1.0}}))
                << v->x << " " << v->y << " " << v->z;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Driver, PointShots,
    testing::Values(
        // From above the side is hidden: only the points away from it qualify.
        PointCase{"AboveOnly", {{3, V3(0.5, 0.5, 5), kCentre, kNorth}}, 3, -1, -1},
        // The side shot sees everything; the above shot keeps the points it has.
        PointCase{"AboveAndSide",
                  {{3, V3(0.5, 0.5, 5), kCentre, kNorth}, {8, V3(5, 0.5, 3), kCentre, kUp}},
                  3,
                  8,
                  8},
        PointCase{"NoShotSeesIt", {{3, V3(0.5, 0.5, -5), V3(0.5, 0.5, -10), kNorth}}, -1, -1, -1}),
    [](const testing::TestParamInfo<PointCase>& info) { return info.param.name; });

// A camera looking straight down with the image's x along the world's x and
// its y against the world's y: the angle is the world direction of the
// face's first edge, in every quadrant.
TEST_F(Driver, OrientationFollowsTheFirstEdgeInTheImage) {
    const V3 directions[] = {V3(1, 0, 0), V3(0, 1, 0),  V3(0, -1, 0), V3(-1, 0, 0),
                             V3(1, 1, 0), V3(1, -1, 0), V3(-1, 2, 0), V3(-2, -1, 0)};
    // The fixture's own object stays empty, since each direction below builds its own triangle at
    // the same place.
    Place([](txtest::MeshObject&) {});
    AddShots({{3, V3(0, 0, 6), V3(0, 0, 0), kNorth}});
    for (const V3& direction : directions) {
        txtest::MeshObject triangle;
        triangle.object.GetTransformParams().SetTranslation(kPlace);
        CtxTextureExtractor::TakeWorldMatrix(&triangle.object);
        // Scaled to unit length, so all the triangles have the same size. For (-2, -1, 0) this
        // gives about (-0.894, -0.447, 0).
        const V3 b = direction * (1.0 / std::sqrt(direction.Dot(direction)));
        triangle.Vertex(0, 0, 0);
        triangle.Vertex(b.x, b.y, 0);
        triangle.Vertex(-b.y, b.x, 0); // b turned a quarter to the left: the face looks up
        triangle.Face({0, 1, 2});
        CtxTextureExtractor extractor;
        // No visibility manager is set; the orientation needs only the shots and the patch.
        extractor.SetShots(m_shotList);
        CqvCollection<CqvFace*> faces;
        faces.Add(triangle.object.GetFaces()[0]);
        extractor.CreateSinglePatch(&triangle.object, faces);
        const CqvTxUVPatch* patch = extractor.GetCurrentPatch();
        ASSERT_NE(patch, nullptr);
        ASSERT_EQ(patch->Faces().GetCount(), 1);
        const CqvTxFace2D* face = patch->Faces()[0];
        // The expected angle comes from the patch's own first edge and not from b, so it holds
        // whichever corner the patch lists first.
        const V3 edge = face->points[1]->GetWorld() - face->points[0]->GetWorld();
        // A value the extractor would not produce, to show whether index gets written. The result
        // is 0, not the shot's id 3.
        int index = -7;
        const double angle = extractor.ComputeOrientation(index);
        EXPECT_EQ(index, 0);
        // The remainder folds the difference into -pi to pi, so angles a full turn apart count as
        // equal. An angle of -pi against an atan2 of pi differs by 2 pi and folds to 0.
        EXPECT_NEAR(std::remainder(angle - std::atan2(edge.y, edge.x), 2 * std::numbers::pi), 0.0, 1e-9)
            << direction.x << " " << direction.y;
        // The sign: an edge pointing up the image (against the world's y)
        // turns clockwise, to a negative angle.
        const bool negative = edge.y < -1e-12 || (std::abs(edge.y) < 1e-12 && edge.x < 0);
        // The comparison above cannot tell pi from -pi, so the sign is checked separately. For
        // direction (-1, 0, 0) edge.y is zero within the tolerance and edge.x is negative, so a
        // half turn must come back as -pi.
        EXPECT_EQ(angle < 0, negative) << direction.x << " " << direction.y;
    }
}

// With an empty shot list the answer is exactly 0, and index keeps the value the caller gave it.
TEST_F(Driver, OrientationWithoutShotsIsZero) {
    Place();
    CtxTextureExtractor extractor;
    Start(extractor);
    extractor.CreateSinglePatch(&m_object.object, Faces({1}));
    int index = -7;
    EXPECT_EQ(extractor.ComputeOrientation(index), 0.0);
    EXPECT_EQ(index, -7);
}

// Type 1 takes the square root of the area and drops the fraction: 1000 gives 31.6, so 31. Type 0
// gives half that side, 500 instead of 1000 for an area of 1000000. Type 2 returns the custom size
// and ignores the area. An unknown type or a negative area gives 0.
TEST(DriverSizes, TextureSideFollowsTheSizeType) {
    struct Case {
        int sizeType, area, custom, side;
    } cases[] = {{0, 1000000, 64, 500}, {1, 1000000, 64, 1000}, {2, 1000000, 64, 64},
                 {3, 1000000, 64, 0},   {1, 1000, 64, 31},      {1, -5, 64, 0}};
    for (const Case& c : cases) {
        CtxExtractTextureData data;
        data.sizeType = c.sizeType;
        data.estimatedArea = c.area;
        data.customSize = c.custom;
        EXPECT_EQ(CtxTextureExtractor::TextureSide(data), c.side) << c.sizeType << " " << c.area;
    }
}

// Independent pinhole projection: the rotation's rows are the camera axes.
double ShoelaceArea(const std::vector<V3>& world, const V3& eye, const std::array<double, 9>& r,
                    bool& counts) {
    std::vector<std::pair<double, double>> image;
    bool inside = false;
    for (const V3& p : world) {
        const V3 d = p - eye;
        const double x = r[0] * d.x + r[1] * d.y + r[2] * d.z, y = r[3] * d.x + r[4] * d.y + r[5] * d.z,
                     z = r[6] * d.x + r[7] * d.y + r[8] * d.z;
        const double u = kFocal * x / z + kCx, v = kFocal * y / z + kCy;
        // One corner within the image is enough. The area is still that of the whole polygon and
        // is not clipped to the image.
        inside = inside || (u >= 0 && u <= kWidth && v >= 0 && v <= kHeight);
        image.push_back({u, v});
    }
    V3 c(0.0);
    for (const V3& p : world)
        c = c + p * (1.0 / world.size());
    const V3 d = c - eye;
    // The depth of the centroid is needed because dividing by a negative z can still land inside
    // the image. For the shot looking away, a top corner has depth -3 and lies 350 * 0.5 / 3 = 58
    // pixels from the centre on each axis.
    counts = inside && r[6] * d.x + r[7] * d.y + r[8] * d.z > 0;
    double sum = 0;
    for (std::size_t i = 0; i < image.size(); ++i) {
        const auto& a = image[i];
        // The modulo joins the last corner to the first and closes the polygon.
        const auto& b = image[(i + 1) % image.size()];
        sum += a.first * b.second - b.first * a.second;
    }
    // The sum is twice the signed area, and its sign depends on the winding seen from the camera.
    // Taking the absolute value lets faces turned away from the eye count as well, as no
    // visibility is asked for here.
    return 0.5 * std::abs(sum);
}

TEST_F(Driver, EstimatedAreaIsTheLargestProjectedAreaPerFace) {
    Place();
    const std::vector<ShotSetup> setups = {{1, V3(3, -2, 2.5), kCentre, kUp},
                                         {2, V3(-1.5, 2.5, 2), kCentre, kUp},
                                         // Looking away: counts for nothing.
                                         {3, V3(0.5, 0.5, 4), V3(0.5, 0.5, 9), kNorth}};
    AddShots(setups);
    double expected = 0;
    for (int f = 0; f < m_object.object.GetFaceCount(); ++f) {
        CqvCollection<CqvVertex*> corners;
        m_object.object.GetFaces()[f]->GetVertices(corners);
        std::vector<V3> world;
        for (int k = 0; k < corners.GetCount(); ++k)
            world.push_back(kPlace + V3(corners[k]->x, corners[k]->y, corners[k]->z));
        // Starts at 0 for every face, so a face that no shot counts for adds nothing to the total.
        double largest = 0;
        for (const ShotSetup& s : setups) {
            bool counts = false;
            const double area = ShoelaceArea(world, kPlace + s.eye,
                                             txtest::LookAt(kPlace + s.eye, kPlace + s.target, s.up), counts);
            if (counts)
                largest = std::max(largest, area);
        }
        expected += largest;
    }
    // Guards against a test that passes because both sides are close to zero.
    ASSERT_GT(expected, 1000.0);
    EXPECT_NEAR(CtxTextureExtractor::EstimateTextureArea(&m_object.object, m_shotList), expected,
                1e-6 * expected);
    EXPECT_EQ(CtxTextureExtractor::EstimateTextureArea(&m_object.object, CqvCollection<CqvShot*>()), 0.0);
}

// A gently curved sheet: the energy unfolder has work to do.
void CurvedSheet(txtest::MeshObject& m) {
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i)
            m.Vertex(0.25 * i, 0.25 * j, 0.3 * (0.25 * i) * (0.25 * i));
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            // Vertices lie in rows of 5, so a + 1 is the next one along x and a + 5 the next along
            // y. For i = 1, j = 2, a is 11 and the triangles are 11, 12, 17 and 11, 17, 16. Both
            // wind the same way, so the sheet faces up throughout.
            const int a = j * 5 + i;
            m.Face({a, a + 1, a + 6});
            m.Face({a, a + 6, a + 5});
        }
}

TEST_F(Driver, UnfoldingAndGatheringAnswerACancel) {
    Place(CurvedSheet);
    AddShots({{3, V3(0.5, 0.5, 4), V3(0.5, 0.5, 0), kNorth}});
    CtxTextureExtractor extractor;
    Start(extractor);
    CtxExtractTextureData data;
    data.estimatedArea = 64 * 64;
    extractor.SetData(data);
    CtxSimpleMeshPartitioner partitioner(&m_object.object);
    partitioner.PartitionSimple(90.0);
    // The test unfolds position 0 only, so the partitioner has to return the sheet in one piece.
    ASSERT_EQ(partitioner.GetPatches().GetCount(), 1);
    extractor.CreatePatches(&m_object.object, partitioner.GetPatches());

    int width = 0, height = 0, status = 0;
    {
        // Lives only for this block: the next unfolding has to run to its end and return status 0.
        Listener cancel(true);
        extractor.UnfoldPatch(&m_object.object, data, 0, width, height, status);
        EXPECT_EQ(status, -1);
    }
    // Once more without a cancel, then the gathering is cancelled.
    extractor.ReleasePatch();
    // The cancelled patch is released and the patches are built again, so the second run does not
    // start from a half-finished unfolding.
    extractor.CreatePatches(&m_object.object, partitioner.GetPatches());
    extractor.UnfoldPatch(&m_object.object, data, 0, width, height, status);
    ASSERT_EQ(status, 0);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // Allocated with new because the extractor deletes the image along with the patch unless
    // TakeImage is called first. The 9 in the first texel is a marker that shows whether the
    // gathering wrote there.
    auto* image = new CqvImageT<CqvColor>(width, height, true);
    (*image)[0][0] = CqvColor(9, 9, 9);
    extractor.SetImage(image);
    {
        Listener cancel(true);
        EXPECT_EQ(extractor.GatherColours(), -1);
    }
    // Nothing was written; the image no texture took goes with the patch.
    EXPECT_EQ((*extractor.GetImage())[0][0].red, 9);
    extractor.ReleasePatch();
    EXPECT_EQ(extractor.GetImage(), nullptr);
}

TEST_F(Driver, GatheredImageBelongsToWhoeverTakesIt) {
    Place(CurvedSheet);
    AddShots({{3, V3(0.5, 0.5, 4), V3(0.5, 0.5, 0), kNorth}});
    CtxTextureExtractor extractor;
    Start(extractor);
    CtxExtractTextureData data;
    data.estimatedArea = 32 * 32;
    extractor.SetData(data);
    CqvCollection<CqvCollection<CqvFace*>> lists;
    // The whole sheet goes in as one patch, without a partitioner.
    lists.Add(m_object.object.GetFaces().ToCollection());
    extractor.CreatePatches(&m_object.object, lists);
    int width = 0, height = 0, status = 0;
    extractor.UnfoldPatch(&m_object.object, data, 0, width, height, status);
    ASSERT_EQ(status, 0);
    // The photograph is black: the covered texels turn (almost) black.
    auto* image = new CqvImageT<CqvColor>(width, height, true);
    // A light grey fill, so that a texel the gathering skipped cannot be mistaken for one that
    // took the black of the photograph.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            (*image)[r][c] = CqvColor(200, 200, 200);
    extractor.SetImage(image);
    EXPECT_EQ(extractor.GatherColours(), 0);
    // TakeImage hands over the very pointer given to SetImage, not a copy, and leaves the
    // extractor without an image. From here on the unique_ptr has to free it.
    std::unique_ptr<CqvImageT<CqvColor>> taken(extractor.TakeImage());
    EXPECT_EQ(taken.get(), image);
    EXPECT_EQ(extractor.GetImage(), nullptr);
    // The middle texel stands for the covered area. A value of 1 is allowed for rounding.
    EXPECT_LE((*taken)[height / 2][width / 2].red, 1);
    extractor.ReleasePatch(); // must not free the taken image
    // Reads the image after the release, to show that it is still alive and unchanged in size.
    EXPECT_EQ(taken->GetWidth(), width);
}

} // namespace
