// A small document for the 3D view's tests: a cube around the origin, two
// calibrated shot cameras A and B at known poses without lens distortion, and
// locators whose markers sit where both shots see them. Poses and marker
// pixels come from the committed reference values (EpipolarReference.h).
#pragma once

#include "xvfb/EpipolarReference.h"

#include "scene/tests/CameraFixtures.h"
#include "scene/tests/SceneKernelDocument.h"
#include "scene/tests/SceneMeshFixtures.h"

#include "database/shots/CqvLocator.h"
#include "database/shots/CqvMarker.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgShotCamEditor.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace viewtest {

using Vect = CqvVect3<double>;

// Builds a document whose geometry is known from constants and gives tests the means to alter its
// markers and the colours views read. The ViewDocument constructor does the setup in a fixed
// order: materials, cube, image, two shots with cameras, then locators with one marker in each
// shot. Markers need the ids returned for shots and locators, so they come last. PreferencesScope
// is independent of the document and restores shared settings when it is destroyed.
inline Vect V(const double p[3]) {
    return Vect(p[0], p[1], p[2]);
}

// The raw pointers are shortcuts to objects handed to the document; this class deletes none of
// them.
class ViewDocument {
public:
    ViewDocument() {
        // The scene draws meshes once it has its default and manipulator
        // materials.
        Db().AddEntity(new CsgDefaultMaterial, false);
        Db().AddEntity(new CsgManipulatorMaterial, false);
        cube = new CsgMesh;
        scenetest::BuildBox(cube->GetTopoMesh());
        // The box is built straight into the mesh's topology, so the mesh is told of the change by
        // hand.
        cube->OnPropertyChanged(-1);
        Db().AddEntity(cube, false);
        // Both shots use this one file, and AddShot reads its path from the member, so it must be
        // written before them.
        image = folder.WriteImage("shot.pgm", epipolar::kWidth, epipolar::kHeight);
        shotA = AddShot("A", V(epipolar::kCentreA), V(epipolar::kTargetA), cameraA);
        shotB = AddShot("B", V(epipolar::kCentreB), V(epipolar::kTargetB), cameraB);
        for (int i = 0; i < epipolar::kLocatorCount; ++i) {
            auto* record = new CqvLocator;
            record->SetName(CqvString(("L" + std::to_string(i)).c_str()));
            record->m_type = 1;
            // The record only says that a position exists; the coordinates go to the scene
            // object's translation below.
            record->m_hasPosition = true;
            const std::int32_t id = Db().AddLocator(record, false);
            auto* locator = new CsgLocator(&Db());
            locator->SetLocatorId(id);
            locator->GetTransformParams().SetTranslation(V(epipolar::kLocators[i]));
            doc.kernel.InsertEntity(locator, false, false, -1);
            locators.push_back(locator);
            AddMarker(shotA, id, epipolar::kMarkersA[i][0], epipolar::kMarkersA[i][1], 0.0);
            AddMarker(shotB, id, epipolar::kMarkersB[i][0], epipolar::kMarkersB[i][1], 0.0);
        }
    }

    CqvDatabase& Db() { return doc.Database(); }

    // Replaces the marker of a locator in a shot.
    void AddMarker(std::int32_t shot, std::int32_t locatorId, double x, double y, double residual) {
        CqvMarker marker(x, y);
        marker.residual = residual;
        std::int32_t id = locatorId;
        EXPECT_TRUE(Db().GetMarkerDatabase().Set(marker, CsgLocator::kMarkerLayer, CsgLocator::kMarkerFrame, shot,
                                                 id));
    }
    // Takes an index into locators, not a database id, and neither array checks its range. Only
    // the marker in shot A changes, while the one in B keeps its residual. The marker also returns
    // to its reference pixel if AddMarker had moved it.
    void SetResidual(int locator, double residual) {
        const double* p = epipolar::kMarkersA[locator];
        AddMarker(shotA, locators[locator]->GetLocatorId(), p[0], p[1], residual);
    }

    SceneKernelDocument doc;
    camera_fixtures::TempFolder folder;
    std::string image;
    CsgMesh* cube = nullptr;
    CsgCamera* cameraA = nullptr;
    CsgCamera* cameraB = nullptr;
    std::int32_t shotA = 0, shotB = 0;
    std::vector<CsgLocator*> locators;

private:
    // camera refers to a member pointer, so one call fills cameraA or cameraB and returns the
    // shot's id.
    std::int32_t AddShot(const char* name, const Vect& centre, const Vect& target, CsgCamera*& camera) {
        const CqvCameraParameters p =
            camera_fixtures::Parameters(centre, camera_fixtures::LookingAt(centre, target), epipolar::kFocal,
                                        1.0, epipolar::kCx, epipolar::kCy, 0.0);
        CqvShot* shot = camera_fixtures::ShotWithCamera(p).release();
        EXPECT_TRUE(shot->SetImage(CqvString(image.c_str()), CqvShot::kPlane));
        shot->SetName(CqvString(name));
        const std::int32_t id = Db().AddShot(shot, false);
        camera = new CsgCamera;
        // The camera takes its state from the shot before it is inserted, so it enters the
        // document already posed.
        CsgShotCamEditor(camera).UpdateFromShotWithImage(nullptr, shot);
        doc.kernel.InsertEntity(camera, false, false, -1);
        return id;
    }
};

// The preferences the views read, set to distinct colours for the probes and
// put back afterwards.
class PreferencesScope {
public:
    // The copy is made in the initialiser, before the body changes anything, so saved holds the
    // caller's values.
    PreferencesScope() : saved(Prefs()) {
        // The selection colour lives in CsgDrawContext rather than in the preferences, so it is
        // saved and restored separately.
        CsgDrawContext::GetSelectionColor(savedSelection);
        Prefs().Set3DBkColor(CqvColor(20, 40, 60));
        Prefs().SetMarkerColor(CqvColor(0, 255, 0));
        Prefs().SetGuidingLinesColor(CqvColor(255, 0, 255));
        Prefs().SetHighResidual(2.0);
        const unsigned char selectedBgr[3] = {0, 255, 255}; // yellow
        CsgDrawContext::SetSelectionColor(selectedBgr);
    }
    ~PreferencesScope() {
        // Assigns the whole object back, which also undoes changes a test made to other
        // preferences during the scope.
        Prefs() = saved;
        CsgDrawContext::SetSelectionColor(savedSelection);
    }
    static CqvPreferences& Prefs() { return CqvPreferencesKernel::GetInstance().GetPreferences(); }

private:
    CqvPreferences saved;
    unsigned char savedSelection[3];
};

} // namespace viewtest
