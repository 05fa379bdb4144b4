// The harness of the controller and manipulator tests: a document in
// miniature (database, action manager, scene kernel, scene), a recording
// host of both host interfaces, the scene's manipulators registered with a
// tool controller, stand-in tools registered by class name, and a 400 x 400
// off-screen 3D view that is also a pane, under a camera at (0, 0, 10)
// looking down -z.
#pragma once

#include "SnapTestHarness.h"

#include <Eigen/Dense>

#include "../../mesh/tests/MeshInvariants.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "mesh/CqvVertex.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/qvKeyCodes.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/manipulators/CtfManipTransformGeneral.h"
#include "tools/core/CtfTool.h"
#include "tools/manipulators/CtfSceneManipulators.h"
#include "tools/core/CtfSelectionTool_Itf.h"
#include "tools/manipulators/CtfToolController.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace maniptest {

using Vect = CqvVect3<double>;
using toolstest::HarnessScene;
using toolstest::HarnessView;

// A tool under a registered class name that records what reaches it.
class StandInTool : public CtfTool, public CtfSelectionTool_Itf {
public:
    // The name is both the registry key and the answer of GetClassName, so a test can tell which
    // tool was created.
    explicit StandInTool(std::string name) : m_name(std::move(name)) {}
    const char* GetClassName() const override { return m_name.c_str(); }
    void Activate() override { log.push_back("Activate"); }
    void Deactivate() override { log.push_back("Deactivate"); }
    void OnKeyDown(const CqvToolEvent&) override { log.push_back("Key"); }
    void OnButtonDown(const CqvToolEvent&) override { log.push_back("Down"); }
    void SetSelectionOption(std::int32_t value) override { log.push_back("Option " + std::to_string(value)); }
    void SetManipulatorDragging(bool on) override { log.push_back(on ? "Dragging" : "Released"); }
    // Entries stand in call order, for example "Activate", "Option 3", "Down". Moves, drags and
    // button releases are not overridden here and leave no entry.
    std::vector<std::string> log;

private:
    std::string m_name;
};

// A navigation tool that claims no event.
class QuietTool : public CqvTool {
public:
    explicit QuietTool(std::string name) : m_name(std::move(name)) {}
    const char* GetClassName() const override { return m_name.c_str(); }

private:
    std::string m_name;
};

inline void RegisterStandIns() {
    for (const char* name : {"CtfSelectionTool", "CtfMarkerTool", "CtfCalibMarkerTool", "CtfEditLocatorTool",
                             "CtfSnapWSTool", "CtfSplitTool", "CtfCreateFaceTool", "CtfExtrudeFacesTool",
                             "CtfCubicObjectPlacementTool", "CtfRulerTool"})
        CpfClassRegistry<CqvTool>::GetInstance().Register(name, [name] { return new StandInTool(name); });
    // The orbit tool is a QuietTool: it keeps no log and does not offer the selection tool
    // interface.
    CpfClassRegistry<CqvTool>::GetInstance().Register("CtfOrbitTool", [] { return new QuietTool("CtfOrbitTool"); });
}

// The 3D view as a pane.
using PaneView = toolstest::HarnessPaneView<400, 400>;

// One object serves both host interfaces, so SetUp installs it twice and TearDown restores two
// previous hosts.
class ManipHost : public toolstest::RecordingHost, public CtfManipHost_Itf {
public:
    CsgKernel* GetSceneKernel() override { return kernel; }
    CtfSceneManipulators* GetSceneManipulators() override { return manipulators; }
    bool HasMainWindow() override { return mainWindow; }
    void SetToolChoice(std::int32_t id, std::int32_t value) override { choices.emplace_back(id, value); }
    void ShowPage(int page) override { pages.push_back(page); }
    int GetWorkflowStep() override { return step; }

    CsgKernel* kernel = nullptr;
    // Null between the installation of the host and the creation of the manipulators in SetUp.
    CtfSceneManipulators* manipulators = nullptr;
    bool mainWindow = true;
    int step = 4;
    std::vector<std::pair<std::int32_t, std::int32_t>> choices;
    std::vector<int> pages;
};

// Copies by row and column, so the storage order of the two matrix types does not matter.
inline Eigen::Matrix4d ToEigen(const CqvMatrix4& m) {
    Eigen::Matrix4d e;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            e(r, c) = m(r, c);
    return e;
}

inline Eigen::Vector3d E(const Vect& v) {
    return Eigen::Vector3d(v.x, v.y, v.z);
}

// SetUp builds everything around one selected view and leaves the camera loaded. The event helpers
// share m_press and m_last, so events have to be made in the order in which they are delivered.
class ManipFixture : public ::testing::Test {
protected:
    static constexpr int w = 400, h = 400;

    void SetUp() override {
        // TearDown still runs after a skip; the two unique pointers are then empty and the
        // previous hosts null.
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        RegisterStandIns();
        // At distance d the view is d units wide, so in the plane through the origin, 10 units
        // from the camera, one unit covers 40 of the 400 pixels.
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        context.SetPickSize(4);
        context.SetEditMode(CsgScene::kObjectMode);
        main.SetActionHandler(&kernel);
        kernel.Attach(&main, &server, nullptr);
        kernel.SetScene(&scene);
        scene.active = &context;
        host.scene = &scene;
        host.view = &view;
        host.kernel = &kernel;
        // Both hosts are in place before the manipulators and the controller are constructed, so
        // code that asks for a host during construction finds this one.
        m_previousTools = CtfInstallToolHost(&host);
        m_previousManips = CtfInstallManipHost(&host);
        manipulators = std::make_unique<CtfSceneManipulators>(main.GetDatabase());
        host.manipulators = manipulators.get();
        controller = std::make_unique<CtfToolController>();
        controller->RegisterSceneManipulators(*manipulators);
        // A static setting that outlasts the test; setting it here keeps a test independent of
        // what an earlier one chose.
        CtfManipTransformGeneral::SetManipulatorSize(true);
        LoadCamera();
    }
    void TearDown() override {
        // The controller goes before the manipulators registered with it, and both go while the
        // hosts are still installed.
        controller.reset();
        manipulators.reset();
        CtfInstallManipHost(m_previousManips);
        CtfInstallToolHost(m_previousTools);
    }

    // Also clears the frame, so it has to come before drawing. Call it again after changing the
    // camera, since OpenGL keeps the matrices loaded earlier.
    void LoadCamera() {
        glViewport(0, 0, w, h);
        camera.LoadMatrices();
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // A box [-1, 1]^3 at a place, filed and selected.
    CsgMesh* AddBox(const Vect& at, bool selected = true) {
        auto* mesh = new CsgMesh;
        scenetest::BuildBox(mesh->GetTopoMesh());
        // The place goes into the transform and the vertices stay in [-1, 1]: a box at (3, 0, 0)
        // spans x from 2 to 4 in the world.
        mesh->GetTransformParams().SetTranslation(at);
        // Follows both direct edits, to the topology and to the transform, and precedes the filing
        // in the database.
        mesh->OnPropertyChanged(-1);
        main.GetDatabase()->AddEntity(mesh, false);
        if (selected)
            scene.SelectEntity(mesh, false);
        return mesh;
    }
    // Scene and drawing context each hold the mode; changing one alone would leave them in
    // disagreement.
    void SetMode(std::int32_t mode) {
        scene.SetSelectionMode(mode);
        context.SetEditMode(mode);
    }

    // Window pixel (y down) of a world point, from the camera's matrices.
    CqvPoint WindowPixel(const Vect& world) const {
        // Computed apart from the context's own projection. The world point (1, 0, 0) gives x / w
        // = 0.2, hence pixel (1.2 * 0.5 * 400, 200) = (240, 200), and (0, 1, 0) gives (200, 160).
        // The point must lie in front of the camera.
        const Eigen::Vector4d c = ToEigen(camera.GetProjectionMatrix()) * ToEigen(camera.GetInverseWorldMatrix()) *
                                  Eigen::Vector4d(world.x, world.y, world.z, 1.0);
        const double x = (c.x() / c.w() + 1.0) * 0.5 * w, y = (c.y() / c.w() + 1.0) * 0.5 * h;
        return CqvPoint(static_cast<int>(std::lround(x)), h - static_cast<int>(std::lround(y)));
    }
    // The cursor ray through a window pixel, from the camera's matrices.
    void Ray(const CqvPoint& window, Eigen::Vector3d& origin, Eigen::Vector3d& direction) const {
        // The reverse of WindowPixel: the pixel is unprojected at depth -1 and +1, the near and
        // far planes. The origin is therefore on the near plane, not at the eye. Pixel (240, 200)
        // starts at (0.1, 0, 9) and passes through (1, 0, 0).
        const Eigen::Matrix4d inverse =
            (ToEigen(camera.GetProjectionMatrix()) * ToEigen(camera.GetInverseWorldMatrix())).inverse();
        const double x = 2.0 * window.x / w - 1.0, y = 2.0 * (h - window.y) / h - 1.0;
        const Eigen::Vector4d n = inverse * Eigen::Vector4d(x, y, -1.0, 1.0);
        const Eigen::Vector4d f = inverse * Eigen::Vector4d(x, y, 1.0, 1.0);
        origin = n.head<3>() / n.w();
        direction = (f.head<3>() / f.w() - origin).normalized();
    }
    // The point of the line (o, a) nearest the ray through a window pixel.
    Eigen::Vector3d NearestOnLine(const CqvPoint& window, const Eigen::Vector3d& o, const Eigen::Vector3d& a) const {
        Eigen::Vector3d ro, rd;
        Ray(window, ro, rd);
        // Minimise |o + t a - (ro + s rd)|.
        Eigen::Matrix2d m;
        // Setting the derivatives by t and s to zero gives these two equations. The axis a need
        // not be of unit length, but it must not be parallel to the ray, as the system is then
        // singular and no single nearest point exists.
        m << a.dot(a), -a.dot(rd), a.dot(rd), -rd.dot(rd);
        const Eigen::Vector2d rhs((ro - o).dot(a), (ro - o).dot(rd));
        const Eigen::Vector2d ts = m.colPivHouseholderQr().solve(rhs);
        return o + ts(0) * a;
    }

    // Events of the pane.
    CqvToolEvent Press(const CqvPoint& p, std::uint32_t flags = CqvToolEvent::kLeft) {
        // Sets both points, so the first drag event after a press has the press point as its
        // previous position.
        m_press = m_last = p;
        return CqvToolEvent(&view, flags, p);
    }
    CqvToolEvent DragTo(const CqvPoint& p, std::uint32_t flags = CqvToolEvent::kLeft) {
        // Built before m_last moves on, so the event carries the position of the event before it.
        // Calling this without delivering the result would skip a step.
        CqvToolEvent e(&view, flags, p, m_press, m_last);
        m_last = p;
        return e;
    }
    // A logical key, and a letter key.
    CqvToolEvent Key(std::int32_t code, std::uint32_t flags = 0) {
        return CqvToolEvent(&view, flags, KeyCodeToVirtualKey(code), m_last);
    }
    CqvToolEvent Char(char c, std::uint32_t flags = 0) {
        // Letter virtual keys are the upper-case ASCII codes: 'g' becomes 71, the code of 'G'.
        // Expects a lower-case letter.
        return CqvToolEvent(&view, flags, static_cast<std::int32_t>(c - 'a' + 'A'), m_last);
    }
    // A whole drag through the controller, in steps along a straight line.
    void DragThroughController(const CqvPoint& from, const CqvPoint& to, int steps,
                               std::uint32_t flags = CqvToolEvent::kLeft) {
        const CqvToolEvent down = Press(from, flags);
        controller->PrepareButtonDown(down);
        controller->OnButtonDown(down);
        for (int i = 1; i <= steps; ++i) {
            // Multiplies before dividing, so truncation does not add up and the last step lands
            // exactly on the end: x from 200 to 210 in 3 steps gives 203, 206, 210.
            const CqvPoint p(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            controller->OnMouseDrag(DragTo(p, flags));
        }
        // The release keeps the flags of the drag, including the left button by default.
        controller->OnButtonUp(CqvToolEvent(&view, flags, to, m_press, m_last));
    }

    CqvglPixmap pixmap;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    CqvDataServer server;
    // Must stay ahead of scene, which is initialised from its database.
    CqvKernel main;
    CsgKernel kernel;
    HarnessScene scene{main.GetDatabase()};
    PaneView view{context};
    ManipHost host;
    std::unique_ptr<CtfSceneManipulators> manipulators;
    std::unique_ptr<CtfToolController> controller;

private:
    CtfToolHost_Itf* m_previousTools = nullptr;
    CtfManipHost_Itf* m_previousManips = nullptr;
    CqvPoint m_press, m_last;
};

} // namespace maniptest
