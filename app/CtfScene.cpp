#include "app/CtfScene.h"

#include "app/CtfSceneView.h"


CtfSceneView* CtfScene::ActiveView() const {
    if (m_active)
        if (CtfSceneView* view = m_active())
            return view;
    return m_views.empty() ? nullptr : m_views.front();
}

CsgDrawContext* CtfScene::GetActiveDrawContext() {
    CtfSceneView* view = ActiveView();
    return view ? &view->GetDrawContext() : nullptr;
}

void CtfScene::RedrawActiveView() {
    if (CtfSceneView* view = ActiveView(); view && view->GetWnd())
        view->Invalidate();
}

void CtfScene::RedrawAllViews() {
    for (CtfSceneView* view : m_views)
        if (view && view->GetWnd())
            view->Invalidate();
}

void CtfScene::PropagateViewOptions() {
    RedrawAllViews();
}
