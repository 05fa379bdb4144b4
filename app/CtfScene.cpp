/*
 * Connects the scene to the main frame's views and owns the display materials. Drawing requests go
 * to the active view or to all views, and views that have no window yet are skipped.
 * RegisterSceneObjects creates the materials and the destructor takes them out of the database
 * again.
 */
#include "app/CtfScene.h"

#include "app/CtfSceneView.h"
#include "database/CqvDatabase.h"
#include "scene/CsgCameraMaterial.h"
#include "scene/CsgDefaultMaterial.h"
#include "scene/CsgGuidingLinesMaterial.h"
#include "scene/CsgKernel.h"
#include "scene/CsgLocatorMaterial.h"
#include "scene/CsgManipulatorMaterial.h"
#include "scene/CsgSelectionMaterial.h"
#include "scene/CsgToolMaterial.h"
#include "scene/CsgWireframeMaterial.h"

CtfScene::~CtfScene() {
    CqvDatabase* database = GetEntityMap();
    for (CsgMaterial* material : m_ownMaterials) {
        // The material is removed only if its id still leads to this very object. It must leave
        // the database before the delete, or a dangling pointer would stay there.
        if (database != nullptr && database->GetEntity(material->GetId()) == material)
            database->RemoveEntity(material->GetId(), false);
        delete material;
    }
}

CtfSceneView* CtfScene::ActiveView() const {
    // Calling an empty std::function throws, so it is tested first; when it yields no view, the
    // first one is used.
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

void CtfScene::RegisterSceneObjects(CsgKernel& kernel) {
    if (m_registered)
        return;
    // Set before the work, so a repeated call adds no second set of materials.
    m_registered = true;
    auto add = [this, &kernel](CsgMaterial* material) {
        // This list is what the destructor frees, so each material has to enter it.
        m_ownMaterials.push_back(material);
        // Kept when the document is emptied, never written to a project.
        material->SetFlag(0, false);
        material->SetFlag(1, false);
        kernel.AddObject(material, false, false);
        return material;
    };
    // Only this material and the manipulator's are also kept by name, for the two getters.
    m_selectionMaterial = add(new CsgSelectionMaterial);
    add(new CsgWireframeMaterial);
    add(new CsgLocatorMaterial);
    add(new CsgCameraMaterial);
    add(new CsgGuidingLinesMaterial);
    add(new CsgToolMaterial);
    add(new CsgDefaultMaterial);
    m_manipulatorMaterial = add(new CsgManipulatorMaterial);
}
