// The modeling tools' test harness: a document in miniature (database, main
// kernel with its undo history, scene kernel, scene), a recording tool host
// that also hands out the scene kernel, and an off-screen 200 x 200 3D view
// on Mesa's software renderer that is a window of the neutral window layer:
// its messages go through the window's dispatcher to a tool controller whose
// active tool is the tool under test. The camera sits at (0, 0, 10) looking
// down -z; at z = 0 one pixel is 0.05 units.
#pragma once

#include <Eigen/Dense>
#include <GL/gl.h>

#include <cmath>
#include <memory>

#include "SnapTestHarness.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/CpfWndTarget.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "toolkit/core/CqvToolController.h"
#include "toolkit/core/CqvView.h"
#include "toolkit/core/CtkDispatchMessage.h"
#include "tools/core/CtfToolView.h"

namespace toolstest {

// The host does not own the kernel: the pointer is null until the fixture's SetUp sets it, and a
// tool that asks earlier gets null.
class KernelHost : public RecordingHost {
public:
    CsgKernel* GetSceneKernel() override { return kernel; }
    CsgKernel* kernel = nullptr;
};

// A 3D view that is a window: messages reach its tool through the dispatcher.
class DispatchView : public CqvView,
                     public CpfWndTarget,
                     public CtkDispatchMessage,
                     public Ctf3DView_Itf,
                     public CtfToolView {
public:
    // The window copies its size from the context here, so the context must have been sized before
    // the view is built.
    DispatchView(CqvTool* tool, CsgDrawContext& context)
        : tool(tool), wnd(nullptr, 1, 0, RECT{0, 0, context.GetWidth(), context.GetHeight()}, this) {
        wnd.SetPane(this);
        m_drawContext = &context;
    }
    // The body runs before wnd and the bases are destroyed, so a message sent while the window
    // goes away cannot reach a half-destroyed view.
    ~DispatchView() override { wnd.SetTarget(nullptr); }

    // The fixture passes its controller as the tool, so a message goes from the window to the
    // dispatcher, then to the controller and on to the tool it has active.
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        return Dispatch(this, tool, message, wParam, lParam, result);
    }
    void CaptureMouse() override { wnd.SetCapture(); }
    void ReleaseMouse() override { wnd.ReleaseCapture(); }

    // Ctf3DView_Itf
    CsgDrawContext* GetDrawContext() override { return m_drawContext; }
    CsgCamera* GetWorkingCamera() override { return m_drawContext->GetCamera(); }
    bool IsViewLocked() const override { return false; }
    CsgCamera* GetLookThroughCamera() override { return nullptr; }
    int GetWidth() const override { return m_drawContext->GetWidth(); }
    int GetHeight() const override { return m_drawContext->GetHeight(); }
    // A rectangle pick reports no hit and leaves the collection as it was, so tests of picking by
    // rectangle need another view.
    bool GetObjectsInRect(const CqvRect&, CqvCollection<CsgTransformed*>&) override { return false; }
    // Counts requests and draws nothing; pixels come from the fixture's Render. The Invalidate
    // calls below are not counted.
    void Redraw() override { ++redraws; }

    // CqvPane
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
        // The position comes from the process-wide input state and is handed on unconverted. This
        // fits the empty ClientToScreen and ScreenToClient: screen and client coordinates are the
        // same here.
        const POINT p = CpfInputState::GetInstance().GetCursorPos();
        point = CqvPoint(p.x, p.y);
    }
    CqvPane* PaneFromScreenPoint(CqvPoint) override { return this; }
    void ClientToScreen(CqvPoint&) const override {}
    void ScreenToClient(CqvPoint&) const override {}
    void ScrollBy(CqvPoint) override {}
    void SetScrollArea(const CqvRect&, std::int32_t) override {}
    void GetScrollOrigin(CqvPoint& point) const override { point = CqvPoint(0, 0); }
    void ScrollTo(CqvPoint) override {}
    void SetScrollPositions(CqvPoint) override {}
    void SetFocus() override {}
    void SetRect(const CqvRect&, bool) override {}
    void MoveTo(std::int32_t, std::int32_t, bool) override {}
    void GetPositionInParent(CqvPoint& point) const override { point = CqvPoint(0, 0); }
    void SetCursor(std::int32_t) override {}
    CqvPane* GetParentPane() const override { return nullptr; }
    void SetTimer(std::uint32_t, std::uint32_t) override {}
    void KillTimer(std::uint32_t) override {}

    // Window messages; points in window pixels (y down).
    void Move(int x, int y) { wnd.SendMessage(WM_MOUSEMOVE, 0, pfMakePointParam(x, y)); }
    void Press(int x, int y) { wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pfMakePointParam(x, y)); }
    // Differs from Move just in the held-button flag, so a drag needs a Press before it and a
    // Release after it.
    void Drag(int x, int y) { wnd.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, pfMakePointParam(x, y)); }
    void Release(int x, int y) { wnd.SendMessage(WM_LBUTTONUP, 0, pfMakePointParam(x, y)); }
    // A move onto the point (from beside it, so that the window sees a
    // move), then a click there.
    void Click(int x, int y) {
        Move(x + 1, y);
        Move(x, y);
        Press(x, y);
        Release(x, y);
    }
    // Sends the second half of a double click. Windows delivers an ordinary press and release
    // first, so a test that wants the whole gesture calls Click before this.
    void DoubleClick(int x, int y) {
        wnd.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, pfMakePointParam(x, y));
        Release(x, y);
    }
    void Key(int virtualKey) {
        wnd.SendMessage(WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
        wnd.SendMessage(WM_KEYUP, static_cast<WPARAM>(virtualKey), 0);
    }

    CqvTool* tool;
    CpfWnd wnd;
    int redraws = 0;
};

// A test calls Start, drives the view in window pixels, and checks the result against Ray, OnPlane
// and Pixel. These go through Eigen rather than the draw context's own projection, so an error
// there shows up instead of cancelling out.
class ModelingFixture : public ::testing::Test {
protected:
    using Vect = CqvVect3<double>;

    void SetUp() override {
        // GoogleTest still runs TearDown after a skip or a failed assertion here, so TearDown must
        // cope with a fixture that is only partly set up.
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        // The GL calls in Render and ReadPixel act on the current context, so this one must stay
        // current throughout the test.
        ASSERT_TRUE(pixmap.MakeCurrent());
        CpfInputState::GetInstance().Reset();
        // The half-width is 0.5 at the near distance 1, hence 5 at distance 10: ten units across
        // 200 pixels give 0.05 per pixel at z = 0.
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        context.SetPickSize(5);
        main.SetActionHandler(&kernel);
        kernel.Attach(&main, &server, nullptr);
        kernel.SetScene(&scene);
        scene.active = &context;
        host.scene = &scene;
        host.kernel = &kernel;
        // Needs the sized context from above. The target is the controller, so the view can exist
        // before any tool does.
        view = std::make_unique<DispatchView>(&controller, context);
        host.view = view.get();
        // The host's scene, kernel and view are filled in by now; the host installed before is
        // kept for TearDown to restore.
        m_previous = CtfInstallToolHost(&host);
        // The plane choice is shared by every working-plane record.
        host.GetToolProperties(kCtfkToolWorkingPlane)->SetPlaneChoice(0);
    }
    void TearDown() override {
        // The record may be null, hence the check; the reset keeps a plane chosen in one test out
        // of the next.
        if (CtfkToolProperties* r = host.GetToolProperties(kCtfkToolWorkingPlane))
            r->SetPlaneChoice(0);
        CpfInputState::GetInstance().Reset();
        // The mouse pane is static and could still point to this fixture's view, which is about to
        // be destroyed.
        CqvPane::SetMousePane(nullptr);
        CtfInstallToolHost(m_previous);
    }

    // Registers and activates the tool; the controller owns it.
    template <class T> T* Start() {
        // Activation goes by class name, so the tool must be added first. The returned pointer is
        // borrowed and must not be deleted by the test.
        auto* tool = new T;
        controller.AddTool(tool);
        controller.ActivateToolByClass(tool->GetClassName());
        controller.TargetActiveTool();
        return tool;
    }
    CqvDatabase& Db() { return *main.GetDatabase(); }
    CqvActionManager& Actions() { return main.GetActionManager(); }
    CsgMesh* AddMesh(CsgMesh* mesh, bool selected) {
        mesh->OnPropertyChanged(-1);
        Db().AddEntity(mesh, false);
        if (selected)
            scene.SelectEntity(mesh, false);
        return mesh;
    }
    // A snapshot in the iterator's order, empty if there are no meshes. Classes derived from
    // CsgMesh are included; call it again after the document changes.
    std::vector<CsgMesh*> Meshes() {
        std::vector<CsgMesh*> out;
        CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* m = dynamic_cast<CsgMesh*>(it.GetCurrent()))
                out.push_back(m);
        return out;
    }

    // Copies by row and column, so the two libraries' storage orders do not matter.
    static Eigen::Matrix4d ToEigen(const CqvMatrix4& m) {
        Eigen::Matrix4d e;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                e(r, c) = m(r, c);
        return e;
    }
    // The cursor ray of a window pixel, from the camera's matrices alone.
    void Ray(int x, int y, Eigen::Vector3d& origin, Eigen::Vector3d& direction) const {
        const Eigen::Matrix4d inverse =
            (ToEigen(camera.GetProjectionMatrix()) * ToEigen(camera.GetInverseWorldMatrix())).inverse();
        // Maps pixels to -1..1 and flips y: pixel (150, 50) gives (0.5, 0.5), and (100, 100) gives
        // the centre (0, 0).
        const double nx = 2.0 * x / w - 1.0, ny = 2.0 * (h - y) / h - 1.0;
        const Eigen::Vector4d n = inverse * Eigen::Vector4d(nx, ny, -1.0, 1.0);
        const Eigen::Vector4d f = inverse * Eigen::Vector4d(nx, ny, 1.0, 1.0);
        // The divisions by w undo the perspective. The origin lies on the near plane, not at the
        // eye: for pixel (150, 50) it is (0.25, 0.25, 9).
        origin = n.head<3>() / n.w();
        direction = (f.head<3>() / f.w() - origin).normalized();
    }
    // Where the ray of a window pixel meets the plane n.p + d = 0.
    Eigen::Vector3d OnPlane(int x, int y, const Eigen::Vector3d& n, double d) const {
        Eigen::Vector3d o, dir;
        Ray(x, y, o, dir);
        // Solves n.(o + t dir) + d = 0 for t. For the plane z = 0, pixel (150, 50) meets (2.5,
        // 2.5, 0). The normal need not have unit length if d is scaled with it, but the ray must
        // not be parallel to the plane, or the divisor is zero.
        return o + dir * (-(n.dot(o) + d) / n.dot(dir));
    }
    // The window pixel of a world point.
    CqvPoint Pixel(const Vect& p) const {
        const Eigen::Vector4d c = ToEigen(camera.GetProjectionMatrix()) *
                                  ToEigen(camera.GetInverseWorldMatrix()) *
                                  Eigen::Vector4d(p.x, p.y, p.z, 1.0);
        // The inverse of Ray, rounded to whole pixels: (2.5, 2.5, 0) gives vx = vy = 150, so
        // window pixel (150, 50). The point must lie in front of the camera, since w is zero or
        // negative elsewhere.
        const double vx = (c.x() / c.w() + 1.0) * 0.5 * w, vy = (c.y() / c.w() + 1.0) * 0.5 * h;
        return CqvPoint(static_cast<int>(std::lround(vx)), h - static_cast<int>(std::lround(vy)));
    }
    void Render(CqvTool& tool) {
        const CqvMatrix4 viewMatrix = camera.GetInverseWorldMatrix();
        const CqvMatrix4 projection = camera.GetProjectionMatrix();
        double v[16], p[16];
        for (int i = 0; i < 16; ++i) {
            // OpenGL reads matrices column by column: i % 4 is the row and i / 4 the column, so
            // v[12] takes element (0, 3), the x translation.
            v[i] = viewMatrix(i % 4, i / 4);
            p[i] = projection(i % 4, i / 4);
        }
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(p);
        // Modelview is left as the current mode, so the tool starts drawing in world coordinates.
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(v);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Draws the given tool directly, without asking the controller which one is active.
        tool.DrawInView(view.get());
        glFinish();
    }
    // The colour at a window pixel.
    static CqvColor ReadPixel(int x, int y) {
        // A failed read leaves these values in place, so it shows as (1, 2, 3) and not as the
        // black background.
        unsigned char rgb[3] = {1, 2, 3};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // OpenGL counts rows from the bottom: window row 0 is GL row 199.
        glReadPixels(x, h - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return CqvColor(rgb[0], rgb[1], rgb[2]);
    }

    static constexpr int w = 200, h = 200;
    // Declaration order matters: the context takes the camera's address and the scene takes main's
    // database. Destruction runs backwards, so the view goes before the controller and context it
    // points to, and the pixmap goes last.
    CqvglPixmap pixmap;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    CqvDataServer server;
    CqvKernel main;
    CsgKernel kernel;
    HarnessScene scene{main.GetDatabase()};
    KernelHost host;
    CqvToolController controller;
    std::unique_ptr<DispatchView> view;

private:
    CtfToolHost_Itf* m_previous = nullptr;
};

} // namespace toolstest
