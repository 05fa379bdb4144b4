// The application's scene as the scene kernel sees it, for tests: records
// every view-host call in order and hands out the draw contexts of the views
// a test opens. Each view has a camera of its own, outside the database.
#pragma once

#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgScene.h"

#include <memory>
#include <string>
#include <vector>

class RecordingAppScene : public CsgScene {
public:
    using CsgScene::CsgScene;

    // Opens a view and makes it the active one; answers its drawing state.
    CsgDrawContext& OpenView() {
        auto view = std::make_unique<View>();
        view->context = std::make_unique<CsgDrawContext>(&view->camera);
        m_views.push_back(std::move(view));
        m_active = m_views.back()->context.get();
        return *m_active;
    }
    // Null makes no view active.
    void SetActiveView(CsgDrawContext* context) { m_active = context; }
    CsgDrawContext* GetView(int index) const {
        return index >= 0 && index < static_cast<int>(m_views.size()) ? m_views[index]->context.get()
                                                                      : nullptr;
    }
    int GetViewCount() const { return static_cast<int>(m_views.size()); }

    CsgDrawContext* GetActiveDrawContext() override {
        calls.emplace_back("GetActiveDrawContext");
        return m_active;
    }
    void RedrawActiveView() override { calls.emplace_back("RedrawActiveView"); }
    void RedrawAllViews() override { calls.emplace_back("RedrawAllViews"); }
    void PropagateViewOptions() override { calls.emplace_back("CopyViewOptionsToAllViews"); }
    void RefreshSpaceTool() override { calls.emplace_back("ApplyCoordinateSystem"); }
    void ResetSpaceTool() override { calls.emplace_back("ResetCoordinateSystemTool"); }
    void EditTexturesExternally() override { calls.emplace_back("EditTextureExternally"); }
    void ReloadTextures() override { calls.emplace_back("ReloadTextures"); }

    // The view-host calls, in order; tests clear it when they like.
    std::vector<std::string> calls;

private:
    struct View {
        CsgCamera camera;
        std::unique_ptr<CsgDrawContext> context;
    };
    std::vector<std::unique_ptr<View>> m_views;
    CsgDrawContext* m_active = nullptr;
};
