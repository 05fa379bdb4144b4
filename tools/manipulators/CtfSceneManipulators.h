// The manipulators of a document's scene: one translate, rotate, scale and
// snap manipulator, owned here and filed in the document's database as
// scene objects (never saved, never removed when the document is emptied),
// so that the scene draws and picks them. The application scene holds one;
// it also owns the pin manipulator, the camera gizmo and the gizmo's material.
#pragma once

#include <memory>

class CqvDatabase;
class CqvTool;
class CtfCameronutManip;
class CtfCameronutMaterial;
class CtfManip;
class CtfManipRotate;
class CtfManipScale;
class CtfManipTransformGeneral;
class CtfManipTranslate;
class CtfSnapManip;
class CtfTRSlockManip;

class CtfSceneManipulators {
public:
    // The database is not owned and must outlive this.
    explicit CtfSceneManipulators(CqvDatabase* database);
    ~CtfSceneManipulators();
    CtfSceneManipulators(const CtfSceneManipulators&) = delete;
    CtfSceneManipulators& operator=(const CtfSceneManipulators&) = delete;

    CtfManipTranslate& GetTranslateManip() { return *m_translate; }
    CtfManipRotate& GetRotateManip() { return *m_rotate; }
    CtfManipScale& GetScaleManip() { return *m_scale; }
    CtfSnapManip& GetSnapManip() { return *m_snap; }
    // The own pin manipulator unless another was attached (not owned).
    CtfManip* GetTRSLockManip() const { return m_pin; }
    void SetTRSLockManip(CtfManip* pin) { m_pin = pin; }
    CqvTool* GetGizmo() const { return m_gizmo; }
    void SetGizmo(CqvTool* gizmo) { m_gizmo = gizmo; }
    // The gizmo as the camera gizmo class; null when another was attached.
    CtfCameronutManip* GetCameronut() const;
    CtfCameronutMaterial& GetGizmoMaterial() { return *m_gizmoMaterial; }

    // The first switched-on of translate, rotate and scale; null when none.
    CtfManipTransformGeneral* GetShownTransformManip() const;

private:
    CqvDatabase* m_database;
    std::unique_ptr<CtfManipTranslate> m_translate;
    std::unique_ptr<CtfManipRotate> m_rotate;
    std::unique_ptr<CtfManipScale> m_scale;
    std::unique_ptr<CtfSnapManip> m_snap;
    std::unique_ptr<CtfTRSlockManip> m_ownPin;
    std::unique_ptr<CtfCameronutManip> m_ownGizmo;
    std::unique_ptr<CtfCameronutMaterial> m_gizmoMaterial;
    CtfManip* m_pin = nullptr;
    CqvTool* m_gizmo = nullptr;
};
