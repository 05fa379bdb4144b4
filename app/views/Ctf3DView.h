// A 3D view of the document: an OpenGL view that draws the scene through a
// working camera of its own. It can look through a camera of the scene (a
// shot's camera or a free camera object) and be locked to it, hosts the View
// menu operations, follows scene, database and preference notifications,
// accepts dropped cameras and textured materials, and draws the guiding lines
// of the selected locator and the marker glyphs of the shot it is locked to.
//
// What it needs of the document (scene, scene kernel, the frame's active view,
// the workflow step, the scene's selection box, the camera gizmo) it is given
// by its owner, so that it works in any frame.
#pragma once

#include "scene/graph/CsgBoundingBox.h"
#include "toolkit/views/CbnGLView.h"
#include "kernel/data/CqvSubscriber.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfSnapEvent.h"
#include "tools/core/CtfToolView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CqvDatabase;
class CqvElement;
class CsgCamera;
class CsgKernel;
class CsgScene;

class Ctf3DView : public CbnGLView, public CqvSubscriber, public CtfToolView, public Ctf3DView_Itf {
public:
    // The views' fixed OpenGL state (blending, depth, lighting) on the current
    // context; off-screen renders of a view take the same.
    static void ApplyFixedGLState();
    using Vect = GuidingLine::Vect;

    // The one context class (and display-list space) of every 3D view.
    static constexpr const char* kContextClassName = "QUARVEL_Tessaform_3DView_ContextClass";
    static constexpr const char* kListSpaceName = "QUARVEL_Tessaform_3DView_ListSpace";
    // Timer 1 repaints the view.
    static constexpr std::uint32_t kRepaintTimer = 1;
    // Data ids that repaint the view; the others of the watched list do not.
    static constexpr std::int32_t kWatchedDataIds[] = {
        4000052, 4000054, 4000055, 4000056, 15000004, 15000004, 15000005, 15000004, 15000005, 15000006,
        15000004, 15000005, 15000004, 15000001, 15000002, 15000003, 15000001, 15000002, 15000000, 15000596};
    // Camera gizmo colours while locked and while not.
    static constexpr unsigned char kLockedGizmoColor[3] = {228, 106, 47};
    static constexpr unsigned char kFreeGizmoColor[3] = {60, 180, 255};
    // Marker glyphs, 10 x 9 pixels, two bytes a row, bottom row first.
    static constexpr int kGlyphWidth = 10, kGlyphHeight = 9, kGlyphOriginX = 5, kGlyphOriginY = 4;
    static constexpr unsigned char kOutlineGlyph[18] = {0x11, 0x00, 0x2A, 0x80, 0x44, 0x40, 0x20, 0x80, 0x11,
                                                        0x00, 0x20, 0x80, 0x44, 0x40, 0x2A, 0x80, 0x11, 0x00};
    static constexpr unsigned char kFillGlyph[18] = {0x00, 0x00, 0x11, 0x00, 0x3B, 0x80, 0x1F, 0x00, 0x0E,
                                                     0x00, 0x1F, 0x00, 0x3B, 0x80, 0x11, 0x00, 0x00, 0x00};

    // What the view asks of its frame and document. Unset entries answer:
    // the view itself is active, workflow step 1, the selection box from the
    // selected objects' boxes, the scene graph's own drawing, no gizmo.
    struct Host {
        std::function<Ctf3DView*()> activeView;
        std::function<int()> workflowStep;
        std::function<bool(CsgBoundingBox&)> selectionBox;
        std::function<void(CsgDrawContext&)> drawScene;
        std::function<void(const unsigned char rgb[3])> setGizmoColor;
        // Hides the camera gizmo; true when it was shown.
        std::function<bool()> hideCameraGizmo;
        // Repaints every view of the frame.
        std::function<void()> redrawAllViews;
    };

    Ctf3DView();
    ~Ctf3DView() override;

    // The document: the scene drawn and the scene kernel (database,
    // selection, undo, preferences). Both null: nothing is drawn.
    void SetDocument(CsgScene* scene, CsgKernel* kernel);
    CsgScene* GetScene() const { return m_scene; }
    CsgKernel* GetSceneKernel() const { return m_kernel; }
    void SetHost(Host host) { m_host = std::move(host); }

    // Cameras.
    CsgCamera* GetCamera() const { return m_camera.get(); }
    CsgCamera* GetLookedThroughCamera() const { return m_lookedThrough; }
    bool LooksThroughCamera() const { return m_looksThrough; }
    void SetLocked(bool locked);
    // Copies the camera into the working camera (null: a fresh free camera,
    // unlocked). The lock is not changed by a camera.
    void LookThrough(CsgCamera* camera) override;
    // The looked-through camera's placement into the working camera.
    void ApplyCamera(bool apply);
    // False, changing nothing, without a looked-through camera.
    bool LockView() override;
    // False, changing nothing, without a looked-through camera or while the
    // working camera is a shot camera without computed position.
    bool UnlockView() override;

    // View menu operations.
    void CenterSelection();
    void FitToView();
    // False when the working camera is an unpositioned shot camera.
    bool FrameBox(const CsgBoundingBox& box, bool fit);
    // The view unlocked, its free camera looking down on the points at the
    // elevation above the plane across up, heading as the view does: the
    // nearest place that keeps every point the margin (a share of the
    // window's half-size) inside the window. For a picture of the shot
    // cameras standing around the scene. False, changing nothing, for no
    // point, an up of no length or a locked view that cannot be unlocked.
    bool LookDownOn(const std::vector<Vect>& points, const Vect& up, double elevationDegrees, double margin);
    // The scene objects inside a window rectangle; false when none.
    bool PickInRect(const CqvRect& rect, CqvCollection<CsgTransformed*>& picked);

    double GetAspectRatio() const;
    int GetViewportWidth() const { return m_width; }
    int GetViewportHeight() const { return m_height; }

    // Guiding lines of the selected locator (refilled by each draw pass).
    void DrawGuidingLines();
    void AddGuidingLine(const Vect& start, const Vect& direction);
    GuidingLines GetGuidingLines() const override { return m_guidingLines; }
    // Marker glyphs of the shot the view is locked to.
    void DrawMarkerOverlay();

    // Watched data ids; answers 0 without a document.
    void RegisterDataIds();
    int OnDataChanged(std::int32_t dataId);
    void Notify(CqvNotifier& notifier) override;

    // Drops from the scene browser and the shot strips: cameras, and file
    // textured materials over a face.
    bool CanDrop(CqvElement* element, const CqvPoint& screenPoint);
    void OnDrop(CqvElement* element);
    bool CanAcceptDrop(CqvDragEvent& event) override;
    void AcceptDrop(CqvDragEvent& event) override;
    CtfSnapEvent& GetDropSnap() { return m_dropSnap; }

    void OnTimer(std::uint32_t id) override;
    void OnLostFocus(CqvPane* other) override;
    // The base answers the data requests of the watched ids here.
    void Answer(std::int32_t dataId, std::int32_t parameter) override;

    // The shared background colour (red, green, blue, alpha), loaded from
    // the preferences.
    static std::array<float, 4> GetBackgroundColor() { return s_background; }
    static void LoadBackgroundColor();

    // Tools' view of it.
    CsgDrawContext* GetDrawContext() override { return m_drawContext; }
    CsgCamera* GetWorkingCamera() override { return m_camera.get(); }
    bool IsViewLocked() const override { return m_locked; }
    CsgCamera* GetLookThroughCamera() override { return m_lookedThrough; }
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    bool GetObjectsInRect(const CqvRect& rect, CqvCollection<CsgTransformed*>& objects) override {
        return PickInRect(rect, objects);
    }
    void Redraw() override { RedrawNow(nullptr); }
    // Paints that drew the document since the view was made.
    int GetPaintCount() const { return m_paints; }

protected:
    LRESULT OnCreate() override;
    void OnBeforeAttach() override;
    void OnAttached() override;
    void OnResize(int width, int height) override;
    void OnClear() override;
    void OnDraw() override;
    void OnBeforeDetach() override;

private:
    CqvDatabase* Database() const;
    bool CanDraw();
    // Back to a free view: no camera looked through, redraw requested.
    void Reset();
    void SetAspectOf(CsgCamera* camera);
    static void SetImagePlaneToOrigin(CsgCamera* camera);
    CsgBoundingBox SelectionBox(bool& any);
    int WorkflowStep() const;
    Ctf3DView* ActiveView();

    CsgScene* m_scene = nullptr;
    CsgKernel* m_kernel = nullptr;
    Host m_host;
    int m_width = -1;
    int m_height = -1;
    CsgCamera* m_lookedThrough = nullptr;
    std::unique_ptr<CsgCamera> m_camera;
    bool m_locked = false;
    bool m_looksThrough = false;
    GuidingLines m_guidingLines;
    CtfSnapEvent m_dropSnap;
    std::int32_t m_font = 0;
    int m_paints = 0;

    static std::array<float, 4> s_background;
};
