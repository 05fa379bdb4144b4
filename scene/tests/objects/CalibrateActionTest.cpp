// Installing a calibration result as one undoable step.
#include "CalibrationDocument.h"

#include "scene/actions/CsgCalibrateAction.h"
#include "scene/graph/CsgCamera.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using calibration_test::CalibrationDocument;
using V3 = CqvVect3<double>;

// Builds three shots, two locators and a result that covers them unevenly, so each test can tell
// changed entries from untouched ones. Tests may edit the three result maps before calling
// Perform, which hands them to the action.
class CalibrateAction : public ::testing::Test {
protected:
    void SetUp() override {
        const std::int32_t device = doc.AddDevice(640, 480);
        for (int i = 0; i < 3; ++i) {
            shots.push_back(doc.AddShot(device, 640, 480));
            CqvCameraParameters p;
            p.m_focal = 500.0 + i;
            p.m_position = V3(i, 0.0, -5.0);
            // The first shot alone starts calibrated, so an undo has to bring back true for one
            // camera and false for another.
            p.m_calibrated = i == 0;
            doc.SetCamera(shots.back(), p);
        }
        // The second shot's scene camera.
        camera = new CsgCamera;
        // Tied to shots[1], so installing that shot's parameters must move this scene object too.
        camera->AttachToShot(CqvString("a"), -1, 1, -1, 1, shots[1], 640, 480, nullptr);
        doc.kernel.InsertEntity(camera, false, false, -1);

        placed = doc.AddLocator(1);
        fresh = doc.AddLocator(3);
        CqvLocator* known = doc.Locator(placed).GetLocator();
        known->m_hasPosition = true;
        known->m_x = 1.0;
        known->m_y = 2.0;
        known->m_z = 3.0;
        // A rotation and scaling away from the neutral values make it visible that installing a
        // position resets them.
        CsgTransformParams& t = doc.Locator(placed).GetTransformParams();
        t.SetTranslation(V3(1.0, 2.0, 3.0));
        t.SetRotation(V3(0.1, 0.2, 0.3));
        t.SetScaling(V3(2.0, 2.0, 2.0));
        for (std::int32_t shot : shots) {
            doc.SetMarker(shot, placed, 1.0, 1.0, 0.5);
            doc.SetMarker(shot, fresh, 2.0, 2.0, 0.75);
        }

        points = {{placed, V3(4.0, 5.0, 6.0)}, {fresh, V3(-1.0, -2.0, -3.0)}};
        CqvCameraParameters a, b;
        a.m_focal = 900.0;
        a.m_position = V3(7.0, 8.0, 9.0);
        b.m_focal = 901.0;
        b.m_position = V3(1.0, 1.0, 1.0);
        // The third shot gets no new camera and must come out unchanged.
        cameras = {{shots[0], a}, {shots[1], b}};
        // Markers without an entry keep their residual: placed in the third shot stays at 0.5,
        // while fresh there goes from 0.75 to 0.3.
        residuals = {{placed, {{shots[0], 0.1}, {shots[1], 0.2}}}, {fresh, {{shots[2], 0.3}}}};
    }

    CsgCalibrateAction* Perform() {
        auto* action = new CsgCalibrateAction(points, cameras, residuals, &doc.Database());
        // Cleared just before the action runs, so the events of the setup are not counted.
        doc.recorder.Clear();
        doc.kernel.PerformAction(action, false);
        return action;
    }
    CqvCameraParameters Camera(std::int32_t shot) {
        CqvCameraParameters p;
        doc.Shot(shot).GetCamera().GetParameters(p, -1);
        return p;
    }
    // Expects one calibration notice and one scene change with nothing besides, however many
    // entries were installed. Clearing at the end lets the next step be counted from zero.
    void ExpectOneNotice() {
        EXPECT_EQ(doc.CountEvents(CalibrationDocument::CalibrationNotifierText()), 1);
        EXPECT_EQ(doc.CountEvents(CalibrationDocument::SceneChangedText()), 1);
        EXPECT_EQ(doc.Events().size(), 2u);
        doc.recorder.Clear();
    }

    CalibrationDocument doc;
    std::vector<std::int32_t> shots;
    CsgCamera* camera = nullptr;
    std::int32_t placed = 0, fresh = 0;
    CsgCalibrator::Points points;
    CsgCalibrator::Cameras cameras;
    CsgCalibrator::Residuals residuals;
};

TEST_F(CalibrateAction, RedoInstallsAndUndoRestoresExactly) {
    // Taken before Perform, as copies: the exact comparisons after the undo need the old state.
    const CqvCameraParameters before0 = Camera(shots[0]), before1 = Camera(shots[1]),
                              before2 = Camera(shots[2]);
    const CsgTransformParams placedBefore = doc.Locator(placed).GetTransformParams();
    CsgCalibrateAction* action = Perform();
    EXPECT_EQ(action->Label(), "Calibrate");
    ExpectOneNotice();
    // Installing a result does not lower the flag, so it must still be up here.
    EXPECT_TRUE(doc.kernel.NeedsRecalibration());

    // After: cameras, calibrated flags, the scene camera, positions and flags, residuals.
    EXPECT_EQ(Camera(shots[0]).m_focal, 900.0);
    EXPECT_TRUE(doc.Shot(shots[1]).GetCamera().IsCalibrated());
    EXPECT_EQ(camera->GetTransformParams().GetTranslation().z, 1.0);
    EXPECT_EQ(Camera(shots[2]), before2);
    const CqvLocator* freshLocator = doc.Locator(fresh).GetLocator();
    EXPECT_TRUE(freshLocator->m_hasPosition);
    EXPECT_EQ(freshLocator->m_z, -3.0);
    // A reference, not a copy, so the checks after the undo read the locator's current transform
    // through it.
    const CsgTransformParams& t = doc.Locator(placed).GetTransformParams();
    EXPECT_EQ(t.GetTranslation().x, 4.0);
    EXPECT_EQ(t.GetRotation().x, 0.0);
    EXPECT_EQ(t.GetScaling().x, 1.0);
    EXPECT_EQ(doc.Marker(shots[1], placed)->residual, 0.2);
    EXPECT_EQ(doc.Marker(shots[2], placed)->residual, 0.5);
    EXPECT_EQ(doc.Marker(shots[2], fresh)->residual, 0.3);

    doc.Actions().Undo(1, false);
    ExpectOneNotice();
    EXPECT_EQ(Camera(shots[0]), before0);
    EXPECT_EQ(Camera(shots[1]), before1);
    EXPECT_FALSE(doc.Shot(shots[1]).GetCamera().IsCalibrated());
    EXPECT_TRUE(doc.Shot(shots[0]).GetCamera().IsCalibrated());
    EXPECT_EQ(camera->GetTransformParams().GetTranslation().z, -5.0);
    // The undo withdraws a position the locator did not have before, including its coordinates,
    // instead of just moving it.
    EXPECT_FALSE(freshLocator->m_hasPosition);
    EXPECT_EQ(freshLocator->m_x, 0.0);
    EXPECT_TRUE(doc.Locator(placed).GetLocator()->m_hasPosition);
    EXPECT_EQ(doc.Locator(placed).GetLocator()->m_y, 2.0);
    // Only the translation comes back: the rotation and scaling are gone.
    EXPECT_EQ(t.GetTranslation().z, 3.0);
    // The translation is 3 again but the scaling stays 1 where it was 2, so the transform as a
    // whole differs from the saved one.
    EXPECT_NE(t, placedBefore);
    EXPECT_EQ(t.GetScaling().y, 1.0);
    EXPECT_EQ(doc.Marker(shots[0], placed)->residual, 0.5);
    EXPECT_EQ(doc.Marker(shots[2], fresh)->residual, 0.75);

    // A second install after the undo must give the same values, so the undo may not use up what
    // the action stores.
    doc.Actions().Redo(1);
    ExpectOneNotice();
    EXPECT_EQ(Camera(shots[1]).m_focal, 901.0);
    EXPECT_TRUE(freshLocator->m_hasPosition);
    EXPECT_EQ(doc.Marker(shots[0], placed)->residual, 0.1);
}

// With nothing to install, both perform and undo still publish their two notices.
TEST_F(CalibrateAction, EmptyMapsStillAnnounce) {
    points.clear();
    cameras.clear();
    residuals.clear();
    Perform();
    ExpectOneNotice();
    doc.Actions().Undo(1, false);
    ExpectOneNotice();
}

// Ids that no longer name their locator, shot or marker are skipped.
TEST_F(CalibrateAction, VanishedEntriesAreSkipped) {
    // These entries name no locator and no shot from the start, so even the first run has to pass
    // over them.
    points[12345] = V3();
    cameras[shots[2] + 1000] = CqvCameraParameters();
    Perform();
    // Undone first, so that the objects can disappear while the action still holds their ids for
    // the redo.
    doc.Actions().Undo(1, false);
    // Removal hands the object back and the caller deletes it, so the redo has to look ids up
    // again and cannot rely on pointers.
    delete doc.kernel.RemoveEntity(fresh, false);
    delete doc.Database().RemoveShot(shots[0], true);
    doc.RemoveMarker(shots[1], placed);
    doc.recorder.Clear();
    doc.Actions().Redo(1);
    ExpectOneNotice();
    // The remaining entries are installed in full: one vanished shot, locator or marker does not
    // stop the rest.
    EXPECT_EQ(Camera(shots[1]).m_focal, 901.0);
    EXPECT_EQ(doc.Locator(placed).GetTransformParams().GetTranslation().y, 5.0);
    EXPECT_EQ(doc.Marker(shots[2], placed)->residual, 0.5);
}

} // namespace
