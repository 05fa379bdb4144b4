// A scene-kernel document with a preferences kernel, built up for the
// calibration tests: camera devices, shots with one camera frame each (or
// several), locators (database locator and locator object) with markers, and
// point constraints. A prompt subscriber records every message shown and
// answers questions from a script.
#pragma once

#include "SceneKernelDocument.h"

#include "database/shots/CqvCameraDevice.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "kernel/notices/CqvMessageNoticeNotifier.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/CqvSubscriber.h"
#include "scene/graph/CsgCalibrationNotifier.h"
#include "scene/objects/CsgLocator.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace calibration_test {

// Records the prompts and notices; questions take the scripted answers in turn (no
// when the script is empty).
class PromptRecorder : public CqvSubscriber {
public:
    PromptRecorder() { Subscribe(CqvMessagePromptNotifier::kClassId); }
    void Notify(CqvNotifier& notifier) override {
        if (auto* notice = dynamic_cast<CqvMessageNoticeNotifier*>(&notifier)) {
            notices.emplace_back(notice->GetMessage().ToCharString());
            return;
        }
        auto* prompt = dynamic_cast<CqvMessagePromptNotifier*>(&notifier);
        if (prompt == nullptr)
            return;
        texts.emplace_back(prompt->GetMessage().ToCharString());
        questions.push_back(prompt->GetButtonSet() == CqvMessagePromptNotifier::kButtonsYesNo);
        if (questions.back()) {
            std::int32_t answer = CqvMessagePromptNotifier::kNo;
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            prompt->SetAnswer(answer);
        } else {
            prompt->SetAnswer(CqvMessagePromptNotifier::kOk);
        }
    }
    std::vector<std::string> texts;
    std::vector<bool> questions;
    // The notices, which ask for nothing.
    std::vector<std::string> notices;
    std::deque<std::int32_t> answers;
};

struct PreferencesHolder {
    CqvPreferencesKernel preferences;
};

class CalibrationDocument : public PreferencesHolder, public SceneKernelDocument {
public:
    CalibrationDocument() : SceneKernelDocument(&preferences) {}
    ~CalibrationDocument() { main.ClearUndoHistory(); }

    CqvPreferences& Preferences() { return preferences.GetPreferences(); }

    std::int32_t AddDevice(int width, int height, double filmWidth = 36.0, double filmHeight = 24.0) {
        auto* device = new CqvCameraDevice;
        device->SetImageSize(width, height);
        device->SetFilmBack(CqvCameraDevice::kKnown, filmWidth, filmHeight);
        return Database().AddCameraDevice(device, true);
    }
    CqvCameraDevice& Device(std::int32_t id) { return *Database().GetCameraDevice(id); }

    // A still photograph (frames 0 .. frames-1 for a sequence) of the device.
    std::int32_t AddShot(std::int32_t deviceId, int width, int height, int frames = 1) {
        auto* shot = new CqvShot;
        shot->SetType(CqvShot::kPlane);
        shot->SetImageSize(width, height);
        shot->SetFrameRange(0, frames - 1, 1);
        shot->CreateCameraFrames();
        shot->GetCamera().SetCameraDeviceId(deviceId);
        shot->SetName("Shot");
        return Database().AddShot(shot, true);
    }
    CqvShot& Shot(std::int32_t id) { return *Database().GetShot(id); }
    void SetCamera(std::int32_t shotId, const CqvCameraParameters& parameters, int frame = -1) {
        Shot(shotId).GetCamera().SetParameters(parameters, frame);
    }

    // A database locator of the type and its object; a type below 0 makes an
    // object that shows no database locator. Answers the object's entity id.
    std::int32_t AddLocator(int type) {
        auto* object = new CsgLocator(&Database());
        if (type >= 0) {
            auto* locator = new CqvLocator;
            locator->m_type = type;
            locator->SetName("L");
            object->SetLocatorId(Database().AddLocator(locator, true));
        }
        return kernel.InsertEntity(object, false, false, -1);
    }
    CsgLocator& Locator(std::int32_t entityId) {
        return *dynamic_cast<CsgLocator*>(Database().GetEntity(entityId));
    }
    std::int32_t LocatorId(std::int32_t entityId) { return Locator(entityId).GetLocatorId(); }

    void SetMarker(std::int32_t shotId, std::int32_t entityId, double x, double y, double residual = 0.0) {
        CqvMarker marker(x, y);
        marker.residual = residual;
        Database().GetMarkerDatabase().Set(marker, 4, 0, shotId, LocatorId(entityId));
    }
    CqvMarker* Marker(std::int32_t shotId, std::int32_t entityId) {
        return Database().GetMarkerDatabase().Find(4, 0, shotId, LocatorId(entityId));
    }
    void RemoveMarker(std::int32_t shotId, std::int32_t entityId) {
        Database().GetMarkerDatabase().Remove(4, 0, shotId, LocatorId(entityId));
    }

    std::int32_t AddConstraint(CqvPointConstraint* constraint) {
        return Database().AddGeometricConstraint(constraint, true);
    }

    // Events of the calibration action: its notifiers and its scene notices.
    int CountEvents(const std::string& text) const {
        int n = 0;
        for (const std::string& e : Events())
            n += e == text ? 1 : 0;
        return n;
    }
    static std::string CalibrationNotifierText() {
        return "Scene#" + std::to_string(CsgCalibrationNotifier::kSubId);
    }
    static std::string SceneChangedText() {
        return "Data " + std::to_string(CsgKernel::kSceneChangedId) + "/" +
               std::to_string(CsgKernel::kAllAspects);
    }

    PromptRecorder prompts;
};

} // namespace calibration_test
