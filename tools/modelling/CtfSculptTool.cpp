/*
 * Turns button and cursor events into edits of sculpt meshes. A press or a move first picks the
 * mesh and surface point under the cursor, then calls the mesh's fill, carve or highlight method,
 * and last redraws the view the event came from. Nothing is remembered between events: the
 * selection is read from the scene each time. Leaving the tool clears each selected mesh and
 * builds its surface before the base class deactivates.
 */
#include "tools/modelling/CtfSculptTool.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvMapIterator.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgScene.h"
#include "scene/objects/CsgSculptMesh.h"
#include "tools/modelling/tfModelingTool.h"

namespace {

const bool g_registered = CpfClassRegistry<CqvTool>::GetInstance().Register<CtfSculptTool>("CtfSculptTool");

// Objects that track the cursor: a sculpt mesh answers its surface triangle.
constexpr int kTrackingPickMode = 2;

// The selected sculpt mesh under the cursor and the picked point; null for none.
CsgSculptMesh* PickSculpt(const CqvToolEvent& event, CqvVect3<double>& hit) {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    CsgScene* scene = GetScene();
    if (view == nullptr || scene == nullptr)
        return nullptr;
    CsgDrawContext& context = *view->GetDrawContext();
    CsgTransformed* object = nullptr;
    int component = -1;
    if (!scene->Pick(context.ToViewportPoint(event.GetPosition()), context, object, hit, kTrackingPickMode,
                     &component))
        return nullptr;
    auto* sculpt = dynamic_cast<CsgSculptMesh*>(object);
    // Another object or an unselected sculpt mesh counts as a miss, so the caller must not use the
    // hit point when null comes back.
    return sculpt != nullptr && sculpt->IsSelected() ? sculpt : nullptr;
}

template <class F> void ForSelectedSculpts(F f) {
    CsgScene* scene = GetScene();
    CqvDatabase* db = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (db == nullptr)
        return;
    CqvMapIterator<CqvEntity*> it = db->GetEntityIterator();
    // Walks the whole entity map and filters by type and selection, so the cost grows with the
    // scene and not with the selection.
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* sculpt = dynamic_cast<CsgSculptMesh*>(it.GetCurrent()); sculpt != nullptr && sculpt->IsSelected())
            f(*sculpt);
}

void RedrawView(const CqvToolEvent& event) {
    if (Ctf3DView_Itf* view = tfmodel::ViewOf(event); view != nullptr)
        view->Redraw();
}

} // namespace

void CtfSculptTool::OnButtonDown(const CqvToolEvent& event) {
    (void)g_registered;
    CqvVect3<double> hit;
    CsgSculptMesh* sculpt = PickSculpt(event, hit);
    if (sculpt == nullptr)
        return;
    const std::uint32_t flags = event.GetFlags();
    const bool left = (flags & CqvToolEvent::kLeft) != 0;
    const bool ctrl = (flags & CqvToolEvent::kCtrl) != 0;
    const bool shift = (flags & CqvToolEvent::kShift) != 0;
    // Shift, or a press without the left button, edits nothing but still drops the highlight and
    // redraws.
    if (left && !ctrl && !shift)
        sculpt->FillAt(hit);
    else if (left && ctrl && !shift)
        sculpt->CarveAt(hit);
    sculpt->ClearHighlight();
    RedrawView(event);
}

void CtfSculptTool::OnMouseMove(const CqvToolEvent& event) {
    if (tfmodel::ViewOf(event) == nullptr)
        return;
    CqvVect3<double> hit;
    // On a miss the tool has no record of which mesh was highlighted, so it clears them all.
    if (CsgSculptMesh* sculpt = PickSculpt(event, hit); sculpt != nullptr)
        sculpt->HighlightAt(hit);
    else
        ForSelectedSculpts([](CsgSculptMesh& mesh) { mesh.ClearHighlight(); });
    RedrawView(event);
}

void CtfSculptTool::Deactivate() {
    ForSelectedSculpts([](CsgSculptMesh& mesh) {
        mesh.Clear();
        mesh.BuildSurface();
        mesh.ClearHighlight();
    });
    CqvTool::Deactivate();
}
