// The modelling tools' test world: a document in miniature (data server,
// main kernel with its undo history, the scene kernel bound to it, the
// scene over the main kernel's database), the recording host answering that
// kernel, and an off-screen 3D view that is a window pane: mouse and key
// messages go through the window layer's dispatcher to the tool under test.
#pragma once

#include "SnapTestHarness.h"

#include "../../mesh/tests/MeshInvariants.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/CpfWndTarget.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "toolkit/core/CqvTool.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "toolkit/core/CtkDispatchMessage.h"
#include "tools/core/CtfToolView.h"

namespace modeltest {

// Answers the scene kernel query with the pointer the fixture sets in SetUp, and with null until
// then; the host does not own the kernel.
class KernelHost : public toolstest::RecordingHost {
public:
    CsgKernel* GetSceneKernel() override { return kernel; }
    CsgKernel* kernel = nullptr;
};

// A 3D view that is also a window pane with a dispatcher: its messages reach
// the tool it is given, as the application's views pass them to theirs.
class ToolPane : public CqvView,
                 public CpfWndTarget,
                 public CtkDispatchMessage,
                 public Ctf3DView_Itf,
                 public CtfToolView {
public:
    ToolPane(CsgDrawContext& context, int w, int h)
        : m_context(context), wnd(nullptr, 1, 0, RECT{0, 0, w, h}, this) {
        // Ties the window back to this pane, which is how PaneFromScreenPoint gets from a window
        // it hits to the pane.
        wnd.SetPane(this);
        m_drawContext = &context;
    }
    // Detaches the pane before its members are destroyed, so the window no longer has this object
    // as its target while it goes.
    ~ToolPane() override { wnd.SetTarget(nullptr); }

    // Ctf3DView_Itf.
    CsgDrawContext* GetDrawContext() override { return &m_context; }
    CsgCamera* GetWorkingCamera() override { return m_context.GetCamera(); }
    bool IsViewLocked() const override { return locked; }
    // Null unless the view is locked; when locked it is the same camera that GetWorkingCamera
    // answers.
    CsgCamera* GetLookThroughCamera() override { return locked ? m_context.GetCamera() : nullptr; }
    int GetWidth() const override { return m_context.GetWidth(); }
    int GetHeight() const override { return m_context.GetHeight(); }
    bool GetObjectsInRect(const CqvRect&, CqvCollection<CsgTransformed*>&) override { return false; }
    void Redraw() override { ++redraws; }

    // The window layer.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // Without a tool the message is reported as not handled, and result is left untouched.
        return tool != nullptr && Dispatch(this, tool, message, wParam, lParam, result);
    }
    void CaptureMouse() override { wnd.SetCapture(); }
    void ReleaseMouse() override { wnd.ReleaseCapture(); }
    void GetClientRect(CqvRect& rect) const override {
        const RECT r = wnd.GetClientRect();
        rect.Set(r.left, r.top, r.right, r.bottom);
    }
    void GetClientArea(CqvRect& rect) const override { GetClientRect(rect); }
    void Invalidate() override {}
    void InvalidateRect(const CqvRect&) override {}
    void ValidateRect(const CqvRect&) override {}
    void RedrawNow(const CqvRect*) override {}
    void GetCursorPos(CqvPoint& point) const override {
        const POINT p = CpfInputState::GetInstance().GetCursorPos();
        point = CqvPoint(p.x, p.y);
    }
    CqvPane* PaneFromScreenPoint(CqvPoint point) override {
        CpfWnd* under = CpfWnd::WindowFromPoint(POINT{point.x, point.y});
        return under ? under->GetPane() : nullptr;
    }
    void ClientToScreen(CqvPoint& point) const override {
        POINT p{point.x, point.y};
        wnd.ClientToScreen(p);
        point = CqvPoint(p.x, p.y);
    }
    void ScreenToClient(CqvPoint& point) const override {
        POINT p{point.x, point.y};
        wnd.ScreenToClient(p);
        point = CqvPoint(p.x, p.y);
    }
    void ScrollBy(CqvPoint) override {}
    void SetScrollArea(const CqvRect&, std::int32_t) override {}
    void GetScrollOrigin(CqvPoint& point) const override { point = CqvPoint(0, 0); }
    void ScrollTo(CqvPoint) override {}
    void SetScrollPositions(CqvPoint) override {}
    void SetFocus() override {}
    void SetRect(const CqvRect&, bool) override {}
    void MoveTo(std::int32_t, std::int32_t, bool) override {}
    void GetPositionInParent(CqvPoint& point) const override { point = CqvPoint(0, 0); }
    void SetCursor(std::int32_t id) override { cursors.push_back(id); }
    CqvPane* GetParentPane() const override { return nullptr; }
    void SetTimer(std::uint32_t, std::uint32_t) override {}
    void KillTimer(std::uint32_t) override {}

    // The point is packed into lParam whatever the message is. For key messages that means the
    // point (0, 0), not a repeat count and scan code.
    bool Send(UINT message, WPARAM wParam, int x = 0, int y = 0) {
        return wnd.SendMessage(message, wParam, pfMakePointParam(x, y));
    }
    // Window points (y down).
    void Move(int x, int y, WPARAM keys = 0) { Send(WM_MOUSEMOVE, keys, x, y); }
    // Moves first, so the tool has seen the cursor at this point before the press. MK_LBUTTON is
    // set on the press but not on the release, since the button flags of a Windows mouse message
    // give the state after the event.
    void Click(int x, int y, WPARAM keys = 0) {
        Send(WM_MOUSEMOVE, keys, x, y);
        Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, x, y);
        Send(WM_LBUTTONUP, keys, x, y);
    }
    // Two moves with the button held follow the press, one at the midpoint and one at the end, so
    // the tool sees a drag under way before the release. The midpoint uses integer division: from
    // (10, 10) to (21, 40) it is (15, 25).
    void Drag(int x0, int y0, int x1, int y1, WPARAM keys = 0) {
        Send(WM_MOUSEMOVE, keys, x0, y0);
        Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, x0, y0);
        Send(WM_MOUSEMOVE, MK_LBUTTON | keys, (x0 + x1) / 2, (y0 + y1) / 2);
        Send(WM_MOUSEMOVE, MK_LBUTTON | keys, x1, y1);
        Send(WM_LBUTTONUP, keys, x1, y1);
    }
    // Sends the press and the release without a WM_CHAR between them.
    void Key(int virtualKey) {
        Send(WM_KEYDOWN, static_cast<WPARAM>(virtualKey));
        Send(WM_KEYUP, static_cast<WPARAM>(virtualKey));
    }

    // Not owned. The test points it at the tool it drives, and TearDown clears it.
    CqvTool* tool = nullptr;
    bool locked = false;
    // Counts calls of Redraw() alone; Invalidate and RedrawNow leave it as it is.
    int redraws = 0;
    std::vector<std::int32_t> cursors;

private:
    CsgDrawContext& m_context;

public:
    // Declared last, so it is built after the other members: a message arriving during its
    // construction already finds tool null and is refused by OnWndMsg. It is also the first member
    // to be destroyed.
    CpfWnd wnd;
};

// The constructor binds the kernels and the scene, SetUp adds OpenGL and the process-wide state,
// and TearDown undoes the latter. SetUp does not load the camera, so a test that depends on the
// OpenGL matrices or a cleared frame calls LoadCamera itself.
class ModelingFixture : public ::testing::Test {
protected:
    using Vect = CqvVect3<double>;
    static constexpr int w = 200, h = 200;

    ModelingFixture() : scene(main.GetDatabase()) {
        main.SetActionHandler(&kernel);
        kernel.Attach(&main, &server, nullptr);
        kernel.SetScene(&scene);
    }

    void SetUp() override {
        // A skip or a failed ASSERT leaves SetUp at once and the test body does not run, but
        // GoogleTest still calls TearDown, where m_previous is then null.
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        // The input state is a singleton, so keys or a cursor position from an earlier test would
        // otherwise carry over into this one.
        CpfInputState::GetInstance().Reset();
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        // The view is as wide as its distance from the eye: 10 units away it spans 10 units over
        // 200 pixels, or 20 pixels per unit.
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        context.SetPickSize(4);
        scene.active = &context;
        host.scene = &scene;
        host.view = &pane;
        host.kernel = &kernel;
        // Installed once its fields are filled, so the first query already finds the scene, view
        // and kernel.
        m_previous = CtfInstallToolHost(&host);
    }
    void TearDown() override {
        // A tool that is local to the test body is already destroyed here, so the pane must drop
        // it before anything else can send a message.
        pane.tool = nullptr;
        CtfInstallToolHost(m_previous);
        CpfInputState::GetInstance().Reset();
        // The mouse pane is static and would outlive the fixture's pane if it still pointed there.
        CqvPane::SetMousePane(nullptr);
    }

    // The view's camera into OpenGL, and a cleared frame, as a view paints.
    void LoadCamera() {
        const CqvMatrix4 viewMatrix = camera.GetInverseWorldMatrix();
        const CqvMatrix4 projection = camera.GetProjectionMatrix();
        double v[16], p[16];
        for (int i = 0; i < 16; ++i) {
            // OpenGL takes matrices column by column: i % 4 is the row and i / 4 the column.
            // Element 13 is thus row 1, column 3, the y translation.
            v[i] = viewMatrix(i % 4, i / 4);
            p[i] = projection(i % 4, i / 4);
        }
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(p);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(v);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Takes OpenGL pixels, with y counted up from the bottom, unlike the window points of Move and
    // Click. The sum runs from 0 for black to 765 for white.
    static int Brightness(int x, int y) {
        unsigned char rgb[3] = {0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return rgb[0] + rgb[1] + rgb[2];
    }

    CqvDatabase& Db() { return *main.GetDatabase(); }
    // The mesh goes into the database (not through an undo step).
    CsgMesh* AddMesh(CsgMesh* mesh, bool selected = true) {
        Db().AddEntity(mesh, false);
        if (selected)
            scene.SelectEntity(mesh, false);
        return mesh;
    }
    // Window pixel (y down) of a world point; the projection answers y up.
    CqvPoint WindowPixel(const Vect& world) const {
        // In the 200 pixel high view a projected y of 150 becomes window y 50.
        const CqvPoint v = context.ProjectToWindow(CsgDrawContext::Homogeneous{world.x, world.y, world.z, 1.0});
        return CqvPoint(v.x, context.GetHeight() - v.y);
    }

    CqvDataServer server;
    // Must stay ahead of scene, whose constructor takes this kernel's database.
    CqvKernel main;
    CsgKernel kernel;
    toolstest::HarnessScene scene;
    KernelHost host;
    CqvglPixmap pixmap;
    CsgCamera camera;
    // Must stay ahead of pane, which keeps a reference to it, and after camera, whose address it
    // takes.
    CsgDrawContext context{&camera};
    ToolPane pane{context, w, h};

private:
    CtfToolHost_Itf* m_previous = nullptr;
};

inline std::string Signature(CsgMesh& mesh) {
    return MeshSignature(mesh.GetTopoMesh());
}

} // namespace modeltest
