// The snapshot window: the active 3D view's camera rendered off screen at a
// size of the user's choice and written as a JPEG file. The file name and
// the size are values of the scene-graph sub-kernel, so they persist from
// one use to the next; the default size follows a shot the view looks
// through. Every failure is told through the message prompter and keeps the
// window open; only an overwrite the user refuses closes it unwritten.
#pragma once

#include "toolkit/widgets/CgdModalWidget.h"

#include <cstdint>
#include <functional>

class CgdBrowserButton;
class CgdEditString;
class CpfWnd;
class CqvPreferencesKernel;
class CsgDrawContext;
class CtfScene;
class CtfkKernel;
class CtkDialog;
class Ctf3DView;

class CtfOpenGLRenderWnd : public CgdModalWidget {
public:
    static constexpr int kDialogWidth = 390;
    static constexpr int kDialogHeight = 227;
    static constexpr std::int32_t kTitleId = 8007005;
    static constexpr std::int32_t kPathId = 15000564;
    static constexpr std::int32_t kWidthId = 15000565;
    static constexpr std::int32_t kHeightId = 15000566;
    // Render mode of the off-screen renders: the scene graph without overlays.
    static constexpr int kOffscreenRenderMode = 3;

    CtfOpenGLRenderWnd();
    ~CtfOpenGLRenderWnd() override;
    const char* GetClassName() const override { return "CtfOpenGLRenderWnd"; }

    // What is rendered: the view whose camera and display options are taken,
    // the document's scene and kernel. Unset, the open document and the
    // frame's active view.
    void SetSource(Ctf3DView* view, CtfScene* scene, CtfkKernel* kernel);
    // The JPEG options' source; null writes with quality 85 and no options.
    // Unset, the application's preferences.
    void SetPreferencesKernel(CqvPreferencesKernel* preferences);
    // Flags every mesh as changed before drawing, as a render in a context
    // of its own would need; the port shares the views' lists, so off.
    void SetRebuildMeshes(bool on) { m_rebuildMeshes = on; }

    void OnCreated() override;
    void AfterCreate() override;
    // OK: the typed values are committed, the overwrite question asked, the
    // image rendered and written. False keeps the window open.
    bool CanOk() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;

    // The shot's image size as the default size when the view looks through a
    // shot camera whose shot is in the database, brought under the largest
    // viewport with its aspect kept.
    void ApplyDefaultSize();
    // Renders the view at the sub-kernel's size into the sub-kernel's path;
    // true when the file was written.
    bool RenderSnapshot();
    // The active view's options as the snapshot draws them.
    static void CopyViewOptions(CsgDrawContext& target, const CsgDrawContext& source, bool viewLocked);

    int GetOptionsButtonId() const { return m_optionsButtonId; }
    CgdEditString* GetPathEdit() const { return m_pathEdit; }
    CgdBrowserButton* GetBrowseButton() const { return m_browseButton; }

    // The Snap Shot command's dialog over the active view: 1 OK, 0 Cancel,
    // -1 when it could not be shown.
    static int Run(CpfWnd* parent);
    // Called once each window runs (tests answer it from here).
    using ShownHook = std::function<void(CtfOpenGLRenderWnd&, CtkDialog&)>;
    static void SetShownHook(ShownHook hook);

private:
    bool ResolveSource();

    Ctf3DView* m_view = nullptr;
    CtfScene* m_scene = nullptr;
    CtfkKernel* m_kernel = nullptr;
    bool m_sourceSet = false;
    CqvPreferencesKernel* m_preferences = nullptr;
    bool m_preferencesSet = false;
    bool m_rebuildMeshes = false;
    CgdEditString* m_pathEdit = nullptr;
    CgdBrowserButton* m_browseButton = nullptr;
    int m_optionsButtonId = -1;
};
