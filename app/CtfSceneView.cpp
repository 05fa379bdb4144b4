#include "app/CtfSceneView.h"

#include "app/CtfScene.h"

#include <GL/gl.h>

CtfSceneView::CtfSceneView() {
    m_context.SetPort(this);
    // As the program's views do: meshes may draw from their cached arrays.
    m_context.SetDirectDrawing(true);
}

CtfSceneView::~CtfSceneView() = default;

void CtfSceneView::OnResize(int width, int height) {
    m_width = width > 0 ? width : 1;
    m_height = height > 0 ? height : 1;
    CbnGLView::OnResize(width, height);
}

void CtfSceneView::OnClear() {
    glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CtfSceneView::OnDraw() {
    // The near window keeps the pixels square: its height is one unit at
    // distance 1 whatever the view's shape.
    const double aspect = static_cast<double>(m_width) / m_height;
    m_camera.SetFrustum(-0.5 * aspect, 0.5 * aspect, -0.5, 0.5, 1.0, 1000.0);
    m_context.SetSize(m_width, m_height);
    // The document's scene adds its overlays.
    if (auto* scene = dynamic_cast<CtfScene*>(m_scene))
        scene->Draw(m_context, false);
    else if (m_scene != nullptr)
        m_scene->Draw(m_context);
    ++m_paints;
}
