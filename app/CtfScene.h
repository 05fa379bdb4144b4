// The document's scene: the scene graph over the document's database, with
// the view operations answered by the main frame's views. The frame hands
// its views over when it has made them and takes them back before they go.
#pragma once

#include "scene/CsgScene.h"

#include <functional>
#include <vector>

class CsgKernel;
class CtfSceneView;

class CtfScene : public CsgScene {
public:
    using CsgScene::CsgScene;
    // The display materials are the scene's: they leave the database and go.
    ~CtfScene() override;

    // The views (not owned) and the question which one is active.
    void SetViews(const std::vector<CtfSceneView*>& views, std::function<CtfSceneView*()> active) {
        m_views = views;
        m_active = std::move(active);
    }
    const std::vector<CtfSceneView*>& GetViews() const { return m_views; }

    // Once, at start-up: the display materials join the database as objects
    // that an emptied document keeps and that are never written to a project.
    void RegisterSceneObjects(CsgKernel& kernel);

    CsgMaterial* GetSelectionMaterial() override { return m_selectionMaterial; }
    CsgMaterial* GetManipulatorMaterial() override { return m_manipulatorMaterial; }

    CsgDrawContext* GetActiveDrawContext() override;
    void RedrawActiveView() override;
    void RedrawAllViews() override;
    void PropagateViewOptions() override;

private:
    // The frame's active view, else the first.
    CtfSceneView* ActiveView() const;

    std::vector<CtfSceneView*> m_views;
    std::function<CtfSceneView*()> m_active;
    CsgMaterial* m_selectionMaterial = nullptr;
    CsgMaterial* m_manipulatorMaterial = nullptr;
    bool m_registered = false;
    std::vector<CsgMaterial*> m_ownMaterials;
};
