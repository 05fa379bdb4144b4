// A document in miniature for the locator kernel: a data server, a main
// kernel whose actions are bound to the locator kernel, a scene kernel with
// its scene, a preferences kernel, two calibrated shots and a recorder of the
// scene and constraint notifiers.
#pragma once

#include "../../scene/tests/RecordingAppScene.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/CqvSubscriber.h"
#include "scene/graph/CsgEntityIdsNotifier.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "shots/CqvLocatorKernel.h"
#include "shots/CqvLocatorNotifiers.h"

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

namespace lktest {

struct Event {
    std::int32_t classId;
    std::int32_t subId;
    std::set<std::int32_t> ids;
};

class Recorder : public CqvSubscriber {
public:
    Recorder() {
        Subscribe(CsgNotifier::kClassId);
        Subscribe(CqvGeometricConstraintNotifier::kClassId);
    }
    void Notify(CqvNotifier& notifier) override {
        Event event{notifier.GetClassId(), notifier.GetSubId(), {}};
        if (auto* scene = dynamic_cast<CsgEntityIdsNotifier*>(&notifier))
            event.ids.insert(scene->GetIds().begin(), scene->GetIds().end());
        if (auto* constraint = dynamic_cast<CqvGeometricConstraintNotifier*>(&notifier))
            event.ids = constraint->GetIds();
        events.push_back(event);
    }
    std::vector<Event> events;
};

// The main, locator and scene kernels in one object, as the document kernel
// has them, so that every kind of action finds its kernel.
class Kernels : public CqvKernel, public CqvLocatorKernel, public CsgKernel {};

class Document {
public:
    Document() : scene(main.GetDatabase()) {
        main.SetActionHandler(&kernels);
        main.Attach(&main, &server, &preferences);
        sceneKernel.Attach(&main, &server, &preferences);
        sceneKernel.SetScene(&scene);
        locators.Attach(&main, &server, &preferences);
        locators.SetSceneKernel(&sceneKernel);
        locators.SetCalibrator([this] { ++calibrations; });
    }
    ~Document() { main.ClearUndoHistory(); }

    CqvDatabase& Db() { return *main.GetDatabase(); }
    CqvActionManager& Actions() { return main.GetActionManager(); }
    void SetProgressive(bool on) { preferences.GetPreferences().SetProgressiveCalibration(on); }

    // A calibrated shot with a camera at centre, looking down +z.
    std::int32_t AddShot(const CqvVect3<double>& centre, bool calibrated = true) {
        auto* shot = new CqvShot;
        shot->SetType(CqvShot::kPlane);
        shot->SetImageSize(640, 480);
        shot->SetFrameRange(0, 0, 1);
        shot->CreateCameraFrames();
        CqvCameraParameters p;
        p.m_focal = 600.0;
        p.m_position = centre;
        p.m_principalX = 320.0;
        p.m_principalY = 240.0;
        p.m_calibrated = calibrated;
        shot->GetCamera().SetParameters(p, 0);
        shot->SetName("Shot");
        return Db().AddShot(shot, true);
    }
    // Where the shot sees the point.
    CqvVect2<double> Project(std::int32_t shotId, const CqvVect3<double>& point) {
        CqvDisto1Camera camera;
        Db().GetShot(shotId)->GetCamera().GetDisto1Camera(camera, -1);
        const CqvPoint2d p = camera.ProjectDirection(point - camera.GetCenter());
        return CqvVect2<double>(p.x, p.y);
    }
    // A locator object of the given type with markers at the listed shots.
    std::int32_t AddLocator(int type, const std::vector<std::int32_t>& shots, CsgLocator* object = nullptr,
                            CqvLocator* locator = nullptr) {
        if (locator == nullptr)
            locator = new CqvLocator;
        locator->m_type = type;
        locator->SetName("L");
        const std::int32_t id = Db().AddLocator(locator, true);
        if (object == nullptr)
            object = new CsgLocator(&Db());
        object->SetLocatorId(id);
        for (std::size_t i = 0; i < shots.size(); ++i) {
            CqvMarker marker(10.0 + static_cast<double>(i), 20.0);
            marker.residual = 0.5 * static_cast<double>(i + 1);
            Db().GetMarkerDatabase().Set(marker, 4, 0, shots[i], id);
        }
        Db().GetMarkerDatabase().Sort();
        return locators.InsertLocator(object, false, false, -1);
    }

    CqvDataServer server;
    Kernels kernels;
    CqvKernel& main = kernels;
    CqvLocatorKernel& locators = kernels;
    CqvPreferencesKernel preferences;
    RecordingAppScene scene;
    CsgKernel& sceneKernel = kernels;
    Recorder recorder;
    int calibrations = 0;
};

} // namespace lktest
