// The navigation and bookmark tools' harness: a document in miniature
// (database, action manager, scene kernel, scene) without OpenGL, a
// recording host of both host interfaces, a 360 x 270 3D view that is a
// pane and looks through and locks to cameras as the program's views do,
// a pane that is no 3D view, three calibrated shot cameras looking at the
// origin (the first from (0, 0, 10), the others turned by +-40 degrees
// about the up axis), and the free, locked and shot states of the view.
#pragma once

#include "SnapTestHarness.h"

#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/core/CqvTool.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/qvKeyCodes.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/manipulators/CtfSceneManipulators.h"

#include <cmath>
#include <utility>
#include <vector>

namespace navtest {

using Vect = CqvVect3<double>;
constexpr int kWidth = 360, kHeight = 270;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// A 3D view that copies a looked-through camera into its working camera and
// copies its placement again when it locks, as the program's views do.
class NavView : public toolstest::HarnessPaneView<kWidth, kHeight> {
public:
    using HarnessPaneView::HarnessPaneView;
    void LookThrough(CsgCamera* camera) override {
        lookThrough = camera;
        if (camera != nullptr)
            *GetWorkingCamera() = *camera;
    }
    bool LockView() override {
        if (lookThrough == nullptr)
            return false;
        locked = true;
        GetWorkingCamera()->GetTransformParams() = lookThrough->GetTransformParams();
        GetWorkingCamera()->OnPropertyChanged(-1);
        return true;
    }
    bool UnlockView() override {
        const CsgCamera* working = GetWorkingCamera();
        if ((working->IsLocked() && !working->IsPositioned()) || lookThrough == nullptr)
            return false;
        locked = false;
        ++unlocks;
        return true;
    }
    int unlocks = 0;
};

// A pane of the program that is not a 3D view.
class PlainPane : public CqvPane {
public:
    void GetClientRect(CqvRect& rect) const override { rect = CqvRect(0, 0, kWidth, kHeight); }
    void GetClientArea(CqvRect& rect) const override { rect = CqvRect(0, 0, kWidth, kHeight); }
    void Invalidate() override {}
    void InvalidateRect(const CqvRect&) override {}
    void ValidateRect(const CqvRect&) override {}
    void RedrawNow(const CqvRect*) override {}
    void GetCursorPos(CqvPoint&) const override {}
    CqvPane* PaneFromScreenPoint(CqvPoint) override { return this; }
    void ClientToScreen(CqvPoint&) const override {}
    void ScreenToClient(CqvPoint&) const override {}
    void ScrollBy(CqvPoint) override {}
    void SetScrollArea(const CqvRect&, std::int32_t) override {}
    void GetScrollOrigin(CqvPoint& p) const override { p = CqvPoint(0, 0); }
    void ScrollTo(CqvPoint) override {}
    void SetScrollPositions(CqvPoint) override {}
    void SetFocus() override {}
    void SetRect(const CqvRect&, bool) override {}
    void MoveTo(std::int32_t, std::int32_t, bool) override {}
    void GetPositionInParent(CqvPoint& p) const override { p = CqvPoint(0, 0); }
    void SetCursor(std::int32_t) override {}
    CqvPane* GetParentPane() const override { return nullptr; }
    void SetTimer(std::uint32_t, std::uint32_t) override {}
    void KillTimer(std::uint32_t) override {}
};

class NavHost : public toolstest::RecordingHost, public CtfManipHost_Itf {
public:
    CsgKernel* GetSceneKernel() override { return kernel; }
    CtfSceneManipulators* GetSceneManipulators() override { return manipulators; }
    bool HasMainWindow() override { return true; }
    void SetToolChoice(std::int32_t id, std::int32_t value) override { choices.emplace_back(id, value); }

    CsgKernel* kernel = nullptr;
    CtfSceneManipulators* manipulators = nullptr;
    std::vector<std::pair<std::int32_t, std::int32_t>> choices;
};

class NavFixture : public ::testing::Test {
protected:
    static constexpr int w = kWidth, h = kHeight;

    void SetUp() override {
        camera.GetTransformParams().SetTranslation(Vect(0.0, 0.0, 10.0));
        camera.OnPropertyChanged(-1);
        camera.SetImagePlaneDistance(10.0);
        camera.SetFrustum(-0.4, 0.4, -0.3, 0.3, 1.0, 100.0);
        context.SetSize(w, h);
        main.SetActionHandler(&kernel);
        kernel.Attach(&main, &server, nullptr);
        kernel.SetScene(&scene);
        scene.active = &context;
        host.scene = &scene;
        host.view = &view;
        host.kernel = &kernel;
        m_previousTools = CtfInstallToolHost(&host);
        m_previousManips = CtfInstallManipHost(&host);
    }
    void TearDown() override {
        CtfInstallManipHost(m_previousManips);
        CtfInstallToolHost(m_previousTools);
    }

    CqvDatabase& Db() { return *main.GetDatabase(); }

    // A calibrated shot camera seeing a 640 x 480 photograph at focal
    // distance 800, from (0, 0, 10) turned by an angle about the up axis
    // through the origin.
    CsgCamera* AddShotCamera(std::int32_t shotId, double degrees) {
        auto* shot = new CsgCamera;
        shot->SetFocalDistance(800.0);
        shot->AttachToShot(CqvString(""), -320.0, 320.0, -240.0, 240.0, shotId, 640, 480, nullptr);
        shot->SetPositioned(true);
        shot->SetAspectRatio(4.0 / 3.0);
        shot->GetTransformParams().SetTranslation(Vect(0.0, 0.0, 10.0));
        shot->OnPropertyChanged(-1);
        shot->SetImagePlaneDistance(10.0);
        if (degrees != 0.0) {
            CsgFreeCamEditor editor(shot);
            editor.SaveCamera();
            editor.Orbit(degrees * kDegree, 0.0);
            shot->OnPropertyChanged(-1);
        }
        CsgShotCamEditor(shot).ResetViewWindow();
        Db().AddEntity(shot, false);
        return shot;
    }
    void AddThreeShots() {
        shots = {AddShotCamera(11, 0.0), AddShotCamera(12, 40.0), AddShotCamera(13, -40.0)};
    }
    // The view looks through a camera and is locked to it.
    void LockTo(CsgCamera* entity) {
        view.LookThrough(entity);
        ASSERT_TRUE(view.LockView());
    }
    // A free camera entity the view is locked to.
    void LockToFreeCamera() {
        auto* free = new CsgCamera;
        free->GetTransformParams().SetTranslation(Vect(1.0, 2.0, 12.0));
        free->OnPropertyChanged(-1);
        free->SetFrustum(-0.4, 0.4, -0.3, 0.3, 1.0, 100.0);
        Db().AddEntity(free, false);
        LockTo(free);
    }
    void MakeFree() {
        view.locked = false;
        view.lookThrough = nullptr;
    }

    // The world point at a depth under a pane pixel (y down) and the pane
    // pixel of a world point, from the working camera's frustum.
    static Vect PixelToWorld(const CsgCamera& c, double px, double py, double depth) {
        const CsgCamera::Frustum f = c.GetFrustum();
        const double xn = f[0] + px / w * (f[1] - f[0]);
        const double yn = f[3] - py / h * (f[3] - f[2]);
        return c.LocalToWorld(Vect(xn * depth / f[4], yn * depth / f[4], -depth));
    }
    static std::pair<double, double> WorldToPixel(const CsgCamera& c, const Vect& world) {
        const CsgCamera::Frustum f = c.GetFrustum();
        const Vect local = c.WorldToLocal(world);
        const double xn = local.x * f[4] / -local.z, yn = local.y * f[4] / -local.z;
        return {(xn - f[0]) / (f[1] - f[0]) * w, (f[3] - yn) / (f[3] - f[2]) * h};
    }

    // Events of the view's pane (or of another pane).
    CqvToolEvent Press(const CqvPoint& p, std::uint32_t flags, CqvPane* pane = nullptr) {
        m_press = m_last = p;
        return CqvToolEvent(pane != nullptr ? pane : &view, flags, p);
    }
    CqvToolEvent DragTo(const CqvPoint& p, std::uint32_t flags, CqvPane* pane = nullptr) {
        CqvToolEvent e(pane != nullptr ? pane : &view, flags, p, m_press, m_last);
        m_last = p;
        return e;
    }
    CqvToolEvent Wheel(std::int16_t steps, std::uint32_t flags = 0, CqvPane* pane = nullptr) {
        return CqvToolEvent(pane != nullptr ? pane : &view, flags, CqvPoint(180, 135), steps);
    }
    CqvToolEvent LogicalKey(std::int32_t code, std::uint32_t flags, CqvPane* pane = nullptr) {
        return CqvToolEvent(pane != nullptr ? pane : &view, flags, KeyCodeToVirtualKey(code), m_last);
    }
    // A key by its virtual key code (a digit's is its character).
    CqvToolEvent VirtualKey(std::int32_t vk, std::uint32_t flags, CqvPane* pane = nullptr) {
        return CqvToolEvent(pane != nullptr ? pane : &view, flags, vk, m_last);
    }
    // Press, drag in steps along a straight line and release, straight to a tool.
    void Drag(CqvTool& tool, const CqvPoint& from, const CqvPoint& to, int steps, std::uint32_t flags) {
        tool.OnButtonDown(Press(from, flags));
        for (int i = 1; i <= steps; ++i)
            tool.OnMouseDrag(DragTo(CqvPoint(from.x + (to.x - from.x) * i / steps,
                                              from.y + (to.y - from.y) * i / steps),
                                    flags));
        tool.OnButtonUp(CqvToolEvent(&view, flags, to, m_press, m_last));
    }

    CsgCamera camera;
    CsgDrawContext context{&camera};
    CqvDataServer server;
    CqvKernel main;
    CsgKernel kernel;
    toolstest::HarnessScene scene{main.GetDatabase()};
    NavView view{context};
    PlainPane otherPane;
    NavHost host;
    std::vector<CsgCamera*> shots;

private:
    CtfToolHost_Itf* m_previousTools = nullptr;
    CtfManipHost_Itf* m_previousManips = nullptr;
    CqvPoint m_press, m_last;
};

} // namespace navtest
