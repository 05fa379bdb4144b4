// The measuring tools' test world: the modelling tools' view and host over a
// document whose scene kernel has preferences (for the typed units) and the
// document's coordinate system, a scene whose apply and reset operations
// validate the world space and re-activate the tool as the application's
// scene does, a manipulator material for the gizmo, and locators placed at
// known world positions. The camera looks at the origin from (5, -6, 8).
#pragma once

#include "ModelingToolHarness.h"

#include "database/shots/CqvLocator.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/notices/CqvSelectionChangeNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgLocator.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "tools/core/CtfTool.h"

namespace measuretest {

using toolstest::DispatchView;

class SpaceScene : public toolstest::HarnessScene {
public:
    using HarnessScene::HarnessScene;
    // As the application's scene: validate, then the tool starts afresh.
    void RefreshSpaceTool() override {
        ++applies;
        if (kernel != nullptr)
            kernel->ValidateWorldSpace();
        if (tool != nullptr)
            tool->Activate();
    }
    void ResetSpaceTool() override {
        if (tool != nullptr)
            tool->Reset();
    }
    CsgMaterial* GetManipulatorMaterial() override { return &material; }

    CsgKernel* kernel = nullptr;
    CqvTool* tool = nullptr;
    CsgManipulatorMaterial material;
    int applies = 0;
};

class Host : public toolstest::RecordingHost {
public:
    CsgKernel* GetSceneKernel() override { return kernel; }
    void SetAssistantTexts(const CqvString& instruction, const CqvString& keys) override {
        lastInstruction = instruction;
        lastKeys = keys;
    }
    CsgKernel* kernel = nullptr;
    CqvString lastInstruction;
    CqvString lastKeys;
};

// Answers a selection change with the target tool's Refresh, as the
// application's tool controller does.
class SelectionFollower : public CqvSubscriber {
public:
    SelectionFollower() { Subscribe(15000000, 3); }
    void Notify(CqvNotifier&) override {
        if (tool != nullptr)
            tool->Refresh();
    }
    CtfTool* tool = nullptr;
};

class MeasureFixture : public ::testing::Test {
protected:
    using Vect = CqvVect3<double>;
    static constexpr int w = 200, h = 200;

    void SetUp() override {
        if (!CpfGLDevice::IsAvailable())
            GTEST_SKIP() << "no EGL display with desktop OpenGL here";
        ASSERT_TRUE(pixmap.Attach(w, h, nullptr));
        ASSERT_TRUE(pixmap.MakeCurrent());
        CpfInputState::GetInstance().Reset();
        camera.SetFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 100.0);
        camera.GetTransformParams().SetTranslation(Vect(5, -6, 8));
        CsgFreeCamEditor(&camera).LookAt(Vect(), Vect(0, 0, 1));
        context.SetSize(w, h);
        context.SetPort(&pixmap);
        context.SetPickSize(5);
        main.SetActionHandler(&kernel);
        kernel.Attach(&main, &server, &preferences);
        kernel.SetScene(&scene);
        kernel.SetWorldSpace(&space);
        scene.active = &context;
        scene.kernel = &kernel;
        host.scene = &scene;
        host.kernel = &kernel;
        view = std::make_unique<DispatchView>(&controller, context);
        host.view = view.get();
        m_previous = CtfInstallToolHost(&host);
        m_units = CsgDrawContext::GetDistanceUnits();
        m_angles = CsgDrawContext::GetAngleUnits();
        m_decimals = CsgDrawContext::GetMeasurementDecimals();
        m_showRulers = CsgDrawContext::GetShowRulers();
        CsgDrawContext::SetDistanceUnits(2);
        CsgDrawContext::SetAngleUnits(8);
        CsgDrawContext::SetMeasurementDecimals(2);
    }
    void TearDown() override {
        CsgDrawContext::SetDistanceUnits(m_units);
        CsgDrawContext::SetAngleUnits(m_angles);
        CsgDrawContext::SetMeasurementDecimals(m_decimals);
        CsgDrawContext::SetShowRulers(m_showRulers);
        CpfInputState::GetInstance().Reset();
        CqvPane::SetMousePane(nullptr);
        CtfInstallToolHost(m_previous);
        main.ClearUndoHistory();
    }

    template <class T> T* Start() {
        auto* tool = new T;
        controller.AddTool(tool);
        controller.ActivateToolByClass(tool->GetClassName());
        controller.TargetActiveTool();
        scene.tool = tool;
        return tool;
    }
    CqvDatabase& Db() { return *main.GetDatabase(); }

    // A scene locator over a database locator at the point; its entity id.
    std::int32_t AddLocator(const Vect& p) {
        auto* locator = new CqvLocator;
        locator->m_type = 2;
        locator->m_x = p.x;
        locator->m_y = p.y;
        locator->m_z = p.z;
        locator->m_hasPosition = true;
        const std::int32_t id = Db().AddLocator(locator, true);
        auto* object = new CsgLocator(&Db());
        object->SetLocatorId(id);
        object->GetTransformParams().SetTranslation(p);
        Db().AddEntity(object, false);
        return object->GetId();
    }
    Vect PositionOf(std::int32_t entity) {
        const auto* object = dynamic_cast<CsgLocator*>(Db().GetEntity(entity));
        const CqvLocator* l = object != nullptr ? object->GetLocator() : nullptr;
        return l != nullptr ? Vect(l->m_x, l->m_y, l->m_z) : Vect();
    }

    // The window pixel of a world point (y down).
    CqvPoint Pixel(const Vect& world) const {
        const CqvPoint v =
            context.ProjectToWindow(CsgDrawContext::Homogeneous{world.x, world.y, world.z, 1.0});
        return CqvPoint(v.x, h - v.y);
    }
    // Press at one world point, drag through a pixel beside it, release on another.
    void DragFromTo(const Vect& from, const Vect& to) {
        const CqvPoint a = Pixel(from);
        const CqvPoint b = Pixel(to);
        view->Move(a.x, a.y);
        view->Press(a.x, a.y);
        view->Drag(a.x + 3, a.y + 2);
        view->Drag(b.x + 1, b.y);
        view->Drag(b.x, b.y);
        view->Release(b.x, b.y);
    }
    void ClickAt(const Vect& world) {
        const CqvPoint p = Pixel(world);
        view->Click(p.x, p.y);
    }
    // A value typed on the tool's page.
    void TypeDouble(std::int32_t id, double value) {
        CqvDataControl request;
        request.Init(id);
        request.SetDouble(value);
        kernel.SetValue(request);
    }
    void Render(CqvTool& tool) {
        const CqvMatrix4 viewMatrix = camera.GetInverseWorldMatrix();
        const CqvMatrix4 projection = camera.GetProjectionMatrix();
        double v[16], p[16];
        for (int i = 0; i < 16; ++i) {
            v[i] = viewMatrix(i % 4, i / 4);
            p[i] = projection(i % 4, i / 4);
        }
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(p);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(v);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        tool.DrawInView(view.get());
        glFinish();
    }
    // The brightness at a window pixel (y down).
    static int Brightness(int x, int y) {
        unsigned char rgb[3] = {0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, h - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return rgb[0] + rgb[1] + rgb[2];
    }

    CqvglPixmap pixmap;
    CsgCamera camera;
    CsgDrawContext context{&camera};
    CqvDataServer server;
    CqvPreferencesKernel preferences;
    CqvKernel main;
    CsgKernel kernel;
    SpaceScene scene{main.GetDatabase()};
    CsgWorldSpace space;
    Host host;
    CqvToolController controller;
    std::unique_ptr<DispatchView> view;

private:
    CtfToolHost_Itf* m_previous = nullptr;
    int m_units = 2;
    int m_angles = 8;
    int m_decimals = 2;
    bool m_showRulers = false;
};

} // namespace measuretest
