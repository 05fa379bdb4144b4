// What the document scene's tests share: a document kernel with its scene and
// tool controller, a stand-in for the shell behind the tools' host that
// offers 3D views of its own, and a guard that puts the preferences and the
// process-wide drawing settings back after a test.
#pragma once

#include "../../kernel/tests/RecordingWidgetServer.h"

#include "app/shell/CtfScene.h"
#include "app/kernels/CtfkKernel.h"
#include "database/document/CqvDatabase.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/manipulators/CtfManipTransformGeneral.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace scenedoc {

// A 3D view of the shell: a camera and a draw context, and its repaints.
class StandInView : public Ctf3DView_Itf {
public:
    // This and the camera below are the view's own members, so the pointers last as long as the
    // view.
    CsgDrawContext* GetDrawContext() override { return &context; }
    CsgCamera* GetWorkingCamera() override { return &camera; }
    bool IsViewLocked() const override { return false; }
    CsgCamera* GetLookThroughCamera() override { return nullptr; }
    // A fixed 100 by 100 size lets tests work out window positions without a real window.
    int GetWidth() const override { return 100; }
    int GetHeight() const override { return 100; }
    // Rectangle selection finds nothing and leaves the collection as it was.
    bool GetObjectsInRect(const CqvRect&, CqvCollection<CsgTransformed*>&) override { return false; }
    void Redraw() override { ++redraws; }

    CsgCamera camera;
    // Must stay below camera: members are built in order of declaration, so the camera exists when
    // the context takes its address, and it is destroyed after the context.
    CsgDrawContext context{&camera};
    int redraws = 0;
};

// The process-wide settings a test may change, and the preferences, put back.
class SettingsGuard {
public:
    // Create the guard before the test changes a setting, because what it finds now is what it
    // puts back. The colours are read here since their getters fill an array; the other values are
    // taken by the member initializers below.
    SettingsGuard() : m_prefs(CqvPreferencesKernel::GetInstance().GetPreferences()) {
        CsgDrawContext::GetWireframeColor(m_wireframe);
        CsgDrawContext::GetSelectionColor(m_selection);
        CsgDrawContext::GetDefaultColor(m_default);
        CsgDrawContext::GetRulerColor(m_ruler);
    }
    ~SettingsGuard() {
        CqvPreferencesKernel::GetInstance().GetPreferences() = m_prefs;
        CsgDrawContext::SetLineWidth(m_lineWidth);
        CsgDrawContext::SetPointSize(m_pointSize);
        CsgDrawContext::SetMaxBackgroundTextureSize(m_backgroundSize);
        CsgDrawContext::SetTextureProxyScale(m_proxyScale);
        CsgDrawContext::SetDistanceUnits(m_distanceUnits);
        CsgDrawContext::SetAngleUnits(m_angleUnits);
        CsgDrawContext::SetMeasurementDecimals(m_decimals);
        CsgDrawContext::SetWireframeColor(m_wireframe);
        CsgDrawContext::SetSelectionColor(m_selection);
        CsgDrawContext::SetDefaultColor(m_default);
        CsgDrawContext::SetRulerColor(m_ruler);
        CsgCamera::SetUpAxis(m_upAxis);
        // The setter takes a yes or no and not a size, so the saved size is turned back into that
        // choice: below 125 passes true, 125 or more passes false.
        CtfManipTransformGeneral::SetManipulatorSize(m_manipSize < 125.0f);
    }
    // A copy would put the same settings back a second time, at the end of its own life.
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    // Held by value, so changes to the kernel's preferences during the test don't reach it.
    CqvPreferences m_prefs;
    float m_lineWidth = CsgDrawContext::GetLineWidth();
    float m_pointSize = CsgDrawContext::GetPointSize();
    int m_backgroundSize = CsgDrawContext::GetMaxBackgroundTextureSize();
    double m_proxyScale = CsgDrawContext::GetTextureProxyScale();
    int m_distanceUnits = CsgDrawContext::GetDistanceUnits();
    int m_angleUnits = CsgDrawContext::GetAngleUnits();
    int m_decimals = CsgDrawContext::GetMeasurementDecimals();
    int m_upAxis = CsgCamera::GetUpAxis();
    float m_manipSize = CtfManipTransformGeneral::GetManipulatorSize();
    unsigned char m_wireframe[3], m_selection[3], m_default[3], m_ruler[3];
};

// A document: kernel, scene and tool controller, and the shell's stand-in
// installed as the tools' host for the document's lifetime.
class Document : public CtfToolHost_Itf {
public:
    // The scene is built on the kernel's database, so kernel has to be declared before scene. A
    // viewCount of 0 gives a document without 3D views.
    explicit Document(int viewCount = 1) : kernel(nullptr), scene(kernel.CqvKernel::GetDatabase()) {
        kernel.SetDocumentScene(&scene);
        widgets.SetDataServer(&kernel);
        for (int i = 0; i < viewCount; ++i)
            views.push_back(std::make_unique<StandInView>());
        // Keeps the host that was there before, so documents can be nested if they end in reverse
        // order: the inner one puts the outer one back.
        m_previous = CtfInstallToolHost(this);
    }
    ~Document() override {
        // The host is swapped back first, so that nothing reaches this object through it while the
        // rest is taken apart.
        CtfInstallToolHost(m_previous);
        // Deleted actions may still name the scene's objects.
        kernel.ClearUndoHistory();
        // Members are destroyed in reverse order, so widgets and scene go before the kernel. Both
        // links are cut while all three still exist, and the kernel doesn't keep a pointer to a
        // dead scene.
        widgets.SetDataServer(nullptr);
        kernel.SetDocumentScene(nullptr);
    }

    CqvDatabase& Db() { return *kernel.CqvKernel::GetDatabase(); }
    CsgKernel& SceneKernel() { return kernel; }
    int EntityCount() { return Db().GetEntityIterator().GetCount(); }

    // The host.
    CsgScene* GetScene() override { return &scene; }
    // An index outside the list, such as -1 or the default 0 when there are no views, means that
    // no view is active.
    Ctf3DView_Itf* GetActive3DView() override {
        return activeView >= 0 && activeView < static_cast<int>(views.size()) ? views[activeView].get()
                                                                              : nullptr;
    }
    void RedrawAllViews() override { scene.RedrawAllViews(); }
    void SetAssistantTexts(const CqvString&, const CqvString&) override {}
    void ShowPage(int) override {}
    int GetWorkflowStep() override { return workflowStep; }
    int GetToolChoiceValue(int) override { return 0; }
    CtfkToolData_Itf* GetToolData() override { return nullptr; }
    CsgWorldSpace* GetWorldSpace() override { return kernel.GetWorldSpace(); }
    CsgTransformed* GetHoveredElement() override { return nullptr; }
    // Answers the caller's own default, so the tools don't depend on the preferences of the
    // machine.
    int GetIntPreference(const char*, int def) override { return def; }
    CsgKernel* GetSceneKernel() override { return &kernel; }
    // False means no colour is stored; the array is left unwritten.
    bool GetColorPreference(const char*, unsigned char[3]) override { return false; }
    CtfkKernel* GetKernel() override { return &kernel; }
    CqvDatabase* GetDatabase() override { return &Db(); }
    CtfToolController* GetToolController() override { return &tools; }
    // The pointers are borrowed from views, in the same order, and are valid while the document
    // lives.
    std::vector<Ctf3DView_Itf*> Get3DViews() override {
        std::vector<Ctf3DView_Itf*> out;
        for (auto& view : views)
            out.push_back(view.get());
        return out;
    }
    void InvalidateAllViews() override { scene.InvalidateAllViews(); }
    // Opening and reloading images are only counted, so a test can check that they were asked for.
    void OpenImagesInEditor() override { ++editorOpened; }
    void ReloadModifiedImages() override { ++imagesReloaded; }

    CtfkKernel kernel;
    CtfScene scene;
    CtfToolController tools;
    RecordingWidgetServer widgets;
    // Held by pointer so that a view keeps its address when the vector grows.
    std::vector<std::unique_ptr<StandInView>> views;
    // Tests may set this index and the step below directly; the host's answers follow at once.
    int activeView = 0;
    int workflowStep = 1;
    int editorOpened = 0;
    int imagesReloaded = 0;

private:
    CtfToolHost_Itf* m_previous = nullptr;
};

} // namespace scenedoc
