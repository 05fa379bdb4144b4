// Rotation, camera, shot and panoramic shot nodes, and the shot helpers.
#include "GraphTestSupport.h"

#include "calibration/graph/nodes/CqvENodeCompositeMap.h"
#include "calibration/graph/nodes/CqvENodeTransfo3dDefault.h"
#include "calibration/graph/residuals/CqvNodePanoramicShot.h"
#include "calibration/graph/residuals/ShotNodeFunctions.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/geometry/RotationParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

// Checks the nodes that turn parameters into a rotation, a camera and a shot, and the helpers that
// work on a map of shots. Parameters sit in son nodes; changing one invalidates the nodes above,
// and Evaluate brings their results up to date, so tests of invalidation evaluate first. A
// rotation node is either absolute or relative to a stored reference, a camera combines it with
// centre and lens, and a shot converts the lens values to pixels through its scan device. The
// tests build their own graphs and share only the rotation made here.
CqvEMatrixRot3 SomeRotation() {
    return CqvEMatrixRot3(QuaternionFromRotationVector(V3(0.3, -0.5, 0.8)).GetRotationMatrix());
}

void ExpectMatrixNear(const CqvMatrix33& a, const CqvMatrix33& b, double tolerance) {
    const double* pa = &a.a00;
    const double* pb = &b.a00;
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(pa[i], pb[i], tolerance) << "entry " << i;
}

TEST(RotationNode, NewNodeAndAbsoluteIdentity) {
    auto* rotation = new CqvENodeGeneral3Rotation(1, false);
    RootHolder hold(rotation);
    // Choosing a kind in the constructor is not enough: the node counts as initialised only once
    // it has been given a rotation.
    EXPECT_FALSE(rotation->IsInitialized());
    rotation->SetRotation(CqvEMatrixRot3(), 1, false);
    EXPECT_TRUE(rotation->IsInitialized());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*dynamic_cast<ScalarLeaf*>(rotation->GetSon(i))->GetData(), 0.0);
    ExpectMatrixNear(*rotation->GetData(), CqvEMatrixRot3(), 0.0);
}

TEST(RotationNode, EveryKindReproducesTheGivenRotation) {
    const CqvEMatrixRot3 r = SomeRotation();
    for (int kind = 0; kind <= 6; ++kind)
        for (bool relative : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << (relative ? " relative" : " absolute"));
            auto* rotation = new CqvENodeGeneral3Rotation(kind, relative);
            RootHolder hold(rotation);
            rotation->SetRotation(r, kind, relative);
            // Turning the matrix into parameters and back rounds, hence 1e-12 where the reference
            // test below can ask for 0.0.
            ExpectMatrixNear(*rotation->GetData(), r, 1e-12);
        }
}

TEST(RotationNode, RelativeKindThreeMovesFromTheReference) {
    const CqvEMatrixRot3 r = SomeRotation();
    auto* rotation = new CqvENodeGeneral3Rotation(3, true);
    RootHolder hold(rotation);
    rotation->SetRotation(r, 3, true);
    // The whole rotation has gone into the reference, so the parameters start at zero and describe
    // only the movement away from it.
    EXPECT_EQ(rotation->GetParameters().x, 0.0);
    EXPECT_EQ(rotation->GetParameters().y, 0.0);
    EXPECT_EQ(rotation->GetParameters().z, 0.0);
    ExpectMatrixNear(rotation->GetReference(), r, 0.0);

    // Without this the node might be invalid already, and the check after SetData would prove
    // nothing.
    rotation->Evaluate();
    dynamic_cast<ScalarLeaf*>(rotation->GetSon(1))->SetData(0.25);
    EXPECT_FALSE(rotation->IsValid());
    rotation->Evaluate();
    CqvMatrix33 step;
    ParametersToRotation(3, V3(0.0, 0.25, 0.0), step);
    // The step is applied on the right of the reference; the product the other way round would be
    // another rotation.
    ExpectMatrixNear(*rotation->GetData(), r * step, 1e-15);
}

TEST(RotationNode, RelativeKindZeroKeepsAwayFromTheZeroVector) {
    auto* rotation = new CqvENodeGeneral3Rotation(0, true);
    RootHolder hold(rotation);
    rotation->SetRotation(CqvEMatrixRot3(), 0, true);
    // For kind 0 the reference is not the given identity but a turn by the vector (1, 1, 1). The
    // parameters have to undo it, so their length is sqrt(3), about 1.732, and not zero, while the
    // product is still the identity.
    const CqvMatrix33 reference = QuaternionFromRotationVector(V3(1, 1, 1)).GetRotationMatrix();
    ExpectMatrixNear(rotation->GetReference(), reference, 0.0);
    const V3 p = rotation->GetParameters();
    EXPECT_NEAR(std::sqrt(p.Dot(p)), std::sqrt(3.0), 1e-12);
    ExpectMatrixNear(*rotation->GetData(), CqvEMatrixRot3(), 1e-12);
}

TEST(RotationNode, TinyEntriesAreZeroAndCloneStartsFromIdentity) {
    auto* rotation = new CqvENodeGeneral3Rotation(1, true);
    RootHolder hold(rotation);
    // A quarter turn about z: cos(pi/2) is about 6e-17.
    rotation->SetRotation(CqvEMatrixRot3(), 1, false);
    // The node was made relative, but the call above switched it to absolute, so these angles give
    // the whole rotation.
    rotation->SetAngles(0.0, 0.0, M_PI / 2.0);
    const CqvEMatrixRot3& value = *rotation->GetData();
    // Exact zeros are expected: a leftover of 6e-17 on the diagonal would fail. Entry 1 is row 0,
    // column 1, which is minus the sine of the angle.
    EXPECT_EQ(value[0], 0.0);
    EXPECT_EQ(value[4], 0.0);
    EXPECT_EQ(value[1], -1.0);

    rotation->SetRotation(SomeRotation(), 2, true);
    auto* clone = dynamic_cast<CqvENodeGeneral3Rotation*>(rotation->Clone());
    ASSERT_NE(clone, nullptr);
    RootHolder holdClone(clone);
    EXPECT_EQ(clone->GetKind(), 2);
    EXPECT_TRUE(clone->IsRelative());
    // The clone took over the kind and the relative setting but not the rotation, so it evaluates
    // to the identity while its source holds another one.
    clone->Evaluate();
    ExpectMatrixNear(*clone->GetData(), CqvEMatrixRot3(), 0.0);
}

TEST(RotationNode, ReferenceChangeInvalidatesTheCamera) {
    // Relative kinds 1 to 6 keep the parameters at zero; only the reference
    // changes, and the camera above must see it.
    auto* camera = new CqvENodeCamera(0, 1);
    RootHolder hold(camera);
    GiveScalarParameters(camera, 1, true);
    camera->SetRotation(CqvEMatrixRot3(), 1, true);
    // Makes the camera valid, so that the invalid state seen below can come only from the second
    // SetRotation.
    camera->Evaluate();
    camera->SetRotation(SomeRotation(), 1, true);
    EXPECT_FALSE(camera->IsValid());
    camera->Evaluate();
    ExpectMatrixNear(camera->GetRotation(), SomeRotation(), 1e-12);
}

TEST(CameraNode, TransposedRotationRoundTrips) {
    for (int transposed : {0, 1}) {
        auto* camera = new CqvENodeCamera(transposed, 4);
        RootHolder hold(camera);
        GiveScalarParameters(camera, 1, false);
        camera->SetRotation(SomeRotation(), 1, false);
        camera->Evaluate();
        ExpectMatrixNear(camera->GetRotation(), SomeRotation(), 1e-12);
        // With the transposed setting the son holds the transpose and the camera turns it back.
        // Code that reads the son directly has to take that setting into account.
        const CqvMatrix33 stored = *RotationOf(camera)->GetData();
        ExpectMatrixNear(transposed ? Transpose3x3(stored) : stored, SomeRotation(), 1e-12);
    }
}

TEST(CameraNode, DefaultSonsAndPose) {
    auto* camera = new CqvENodeCamera(0, 12);
    RootHolder hold(camera);
    EXPECT_TRUE(camera->IsInitialized());
    // Only the centre is replaced; the other values come from the default sons, which are enough
    // to make the camera initialised.
    camera->SetSon(CqvENodeCamera::kOpticalCenter, new CqvENodeLeaf<V3>(V3(1, 2, 3), true));
    camera->Evaluate();
    EXPECT_EQ(camera->GetPrincipalPoint().x, 0.5);
    EXPECT_EQ(camera->GetFocalLength(), 1.0);

    CqvDisto1Camera model;
    ASSERT_TRUE(camera->GetDisto1Camera(model));
    const CqvMatrix34& p = model.GetProjectionMatrix();
    // Three rows of four: the identity, then minus the centre (1, 2, 3). The principal point and
    // focal length do not appear here; they are read from the intrinsic matrix below.
    const double expected[12] = {1, 0, 0, -1, 0, 1, 0, -2, 0, 0, 1, -3};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ((&p.a00)[i], expected[i]) << i;
    EXPECT_EQ(model.GetIntrinsic().a02, 0.5);
    EXPECT_EQ(model.GetIntrinsic().a11, 1.0);

    // A son that is not initialised: no camera, output untouched.
    camera->SetSon(CqvENodeCamera::kDistortion, new ScalarLeaf(true));
    // The 9 reads back as a00, so any write by the refused call would show.
    CqvDisto1Camera untouched(V3(5, 5, 5), CqvMatrix33(1, 0, 0, 0, 1, 0, 0, 0, 1), 9, 1, 0, 0, 0);
    EXPECT_FALSE(camera->GetDisto1Camera(untouched));
    EXPECT_EQ(untouched.GetIntrinsic().a00, 9.0);

    auto* clone = dynamic_cast<CqvENodeCamera*>(camera->Clone());
    ASSERT_NE(clone, nullptr);
    RootHolder holdClone(clone);
    EXPECT_EQ(clone->GetLabel(), -1);
    // The clone has a centre node of its own with the same value, so moving one camera does not
    // move the other. The label 12 is not taken over.
    EXPECT_NE(clone->GetSon(CqvENodeCamera::kOpticalCenter), camera->GetSon(CqvENodeCamera::kOpticalCenter));
    clone->Evaluate();
    EXPECT_EQ(clone->GetOpticalCenter().z, 3.0);
}

TEST(CameraNode, ModifierClampsTheRotationSon) {
    auto* camera = new CqvENodeCamera(0, 1);
    RootHolder hold(camera);
    GiveScalarParameters(camera, 1, false);
    // The middle angle, 0.5, lies outside the range -0.2 to 0.2 set next for index 1, so
    // evaluation has to bring it to 0.2.
    camera->SetRotation(CqvEMatrixRot3(RotationFromEulerAngles1(V3(0.1, 0.5, 0.2))), 1, false);
    dynamic_cast<CqvENodeTransfo3dDefault*>(camera->GetSon(CqvENodeCamera::kModifier))
        ->SetAngleClamp(1, true, -0.2, 0.2);
    camera->Evaluate();
    const V3 angles = EulerAnglesFromRotation1(camera->GetRotation());
    EXPECT_NEAR(angles.y, 0.2, 1e-12);
    // The clamped angle is written back to the rotation son itself, not just applied to the
    // camera's result.
    EXPECT_NEAR(EulerAnglesFromRotation1(*RotationOf(camera)->GetData()).y, 0.2, 1e-12);
}

TEST(ShotNode, PixelConversionOfA640By480Image) {
    FakeScanDevice device(V2(1, 1), V2(0, 0), 640, 480);
    auto* shot = new CqvNodeShot(0, 2);
    RootHolder hold(shot);
    shot->SetScanDevice(&device);
    // The scale is pixels per unit of the device: 640 across and 480 down. The default centre 0.5
    // becomes 320 and 240, the default focal length 1.0 becomes 640, and the raw aspect ratio 1.0
    // becomes 480 / 640 = 0.75.
    EXPECT_EQ(shot->GetPrincipalPoint().x, 320.0);
    EXPECT_EQ(shot->GetPrincipalPoint().y, 240.0);
    EXPECT_EQ(shot->GetFocalLength(), 640.0);
    EXPECT_EQ(shot->GetAspectRatio(), 0.75);
    EXPECT_EQ(shot->GetRawAspectRatio(), 1.0);
    EXPECT_EQ(shot->GetPixelAspect(), 0.75);
    EXPECT_EQ(shot->GetPixelScaleX(), 640.0);

    // Origin and extent other than the unit square.
    FakeScanDevice film(V2(36, 24), V2(-18, -12), 720, 480);
    shot->SetScanDevice(&film);
    // Both scales are 20 here, 720 / 36 and 480 / 24. The origin is subtracted before scaling, so
    // 0.5 - (-18) = 18.5 gives 370 pixels across, and 12.5 gives 250 down.
    EXPECT_EQ(shot->GetPrincipalPoint().x, (0.5 + 18) * 20);
    EXPECT_EQ(shot->GetPrincipalPoint().y, (0.5 + 12) * 20);
    EXPECT_EQ(shot->GetFocalLength(), 20.0);
}

TEST(ShotNode, Printing) {
    auto* shot = new CqvNodeShot(0, 6);
    RootHolder hold(shot);
    std::ostringstream out;
    shot->Print(out, 0);
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at the start of the text.
    EXPECT_EQ(text.rfind("CqvNodeShot (", 0), 0u);
    // The one father comes from the RootHolder, as nothing else is linked to the shot.
    EXPECT_NE(text.find("  Label: 6\n1\n  Fathers (1):"), std::string::npos) << text;
    // "No scan" has no line end of its own: the footer follows on its line.
    EXPECT_EQ(text.substr(text.size() - 10), "  No scan\n");

    FakeScanDevice device(V2(1, 0.75), V2(0, 0), 640, 480);
    shot->SetScanDevice(&device);
    std::ostringstream withScan;
    shot->PrintBody(withScan, 2);
    EXPECT_NE(withScan.str().find("  Dimensions: 1 0.75; Origin: 0 0; Img res: 640x480\n"),
              std::string::npos);
}

TEST(ShotNode, PanoramicShotLocksItsIntrinsics) {
    auto* shot = new CqvNodePanoramicShot(0, 3);
    RootHolder hold(shot);
    for (int son = 0; son < 6; ++son) {
        // The cast must succeed for all six sons, since a son that is not editable has no lock to
        // ask for. Sons 0 and 1 stay free.
        auto* editable = dynamic_cast<CqvEEditable*>(shot->GetSon(son));
        ASSERT_NE(editable, nullptr);
        EXPECT_EQ(editable->IsLocked(), son >= 2) << "son " << son;
    }
    auto* clone = dynamic_cast<CqvNodePanoramicShot*>(shot->Clone());
    ASSERT_NE(clone, nullptr);
    RootHolder holdClone(clone);
    EXPECT_STREQ(clone->GetClassName(), "CqvNodePanoramicShot");
    EXPECT_EQ(clone->GetScanDevice(), nullptr);
}

// Notes the ids it is called with, and can answer true for one chosen id to show what ForEachShot
// does with the answer.
class RecordShots : public CqvMapFuncObject {
public:
    bool Apply(int id, CqvNodeShot*) override {
        ids.push_back(id);
        return id == answerTrueFor;
    }
    std::vector<int> ids;
    // Matches none of the ids used here, so by default Apply answers false throughout.
    int answerTrueFor = -1;
};

TEST(ShotHelpers, ForEachShotSkipsWhatIsNotAShot) {
    auto* shots = new CqvENodeCompositeMap();
    RootHolder hold(shots);
    shots->SetSon(1, new CqvNodeShot(0, 1));
    shots->SetSon(2, new CqvENodeCamera(0, 2));
    shots->SetSon(3, new CqvNodePanoramicShot(0, 3));
    shots->SetSon(4, nullptr);
    RecordShots record;
    // Ids 5 and 0 have no entry, 4 is null and 2 is a plain camera, so only 3 and 1 remain; the
    // panoramic shot counts as a shot. They are visited in ascending order although the list runs
    // downwards.
    EXPECT_FALSE(ForEachShot(shots, record, {5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(record.ids, (std::vector<int>{1, 3}));
    RecordShots second;
    second.answerTrueFor = 1;
    EXPECT_TRUE(ForEachShot(shots, second, {1, 3}));
    // A true answer does not end the walk: shot 3 is still visited after shot 1. Its false does
    // not undo the true result either.
    EXPECT_EQ(second.ids, (std::vector<int>{1, 3}));
}

TEST(ShotHelpers, ParameterNodesAndSharedRotation) {
    auto* shots = new CqvENodeCompositeMap();
    RootHolder hold(shots);
    auto* first = new CqvNodeShot(0, 1);
    shots->SetSon(1, first);

    CqvENodeGeneral3Rotation* rotation = nullptr;
    Point3Node* center = nullptr;
    Point2Node* principal = nullptr;
    ScalarLeaf *aspect = nullptr, *focal = nullptr, *distortion = nullptr;
    // Default sons: the centre and rotation are not of the engine's types.
    EXPECT_FALSE(GetShotParameterNodes(first, rotation, center, principal, aspect, focal, distortion));
    GiveScalarParameters(first, 4, false);
    EXPECT_TRUE(GetShotParameterNodes(first, rotation, center, principal, aspect, focal, distortion));
    EXPECT_EQ(rotation, RotationOf(first));
    EXPECT_EQ(focal, ScalarOf(first, CqvENodeCamera::kFocalLength));
    auto* camera = new CqvENodeCamera(0, 9);
    RootHolder holdCamera(camera);
    EXPECT_FALSE(GetShotParameterNodes(camera, rotation, center, principal, aspect, focal, distortion));

    auto* second = new CqvNodeShot(0, 2);
    shots->SetSon(2, second);
    EXPECT_TRUE(ShareShotRotation(second, shots, 1, "rotation", 1, false));
    // Both shots now hold the same node, so a change to that rotation moves them together.
    EXPECT_EQ(second->GetSon(CqvENodeCamera::kRotation), first->GetSon(CqvENodeCamera::kRotation));
    EXPECT_TRUE(ShareShotRotation(camera, shots, 77, "rotation", 5, true));
    // There is no shot 77 to share with, so a new rotation is made from the name, kind and
    // relative setting passed in. The receiver here is a camera outside the map.
    auto* made = RotationOf(camera);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, RotationOf(first));
    EXPECT_STREQ(made->GetName(), "rotation");
    EXPECT_EQ(made->GetKind(), 5);
    EXPECT_TRUE(made->IsRelative());
}

} // namespace
