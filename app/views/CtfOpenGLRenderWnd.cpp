/*
 * Takes a path and a pixel size from the user, draws a 3D view off screen and writes the result as
 * a JPEG. The edit fields are bound to value ids of the kernel, so the kernel, not the widgets,
 * carries the input to the render. On OK, CanOk commits the fields, settles the overwrite question
 * and calls RenderSnapshot, which reads the path and size back from the kernel. ResolveSource must
 * succeed before the view, scene or kernel pointers are used, and both the default size and the
 * render go through it.
 */
#include "app/views/CtfOpenGLRenderWnd.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/CqvApplication.h"
#include "app/dialogs/CqvJPEGOptionsWidget.h"
#include "app/views/Ctf3DView.h"
#include "app/shell/CtfApp.h"
#include "app/dialogs/CtfDialogRun.h"
#include "app/shell/CtfDoc.h"
#include "app/views/CtfOffscreenRender.h"
#include "app/shell/CtfScene.h"
#include "app/kernels/CtfkKernel.h"
#include "app/messages/tfMessages.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "gl/CqvglPixmap.h"
#include "image/files/CqvJPGSaver.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "scene/graph/CsgBoundingBox.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/dialogs/CgdBrowserButton.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdEditInteger.h"
#include "toolkit/inputs/CgdEditString.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QGuiApplication>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The static is built on the first call and handed out by reference, so SetShownHook assigns to
// the same object that Run reads. It starts empty, which tests as false.
CtfOpenGLRenderWnd::ShownHook& Hook() {
    static CtfOpenGLRenderWnd::ShownHook hook;
    return hook;
}

// The wait cursor over a render; put back on every path.
class WaitCursor {
public:
    WaitCursor() {
        // Without a Qt application there is no cursor to override. m_set records whether one was
        // pushed, so that the destructor pops exactly what this object pushed.
        if (QGuiApplication::instance() != nullptr) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_set = true;
        }
    }
    ~WaitCursor() {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would pop Qt's stack of override cursors a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set = false;
};

void Tell(const CqvString& text) {
    CqvMessagePrompter::GetInstance()->Prompt(text, CqvMessagePrompter::kButtonsOk, -1);
}

// 1.25 (snapshot) or 3 (movie) times the size of the scene's box with the
// camera; a scene of one point still gets a usable depth range.
double SceneDepth(CtfScene& scene, CsgCamera& camera, double factor) {
    CsgBoundingBox box;
    scene.GetSceneBoxWithCamera(box, &camera);
    const double sx = box.GetValue(3), sy = box.GetValue(4), sz = box.GetValue(5);
    // This is the box's diagonal times the factor: sides 3, 4 and 12 give 13, and with 1.25 the
    // depth is 16.25.
    const double depth = factor * std::sqrt(sx * sx + sy * sy + sz * sz);
    // The comparison is also false for NaN, so a zero, NaN or infinite size falls back to 1.0 and
    // the clip planes derived from it stay usable.
    return depth > 0.0 && std::isfinite(depth) ? depth : 1.0;
}

} // namespace

CtfOpenGLRenderWnd::CtfOpenGLRenderWnd() = default;

CtfOpenGLRenderWnd::~CtfOpenGLRenderWnd() = default;

void CtfOpenGLRenderWnd::SetSource(Ctf3DView* view, CtfScene* scene, CtfkKernel* kernel) {
    m_view = view;
    m_scene = scene;
    m_kernel = kernel;
    // Records that a source was given, even one with null pointers: ResolveSource then reports
    // failure instead of falling back to the open document.
    m_sourceSet = true;
}

void CtfOpenGLRenderWnd::SetPreferencesKernel(CqvPreferencesKernel* preferences) {
    m_preferences = preferences;
    // The flag tells a null passed on purpose (default JPEG settings) from a kernel that was never
    // set (the application's preferences).
    m_preferencesSet = true;
}

bool CtfOpenGLRenderWnd::ResolveSource() {
    // Unless a source was set, the document and the active view are looked up again on each call,
    // so the render follows the view that is active at that moment.
    if (!m_sourceSet) {
        if (CtfDoc* doc = GetDocument()) {
            m_scene = doc->GetScene();
            m_kernel = &doc->GetKernel();
        }
        if (CtfApp* app = CtfApp::GetTfApp())
            if (CMainFrame* frame = app->GetFrame())
                m_view = frame->GetActive3DView();
    }
    if (!m_preferencesSet)
        m_preferences = CqvApplication::GetPreferencesKernel();
    return m_view != nullptr && m_scene != nullptr && m_kernel != nullptr;
}

void CtfOpenGLRenderWnd::OnCreated() {
    CgdModalWidget::OnCreated();
    AddDialogButton(kCancelId);
    AddDialogButton(kOkId);
    const int w = GetSize().width;
    const int m = ClfLookAndFeelHandler::GetMetric(49, 7);
    const int e = ClfLookAndFeelHandler::GetMetric(22, 20);
    const int b = ClfLookAndFeelHandler::GetMetric(35, 23);
    // No banner art ships, so the controls start at id 0 (A = 0).
    const int a = 0;
    // Labels fill the left third less the margin, 20 pixels high, and the fields start at w / 3.
    // With a width of 390 the column ends at 130, the path edit spans 130 to 340 and the browse
    // button starts at 343.
    auto label = [&](std::int32_t messageId, int top, int id) {
        auto* text = new CgdStaticString;
        text->Create(this, tfFormatMessage(messageId), CqvRect(m, top, w / 3 - m, top + 20), id);
    };
    label(8007006, m + 75, a + 1);
    m_pathEdit = new CgdEditString;
    m_pathEdit->Create(this, CqvRect(w / 3, m + 75, w / 3 + 210, m + 75 + e), a + 2);
    m_pathEdit->BindData(kPathId, -1);
    m_browseButton = new CgdBrowserButton;
    m_browseButton->Create(this, CqvString("..."), CqvRect(w / 3 + 213, m + 75, w / 3 + 213 + b, m + 75 + b),
                           a + 3);
    // Bound to the same value id as the path edit, so both stand for the one file name in the
    // kernel.
    m_browseButton->BindData(kPathId, -1);
    m_browseButton->SetBrowseKind(1);
    m_browseButton->AddFilter(CqvString("Jpeg"), CqvString("*.jpg"));
    auto* options = new CgdButton;
    // As wide as its text, not a square like "...".
    options->Create(this, CqvString("JPEG Options"), CqvRect(w / 3, m + 105, w / 3 + 100, m + 105 + b), a + 4);
    // The button itself is not kept as a member; OnChildEvent recognises it by this id.
    m_optionsButtonId = a + 4;
    label(8004006, m + 135, a + 5);
    auto* width = new CgdEditInteger;
    width->Create(this, CqvRect(w / 3, m + 135, w / 3 + 70, m + 135 + e), a + 6);
    width->BindData(kWidthId, -1);
    label(8004007, m + 165, a + 7);
    auto* height = new CgdEditInteger;
    height->Create(this, CqvRect(w / 3, m + 165, w / 3 + 70, m + 165 + e), a + 8);
    height->BindData(kHeightId, -1);
    // Comes last, when the width and height fields are already bound to the ids that it announces
    // as changed.
    ApplyDefaultSize();
}

void CtfOpenGLRenderWnd::AfterCreate() {
    CgdModalWidget::AfterCreate();
    NotifyChange(0xffff, true, false);
    RedrawNow(nullptr);
    if (const auto* children = GetChildren())
        for (const auto& entry : *children)
            entry.second->RedrawNow(nullptr);
}

void CtfOpenGLRenderWnd::ApplyDefaultSize() {
    // Each early return in this method leaves the size stored in the kernel as it was, so the last
    // size used stays in the fields.
    if (!ResolveSource())
        return;
    CsgCamera* camera = m_view->GetCamera();
    CqvDatabase* database = m_kernel->CqvKernel::GetDatabase();
    // A shot id of -1 means that the camera belongs to no shot, and there is no image size to
    // follow.
    if (camera == nullptr || database == nullptr || camera->GetShotId() == -1)
        return;
    CqvShot* shot = database->GetShot(camera->GetShotId());
    if (shot == nullptr || shot->GetImageWidth() < 1 || shot->GetImageHeight() < 1)
        return;
    int w = shot->GetImageWidth(), h = shot->GetImageHeight();
    const double aspect = static_cast<double>(w) / h;
    int maxW = 0, maxH = 0;
    // When the limit cannot be found, the shot's size is kept unreduced; RenderSnapshot asks for
    // the limit again before it draws.
    if (CtfOffscreenRender::GetMaxViewport(maxW, maxH) && (w > maxW || h > maxH)) {
        // The longer side takes its limit and the other follows from the aspect: 8192 x 4096 under
        // a limit of 4096 x 4096 has aspect 2 and becomes 4096 x 2048.
        if (aspect > 1.0) {
            w = maxW;
            h = static_cast<int>(maxW / aspect);
        } else {
            w = static_cast<int>(maxH * aspect);
            h = maxH;
        }
    }
    CsgKernel& scene = *m_kernel;
    // Truncation can bring the short side to 0: 10000 x 1 under a limit of 4096 gives a height of
    // 0.4096, cut to 0 and raised here to 1.
    scene.SetSnapshotWidth(std::max(1, w));
    scene.SetSnapshotHeight(std::max(1, h));
    auto& server = static_cast<CqvDataServer&>(*m_kernel);
    // The setters are followed by a notice for each value id, the same ids that the two fields are
    // bound to.
    server.NotifyDataChanged(kWidthId, 31);
    server.NotifyDataChanged(kHeightId, 31);
}

void CtfOpenGLRenderWnd::OnChildEvent(int childId, int code, int x, int y, void* data) {
    if (code == kEventClick || code == 11) {
        if (childId == m_optionsButtonId && m_optionsButtonId != -1) {
            CqvJPEGOptionsWidget::Run(GetWnd());
        } else if ((m_pathEdit != nullptr && childId == m_pathEdit->GetId()) ||
                   (m_browseButton != nullptr && childId == m_browseButton->GetId())) {
            // Browsing starts from what the edit holds now.
            if (m_pathEdit != nullptr && m_browseButton != nullptr)
                m_browseButton->SetPath(m_pathEdit->GetName());
        }
    }
    // Every event goes on to the base class, also those handled above; the browse button has its
    // starting path by then.
    CgdModalWidget::OnChildEvent(childId, code, x, y, data);
}

bool CtfOpenGLRenderWnd::CanOk() {
    // The values typed last count, even before their field lost the focus.
    if (CqvWidgetServer* server = GetServer()) {
        // Validation comes before the commit, so a rejected entry keeps the window open and does
        // not reach the kernel through this call.
        if (!server->ValidateGroup(GetOwnerGroup()))
            return false;
        server->CommitGroup(GetOwnerGroup());
    }
    if (!ResolveSource()) {
        Tell(CqvString("There is no 3D view to take a snapshot of."));
        return false;
    }
    WaitCursor wait;
    const CqvString path = m_kernel->GetSnapshotFileName();
    struct stat info {};
    // Looked up before the overwrite check, since the return value below needs to know whether
    // there was a file to replace. An empty path counts as not existing.
    const bool existed = !path.IsEmpty() && ::stat(path.ToCharString(), &info) == 0;
    bool confirmed = false;
    if (!m_kernel->CheckOverwriteFile(path, confirmed)) {
        // A refused replacement closes the window unwritten; a file that
        // cannot be written was reported and leaves the window open.
        return existed && !confirmed;
    }
    return RenderSnapshot();
}

void CtfOpenGLRenderWnd::CopyViewOptions(CsgDrawContext& target, const CsgDrawContext& source,
                                         bool viewLocked) {
    // The mode is fixed for the off-screen render and not taken from the view.
    target.SetRenderMode(kOffscreenRenderMode);
    target.SetDrawingMode(source.GetDrawingMode(), true);
    target.SetDrawTextures(source.GetDrawTextures());
    target.SetDraw3dObjects(source.GetDraw3dObjects());
    target.SetDrawLocators(source.GetDrawLocators());
    target.SetDrawLocatorLabels(source.GetDrawLocatorLabels());
    target.SetDrawCameras(source.GetDrawCameras());
    target.SetBackFaceCulling(source.GetBackFaceCulling());
    target.SetUseAlpha(source.GetUseAlpha());
    target.SetAlphaLevel(source.GetAlphaLevel());
    target.SetDrawMarkers(source.GetDrawMarkers());
    target.SetViewLocked(source.IsViewLocked());
    // The background image needs both the view's own option and a locked view, as told by the
    // parameter; the view-locked option above is copied from the source context instead.
    target.SetDrawBackgroundImage(source.GetDrawBackgroundImage() && viewLocked);
    // The working aids are switched off and antialiasing on, whatever the view shows.
    target.SetDrawGuidingLines(false);
    target.SetDrawNormals(false);
    target.SetDrawSmartEdges(false);
    target.SetDrawCentres(false);
    target.SetAntialiasing(true);
    target.SetCullFront(source.GetCullFront());
    target.SetPolygonModeChoice(source.GetPolygonModeChoice());
    target.SetTwoSidedLighting(source.GetTwoSidedLighting());
    target.SetBlendSourceChoice(source.GetBlendSourceChoice());
}

bool CtfOpenGLRenderWnd::RenderSnapshot() {
    // Checked again here because this method is public and can be called without CanOk.
    if (!ResolveSource() || m_view->GetCamera() == nullptr || m_view->GetDrawContext() == nullptr) {
        Tell(CqvString("There is no 3D view to take a snapshot of."));
        return false;
    }
    // Clip planes, focal distance and aspect ratio are set on this local camera, not on the
    // view's. It is declared before the drawing context, which holds its address, and so outlives
    // it.
    CsgCamera camera(*m_view->GetCamera());
    const double depth = SceneDepth(*m_scene, camera, 1.25);
    // Near and far keep a ratio of 1 to 1000: a depth of 16.25 gives 0.01625 and 16.25. The focal
    // distance below, at 0.9 of the depth, then lies in front of the far plane.
    camera.SetClipPlanes(0.001 * depth, depth);
    if (camera.IsLocked() && m_view->IsViewLocked())
        camera.SetFocalDistance(0.9 * depth);

    CsgDrawContext context(&camera);
    context.SetDirectDrawing(true);
    CtfOffscreenRender render;
    int width = m_kernel->GetSnapshotWidth(), height = m_kernel->GetSnapshotHeight();
    if (width < 1 || height < 1) {
        Tell(CqvString("The snapshot needs a width and a height of at least 1 pixel."));
        return false;
    }
    int maxW = 0, maxH = 0;
    if (!CtfOffscreenRender::GetMaxViewport(maxW, maxH)) {
        Tell(CqvString("The snapshot could not be rendered: no off-screen OpenGL buffer could be made."));
        return false;
    }
    if (width > maxW || height > maxH) {
        CqvString question;
        question.Format("Your Hardware-OpenGL buffer size is %d \nClamp automatically ?", maxW);
        if (CqvMessagePrompter::GetInstance()->Prompt(question, CqvMessagePrompter::kButtonsYesNo, -1) !=
            CqvMessagePrompter::kAnswerYes)
            return false;
        // The smaller ratio shrinks both sides, so the aspect is kept but for rounding: 8192 x
        // 4096 under 4096 x 4096 gives ratios 0.5 and 1, hence 4096 x 2048.
        const double s = std::min(static_cast<double>(maxW) / width, static_cast<double>(maxH) / height);
        width = static_cast<int>(width * s);
        height = static_cast<int>(height * s);
        // Truncation can take a very thin image to 0 pixels on one side, so the size is checked a
        // second time.
        if (width < 1 || height < 1) {
            Tell(CqvString("The snapshot needs a width and a height of at least 1 pixel."));
            return false;
        }
    }
    // Makes the port and its OpenGL context current; InitGL and the drawing depend on it.
    if (!render.Prepare(width, height)) {
        Tell(CqvString("The snapshot could not be rendered: no off-screen OpenGL buffer could be made."));
        return false;
    }
    // The colour comes from the application's preferences even when SetPreferencesKernel named
    // another kernel, which supplies the JPEG options alone. Channels go from 0 to 255 onto 0 to
    // 1, so 51 becomes 0.2.
    const CqvColor background = CqvPreferencesKernel::GetInstance().GetPreferences().Get3DBkColor();
    render.InitGL({background.red / 255.0f, background.green / 255.0f, background.blue / 255.0f, 0.0f});

    context.SetSize(width, height);
    CopyViewOptions(context, *m_view->GetDrawContext(), m_view->IsViewLocked());
    // The material assignments are the scene's: when the view has drawn them
    // up to date, a fresh context need not make them again.
    context.SetRedrawNeeded(m_view->GetDrawContext()->IsRedrawNeeded());
    context.SetPort(render.GetPort());
    context.SetCamera(&camera);
    // The lock decides which editor sets the aspect ratio. It is taken from the final size, after
    // any clamping, so the picture is not stretched.
    if (camera.IsLocked())
        CsgShotCamEditor(&camera).SetAspectRatio(static_cast<double>(width) / height);
    else
        CsgFreeCamEditor(&camera).SetAspectRatio(static_cast<double>(width) / height);
    if (m_rebuildMeshes)
        m_scene->InvalidateAll();
    render.DrawScene(*m_scene, context);
    // The pixels live in the port that render holds, so the file has to be written before render
    // goes out of scope.
    const CqvImageT<CqvColor>* image = render.Grab();

    CqvJPGSaver saver;
    // Stands only when there is no preferences kernel; otherwise the user's quality replaces it.
    saver.m_quality = 85;
    if (m_preferences != nullptr) {
        const CqvPreferences& prefs = m_preferences->GetPreferences();
        saver.m_quality = prefs.GetJPEGQuality();
        saver.m_progressive = prefs.GetJPEGProgressive();
        saver.m_optimize = prefs.GetJPEGOptimize();
        saver.m_smoothing = prefs.GetJPEGSmoothing();
    }
    const CqvString path = m_kernel->GetSnapshotFileName();
    // The null test comes first and keeps an unread frame from being dereferenced. Both failures
    // give the same message, and an existing target stays as it was.
    if (image == nullptr || !CtfOffscreenRender::WriteJPEGReplacing(*image, path, saver)) {
        CqvString text("The snapshot could not be written to ");
        text += path;
        Tell(text);
        return false;
    }
    return true;
}

void CtfOpenGLRenderWnd::SetShownHook(ShownHook hook) {
    // Passing an empty function removes the hook.
    Hook() = std::move(hook);
}

int CtfOpenGLRenderWnd::Run(CpfWnd* parent) {
    CtfDialogRun run;
    auto* widget = new CtfOpenGLRenderWnd;
    CtkDialog dialog(-1, widget, CqvRect(0, 0, kDialogWidth, kDialogHeight), 0, parent);
    if (!dialog.DoModal(tfFormatMessage(kTitleId)))
        return -1;
    // The zero timer fires only when events are processed, which lets the hook run inside the
    // modal loop started below. The hook is captured by value, so replacing it later does not
    // affect this run; the dialog is captured by reference and lives on this stack frame.
    if (const ShownHook& hook = Hook())
        QTimer::singleShot(0, [widget, &dialog, hook] { hook(*widget, dialog); });
    // Turns the loop's result round: nonzero becomes 0 for Cancel, zero becomes 1 for OK. CanOk
    // also accepts a refused overwrite, so 1 does not prove that a file was written.
    return dialog.RunModalLoop() ? 0 : 1;
}
