// A pane of the main frame: an OpenGL view that draws the document's scene
// with a camera of its own.
#pragma once

#include "foundation/CqvString.h"
#include "scene/CsgCamera.h"
#include "scene/CsgDrawContext.h"
#include "toolkit/CbnGLView.h"

class CsgScene;

class CtfSceneView : public CbnGLView {
public:
    CtfSceneView();
    ~CtfSceneView() override;

    // The scene drawn; null draws the background alone.
    void SetScene(CsgScene* scene) { m_scene = scene; }
    CsgScene* GetScene() const { return m_scene; }
    CsgCamera& GetCamera() { return m_camera; }
    CsgDrawContext& GetDrawContext() { return m_context; }
    // The window's name ("View 1" ...).
    void SetName(const CqvString& name) { m_name = name; }
    const CqvString& GetName() const { return m_name; }
    // Paints finished since the window was made.
    int GetPaintCount() const { return m_paints; }

    // The colour the view is cleared with.
    static constexpr float kBackground[3] = {0.5f, 0.5f, 0.5f};

protected:
    void OnResize(int width, int height) override;
    void OnClear() override;
    void OnDraw() override;

private:
    CsgCamera m_camera;
    CsgDrawContext m_context{&m_camera};
    CsgScene* m_scene = nullptr;
    CqvString m_name;
    int m_width = 1;
    int m_height = 1;
    int m_paints = 0;
};
