// The object movie window and its render: the user chooses the movie file,
// the compression, the viewer's window and angle ranges, autoplay and the
// grid of frames; OK turns a copy of the active view's camera about its
// image-plane centre over that grid (pan per column, tilt per row), draws
// each pose off screen and hands the frames to the object-movie writer.
// Opening the window widens the pan and tilt ranges to the full sphere;
// Cancel puts the settings kept before back. A panel at the bottom explains
// the field under the mouse.
#pragma once

#include "app/dialogs/CqvJPEGOptionsWidget.h"
#include "toolkit/widgets/CgdModalWidget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CgdCheckBox;
class CgdEditInteger;
class CgdExtendedStatic;
class CpfWnd;
class CqtPrefsKernel;
class CsgDrawContext;
class CtfProgress1BarDlg;
class CtfScene;
class CtfkKernel;
class CtkDialog;
class Ctf3DView;

class CtfRenderQTVRWnd : public CgdModalWidget {
public:
    static constexpr int kDialogWidth = 450;
    static constexpr int kDialogHeight = 633;
    static constexpr std::int32_t kTitleId = 8007007;
    static constexpr std::int32_t kCommandId = 9000001;
    static constexpr std::int32_t kDefaultDetailsId = 215001;
    static constexpr std::int32_t kColumnsFieldId = 40;
    static constexpr std::int32_t kRowsFieldId = 41;
    static constexpr std::int32_t kAutoplayBoxId = 30;
    static constexpr std::int32_t kDetailsLabelId = 50;
    // QuickTime VR object flags.
    static constexpr std::uint32_t kControlCanZoomTranslate = 68;
    static constexpr std::uint32_t kControlWrapPan = 1;
    static constexpr std::uint32_t kAnimateViews = 8;
    static constexpr std::uint32_t kAnimatePalindrome = 24;

    // The grid of one render: pan of each column and tilt of each row in
    // degrees (rows from the tilt maximum down to the minimum), and the
    // settings the writer gets from them.
    struct Plan {
        std::vector<double> pans;
        std::vector<double> tilts;
        bool wrap = false;
        std::uint32_t animationSettings = 0;
        std::uint32_t controlSettings = kControlCanZoomTranslate;
        int timeScale = 25;
    };
    static Plan MakePlan(int columns, int rows, bool autoplay, double panMinimum, double panMaximum,
                         double tiltMinimum, double tiltMaximum);

    CtfRenderQTVRWnd();
    ~CtfRenderQTVRWnd() override;
    const char* GetClassName() const override { return "CtfRenderQTVRWnd"; }
    std::int32_t GetCommandId() const { return kCommandId; }

    // What is rendered; unset, the open document and the frame's active view.
    void SetSource(Ctf3DView* view, CtfScene* scene, CtfkKernel* kernel);

    // The pan range to -180..180 and the tilt range to -90..90 degrees.
    void ResetViewRanges();
    void OnCreated() override;
    void AfterCreate() override;
    void OnMouseMove(const CqvToolEvent& event) override;
    // OK: the fields committed, the overwrite question, then the movie.
    bool CanOk() override;
    // Cancel: the settings kept when the command started come back.
    bool CanCancel() override;

    // Renders the grid and writes the movie to the application sub-kernel's
    // output path; true when the movie was written. Failures are told through
    // the message prompter; a stop by the user writes nothing. An existing
    // movie is replaced only by a complete one.
    bool RenderMovie();
    static void CopyViewOptions(CsgDrawContext& target, const CsgDrawContext& source);
    static void ShowProgress(CtfProgress1BarDlg& dialog, int frameCount);

    CqvMouseOverDetailsWidget& GetDetails() { return m_details; }
    CgdExtendedStatic* GetDetailsLabel() const { return m_label; }
    CgdEditInteger* GetColumnsField() const { return m_columns; }
    CgdEditInteger* GetRowsField() const { return m_rows; }
    CgdCheckBox* GetAutoplayBox() const { return m_autoplay; }
    // The private frames folder of the last render (removed by then).
    const std::string& GetLastFramesFolder() const { return m_framesFolder; }

    // The Render QTVR Movie command's dialog: keeps a copy of the settings,
    // then shows the window. 1 OK, 0 Cancel, -1 when it could not be shown.
    static int Run(CpfWnd* parent);
    using ShownHook = std::function<void(CtfRenderQTVRWnd&, CtkDialog&)>;
    static void SetShownHook(ShownHook hook);

private:
    bool ResolveSource();
    CqtPrefsKernel* Settings();

    Ctf3DView* m_view = nullptr;
    CtfScene* m_scene = nullptr;
    CtfkKernel* m_kernel = nullptr;
    bool m_sourceSet = false;
    CqvMouseOverDetailsWidget m_details;
    CgdEditInteger* m_columns = nullptr;
    CgdEditInteger* m_rows = nullptr;
    CgdCheckBox* m_autoplay = nullptr;
    CgdExtendedStatic* m_label = nullptr;
    std::string m_framesFolder;
};
