/*
 * Shows a bevel live on the target mesh and commits it through the scene kernel on release.
 * Activation takes a selected mesh and a backup copy of it; previews and commits both copy that
 * backup onto the mesh first, so successive values replace each other instead of piling up. Drags
 * and panel changes alter the mesh directly, and only a release makes an undo step. The recorded
 * undo count, together with the step's label, decides whether the previous bevel can be undone and
 * replaced or has to stay.
 */
#include "tools/modelling/CtfBevelTool.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvMapIterator.h"
#include "kernel/data/CqvActionManager.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "tools/modelling/tfModelingTool.h"

#include <vector>

namespace {

constexpr const char* kBevelLabel = "Bevel edges";

double ClampSize(double size) {
    if (size < 0.0)
        return 0.0;
    return size >= 1.0 ? CtfBevelTool::kMaxSize : size;
}

double ClampSubdivisions(double subdivisions) {
    if (subdivisions < 0.0)
        return 0.0;
    // With SegmentsOf this gives 1 to 3 segments: 0.9 becomes 1 and the cap of 2.0 becomes 3.
    return subdivisions > 2.0 ? 2.0 : subdivisions;
}

} // namespace

CtfBevelTool::CtfBevelTool() {
    SetPropertiesIndex(kToolType);
    SetDrawsInAllPanes(true);
    SetDrawsWhenInactive(true);
}

CtfBevelTool::~CtfBevelTool() = default;

std::int32_t CtfBevelTool::GetCursor(const CqvToolEvent&) {
    return m_target != nullptr ? kTargetCursor : kRefusedCursor;
}

bool CtfBevelTool::DragValues(const CqvToolEvent& event, double& size, double& subdivisions) const {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    if (view == nullptr || view->GetWidth() <= 0 || view->GetHeight() <= 0)
        return false;
    const CqvPoint p = event.GetPressPosition();
    const CqvPoint q = event.GetPosition();
    // Measured from the press and added to the size of the last release, so repeated drag events
    // don't accumulate. In a view 400 high, a y that is 100 smaller adds 0.5.
    size = ClampSize(m_size + 2.0 * (p.y - q.y) / view->GetHeight());
    subdivisions = ClampSubdivisions(m_subdivisions + 10.0 * (q.x - p.x) / view->GetWidth());
    return true;
}

void CtfBevelTool::Preview(double size, double subdivisions) {
    // Callers check m_target first; the backup exists whenever the target does. A size of 0 skips
    // the bevel and leaves the plain backup.
    m_target->CopyFrom(*m_backup);
    if (size > 0.0 && subdivisions >= 0.0) {
        CqvCollection<CqvEdge*> edges;
        m_target->GetSelectedEdges(edges);
        if (edges.GetCount() > 0)
            m_target->BevelEdges(edges, size, SegmentsOf(subdivisions));
    }
    m_target->SetGeometryChanged();
}

void CtfBevelTool::RevertPreview() {
    if (!m_previewShown || m_target == nullptr)
        return;
    m_previewShown = false;
    // The committed bevel is the same edit from the same backup.
    Preview(m_applied ? m_committedSize : 0.0, m_committedSubdivisions);
}

bool CtfBevelTool::IsBevelNewest() const {
    CsgKernel* kernel = GetSceneKernel();
    CqvKernel* main = kernel != nullptr ? kernel->GetMainKernel() : nullptr;
    // The count alone is not enough: undoing the bevel and doing another step brings back the same
    // number, so the label is compared too.
    if (main == nullptr || main->GetUndoCount() != m_undoCountAfterBevel)
        return false;
    std::vector<CqvString> labels;
    main->GetActionManager().ListUndoLabels(labels, -1);
    return !labels.empty() && labels.back() == kBevelLabel;
}

void CtfBevelTool::OnButtonDown(const CqvToolEvent&) {
    if (m_target == nullptr)
        return;
    RevertPreview();
    // Someone else's step came after our bevel: it stays, and the next bevel
    // starts from the mesh as it is now.
    if (m_applied && !IsBevelNewest()) {
        // Clearing m_applied with the new backup also keeps the next release from undoing the
        // other step.
        m_backup->CopyFrom(*m_target);
        m_applied = false;
    }
}

void CtfBevelTool::OnMouseDrag(const CqvToolEvent& event) {
    double size = 0.0, subdivisions = 0.0;
    if (m_target == nullptr || !DragValues(event, size, subdivisions))
        return;
    Preview(size, subdivisions);
    RedrawAllViews();
}

void CtfBevelTool::OnButtonUp(const CqvToolEvent& event) {
    double size = 0.0, subdivisions = 0.0;
    if (m_target == nullptr || !DragValues(event, size, subdivisions))
        return;
    m_size = size;
    m_subdivisions = subdivisions;
    CsgKernel* kernel = GetSceneKernel();
    // A drag back to size 0 commits nothing and shows the last committed bevel again, or the plain
    // backup if there is none.
    if (!(m_size > 0.0 && m_subdivisions >= 0.0) || kernel == nullptr) {
        Preview(m_applied ? m_committedSize : 0.0, m_committedSubdivisions);
        return;
    }
    // The old step is undone before the mesh is reset and bevelled again, so the history holds one
    // bevel, not two.
    if (m_applied && IsBevelNewest() && kernel->GetMainKernel() != nullptr)
        kernel->GetMainKernel()->UndoGroups(1);
    m_target->CopyFrom(*m_backup);
    kernel->Bevel(m_target, m_size, SegmentsOf(m_subdivisions));
    m_target->SetGeometryChanged();
    m_applied = true;
    m_committedSize = m_size;
    m_committedSubdivisions = m_subdivisions;
    // Read after the bevel, so the count includes its step.
    m_undoCountAfterBevel = kernel->GetMainKernel() != nullptr ? kernel->GetMainKernel()->GetUndoCount() : -1;
    RedrawAllViews();
}

void CtfBevelTool::Activate() {
    m_target = nullptr;
    m_backup.reset();
    m_size = 0.0;
    m_subdivisions = 0.0;
    m_applied = false;
    m_previewShown = false;
    m_undoCountAfterBevel = -1;
    CsgScene* scene = GetScene();
    CqvDatabase* db = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (db == nullptr)
        return;
    CqvMapIterator<CqvEntity*> it = db->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent());
        if (mesh != nullptr && mesh->IsSelected()) {
            m_target = mesh;
            m_backup = std::make_unique<CsgMesh>();
            m_backup->CopyFrom(*mesh);
            break;
        }
    }
}

void CtfBevelTool::Deactivate() {
    // Must come before the backup is released, because the preview copies from it.
    RevertPreview();
    m_backup.reset();
    m_target = nullptr;
}

void CtfBevelTool::OnToolPropertiesChanged() {
    if (m_target == nullptr)
        return;
    const CtfkToolProperties* record = GetToolProperties(kToolType);
    if (record == nullptr)
        return;
    const double size = ClampSize(record->GetBevelSize());
    const double subdivisions = ClampSubdivisions(record->GetBevelSubdivision());
    Preview(size, subdivisions);
    // The panel's values are not stored in m_size or m_subdivisions; this flag lets the next press
    // or deactivation take the preview back.
    m_previewShown = true;
    RedrawAllViews();
}
