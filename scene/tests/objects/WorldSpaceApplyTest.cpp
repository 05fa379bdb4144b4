// Moving the whole document into a validated coordinate system and back.
#include "CalibrationDocument.h"

#include "foundation/geometry/RotationParameters.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgCube.h"
#include "scene/actions/CsgValidateWorldSpaceAction.h"
#include "scene/graph/CsgWorldSpace.h"
#include "scene/graph/CsgWorldSpaceChangedNotifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using calibration_test::CalibrationDocument;
using V3 = CqvVect3<double>;

// Checks that moving a whole document into a new coordinate system changes cameras, database
// locators and scene objects together, and that the inverse brings them back. The fixture fills
// one document and hands its kernel the address of a world space; Pixels, Cameras and
// WorldMatrices then take snapshots by value. Most tests take a snapshot, run Apply, compare with
// a similarity worked out by hand, then run Apply again with the inverse flag. The last tests go
// through the validate action, which reads its transform and scale from the world space.
void ExpectSameMatrices(const std::vector<CqvMatrix4>& a, const std::vector<CqvMatrix4>& b) {
    // ASSERT_EQ leaves only this helper when the sizes differ, which keeps the loop from indexing
    // past the shorter list; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(a[i](r, c), b[i](r, c), 1e-12) << i << ' ' << r << ' ' << c;
}

double Distance(const V3& a, const V3& b) {
    const V3 d(a.x - b.x, a.y - b.y, a.z - b.z);
    return std::sqrt(d.Dot(d));
}

// A document with a three-frame sequence shot, a still shot, a scene
// camera, two locators with markers on every frame, a locator object
// without database locator and a rotated, scaled cube with its pivots away
// from its translation.
class WorldSpaceApply : public ::testing::Test {
protected:
    void SetUp() override {
        doc.kernel.SetWorldSpace(&space);
        const std::int32_t device = doc.AddDevice(800, 600);
        sequence = doc.AddShot(device, 800, 600, 3);
        still = doc.AddShot(device, 800, 600);
        // Each frame gets its own focal length, angle and position (x is -1.0, -0.5, then 0.0), so
        // a move that touched only one frame, or copied one over the others, would show.
        for (int frame = 0; frame < 3; ++frame) {
            CqvCameraParameters p;
            p.m_focal = 650.0 + frame;
            p.m_distortion = -0.03;
            p.m_pixelRatio = 1.02;
            p.m_principalX = 398.0;
            p.m_principalY = 303.0;
            const CqvMatrix33 r = RotationFromEulerAngles1(V3(0.05 * frame, -0.1, 0.02));
            // The nine values go in row by row, the order in which the tests later compare them by
            // index.
            p.m_rotation = {r.a00, r.a01, r.a02, r.a10, r.a11, r.a12, r.a20, r.a21, r.a22};
            p.m_position = V3(0.5 * frame - 1.0, 0.2, -8.0);
            p.m_calibrated = true;
            doc.SetCamera(sequence, p, frame);
        }
        // Only the position is set here; the still shot's other parameters keep their constructed
        // values.
        CqvCameraParameters p;
        p.m_position = V3(3.0, 1.0, -7.0);
        doc.SetCamera(still, p);

        camera = new CsgCamera;
        camera->GetTransformParams().SetTranslation(V3(1.0, 1.0, 1.0));
        camera->GetTransformParams().SetScaling(V3(1.5, 1.5, 1.5));
        doc.kernel.InsertEntity(camera, false, false, -1);

        // The two locators lie 5 apart, as sqrt(3 * 3 + 4 * 4) = 5, the length the scale distance
        // test expects. Each position is written twice, to the database locator and to the scene
        // object, and both have to move.
        for (const V3& position : {V3(0.0, 0.0, 0.0), V3(3.0, 4.0, 0.0)}) {
            const std::int32_t id = doc.AddLocator(1);
            CqvLocator* locator = doc.Locator(id).GetLocator();
            locator->m_hasPosition = true;
            locator->m_x = position.x;
            locator->m_y = position.y;
            locator->m_z = position.z;
            doc.Locator(id).GetTransformParams().SetTranslation(position);
            locators.push_back(id);
        }
        // With no database locator behind it, this object's place is held by its transform alone.
        orphan = doc.AddLocator(-1);
        doc.Locator(orphan).GetTransformParams().SetTranslation(V3(2.0, 2.0, 2.0));

        cube = new CsgCube(1.0f, 1, 1, 1);
        CsgTransformParams& t = cube->GetTransformParams();
        t.SetTranslation(V3(0.5, -1.0, 2.0));
        t.SetRotation(V3(0.3, -0.2, 0.7));
        // Unequal scaling together with a rotation and two different pivots makes the order in
        // which the matrix is composed matter.
        t.SetScaling(V3(1.0, 2.0, 0.5));
        t.SetRotationPivot(V3(0.25, 0.1, -0.3));
        t.SetScalingPivot(V3(-0.2, 0.4, 0.1));
        doc.kernel.InsertEntity(cube, false, false, -1);
    }

    // The pixel where each frame of each shot sees each locator.
    std::vector<CqvPoint2d> Pixels() {
        // The list runs by shot, frame and then locator, so lists taken before and after a move
        // can be compared index by index. Points come from the database locators, not from the
        // scene objects.
        std::vector<CqvPoint2d> out;
        for (std::int32_t shot : {sequence, still})
            for (auto& [frame, parameters] : doc.Shot(shot).GetCamera()) {
                const CqvDisto1Camera camera = parameters.GetDisto1Camera();
                for (std::int32_t id : locators) {
                    const CqvLocator* l = doc.Locator(id).GetLocator();
                    // The projection takes a direction, hence the subtraction of the camera
                    // centre.
                    out.push_back(camera.ProjectDirection(V3(l->m_x, l->m_y, l->m_z) - camera.GetCenter()));
                }
            }
        return out;
    }
    std::vector<CqvCameraParameters> Cameras() {
        // Copies, not references, so the values outlive a later Apply.
        std::vector<CqvCameraParameters> out;
        for (std::int32_t shot : {sequence, still})
            for (auto& [frame, parameters] : doc.Shot(shot).GetCamera())
                out.push_back(parameters);
        return out;
    }
    std::vector<CqvMatrix4> WorldMatrices() {
        // Entry i belongs to the i-th id of EntityIds; the general move test counts along with the
        // ids to find the cube's matrix.
        std::vector<CqvMatrix4> out;
        for (std::int32_t id : doc.EntityIds())
            out.push_back(dynamic_cast<CsgTransformed*>(doc.Database().GetEntity(id))->GetWorldMatrix());
        return out;
    }
    // Scaling and pivots keep their defaults; a change of size is passed to Apply as a separate
    // number.
    CsgTransformParams Placement(const V3& translation, const V3& angles) {
        CsgTransformParams t;
        t.SetTranslation(translation);
        t.SetRotation(angles);
        return t;
    }
    void Apply(const CsgTransformParams& t, double scale, bool inverse) {
        doc.kernel.ApplyWorldSpaceTransform(&doc.scene, &space, t, scale, inverse);
    }

    CalibrationDocument doc;
    // The kernel holds this object's address from SetUp on, so what a test sets here is what
    // ValidateWorldSpace works with.
    CsgWorldSpace space;
    std::int32_t sequence = 0, still = 0;
    // The fixture keeps these two pointers for reading and never deletes the objects after
    // InsertEntity.
    CsgCamera* camera = nullptr;
    CsgCube* cube = nullptr;
    std::vector<std::int32_t> locators;
    std::int32_t orphan = 0;
};

TEST_F(WorldSpaceApply, IdentityMovesNothingButResetsAndAnnounces) {
    const std::vector<CqvCameraParameters> cameras = Cameras();
    const std::vector<CqvMatrix4> matrices = WorldMatrices();
    // Neither value may influence the identity move: the scaling has to be gone afterwards, and
    // the distance has to turn up as the reference distance.
    space.GetTransformParams().SetScaling(V3(3.0, 3.0, 3.0));
    space.SetScaleDistance(2.5);
    // Drops the events recorded during set-up, so that the list below holds those of Apply alone.
    doc.recorder.Clear();
    Apply(CsgTransformParams(), 1.0, false);
    EXPECT_EQ(Cameras(), cameras);
    const std::vector<CqvMatrix4> after = WorldMatrices();
    ExpectSameMatrices(after, matrices);
    EXPECT_EQ(space.GetTransformParams(), CsgTransformParams());
    EXPECT_EQ(space.GetReferenceDistance(), 2.5);
    // The order counts as well: the scene's notification comes first, then the five data events.
    const std::vector<std::string> expected = {
        "Scene#" + std::to_string(CsgWorldSpaceChangedNotifier::kSubId),
        "Data 15000555/31",
        "Data 15000558/31",
        "Data 15000557/31",
        "Data 15000560/31",
        "Data 15000559/31",
    };
    EXPECT_EQ(doc.Events(), expected);
}

struct MoveCase {
    const char* name;
    V3 translation;
    double scale;
};

TEST_F(WorldSpaceApply, TranslationAndScaleTable) {
    const MoveCase cases[] = {
        {"translation", V3(1.0, 2.0, 3.0), 1.0},
        {"scale 2", V3(1.0, 0.0, 0.0), 2.0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Snapshots are taken anew for each case, because the second one starts from what the
        // first one's inverse left, equal only within rounding.
        const std::vector<CqvCameraParameters> cameras = Cameras();
        const V3 cameraScaling = camera->GetTransformParams().GetScaling();
        const V3 cubeScaling = cube->GetTransformParams().GetScaling();
        const V3 orphanScaling = doc.Locator(orphan).GetTransformParams().GetScaling();
        Apply(Placement(c.translation, V3()), c.scale, false);
        // Translation is taken off before scaling. In the second case (3, 4, 0) becomes (2 * (3 -
        // 1), 2 * 4, 0) = (4, 8, 0).
        auto moved = [&](const V3& p) {
            return V3(c.scale * (p.x - c.translation.x), c.scale * (p.y - c.translation.y),
                      c.scale * (p.z - c.translation.z));
        };
        const std::vector<CqvCameraParameters> after = Cameras();
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_LT(Distance(after[i].m_position, moved(cameras[i].m_position)), 1e-12);
            // The placement has no angles, so the rotations must come through bit for bit.
            EXPECT_EQ(after[i].m_rotation, cameras[i].m_rotation);
        }
        EXPECT_LT(Distance(camera->GetTransformParams().GetTranslation(), moved(V3(1.0, 1.0, 1.0))), 1e-12);
        // Scene cameras turn and move but keep their size.
        EXPECT_EQ(camera->GetTransformParams().GetScaling().x, cameraScaling.x);
        // The cube does change size: its y scaling of 2 becomes 4 in the second case.
        EXPECT_NEAR(cube->GetTransformParams().GetScaling().y, cubeScaling.y * c.scale, 1e-12);
        EXPECT_NEAR(doc.Locator(orphan).GetTransformParams().GetScaling().z, orphanScaling.z * c.scale,
                    1e-12);
        EXPECT_LT(
            Distance(doc.Locator(orphan).GetTransformParams().GetTranslation(), moved(V3(2.0, 2.0, 2.0))),
            1e-12);
        // The database locator must follow too, and still count as having a position.
        const CqvLocator* second = doc.Locator(locators[1]).GetLocator();
        EXPECT_LT(Distance(V3(second->m_x, second->m_y, second->m_z), moved(V3(3.0, 4.0, 0.0))), 1e-12);
        EXPECT_TRUE(second->m_hasPosition);

        // The inverse takes the same placement and scale as the forward move, not negated or
        // reciprocal ones.
        Apply(Placement(c.translation, V3()), c.scale, true);
        const std::vector<CqvCameraParameters> back = Cameras();
        for (std::size_t i = 0; i < back.size(); ++i)
            EXPECT_LT(Distance(back[i].m_position, cameras[i].m_position), 1e-12);
        EXPECT_NEAR(cube->GetTransformParams().GetScaling().y, cubeScaling.y, 1e-12);
        EXPECT_LT(Distance(camera->GetTransformParams().GetTranslation(), V3(1.0, 1.0, 1.0)), 1e-12);
    }
}

// A general move: the photographs still see every locator where their
// markers are, every frame of the sequence moves, objects move rigidly
// with the scale, and the inverse gives everything back.
TEST_F(WorldSpaceApply, GeneralMoveKeepsReprojectionsAndInverts) {
    const std::vector<CqvPoint2d> pixels = Pixels();
    const std::vector<CqvCameraParameters> cameras = Cameras();
    const std::vector<CqvMatrix4> matrices = WorldMatrices();
    const CsgTransformParams placement = Placement(V3(0.7, -1.3, 2.1), V3(0.4, -0.25, 1.1));
    const double scale = 2.5;
    const CqvMatrix33 r = RotationFromEulerAngles1(placement.GetRotation());
    const CqvMatrix33 rt = Transpose3x3(r);
    // Expected similarity: subtract the translation (0.7, -1.3, 2.1), turn by the transposed
    // rotation, which is its inverse, then scale. The placement's own origin therefore lands on
    // zero.
    auto move = [&](const V3& p) {
        const V3 q = rt.Transform(V3(p.x - 0.7, p.y + 1.3, p.z - 2.1));
        return V3(q.x * scale, q.y * scale, q.z * scale);
    };
    const V3 pivot = cube->GetTransformParams().GetRotationPivot();

    Apply(placement, scale, false);
    const std::vector<CqvPoint2d> after = Pixels();
    ASSERT_EQ(after.size(), pixels.size());
    // Cameras and points undergo the same similarity, which makes each viewing ray 2.5 times
    // longer but leaves its direction relative to the camera alone, so the pixels must agree.
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_NEAR(after[i].x, pixels[i].x, 1e-9) << i;
        EXPECT_NEAR(after[i].y, pixels[i].y, 1e-9) << i;
    }
    // Each frame moved, not only the first.
    const std::vector<CqvCameraParameters> moved = Cameras();
    for (std::size_t i = 0; i < moved.size(); ++i)
        EXPECT_LT(Distance(moved[i].m_position, move(cameras[i].m_position)), 1e-12) << i;
    // The cube's corners land where the similarity takes them; its pivot stays.
    std::size_t index = 0;
    for (std::int32_t id : doc.EntityIds()) {
        auto* object = dynamic_cast<CsgTransformed*>(doc.Database().GetEntity(id));
        if (object == cube) {
            // Corners are given in the cube's own coordinates; the old matrix followed by the move
            // must match the new matrix.
            for (const V3& corner : {V3(0.5, 0.5, 0.5), V3(-0.5, 0.5, -0.5), V3(0.5, -0.5, 0.5)}) {
                EXPECT_LT(Distance(cube->GetWorldMatrix().TransformPoint(corner),
                                   move(matrices[index].TransformPoint(corner))),
                          1e-9);
            }
        }
        // Advances for every entity, not just the cube, to stay in step with the matrices.
        ++index;
    }
    EXPECT_LT(Distance(cube->GetTransformParams().GetRotationPivot(), pivot), 1e-12);
    EXPECT_LT(Distance(doc.Locator(orphan).GetTransformParams().GetTranslation(), move(V3(2.0, 2.0, 2.0))),
              1e-12);

    Apply(placement, scale, true);
    const std::vector<CqvCameraParameters> back = Cameras();
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_LT(Distance(back[i].m_position, cameras[i].m_position), 1e-12);
        for (std::size_t k = 0; k < 9; ++k)
            EXPECT_NEAR(back[i].m_rotation[k], cameras[i].m_rotation[k], 1e-12);
        // Exact, since a similarity has no reason to touch the focal length.
        EXPECT_EQ(back[i].m_focal, cameras[i].m_focal);
    }
    ExpectSameMatrices(WorldMatrices(), matrices);
}

TEST_F(WorldSpaceApply, ScaleDistanceFromTheScalePoints) {
    space.m_scalePoints[0] = locators[0];
    space.m_scalePoints[1] = locators[1];
    // Orientation undefined: the points still come from the object.
    Apply(CsgTransformParams(), 1.0, false);
    EXPECT_DOUBLE_EQ(space.GetScaleDistance(), 5.0);
    EXPECT_DOUBLE_EQ(space.GetReferenceDistance(), 5.0);
    // A scale point that is no locator takes its default place.
    space.m_scalePoints[1] = orphan;
    // The orphan's object stands at (2, 2, 2), about 3.46 from the first locator, yet the expected
    // distance is 1: the object's own place is not used.
    Apply(CsgTransformParams(), 1.0, false);
    EXPECT_DOUBLE_EQ(space.GetScaleDistance(), 1.0);
}

TEST_F(WorldSpaceApply, NothingWithoutSceneOrCoordinateSystemOrWithABadScale) {
    const std::vector<CqvCameraParameters> cameras = Cameras();
    doc.recorder.Clear();
    // Each call carries a shift of 1 along x, so one that wrongly ran would change the cameras.
    doc.kernel.ApplyWorldSpaceTransform(nullptr, &space, Placement(V3(1.0, 0.0, 0.0), V3()), 1.0, false);
    doc.kernel.ApplyWorldSpaceTransform(&doc.scene, nullptr, Placement(V3(1.0, 0.0, 0.0), V3()), 1.0, false);
    // Undoing a scale needs its reciprocal, which 0 does not have.
    Apply(Placement(V3(1.0, 0.0, 0.0), V3()), 0.0, true);
    // NaN makes every ordered comparison false, so a test such as scale <= 0 alone would let it
    // pass.
    Apply(Placement(V3(1.0, 0.0, 0.0), V3()), std::nan(""), false);
    EXPECT_EQ(Cameras(), cameras);
    EXPECT_TRUE(doc.Events().empty());
}

TEST_F(WorldSpaceApply, ValidationIsOneUndoableStep) {
    const std::vector<CqvCameraParameters> cameras = Cameras();
    const std::vector<CqvMatrix4> matrices = WorldMatrices();
    space.GetTransformParams() = Placement(V3(1.0, 2.0, 3.0), V3(0.0, 0.0, 0.5));
    // 4 over 2 gives a scale of 2.
    space.SetReferenceDistance(4.0);
    space.SetScaleDistance(2.0);
    doc.kernel.ValidateWorldSpace();
    std::vector<CqvString> labels;
    doc.Actions().ListUndoLabels(labels, -1);
    // One label for the whole document, however many objects moved; it is asserted because
    // labels[0] is read next.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0], "Validate new WorldSpace");
    EXPECT_EQ(space.GetTransformParams(), CsgTransformParams());
    EXPECT_NEAR(space.GetScaleFactor(), 2.0, 1e-15);
    // The scale is the reference distance over the scale distance.
    const CqvMatrix33 rt = Transpose3x3(RotationFromEulerAngles1(V3(0.0, 0.0, 0.5)));
    // The scene camera at (1, 1, 1) less the translation (1, 2, 3).
    const V3 expected = rt.Transform(V3(0.0, -1.0, -2.0));
    EXPECT_LT(Distance(camera->GetTransformParams().GetTranslation(),
                       V3(2.0 * expected.x, 2.0 * expected.y, 2.0 * expected.z)),
              1e-12);

    doc.Actions().Undo(1, false);
    // Undo brings the document back but not the placement: the transform stays reset and the
    // factor reads 1.
    EXPECT_EQ(space.GetTransformParams(), CsgTransformParams());
    EXPECT_NEAR(space.GetScaleFactor(), 1.0, 1e-15);
    const std::vector<CqvCameraParameters> back = Cameras();
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_LT(Distance(back[i].m_position, cameras[i].m_position), 1e-12);
    ExpectSameMatrices(WorldMatrices(), matrices);
}

TEST(ValidateWorldSpaceAction, RecordsItsArgumentsOnce) {
    CalibrationDocument doc;
    // Without a kernel the action falls back to scale 1, and Do and Undo must simply return.
    CsgValidateWorldSpaceAction none(nullptr);
    EXPECT_EQ(none.GetScale(), 1.0);
    none.Do();
    none.Undo();
    // Here the kernel exists but has not been given a world space yet.
    CsgValidateWorldSpaceAction noSpace(&doc.kernel);
    EXPECT_EQ(noSpace.GetScale(), 1.0);
    EXPECT_EQ(noSpace.GetTransform(), CsgTransformParams());

    CsgWorldSpace space;
    doc.kernel.SetWorldSpace(&space);
    space.SetReferenceDistance(3.0);
    space.SetScaleDistance(3.0);
    space.GetTransformParams().SetTranslation(V3(1.0, 0.0, 0.0));
    CsgValidateWorldSpaceAction same(&doc.kernel);
    EXPECT_EQ(same.GetScale(), 1.0);
    EXPECT_EQ(same.GetTransform().GetTranslation().x, 1.0);
    // A factor computed now would be 6 / 3 = 2; the action keeps the 1 it took when constructed.
    space.SetReferenceDistance(6.0);
    EXPECT_EQ(same.GetScale(), 1.0);
    EXPECT_EQ(same.Label(), "Validate new WorldSpace");
}

} // namespace
