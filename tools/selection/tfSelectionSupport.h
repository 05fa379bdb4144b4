// Small helpers the selection tools share: the 3D view of an event, the
// modifier keys, the workflow step, and the selected meshes of the database.
#pragma once

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvMapIterator.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "tools/core/CtfToolView.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <vector>

namespace tfselect {

constexpr int kTexturingStep = 5;
constexpr int kModelingStep = 4;

// The event's pane when it is a 3D view with a drawing state.
inline Ctf3DView_Itf* ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

inline bool Shift(const CqvToolEvent& event) {
    return (event.GetFlags() & CqvToolEvent::kShift) != 0;
}

inline bool Ctrl(const CqvToolEvent& event) {
    return (event.GetFlags() & CqvToolEvent::kCtrl) != 0;
}

inline int WorkflowStep() {
    CtfToolHost_Itf* host = CtfGetToolHost();
    return host != nullptr ? host->GetWorkflowStep() : 0;
}

inline CqvDatabase* Database() {
    CsgScene* scene = GetScene();
    return scene != nullptr ? scene->GetEntityMap() : nullptr;
}

// The meshes whose entity is selected, in the database's order.
inline std::vector<CsgMesh*> SelectedMeshes() {
    std::vector<CsgMesh*> meshes;
    CqvDatabase* db = Database();
    if (db == nullptr)
        return meshes;
    CqvMapIterator<CqvEntity*> it = db->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent()); mesh != nullptr && mesh->IsSelected())
            meshes.push_back(mesh);
    return meshes;
}

// The rectangle from the press point to the release point, both viewport
// points, normalised.
inline CqvRect RectangleOf(const CqvPoint& press, const CqvPoint& release) {
    CqvRect rect(press.x, press.y, release.x, release.y);
    rect.Normalize();
    return rect;
}

} // namespace tfselect
