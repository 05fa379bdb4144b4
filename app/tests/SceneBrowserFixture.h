// A document with an element of every kind the scene browser lists: shot
// cameras at three residual levels, an uncalibrated one and a free camera;
// locators for calibration and for modeling at each residual level, without
// position and hidden; constraints of every kind and plane; a camera device;
// objects, a group of three and a hidden mesh; materials with and without
// file texture and mapping groups; both rulers. Residuals below 1 are low,
// from 3 on high.
#pragma once

#include "../../scene/tests/CameraFixtures.h"

#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvMarker.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "scene/objects/CsgAngleRuler.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgCube.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgScene.h"
#include "scene/objects/CsgSphere.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"

#include <string>
#include <vector>

namespace scenebrowser {

// Builds one document of known elements and hands back pointers and ids through which tests reach
// them. Fill sets the residual limits first, then adds the world space, cameras with their shots,
// locators, markers, constraints, the device, objects, materials and rulers. Later steps lean on
// earlier ones: markers need shot ids, and mapping groups are requested once their material is
// inserted. The struct has no destructor and frees none of the elements it points to.
struct Fixture {
    std::vector<CsgCamera*> cameras; // low, middle, high residual; uncalibrated; free
    std::vector<CsgLocator*> locators;
    CsgCube* cube = nullptr;
    CsgSphere* sphere = nullptr;
    CsgGroup* group = nullptr;
    CsgMesh* hidden = nullptr;
    CsgTexturableColorMaterial* wood = nullptr;  // file texture, two mapping groups
    CsgTexturableColorMaterial* paint = nullptr; // no texture, two mapping groups
    CsgTexturableColorMaterial* stone = nullptr; // file texture, one mapping group
    std::vector<int> woodGroups;
    CsgDistanceRuler* distance = nullptr;
    CsgAngleRuler* angle = nullptr;
    CqvCameraDevice* device = nullptr;
    CsgWorldSpace* worldSpace = nullptr;
    std::vector<std::int32_t> shots;
};

// Writes to the one shared preferences instance, so the limits outlast the Fixture and hold until
// they are set again.
inline void SetResidualBands(double low, double high) {
    CqvPreferences& prefs = CqvPreferencesKernel::GetInstance().GetPreferences();
    prefs.SetLowResidual(low);
    prefs.SetHighResidual(high);
}

// Returns the pointer with its own type, so a new object can be named and stored in one expression
// without a cast.
template <class T> T* Named(T* element, const char* name) {
    element->SetName(CqvString(name));
    return element;
}

// Fills the document of the kernel (database) and scene (mapping groups).
inline Fixture Fill(CsgKernel& kernel, CqvDatabase& db, CsgScene& scene) {
    using camera_fixtures::Vect;
    SetResidualBands(1.0, 3.0);
    Fixture f;
    const auto insert = [&](CqvEntity* entity) { kernel.InsertEntity(entity, false, false, -1); };
    const auto marker = [&](double residual, std::int32_t shot, std::int32_t locator) {
        // Every marker sits at the same pixel; they differ by residual, shot and locator.
        CqvMarker m(10.0, 20.0);
        m.residual = residual;
        EXPECT_TRUE(
            db.GetMarkerDatabase().Add(m, CsgLocator::kMarkerLayer, CsgLocator::kMarkerFrame, shot, locator));
    };

    f.worldSpace = new CsgWorldSpace;
    f.worldSpace->SetHideable(true);
    db.AddEntity(f.worldSpace, false);
    kernel.SetWorldSpace(f.worldSpace);

    const char* cameraNames[] = {"Front", "Side", "Back", "Raw", "Free"};
    // Residuals for the markers added to the first three shots further down: Front falls in the
    // low band, Side in the middle one and Back in the high one.
    const double residuals[] = {0.5, 2.0, 5.0, 0.5};
    for (int i = 0; i < 5; ++i) {
        auto* camera = Named(new CsgCamera, cameraNames[i]);
        // The fifth camera is attached to no shot, which makes it the free one. So f.cameras ends
        // with five entries and f.shots with four, and the two share indices 0 to 3.
        if (i < 4) {
            const Vect centre(0.0, -6.0, 2.0);
            CqvCameraParameters p =
                camera_fixtures::Parameters(centre, camera_fixtures::LookingAt(centre, Vect(0.0, 0.0, 0.0)),
                                            800.0, 1.0, 320.0, 240.0, 0.0);
            // Only i == 3, the camera Raw, is left uncalibrated; its pose and focal values are
            // filled in like the others.
            p.m_calibrated = i < 3;
            // release() gives up the smart pointer's ownership, so nothing in this function
            // deletes the shot.
            const std::int32_t shot = db.AddShot(camera_fixtures::ShotWithCamera(p).release(), false);
            f.shots.push_back(shot);
            camera->AttachToShot(CqvString("shot.ppm"), -1, 1, -1, 1, shot, 640, 480, nullptr);
        }
        insert(camera);
        f.cameras.push_back(camera);
    }

    // Locators: type 1 is computed (calibration), type 2 modeling.
    const struct {
        const char* name;
        int type;
        bool position;
        double residual; // < 0: no marker
        bool hidden;
    } locators[] = {
        {"C-low", 1, true, 0.5, false},    {"C-mid", 1, true, 2.0, false},   {"C-high", 1, true, 5.0, false},
        {"C-none", 1, false, 0.5, false},  {"C-hidden", 1, true, 0.5, true}, {"M-low", 2, true, 0.5, false},
        {"M-mid", 2, true, 2.0, false},    {"M-high", 2, true, 3.0, false},  {"M-none", 2, false, 0.5, false},
        {"M-bare", 2, false, -1.0, false},
    };
    for (const auto& l : locators) {
        auto* stored = Named(new CqvLocator, l.name);
        stored->m_type = l.type;
        stored->m_hasPosition = l.position;
        // The record has to be stored first, because the id returned here is what ties the scene
        // object to it.
        const std::int32_t id = db.AddLocator(stored, false);
        auto* object = new CsgLocator(&db);
        object->SetLocatorId(id);
        object->SetHideable(true);
        if (l.hidden)
            object->SetShown(false);
        // Locator markers all go to the uncalibrated shot, which leaves the three calibrated shots
        // with just the marker the next loop gives them. M-bare has residual -1 and gets none,
        // while C-none and M-none get a marker although they have no position.
        if (l.residual >= 0.0)
            marker(l.residual, f.shots[3], id);
        insert(object);
        f.locators.push_back(object);
    }
    // One marker per calibrated shot, so that shot's residual comes from a single known value. The
    // id 999 is a fixed number rather than one returned by AddLocator.
    for (int i = 0; i < 3; ++i)
        marker(residuals[i], f.shots[static_cast<std::size_t>(i)], 999);
    // Comes after both loops that add markers; a marker added later is not covered by this call.
    db.GetMarkerDatabase().Sort();

    const struct {
        const char* name;
        int kind;
        int axis;
    } constraints[] = {
        {"Corner", 1, 0}, {"Floor X", 3, 1}, {"Floor Y", 3, 2}, {"Floor Z", 3, 3}, {"Pin", 4, 0}};
    for (const auto& c : constraints) {
        auto* constraint = Named(new CqvPointConstraint(c.kind), c.name);
        // Axis 0 stands for a constraint without a plane, so Corner and Pin skip the call, and the
        // Floor rows get axes 1, 2 and 3 at offset 0.
        if (c.axis != 0)
            constraint->SetAxis(c.axis, 0.0);
        db.AddGeometricConstraint(constraint, false);
    }
    f.device = Named(new CqvCameraDevice, "Canon");
    db.AddCameraDevice(f.device, false);

    f.cube = Named(new CsgCube(1.0f, 1, 1, 1), "Box");
    insert(f.cube);
    f.sphere = Named(new CsgSphere(1.0f, 360.0f, 8, 8), "Ball");
    insert(f.sphere);
    // The percent sign is part of the name, so code that used the name as a printf format would
    // not show it unchanged.
    f.group = Named(new CsgGroup, "50%");
    for (const char* name : {"A", "B", "C"}) {
        auto* child = Named(new CsgMesh, name);
        f.group->AddChild(child);
        // Children enter the database directly; only the group itself goes through the kernel's
        // insert.
        db.AddEntity(child, false);
    }
    insert(f.group);
    f.hidden = Named(new CsgMesh, "Hidden");
    f.hidden->SetHideable(true);
    f.hidden->SetShown(false);
    insert(f.hidden);

    const auto material = [&](const char* name, bool fileTexture, int groups, std::vector<int>* ids) {
        auto* m = Named(new CsgTexturableColorMaterial, name);
        if (fileTexture) {
            auto* texture = new CsgFileTexture;
            texture->SetImage(new CsgFileTexture::Image(4, 4, true));
            insert(texture);
            m->SetTexture(texture);
        }
        insert(m);
        for (int i = 0; i < groups; ++i) {
            // Each call asks for a further group of the same material. Only Wood passes a list for
            // the ids, so woodGroups ends with two entries and the groups of Paint and Stone are
            // not reported.
            const int id = scene.NewFaceGroupForMaterial(m);
            if (ids != nullptr)
                ids->push_back(id);
        }
        return m;
    };
    f.wood = material("Wood", true, 2, &f.woodGroups);
    f.paint = material("Paint", false, 2, nullptr);
    f.stone = material("Stone", true, 1, nullptr);

    f.distance = Named(new CsgDistanceRuler(Vect(0, 0, 0), Vect(1, 0, 0)), "Length");
    insert(f.distance);
    f.angle = Named(new CsgAngleRuler(Vect(0, 0, 0), Vect(1, 0, 0), Vect(0, 1, 0)), "Corner angle");
    insert(f.angle);
    return f;
}

} // namespace scenebrowser
