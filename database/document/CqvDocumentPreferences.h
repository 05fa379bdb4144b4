// Settings that belong to one document and travel with its project file:
// named integers, booleans, reals, texts and view cameras, each kind in a map
// of its own ordered by name. The camera entries and the QVML form need the
// scene's camera and live with it (scene/kernel/CqvDocumentPreferencesScene.cpp).
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>
#include <map>
#include <memory>

class CqvmlPreferences;
class CqvmlCameraFrame;
class CsgCamera;

class CqvDocumentPreferences {
public:
    CqvDocumentPreferences() = default;
    CqvDocumentPreferences(const CqvDocumentPreferences&) = delete;
    CqvDocumentPreferences& operator=(const CqvDocumentPreferences&) = delete;
    virtual ~CqvDocumentPreferences();

    void Clear();

    // Each adds the entry or replaces its value; true.
    bool SetInteger(const CqvString& name, std::int32_t value);
    bool SetBoolean(const CqvString& name, bool value);
    bool SetReal(const CqvString& name, double value);
    bool SetString(const CqvString& name, const CqvString& value);
    bool SetCamera(const CqvString& name, const CsgCamera& camera);

    // False and out unchanged when the name is not there.
    bool GetInteger(const CqvString& name, std::int32_t& value) const;
    bool GetBoolean(const CqvString& name, bool& value) const;
    bool GetReal(const CqvString& name, double& value) const;
    bool GetString(const CqvString& name, CqvString& value) const;
    // Fits the stored camera to the target: the stored field of view and
    // principal point over the target's own aspect ratio and near distance,
    // and the stored transform.
    bool GetCamera(const CqvString& name, CsgCamera& target) const;

    // Appends one element per entry; false when one could not be created.
    bool WriteTo(CqvmlPreferences& element) const;
    // Sets an entry from every value element and camera frame; of equal
    // names in one kind the first in the file counts.
    bool ReadFrom(const CqvmlPreferences& element);

    int GetCameraCount() const { return static_cast<int>(m_cameras.size()); }

    // A camera as a camera frame (fovx, ppx, ppy, T and R) and back; shared
    // with the project reader and writer.
    static bool CameraToFrame(const CsgCamera& camera, CqvmlCameraFrame& frame);
    static void FrameToCamera(const CqvmlCameraFrame& frame, CsgCamera& camera);

private:
    std::map<CqvString, std::int32_t> m_integers;
    std::map<CqvString, bool> m_booleans;
    std::map<CqvString, double> m_reals;
    std::map<CqvString, CqvString> m_texts;
    // Owned copies; the pointer's deleter is bound where the camera type is
    // known, so the database can empty the map without it.
    std::map<CqvString, std::shared_ptr<CsgCamera>> m_cameras;
};
