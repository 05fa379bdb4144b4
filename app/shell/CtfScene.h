// The document's scene: the scene graph over the document's database with
// the application's manipulators and display materials, kept in step with the
// preferences and the document's notices; the questions the commands ask
// about the scene, the bounding boxes of the view commands and the overlays
// drawn after the scene graph. The frame hands its views over when it has
// made them and takes them back before they go; 3D views of the shell come
// through the tools' host.
#pragma once

#include "scene/graph/CsgBoundingBox.h"
#include "scene/drawing/CsgCameraMaterial.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/drawing/CsgFaceNormalsMaterial.h"
#include "scene/drawing/CsgGuidingLinesMaterial.h"
#include "scene/drawing/CsgLocatorMaterial.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgSelectionMaterial.h"
#include "scene/drawing/CsgToolMaterial.h"
#include "scene/drawing/CsgWireframeMaterial.h"
#include "tools/manipulators/CtfSceneManipulators.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class CqvPreferences;
class CqvShot;
class CsgLocator;
class CtfFrameChooser_Itf;
class CsgCamera;
class CsgKernel;
class CsgTransformed;
class CtfCameronutManip;
class CtfCameronutMaterial;
class Ctf3DView;
class Ctf3DView_Itf;
class CtfManipRotate;
class CtfManipScale;
class CtfManipTranslate;
class CtfSnapManip;
class CtfToolController;
class CtfTRSlockManip;

class CtfScene : public CsgScene {
public:
    // Data ids of the preferences the scene reads beside the named ones.
    static constexpr std::int32_t kOriginAxesId = 2000081;
    static constexpr std::int32_t kPointSizeId = 2000082;
    static constexpr std::int32_t kLineWidthId = 2000083;
    // The workflow step in which the constraints show.
    static constexpr int kCalibrationStep = 2;

    explicit CtfScene(CqvDatabase* database);
    // The manipulators and display materials leave the database and go.
    ~CtfScene() override;

    // The frame's 3D views (not owned) and the question which one is active.
    void SetViews(const std::vector<Ctf3DView*>& views, std::function<Ctf3DView*()> active) {
        m_views = views;
        m_active = std::move(active);
    }
    const std::vector<Ctf3DView*>& GetViews() const { return m_views; }

    // Once, at start-up: the manipulators, then (after the tool controller
    // took the manipulators) the display materials join the database as
    // objects that an emptied document keeps and a project never holds.
    void RegisterSceneObjects(CsgKernel& kernel, CtfToolController* tools = nullptr);
    // Every display preference onto its material or drawing setting.
    void ApplyDisplayPreferences();
    // The items of a scene-graph preference notice, in ascending order.
    void ApplyChangedPreferences(const std::set<std::int32_t>& items);
    // Every file texture is uploaded again at its next use.
    void ReloadFileTextures();

    void OnNotify(CqvNotifier& notifier) override;

    CtfTRSlockManip* GetTRSLockManip();
    CtfCameronutManip* GetCameraGizmo() { return m_manipulators.GetCameronut(); }
    CtfManipTranslate& GetTranslateManip() { return m_manipulators.GetTranslateManip(); }
    CtfManipRotate& GetRotateManip() { return m_manipulators.GetRotateManip(); }
    CtfManipScale& GetScaleManip() { return m_manipulators.GetScaleManip(); }
    CtfSnapManip& GetSnapManip() { return m_manipulators.GetSnapManip(); }
    CtfSceneManipulators& GetSceneManipulators() { return m_manipulators; }
    void SetGizmoColor(std::int32_t rgb);

    CsgDefaultMaterial& GetDefaultDisplayMaterial() { return m_defaultMaterial; }
    CsgWireframeMaterial& GetWireframeMaterial() { return m_wireframeMaterial; }
    CsgManipulatorMaterial& GetManipulatorDisplayMaterial() { return m_manipulatorMaterial; }
    CsgLocatorMaterial& GetLocatorDisplayMaterial() { return m_locatorMaterial; }
    CsgCameraMaterial& GetCameraDisplayMaterial() { return m_cameraMaterial; }
    CsgToolMaterial& GetToolMaterial() { return m_toolMaterial; }
    CsgGuidingLinesMaterial& GetGuidingLinesMaterial() { return m_guidingLinesMaterial; }
    CtfCameronutMaterial& GetGizmoMaterial() { return m_manipulators.GetGizmoMaterial(); }

    CsgMaterial* GetSelectionMaterial() override { return &m_selectionMaterial; }
    CsgMaterial* GetManipulatorMaterial() override { return &m_manipulatorMaterial; }
    CsgMaterial* GetFaceNormalsMaterial() override { return &m_faceNormalsMaterial; }

    CsgDrawContext* GetActiveDrawContext() override;
    void RedrawActiveView() override;
    // The active view repainted at once, the other shown views invalidated.
    void RedrawAllViews() override;
    // Every view but the active one takes the active view's display options.
    void PropagateViewOptions() override;
    // The coordinate system checked again; its tool, when active, starts over.
    void RefreshSpaceTool() override;
    void ResetSpaceTool() override;
    void EditTexturesExternally() override;
    void ReloadTextures() override;
    // Every shown view invalidated, none repainted at once.
    void InvalidateAllViews();
    // While one is held the scene's redraws only invalidate, so that a run
    // of changes (a project's view settings coming back) paints once, when
    // it is over, and not at each step on the way.
    class DeferredPaints {
    public:
        explicit DeferredPaints(CtfScene* scene) : m_scene(scene) {
            if (m_scene != nullptr)
                ++m_scene->m_deferredPaints;
        }
        ~DeferredPaints() {
            if (m_scene != nullptr)
                --m_scene->m_deferredPaints;
        }
        DeferredPaints(const DeferredPaints&) = delete;
        DeferredPaints& operator=(const DeferredPaints&) = delete;

    private:
        CtfScene* m_scene;
    };

    // Questions of the commands; all false on an empty scene.
    bool HasMeshes();
    bool HasSelectedMeshes();
    bool HasLocators();
    bool HasSelectedLocators();
    bool HasSelectedRulers();
    bool HasCameras();
    bool HasSelectedCameras();
    bool CanLoadLeadingTexture();
    bool CanLoadSelectedTexture();
    bool HasSelectedTexturedMaterial();
    bool HasSelectedUntexturedMaterial();

    // World-space boxes; true when some object contributed. The first point
    // makes a box of size 1 around it.
    bool GetSelectionBox(CsgBoundingBox& box);
    bool GetSceneBox(CsgBoundingBox& box);
    bool GetObjectsBox(CsgBoundingBox& box, const std::vector<CsgTransformed*>& objects);
    // The scene's box with the camera's origin added; the answer is the
    // scene's alone.
    bool GetSceneBoxWithCamera(CsgBoundingBox& box, CsgCamera* camera);

    // The paint of one view: the scene graph, then the overlays (none in
    // face-id drawing or in the off-screen renders). The flag changes nothing.
    void Draw(CsgDrawContext& context, bool flag);
    void DrawCameraGizmo(CsgDrawContext& context);
    void DrawConstraints(CsgDrawContext& context);
    void DrawAxisTriad(CsgDrawContext& context);
    void DrawOriginAxes(CsgDrawContext& context);

    // Before the document empties: camera images and user materials go.
    void ReleaseBeforeEmpty();
    // The textures of entities about to leave the database.
    void ReleaseRemovedObjects(const std::set<std::int32_t>& ids);

private:
    // The frame's active view, else the first.
    Ctf3DView* ActiveView() const;
    // One of the frame's views, as the tools' host hands it over.
    bool IsFrameView(Ctf3DView_Itf* view) const;
    // Every view's draw context, the active one first; none twice.
    std::vector<CsgDrawContext*> AllDrawContexts();
    void ApplyPreferenceItem(std::int32_t item, const CqvPreferences& prefs);
    void ReloadSharedColours();
    void AddToBox(CsgBoundingBox& box, bool& filled, CsgTransformed* object, bool selectedVertices);
    // The first entity among those given that is a textured colour material
    // (saved ones only with savedOnly) decides.
    bool CanLoadTextureOf(const std::vector<CqvEntity*>& entities, bool savedOnly);
    std::vector<CqvEntity*> SelectedEntities();
    bool IsActiveSpaceTool();

    CtfSceneManipulators m_manipulators{nullptr};
    CsgDefaultMaterial m_defaultMaterial;
    CsgSelectionMaterial m_selectionMaterial;
    CsgWireframeMaterial m_wireframeMaterial;
    CsgManipulatorMaterial m_manipulatorMaterial;
    CsgLocatorMaterial m_locatorMaterial;
    CsgCameraMaterial m_cameraMaterial;
    CsgToolMaterial m_toolMaterial;
    CsgGuidingLinesMaterial m_guidingLinesMaterial;
    CsgFaceNormalsMaterial m_faceNormalsMaterial;

    std::vector<Ctf3DView*> m_views;
    std::function<Ctf3DView*()> m_active;
    CtfToolController* m_tools = nullptr;
    bool m_registered = false;
    int m_deferredPaints = 0;

    // --- A freshly loaded project (CtfSceneLoad.cpp, CtfSceneCubeShots.cpp) ---
public:
    // The scene objects a project does not store, and every shot in the form
    // the modelling views use; runs when the document was loaded.
    void ProcessLoadedDocument();
    // A locator object per database locator, announced together.
    void CreateLocatorObjects();
    // The first locator object of the database locator; null for none.
    CsgLocator* FindLocatorObject(std::int32_t locatorId);
    // Its id, -1 for none or for locator id -1.
    std::int32_t FindLocatorObjectId(std::int32_t locatorId);
    // The coordinate system found again, its points named by locator objects.
    void RestoreWorldSpace();
    // Point constraints name locator objects in place of database locators.
    void RemapPointConstraints();
    // Movie, cube and panoramic shots split; a camera object per still shot.
    void ProcessLoadedShots(bool publish);
    // The chosen frames of a movie shot become still shots; the movie stays.
    void SplitMovieShot(CqvShot* movie);
    // Six shots of 90 degrees around the cube's centre, one undo step.
    void SplitCubeShot(CqvShot* cube);
    // A cube shot over six PNG faces beside the project, not in the database;
    // none (and no face file left) when the panorama cannot be converted.
    std::unique_ptr<CqvShot> ConvertPanoramaToCube(CqvShot* panorama);
    // Asks which frames of a movie become shots; without one, movies stay.
    void SetFrameChooser(CtfFrameChooser_Itf* chooser) { m_frameChooser = chooser; }

private:
    // The camera object of a still shot, when a view exists and none is there.
    void MakeShotCamera(CqvShot* shot, std::set<int>& added);

    CtfFrameChooser_Itf* m_frameChooser = nullptr;
};
