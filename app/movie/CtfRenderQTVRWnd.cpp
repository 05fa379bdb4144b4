/*
 * Shows the settings of an object movie in a modal window and renders the movie when the user
 * confirms. The fields are bound to data ids, so their values reach the kernel's settings through
 * the widget server, and RenderMovie reads them from there instead of from the widgets. MakePlan
 * turns the ranges and the grid into camera angles; each view is drawn off screen, saved as a JPEG
 * in a private folder and handed to the movie writer. Run keeps a copy of the settings before the
 * window opens, and cancelling restores it.
 */
#include "app/movie/CtfRenderQTVRWnd.h"

#include "app/shell/CMainFrame.h"
#include "app/movie/CqtObjectMovieWriter.h"
#include "app/kernels/CqtPrefsKernel.h"
#include "app/views/Ctf3DView.h"
#include "app/shell/CtfApp.h"
#include "app/dialogs/CtfDialogRun.h"
#include "app/shell/CtfDoc.h"
#include "app/views/CtfOffscreenRender.h"
#include "app/dialogs/CtfProgress1BarDlg.h"
#include "app/shell/CtfScene.h"
#include "app/kernels/CtfkKernel.h"
#include "app/messages/tfMessages.h"
#include "gl/CqvglPixmap.h"
#include "image/files/CqvJPGSaver.h"
#include "kernel/kernels/CqvProgressKernel.h"
#include "kernel/data/CqvPublisher.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "platform/files/pfFiles.h"
#include "platform/win/CpfWnd.h"
#include "scene/graph/CsgBoundingBox.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "toolkit/dialogs/CgdBrowserButton.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/inputs/CgdEditDouble.h"
#include "toolkit/inputs/CgdEditInteger.h"
#include "toolkit/inputs/CgdEditString.h"
#include "toolkit/widgets/CgdExtendedStatic.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/widgets/CgdSlider.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/drawing/CqvFont.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QGuiApplication>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr double kRadians = 0.017453292519943295;
constexpr std::int32_t kMoviePathId = 8000053;

// A static inside a function is built on first use, so the hook can be set at any time during
// start-up. SetShownHook and Run share this one object.
CtfRenderQTVRWnd::ShownHook& Hook() {
    static CtfRenderQTVRWnd::ShownHook hook;
    return hook;
}

class WaitCursor {
public:
    // Override cursors form a stack in Qt, so each one set must be restored exactly once. Without
    // an application object nothing is set, and m_set stops the destructor from restoring a cursor
    // that belongs to someone else.
    WaitCursor() {
        if (QGuiApplication::instance() != nullptr) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_set = true;
        }
    }
    ~WaitCursor() {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set = false;
};

void Tell(const CqvString& text) {
    CqvMessagePrompter::GetInstance()->Prompt(text, CqvMessagePrompter::kButtonsOk, -1);
}

// An edit whose typing range is the window's own, narrower than the range
// the settings offer with each refresh.
class CRangedEditInteger : public CgdEditInteger {
public:
    CRangedEditInteger(int low, int high) : m_low(low), m_high(high) {}
    void UpdateValue() override {
        // The base call has to come first, because it brings in the range from the settings, which
        // would otherwise replace the window's own.
        CgdEditInteger::UpdateValue();
        SetRange(m_low, m_high);
    }

private:
    int m_low;
    int m_high;
};

// A private folder for the frames, made unique by the system and removed
// with whatever is left in it on every path.
class FramesFolder {
public:
    FramesFolder() {
        std::string base;
        if (!pf::GetTempPath(base))
            return;
        std::string templ = base + "tfmovie-XXXXXX";
        // mkdtemp writes the unique name over the X characters in the string itself. If it fails,
        // m_path stays empty, which is what IsValid reports.
        if (::mkdtemp(templ.data()) != nullptr)
            m_path = templ;
    }
    ~FramesFolder() {
        if (!m_path.empty()) {
            std::error_code ignored;
            // The overload with an error code reports file system errors instead of throwing them,
            // since an exception leaving a destructor would end the program.
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    FramesFolder(const FramesFolder&) = delete;
    FramesFolder& operator=(const FramesFolder&) = delete;
    bool IsValid() const { return !m_path.empty(); }
    const std::string& GetPath() const { return m_path; }
    std::string Frame(int i) const { return m_path + "/frame" + std::to_string(i) + ".jpg"; }

private:
    std::string m_path;
};

// The QuickTime client around one export, stopped on every path.
class QuickTimeSession {
public:
    QuickTimeSession() { StartQuickTime(); }
    ~QuickTimeSession() { StopQuickTime(); }
    QuickTimeSession(const QuickTimeSession&) = delete;
    QuickTimeSession& operator=(const QuickTimeSession&) = delete;
};

// A message whose text is empty counts as absent.
bool HasText(std::int32_t id) {
    return !tfFormatMessage(id).IsEmpty();
}

} // namespace

CtfRenderQTVRWnd::Plan CtfRenderQTVRWnd::MakePlan(int columns, int rows, bool autoplay, double panMinimum,
                                                  double panMaximum, double tiltMinimum, double tiltMaximum) {
    Plan plan;
    // Only a range of exactly 360 degrees counts as a full turn: -180 to 180 wraps, while -180 to
    // 179 does not.
    plan.wrap = std::fabs(panMaximum - panMinimum) == 360.0;
    if (columns > 1) {
        // A full turn ends where it began: the last column stops one step
        // short of the first instead of repeating it.
        const double step =
            plan.wrap ? (panMaximum - panMinimum) / columns : (panMaximum - panMinimum) / (columns - 1);
        // With 12 columns, -180 to 180 gives steps of 30 and ends at 150, whereas 5 columns from
        // -60 to 60 also step by 30 but end on 60 itself. Each angle is computed from its index,
        // so rounding errors do not add up.
        for (int c = 0; c < columns; ++c)
            plan.pans.push_back(panMinimum + c * step);
    } else {
        // A single column looks straight ahead at 0, whatever the range; dividing by columns - 1
        // would divide by zero here.
        plan.pans.push_back(0.0);
    }
    // The first row is the top of the object movie: seen from the tilt maximum.
    if (rows > 1) {
        // Three rows from -90 to 90 step by 90 and give 90, 0 and -90, in that order.
        const double step = (tiltMaximum - tiltMinimum) / (rows - 1);
        for (int r = 0; r < rows; ++r)
            plan.tilts.push_back(tiltMaximum - r * step);
    } else {
        plan.tilts.push_back(0.0);
    }
    if (plan.wrap)
        plan.controlSettings |= kControlWrapPan;
    // After a full turn the first view follows the last without a jump, so the views can simply
    // run on. A partial range would jump back at its end and gets the palindrome setting instead.
    plan.animationSettings = !autoplay ? 0u : plan.wrap ? kAnimateViews : kAnimatePalindrome;
    // With one time unit per frame, a row then takes about six seconds: 12 columns play at 2
    // frames a second. The division drops the remainder, so fewer than 6 columns would give 0,
    // which the lower bound of 1 prevents.
    if (autoplay)
        plan.timeScale = std::max(1, columns / 6);
    return plan;
}

CtfRenderQTVRWnd::CtfRenderQTVRWnd() {
    // CanOk validates and commits the fields by this group.
    SetOwnerGroup(kCommandId);
}

CtfRenderQTVRWnd::~CtfRenderQTVRWnd() = default;

void CtfRenderQTVRWnd::SetSource(Ctf3DView* view, CtfScene* scene, CtfkKernel* kernel) {
    m_view = view;
    m_scene = scene;
    m_kernel = kernel;
    // Set even when null pointers are passed: the window then works with exactly this source and
    // no longer looks for the current document and view.
    m_sourceSet = true;
}

// Without a source of its own the window looks again at each call, so the movie shows the view
// that is active when the user confirms, not the one that was active on opening.
bool CtfRenderQTVRWnd::ResolveSource() {
    if (!m_sourceSet) {
        if (CtfDoc* doc = GetDocument()) {
            m_scene = doc->GetScene();
            m_kernel = &doc->GetKernel();
        }
        if (CtfApp* app = CtfApp::GetTfApp())
            if (CMainFrame* frame = app->GetFrame())
                m_view = frame->GetActive3DView();
    }
    return m_view != nullptr && m_scene != nullptr && m_kernel != nullptr;
}

CqtPrefsKernel* CtfRenderQTVRWnd::Settings() {
    // The result is ignored on purpose: the settings need only the kernel and are usable without a
    // view or scene. Callers have to expect null.
    ResolveSource();
    return m_kernel;
}

void CtfRenderQTVRWnd::ResetViewRanges() {
    if (CqtPrefsKernel* settings = Settings()) {
        // These limits are 360 degrees apart, so MakePlan treats the range a window opens with as
        // a full turn.
        settings->SetPanRange(-180.0, 180.0);
        settings->SetTiltRange(-90.0, 90.0);
    }
}

// Lays out the sections from top to bottom at fixed positions. Each widget is made with new and
// passes to this window in Create, so nothing here deletes it; binding it to a data id afterwards
// connects it to the settings.
void CtfRenderQTVRWnd::OnCreated() {
    CgdModalWidget::OnCreated();
    AddDialogButton(kCancelId);
    AddDialogButton(kOkId);
    const int w = GetSize().width;
    // Numbered above the fixed ids: a widget whose id a sibling holds is not
    // adopted, so it would be neither found nor deleted.
    int id = 100;
    auto explain = [&](std::int32_t textId, CgdWidget* widget) {
        // A field whose explanation has no text shows the general hint.
        m_details.AddZoneForWidget(HasText(textId) ? textId : kDefaultDetailsId, widget);
    };
    auto section = [&](std::int32_t messageId, int top) {
        auto* line = new CgdSeparator;
        line->SetFont(CqvFont(1));
        line->Create(this, tfFormatMessage(messageId), CqvRect(20, top, w - 20, top + 20), id++);
    };
    auto label = [&](std::int32_t messageId, int left, int top, int right) {
        auto* text = new CgdStaticString;
        text->Create(this, HasText(messageId) ? tfFormatMessage(messageId) : CqvString(),
                     CqvRect(left, top, right, top + 20), id++);
        return text;
    };
    auto combo = [&](std::int32_t valueId, std::int32_t listId, int left, int top, int right) {
        auto* box = new CgdComboBox;
        box->Create(this, CqvRect(left, top, right, top + 20), id++);
        box->BindDataIds(valueId, listId, -1);
        return box;
    };
    auto editDouble = [&](std::int32_t dataId, int left, int top) {
        auto* edit = new CgdEditDouble;
        edit->Create(this, CqvRect(left, top, left + 70, top + 20), id++);
        // The pan and the tilt fields are both made here and so accept the same angles.
        edit->SetRange(-180.0, 180.0);
        edit->BindData(dataId, -1);
        return edit;
    };

    section(8007008, 95);
    label(8007009, 40, 115, 110);
    auto* path = new CgdEditString;
    path->Create(this, CqvRect(110, 115, 320, 135), id++);
    path->BindData(kMoviePathId, -1);
    auto* browse = new CgdBrowserButton;
    browse->Create(this, CqvString("..."), CqvRect(340, 115, 410, 135), id++);
    // The button is bound to the same id as the edit beside it, so a file chosen in the browser
    // and a typed path are one setting.
    browse->BindData(kMoviePathId, -1);
    browse->SetBrowseKind(1);
    browse->AddFilter(CqvString("QuickTime Object Movies (*.mov)"), CqvString("*.mov"));

    section(201022, 155);
    explain(201038, label(201001, 40, 175, 110));
    explain(201038, combo(CqtPrefsKernel::kCodecId, CqtPrefsKernel::kCodecListId, 110, 175, 250));
    auto* options = new CgdButton;
    options->Create(this, tfFormatMessage(201003), CqvRect(320, 175, 390, 195), id++);
    options->BindData(CqtPrefsKernel::kCodecOptionsId, -1);
    explain(201039, options);
    explain(201040, label(201004, 40, 195, 110));
    auto* quality = new CgdSlider;
    quality->SetOrientation(1, false);
    quality->Create(this, CqvRect(110, 195, 310, 215), id++);
    quality->BindData(CqtPrefsKernel::kQualityId, -1);
    explain(201040, quality);
    // The label's text is replaced through its binding, so it can show the quality that belongs to
    // the slider's position.
    label(20604, 320, 195, 390)->BindData(CqtPrefsKernel::kQualityTextId, -1);

    section(201023, 235);
    explain(201041, label(201005, 40, 255, 110));
    // Both qualities inside the dialog's width, as the file name and its "...".
    explain(201041, combo(CqtPrefsKernel::kRenderQualityMotionId, CqtPrefsKernel::kRenderQualityListId, 110,
                          255, 220));
    explain(201042, label(201006, 235, 255, 285));
    explain(201042, combo(CqtPrefsKernel::kRenderQualityStaticId, CqtPrefsKernel::kRenderQualityListId, 290,
                          255, 410));

    section(201025, 295);
    m_autoplay = new CgdCheckBox;
    // The widgets kept in members have fixed ids below 100, apart from the running numbers, so
    // adding a field above them does not change their ids.
    m_autoplay->Create(this, tfFormatMessage(8007010), CqvRect(40, 315, 110, 335), kAutoplayBoxId);
    m_autoplay->BindData(CqtPrefsKernel::kAutoplayId, -1);
    label(201008, 130, 335, 200);
    label(201009, 220, 335, 290);
    explain(201029, label(201010, 40, 355, 110));
    // The first pair is spelled out because the compiler takes the type of the whole list from it;
    // the second can then be a plain braced pair.
    for (const auto& [dataId, left] : {std::pair<std::int32_t, int>{CqtPrefsKernel::kWindowWidthId, 110},
                                       {CqtPrefsKernel::kWindowHeightId, 200}}) {
        auto* edit = new CRangedEditInteger(1, 2048);
        edit->Create(this, CqvRect(left, 355, left + 70, 375), id++);
        // The constructor only stores the limits for later refreshes, so the starting range has to
        // be set here as well.
        edit->SetRange(1, 2048);
        edit->BindData(dataId, -1);
        explain(201029, edit);
    }
    label(201027, 290, 355, 360);
    explain(201030, label(201011, 130, 395, 200));
    explain(201031, label(201012, 220, 395, 290));
    explain(201032, label(201013, 310, 395, 380));
    explain(201035, label(8007011, 40, 415, 110));
    editDouble(CqtPrefsKernel::kPanMinimumId, 110, 415);
    editDouble(CqtPrefsKernel::kPanDefaultId, 200, 415);
    editDouble(CqtPrefsKernel::kPanMaximumId, 290, 415);
    label(201028, 380, 415, 450);
    label(8007012, 40, 435, 110);
    editDouble(CqtPrefsKernel::kTiltMinimumId, 110, 435);
    editDouble(CqtPrefsKernel::kTiltDefaultId, 200, 435);
    editDouble(CqtPrefsKernel::kTiltMaximumId, 290, 435);
    label(201028, 380, 435, 450);
    label(8007013, 40, 475, 110);
    // The limits of 40 columns and 20 rows allow a movie of at most 800 frames.
    m_columns = new CRangedEditInteger(1, 40);
    m_columns->Create(this, CqvRect(110, 475, 180, 495), kColumnsFieldId);
    m_columns->SetRange(1, 40);
    m_columns->SetStep(1);
    m_columns->BindData(CqtPrefsKernel::kColumnsId, -1);
    label(8007015, 200, 475, 270);
    label(8007014, 40, 495, 110);
    m_rows = new CRangedEditInteger(1, 20);
    m_rows->Create(this, CqvRect(110, 495, 180, 515), kRowsFieldId);
    m_rows->SetRange(1, 20);
    m_rows->SetStep(1);
    m_rows->BindData(CqtPrefsKernel::kRowsId, -1);
    label(8007015, 200, 495, 270);

    section(215000, 535);
    m_label = new CgdExtendedStatic;
    // The label starts at 60, so the right edge is kept at 61 or more; in a very narrow window w -
    // 20 could fall to the left of the start.
    m_label->Create(this, tfFormatMessage(kDefaultDetailsId), CqvRect(60, 555, std::max(61, w - 20), 595),
                    kDetailsLabelId);
    // The label is created last, so the zones collected by explain are attached to their display
    // only at this point.
    m_details.Init(m_label, kDefaultDetailsId);
}

void CtfRenderQTVRWnd::AfterCreate() {
    CgdModalWidget::AfterCreate();
    NotifyChange(0xffff, true, false);
    // After the first refresh, which reloads the stored settings of the
    // group: the widened ranges are what the window opens with.
    ResetViewRanges();
    // The ranges changed after the refresh, so the window and then each child are painted again to
    // show the new values.
    RedrawNow(nullptr);
    if (const auto* children = GetChildren())
        for (const auto& entry : *children)
            entry.second->RedrawNow(nullptr);
}

void CtfRenderQTVRWnd::OnMouseMove(const CqvToolEvent& event) {
    CgdModalWidget::OnMouseMove(event);
    POINT point{event.GetPosition().x, event.GetPosition().y};
    if (GetWnd() != nullptr)
        GetWnd()->ClientToScreen(point);
    // The zones are given screen coordinates, while the event holds a position within the window.
    // Without a native window the position is passed on unconverted.
    m_details.OnMouseMove(CqvPoint(point.x, point.y));
}

// The result tells whether the window may close, not whether a movie was made. Only fields that
// fail validation return false; a missing view, a refused overwrite or a failed rendering still
// return true.
bool CtfRenderQTVRWnd::CanOk() {
    if (CqvWidgetServer* server = GetServer()) {
        if (!server->ValidateGroup(GetOwnerGroup()))
            return false;
        // RenderMovie reads the settings, so typed values have to be committed before it runs.
        server->CommitGroup(GetOwnerGroup());
    }
    if (!ResolveSource()) {
        Tell(CqvString("There is no 3D view to render a movie of."));
        return true;
    }
    bool confirmed = false;
    if (m_kernel->CheckOverwriteFile(m_kernel->GetObjectMoviePath(), confirmed)) {
        WaitCursor wait;
        RenderMovie();
    }
    return true;
}

bool CtfRenderQTVRWnd::CanCancel() {
    if (CqtPrefsKernel* settings = Settings())
        settings->RestoreSettingsCopy();
    return true;
}

// Carries over how the view shows the scene, but switches the working aids off, such as markers,
// guiding lines and normals, so they do not end up in the movie.
void CtfRenderQTVRWnd::CopyViewOptions(CsgDrawContext& target, const CsgDrawContext& source) {
    target.SetRenderMode(3);
    target.SetDrawingMode(source.GetDrawingMode(), true);
    target.SetDrawTextures(source.GetDrawTextures());
    target.SetDraw3dObjects(source.GetDraw3dObjects());
    target.SetDrawLocators(source.GetDrawLocators());
    target.SetDrawLocatorLabels(source.GetDrawLocatorLabels());
    target.SetDrawCameras(source.GetDrawCameras());
    target.SetUseAlpha(source.GetUseAlpha());
    target.SetAlphaLevel(source.GetAlphaLevel());
    target.SetAntialiasing(source.GetAntialiasing());
    target.SetBackFaceCulling(source.GetBackFaceCulling());
    target.SetDrawMarkers(false);
    target.SetDrawGuidingLines(false);
    target.SetDrawBackgroundImage(false);
    target.SetDrawNormals(false);
    target.SetDrawSmartEdges(false);
    target.SetDrawCentres(false);
}

void CtfRenderQTVRWnd::ShowProgress(CtfProgress1BarDlg& dialog, int frameCount) {
    dialog.SetShowFirstBar(false);
    dialog.SetTitle(CqvString("Rendering QTVR Object Movie"));
    CqvStatusNotifier status;
    status.SetTitle(CqvString());
    CqvString message;
    message.Format("Rendering %d Frames for this movie", frameCount);
    status.SetMessage(message);
    CqvPublisher::Publish(status);
    dialog.ShowNow();
}

// Returns true only when the movie file has been written. Failures are reported to the user,
// whereas stopping through the progress dialog returns false without a message. The folder,
// session and writer are local objects, so every early return cleans them up.
bool CtfRenderQTVRWnd::RenderMovie() {
    m_framesFolder.clear();
    if (!ResolveSource() || m_view->GetCamera() == nullptr || m_view->GetDrawContext() == nullptr) {
        Tell(CqvString("There is no 3D view to render a movie of."));
        return false;
    }
    CqtPrefsKernel& settings = *m_kernel;
    const CqtParametersQTVR& qtvr = settings.GetQTVRParameters();
    // At least one column and one row keep the frame count positive, as the writer's grid check
    // requires.
    const int columns = std::max(1, qtvr.m_columns);
    const int rows = std::max(1, qtvr.m_rows);
    const bool autoplay = qtvr.m_autoplay;
    const CqvSize size = settings.GetWindowSize();
    const int width = size.width, height = size.height;
    double panMin = 0.0, panMax = 0.0, tiltMin = 0.0, tiltMax = 0.0;
    settings.GetPanRange(panMin, panMax);
    settings.GetTiltRange(tiltMin, tiltMax);
    const Plan plan = MakePlan(columns, rows, autoplay, panMin, panMax, tiltMin, tiltMax);
    const int frameCount = columns * rows;
    const CqvString output = m_kernel->GetObjectMoviePath();

    // Works on a copy of the view's camera, so the turning below does not move the view on the
    // screen.
    CsgCamera camera(*m_view->GetCamera());
    CsgBoundingBox box;
    m_scene->GetSceneBoxWithCamera(box, &camera);
    const double sx = box.GetValue(3), sy = box.GetValue(4), sz = box.GetValue(5);
    // The clipping depth is three times the diagonal: values of 3, 4 and 12 give a diagonal of 13
    // and a depth of 39, with the near plane at 0.039.
    double depth = 3.0 * std::sqrt(sx * sx + sy * sy + sz * sz);
    // Written as a negation so that NaN is caught too, since every comparison with NaN is false.
    // An empty scene or an infinite box then gets a usable depth of 1.
    if (!(depth > 0.0) || !std::isfinite(depth))
        depth = 1.0;
    camera.SetClipPlanes(0.001 * depth, depth);
    if (camera.IsLocked() && m_view->IsViewLocked())
        camera.SetFocalDistance(0.9 * depth);

    CsgCamera defaultCamera;
    // The context needs a camera when it is built; the real one replaces this default before each
    // frame is drawn.
    CsgDrawContext context(&defaultCamera);
    context.SetDirectDrawing(true);
    CtfOffscreenRender render;
    if (width < 1 || height < 1) {
        Tell(CqvString("The movie needs a window width and height of at least 1 pixel."));
        return false;
    }
    if (!render.Prepare(width, height)) {
        Tell(CqvString("The movie could not be rendered: no off-screen OpenGL buffer could be made."));
        return false;
    }
    FramesFolder frames;
    // Only the path is kept here; the folder itself disappears with the local object when the
    // function returns.
    m_framesFolder = frames.GetPath();
    if (!frames.IsValid()) {
        Tell(CqvString("The movie could not be rendered: no temporary folder for its frames could be made."));
        return false;
    }

    CqvProgressKernel& progress = *m_kernel;
    progress.Start(frameCount, 1, true);
    progress.SetDelayEstimate(false);
    // A cancel left over from an earlier run could otherwise stop this one at its first frame.
    progress.ClearCancel();
    progress.RestartClock();
    CtfProgress1BarDlg dialog;

    render.InitGL({0.0f, 0.0f, 0.0f, 0.0f});
    context.SetSize(width, height);
    CopyViewOptions(context, *m_view->GetDrawContext());
    context.SetRedrawNeeded(m_view->GetDrawContext()->IsRedrawNeeded());
    context.SetPort(render.GetPort());
    CsgFreeCamEditor editor(&camera);
    // The cast comes before the division, as whole numbers would lose the fraction: 400 x 300 has
    // to give 1.333, not 1.
    editor.SetAspectRatio(static_cast<double>(width) / height);
    // The loop hands Orbit the plan's absolute angles rather than steps from view to view, so the
    // starting position has to be saved before it.
    editor.SaveCamera();

    // Declared before the writer so that it is destroyed after it: the session ends only once the
    // writer is gone.
    QuickTimeSession quickTime;
    // Several of these values are only starting points. The setters below replace the quality, the
    // codec and, with autoplay, the time scale, and the view range follows after the last frame.
    auto writer = std::make_unique<CqtObjectMovieWriter>(
        output, columns, rows, height, width, 512, CqtObjectMovieWriter::kCodecPhotoJpeg, 0u, 1, 0u,
        kControlCanZoomTranslate, 25, 2, 0.0f, 360.0f, 90.0f, -90.0f, 1.0f);
    // Takes an index from 0 to 5, unlike the constructor, whose 512 is already a spatial quality.
    writer->SetQuality(settings.GetQuality());
    // A type of 0 means that no codec has been chosen, and Photo JPEG stays in use.
    if (settings.GetMovieCodec().type != 0)
        writer->SetCodecType(settings.GetMovieCodec().type);
    writer->SetCodecManufacturer(0);
    writer->SetMotionQuality(settings.GetMotionQuality());
    writer->SetStaticQuality(settings.GetStaticQuality());
    // Has to happen before Begin, which creates the movie with this scale. Without autoplay the
    // scale remains 25.
    if (autoplay)
        writer->SetTimeScale(plan.timeScale);

    if (writer->Begin() != 0) {
        dialog.Close();
        Tell(CqvString("The movie could not be started."));
        return false;
    }
    ShowProgress(dialog, frameCount);

    CqvComputationProgress_Itf& steps = *m_kernel;
    CqvJPGSaver saver;
    // The writer compresses each frame again, so the intermediate file is saved at the highest
    // quality to lose as little as possible twice.
    saver.m_quality = 100;
    int i = 0;
    // Tilts outside and pans inside give the row order the writer expects. With 12 columns, the
    // first view of the second row is frame 12.
    for (double tilt : plan.tilts) {
        for (double pan : plan.pans) {
            if (!steps.IsContinuing()) {
                // Stopped: the unfinished movie goes with the writer; an
                // existing file stays as it was.
                dialog.Close();
                return false;
            }
            // Orbit turns the camera down for a positive angle: the tilt
            // maximum looks from above.
            editor.Orbit(pan * kRadians, -tilt * kRadians);
            context.SetCamera(&camera);
            render.DrawScene(*m_scene, context);
            const CqvImageT<CqvColor>* image = render.Grab();
            const std::string frame = frames.Frame(i);
            if (image == nullptr || !saver.Save(*image, CqvString(frame))) {
                dialog.Close();
                Tell(CqvString("The movie could not be rendered: a frame could not be saved in ") +
                     CqvString(frames.GetPath()));
                return false;
            }
            // The writer deletes the file once the frame is added, so the folder never collects
            // the whole series. A failed deletion also counts as a refusal here.
            if (writer->AddFrame(CqvString(frame)) != 0) {
                dialog.Close();
                Tell(CqvString("The movie could not be rendered: the writer refused a frame."));
                return false;
            }
            // The grabbed image has been saved by now, so the buffer can be cleared for the next
            // view.
            render.Clear();
            steps.Advance(1);
            ++i;
        }
    }
    writer->EndMovie();
    // The view range is read only in Write, so it can be set this late. The tilt maximum goes to
    // the top because the first row was rendered from there.
    writer->SetPanStart(static_cast<float>(panMin));
    writer->SetPanEnd(static_cast<float>(panMax));
    writer->SetTiltTop(static_cast<float>(tiltMax));
    writer->SetTiltBottom(static_cast<float>(tiltMin));
    writer->SetControlSettings(plan.controlSettings);
    writer->SetAnimationSettings(plan.animationSettings);
    writer->SetMovieType(1);
    const int written = writer->Write();
    // Destroying the writer also removes the scratch file that a failed write leaves open. The
    // progress dialog is then closed before any message appears.
    writer.reset();
    dialog.Close();
    if (written != 0) {
        CqvString text("The movie could not be written to ");
        text += output;
        Tell(text);
        return false;
    }
    return true;
}

void CtfRenderQTVRWnd::SetShownHook(ShownHook hook) {
    // An empty hook switches the call in Run off again.
    Hook() = std::move(hook);
}

// Returns -1 when the dialog could not be opened, 0 when its loop ends with true and 1 otherwise.
// A failed rendering does not change the result, because CanOk still lets the window close.
int CtfRenderQTVRWnd::Run(CpfWnd* parent) {
    CtfDialogRun run;
    if (CtfDoc* doc = GetDocument())
        doc->GetKernel().KeepSettingsCopy();
    auto* widget = new CtfRenderQTVRWnd;
    CtkDialog dialog(kCommandId, widget, CqvRect(0, 0, kDialogWidth, kDialogHeight), 0, parent);
    if (!dialog.DoModal(tfFormatMessage(kTitleId)))
        return -1;
    if (const ShownHook& hook = Hook())
        QTimer::singleShot(0, [widget, &dialog, hook] { hook(*widget, dialog); });
    return dialog.RunModalLoop() ? 0 : 1;
}
