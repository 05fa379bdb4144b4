/*
 * Checks a camera that stores one parameter set per frame number. Reads and writes name a frame,
 * and -1 stands for the frame with the smallest number. Accessors that take a frame report by
 * their return value whether it exists, and those without one fall back to neutral values. The
 * last test covers which parts of a camera a copy and an assignment take over.
 */
#include "database/shots/CqvCamera.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The comparison is exact, without tolerance, since the identity is expected as set and not as the
// result of arithmetic. The index in the message names the element that differs.
void ExpectIdentity(const CqvMatrix33& m) {
    const CqvMatrix33 id(1, 0, 0, 0, 1, 0, 0, 0, 1);
    const double* got = &m.a00;
    const double* want = &id.a00;
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(got[i], want[i]) << i;
}

TEST(Camera, EmptyCameraAnswersNeutralValues) {
    CqvCamera camera;
    EXPECT_EQ(camera.GetId(), kNoElementId);
    EXPECT_TRUE(camera.GetName().IsEmpty());
    EXPECT_EQ(camera.GetCameraDeviceId(), 0);
    for (int frame : {-1, 0, 1})
        EXPECT_FALSE(camera.HasFrame(frame)) << frame;
    EXPECT_EQ(camera.GetFocal(), 0.0);
    EXPECT_EQ(camera.GetDistortion(), 0.0);
    EXPECT_EQ(camera.GetPixelRatio(), 0.0); // not the 1.0 of a default parameter set
    EXPECT_FALSE(camera.IsCalibrated());
    EXPECT_EQ(camera.GetPrincipalPoint().x, 0.0);
    EXPECT_EQ(camera.GetPrincipalPoint().y, 0.0);
    EXPECT_EQ(camera.GetPosition().z, 0.0);
    ExpectIdentity(camera.GetRotation());

    // A getter that fails must leave the caller's variable alone, so each output starts with a
    // recognisable value that has to survive the call.
    double focal = 5.0;
    EXPECT_FALSE(camera.GetFocal(focal, -1));
    EXPECT_EQ(focal, 5.0);
    CqvCameraParameters p;
    p.m_focal = 1.0;
    EXPECT_FALSE(camera.GetParameters(p, 0));
    EXPECT_EQ(p.m_focal, 1.0);
    CqvDisto1Camera model;
    EXPECT_FALSE(camera.GetDisto1Camera(model, -1));
}

TEST(Camera, FrameMinusOneIsTheFirstFrame) {
    CqvCamera only;
    // Set stores a frame under the number -1 itself. Reading with -1 finds it as the first frame,
    // while frame 0 stays absent.
    only.Set(-1, CqvCameraParameters());
    double focal = 0;
    EXPECT_TRUE(only.GetFocal(focal, -1));
    EXPECT_EQ(focal, 622.222);
    EXPECT_EQ(only.GetFocal(), 622.222);
    EXPECT_FALSE(only.GetFocal(focal, 0));

    CqvCamera camera;
    // Frames go in from 20 down to 10, so the first frame is shown to be the smallest number and
    // not the earliest added. Frame 10 holds 100 + 10 = 110.
    for (int frame = 20; frame >= 10; --frame) {
        CqvCameraParameters p;
        p.m_focal = 100.0 + frame;
        camera.Set(frame, p);
    }
    EXPECT_EQ(camera.GetCount(), 11);
    EXPECT_TRUE(camera.GetFocal(focal, -1));
    EXPECT_EQ(focal, 110.0);
    // Writing through -1 changes frame 10 in place and leaves the others as they were: frame 15
    // still holds 115.
    ASSERT_TRUE(camera.SetFocal(55.0, -1));
    EXPECT_TRUE(camera.GetFocal(focal, 10));
    EXPECT_EQ(focal, 55.0);
    EXPECT_TRUE(camera.GetFocal(focal, 15));
    EXPECT_EQ(focal, 115.0);
    EXPECT_EQ(camera.GetFocal(), 55.0);
}

TEST(Camera, SettersOnMissingFramesCreateNothing) {
    CqvCamera camera;
    camera.Set(3, CqvCameraParameters());
    const CqvVect2<double> pp(1, 2);
    const CqvVect3<double> pos(1, 2, 3);
    // The first two axes are swapped, so the matrix differs from the identity and a rotation that
    // was never written would show.
    const CqvMatrix33 rot(0, 1, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_FALSE(camera.SetFocal(1.0, 4));
    EXPECT_FALSE(camera.SetDistortion(1.0, 4));
    EXPECT_FALSE(camera.SetPixelRatio(1.0, 4));
    EXPECT_FALSE(camera.SetCalibrated(true, 4));
    EXPECT_FALSE(camera.SetPrincipalPoint(pp, 4));
    EXPECT_FALSE(camera.SetPosition(pos, 4));
    EXPECT_FALSE(camera.SetRotation(rot, 4));
    EXPECT_FALSE(camera.SetParameters(CqvCameraParameters(), 4));
    // Frame 3 must still be the only one: eight refused writes may not have added frame 4.
    EXPECT_EQ(camera.GetCount(), 1);
    EXPECT_FALSE(camera.HasFrame(4));

    // Every field written one by one comes back, through the whole set too.
    ASSERT_TRUE(camera.SetFocal(800.0, 3));
    ASSERT_TRUE(camera.SetDistortion(-0.1, 3));
    ASSERT_TRUE(camera.SetPixelRatio(1.1, 3));
    ASSERT_TRUE(camera.SetCalibrated(true, 3));
    ASSERT_TRUE(camera.SetPrincipalPoint(pp, 3));
    ASSERT_TRUE(camera.SetPosition(pos, 3));
    ASSERT_TRUE(camera.SetRotation(rot, 3));
    CqvCameraParameters p;
    ASSERT_TRUE(camera.GetParameters(p, 3));
    EXPECT_EQ(p.m_focal, 800.0);
    EXPECT_EQ(p.m_distortion, -0.1);
    EXPECT_EQ(p.m_pixelRatio, 1.1);
    EXPECT_TRUE(p.m_calibrated);
    EXPECT_EQ(p.m_principalX, 1.0);
    EXPECT_EQ(p.m_principalY, 2.0);
    EXPECT_EQ(p.m_position.y, 2.0);
    EXPECT_EQ(p.m_rotation[1], 1.0);
    EXPECT_EQ(p.m_rotation[0], 0.0);

    CqvCamera other;
    // Frame 0 has to exist before SetParameters, which, like the single setters, writes to
    // existing frames only.
    other.Set(0, CqvCameraParameters());
    ASSERT_TRUE(other.SetParameters(p, 0));
    CqvCameraParameters back;
    ASSERT_TRUE(other.GetParameters(back, 0));
    EXPECT_EQ(back, p);
    bool calibrated = false;
    EXPECT_TRUE(other.IsCalibrated(calibrated, 0));
    EXPECT_TRUE(calibrated);
    CqvMatrix33 r;
    // Frame 0 is the only one in this camera, so -1 reads back the rotation just written there.
    EXPECT_TRUE(other.GetRotation(r, -1));
    EXPECT_EQ(r.a10, 1.0);
    CqvDisto1Camera model;
    EXPECT_TRUE(other.GetDisto1Camera(model, 0));
}

TEST(Camera, CopiesAreIndependent) {
    auto camera = std::make_unique<CqvCamera>();
    camera->SetName("Front");
    camera->SetId(0x01000004);
    camera->SetCameraDeviceId(0x03000001);
    camera->Set(0, CqvCameraParameters());
    camera->Set(1, CqvCameraParameters());
    CqvCamera copy(*camera);
    // A copy takes the frames and the device id, but neither the name nor the element id, which
    // belong to the original.
    EXPECT_TRUE(copy.GetName().IsEmpty());
    EXPECT_EQ(copy.GetId(), kNoElementId);
    EXPECT_EQ(copy.GetCameraDeviceId(), 0x03000001);
    EXPECT_EQ(copy.GetCount(), 2);

    // Both edits come after the copy was made; the copy must keep the default focal length in
    // frame 0 and must still have frame 1.
    camera->SetFocal(1.0, 0);
    camera->Erase(1);
    EXPECT_EQ(copy.GetFocal(), 622.222);
    EXPECT_TRUE(copy.HasFrame(1));

    CqvCamera assigned;
    assigned.SetName("Side");
    assigned = *camera;
    // The source is destroyed before the assigned camera is read, so the values must be its own.
    // Assignment leaves the target's name, here Side, as it was.
    camera.reset();
    EXPECT_EQ(assigned.GetName(), CqvString("Side"));
    EXPECT_EQ(assigned.GetFocal(), 1.0);
    EXPECT_FALSE(assigned.HasFrame(1));
    EXPECT_EQ(assigned.GetCameraDeviceId(), 0x03000001);
}

} // namespace
