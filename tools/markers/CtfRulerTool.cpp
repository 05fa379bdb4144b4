/*
 * Measures lengths and angles in the 3D views with rulers that are placed click by click or picked
 * and edited. While m_creating is set, the held ruler is a preview owned by the tool: OnMouseMove
 * shapes it, OnButtonDown advances m_pointIndex, and FinishRuler hands a copy to the scene kernel.
 * Refresh then takes up the selected ruler from the database and sets m_editing, after which the
 * held pointer refers to an entity of the scene. ClearRulers uses that flag to decide whether to
 * delete, so the flags and the held pointers must change together. SnapPoint turns the pointer
 * into a 3D point for both creation and dragging.
 */
#include "tools/markers/CtfRulerTool.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvDequeIterator.h"
#include "database/elements/CqvMapIterator.h"
#include "database/elements/ElementIds.h"
#include "foundation/text/CqvMessageServer.h"
#include "gl/CoglPort.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/preferences/CtfkToolProperties.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/objects/CsgAngleRuler.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgScene.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfToolView.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Initialising this constant registers the class under its name; the constructor mentions it so
// that it does not count as unused.
const bool g_registered = CpfClassRegistry<CqvTool>::GetInstance().Register<CtfRulerTool>("CtfRulerTool");

constexpr std::int32_t kBackspaceKey = 1;
constexpr std::int32_t kEnterKey = 10;
constexpr int kVertexPickMode = 6;
// Vectors at or below this size count as having no direction, which keeps Unit from dividing by
// nearly zero.
constexpr double kTiny = 1e-10;

using Vect = CtfTool::Vect;

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

// The unit vector, or the zero vector for a vector too short to turn.
Vect Unit(const Vect& v) {
    const double l = Length(v);
    return l > kTiny ? v * (1.0 / l) : Vect();
}

// Tests each component on its own, so negative components need the absolute value.
bool IsZero(const Vect& v) {
    return std::fabs(v.x) <= kTiny && std::fabs(v.y) <= kTiny && std::fabs(v.z) <= kTiny;
}

// A camera looks along its local negative z axis, as is usual in OpenGL; without a camera the
// world's negative z axis serves.
Vect ViewDirection(const CsgDrawContext& context) {
    const CsgCamera* camera = context.GetCamera();
    return camera != nullptr ? camera->LocalToWorldVector(Vect(0.0, 0.0, -1.0)) : Vect(0.0, 0.0, -1.0);
}

int Decimals() {
    // Keeps the setting within 0 to 5: a value of 7 gives 5 decimals and -1 gives none.
    return std::clamp(CsgDrawContext::GetMeasurementDecimals(), 0, 5);
}

// The view camera is locked on a shot whose camera has no position yet.
bool UnpositionedShot(Ctf3DView_Itf& view) {
    // The context is used without a test, so pass only a view that came from ViewOf.
    const CsgCamera* camera = view.GetDrawContext()->GetCamera();
    return camera != nullptr && camera->IsLocked() && !camera->IsPositioned();
}

// A measure label: translucent box, then black text at the point.
void DrawLabel(CsgDrawContext& context, const Vect& at, const CqvString& text) {
    // The box goes first so that the text lies on top of it. The colour must precede
    // glRasterPos3d, which records the current colour for the text.
    context.DrawLabelBackground(at, at, text);
    glColor3ub(0, 0, 0);
    glRasterPos3d(at.x, at.y, at.z);
    if (CoglPort* port = context.GetPort())
        port->DrawString(text);
}

// The label's point: M moved by 10 pixels across the measured direction.
Vect LabelPoint(CsgDrawContext& context, const Vect& m, const Vect& along) {
    // The cross product with the view direction points sideways on the screen. When the measured
    // direction runs along the line of sight it vanishes, and the label stays at its point.
    const Vect side = along.Cross(ViewDirection(context));
    if (Length(side) > kTiny)
        return m + Unit(side) * context.GetWorldSizeOfPixels(m, 10);
    return m;
}

// Flags and database selection together, without a notice: the tool is the
// one that would answer it.
void ClearEntitySelection() {
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return;
    // The selection is first gathered into a separate collection, so the set being deselected is
    // not the one that changes.
    CqvCollection<CqvEntity*> selected;
    scene->GetSelectedEntities(selected);
    scene->DeselectEntities(selected, false);
}

} // namespace

// These settings hold for derived tools too, which then replace the properties index with their
// own.
CtfRulerTool::CtfRulerTool() {
    (void)g_registered;
    SetDrawsInAllPanes(true);
    SetDrawsWhenInactive(true);
    SetPropertiesIndex(kPropertiesIndex);
    m_snap.drawCross = true;
}

CtfRulerTool::~CtfRulerTool() {
    // Deletes a preview still held, but leaves a scene ruler that is being edited.
    ClearRulers();
}

// Takes metres and converts to the display unit before rounding, so the decimals apply to the
// number shown.
CqvString CtfRulerTool::FormatLength(double metres) {
    return CsgRuler::FormatMeasure(
        CsgDistanceRuler::ConvertLength(metres, CsgDrawContext::GetDistanceUnits()), Decimals());
}

CqvString CtfRulerTool::FormatAngle(double radians) {
    return CsgRuler::FormatMeasure(CsgAngleRuler::ConvertAngle(radians, CsgDrawContext::GetAngleUnits()),
                                   Decimals());
}

// A view without a draw context is treated as no view, which lets callers use GetDrawContext()
// without testing it again.
Ctf3DView_Itf* CtfRulerTool::ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

// At most one of the two pointers is meant to be set; if both were, the distance ruler would win.
CsgRuler* CtfRulerTool::HeldRuler() const {
    if (m_heldDistanceRuler != nullptr)
        return m_heldDistanceRuler;
    return m_heldAngleRuler;
}

void CtfRulerTool::ClearRulers() {
    // m_editing stands for ownership: when set, the held ruler is a scene entity and only the
    // pointer is dropped; otherwise it is a preview allocated here and is deleted. The test must
    // come before the flags are reset below.
    if (!m_editing) {
        delete m_heldAngleRuler;
        delete m_heldDistanceRuler;
    }
    m_heldAngleRuler = nullptr;
    m_heldDistanceRuler = nullptr;
    m_pointIndex = 0;
    m_dragging = false;
    m_editing = false;
    m_creating = false;
}

void CtfRulerTool::StartCreation() {
    m_creating = true;
    m_pointIndex = 0;
    m_dragging = false;
    m_editing = false;
}

// Kind 1 goes with a length, 2 with an angle, and 0 with no measure at all. Without a properties
// record the value is dropped.
void CtfRulerTool::SetMeasure(double value, int kind) {
    if (CtfkToolProperties* record = GetToolProperties(GetPropertiesIndex()))
        record->SetMeasurement(value, kind);
}

void CtfRulerTool::PublishMeasure() {
    if (m_heldDistanceRuler != nullptr)
        SetMeasure(m_heldDistanceRuler->GetLength(), 1);
    else if (m_heldAngleRuler != nullptr)
        SetMeasure(m_heldAngleRuler->GetAngle(), 2);
}

// Replaces the held ruler with a fresh preview for mode 1 or 2. Any other mode, or no usable
// active view, returns false before anything is touched, and the callers then switch to editing.
bool CtfRulerTool::StartPreview() {
    Ctf3DView_Itf* view = GetActive3DView();
    if (view == nullptr || view->GetDrawContext() == nullptr || (m_mode != 1 && m_mode != 2))
        return false;
    // The preview is 40 pixels long as seen at the origin, whatever the zoom; for an angle both
    // arms get that length and stand at a right angle.
    const double s = view->GetDrawContext()->GetWorldSizeOfPixels(Vect(), 40);
    ClearRulers();
    if (m_mode == 1)
        m_heldDistanceRuler = new CsgDistanceRuler(Vect(), Vect(s, 0.0, 0.0));
    else
        m_heldAngleRuler = new CsgAngleRuler(Vect(), Vect(s, 0.0, 0.0), Vect(0.0, s, 0.0));
    // Set after ClearRulers, which resets both flags. With m_editing false the preview counts as
    // the tool's own.
    m_creating = true;
    m_editing = false;
    return true;
}

void CtfRulerTool::SetMode(int mode) {
    // Stored even when no 3D view is active; Activate starts the matching preview later.
    m_mode = mode;
    if (GetActive3DView() == nullptr)
        return;
    if (mode == 1 || mode == 2) {
        StartPreview();
    } else {
        // A held ruler stays held; without one the tool selects.
        m_creating = false;
        m_editing = true;
    }
    RefreshToolData(GetPropertiesIndex());
    // The Assistant says what the clicks now do.
    ShowAssistantTexts();
}

void CtfRulerTool::ShowAssistantTexts() {
    // The text follows the number of points already placed. A distance ruler goes from 8001018 to
    // 8001019 after its first click; an angle ruler goes through 8001020, 8001021 and 8001022.
    std::int32_t id = 8001018;
    if (m_creating) {
        if (m_mode == 1)
            id = m_pointIndex >= 1 ? 8001019 : 8001018;
        else if (m_mode == 2)
            id = m_pointIndex == 1 ? 8001021 : m_pointIndex == 2 ? 8001022 : 8001020;
    } else if (HeldRuler() != nullptr || m_mode == 0) {
        // Editing: the clicks select rulers and drag their ends.
        id = 8001017;
    } else {
        id = m_mode == 2 ? 8001020 : 8001018;
    }
    m_instructionId = id;
    const CqvMessageServer& messages = CqvMessageServer::GetInstance();
    SetAssistantTexts(messages.GetMessage(id), messages.GetMessage(kKeysText));
}

// Gives, in world coordinates, the points that stay put while another one moves, for SnapPoint to
// use as references. Dragging the start of a distance ruler yields its end and the reverse;
// dragging an apex yields both arm ends, and dragging an arm yields the apex. Before the first
// click, or with no point chosen, the list is empty.
std::vector<Vect> CtfRulerTool::FixedPoints() const {
    std::vector<Vect> points;
    if (m_heldDistanceRuler != nullptr) {
        const Vect start = m_heldDistanceRuler->LocalToWorld(m_heldDistanceRuler->GetStartPoint());
        const Vect end = m_heldDistanceRuler->LocalToWorld(m_heldDistanceRuler->GetEndPoint());
        if (m_creating) {
            if (m_pointIndex >= 1)
                points.push_back(start);
        } else if (m_pointIndex == 0) {
            points.push_back(end);
        } else if (m_pointIndex == 1) {
            points.push_back(start);
        }
    } else if (m_heldAngleRuler != nullptr) {
        const CsgAngleRuler& r = *m_heldAngleRuler;
        const Vect apex = r.LocalToWorld(r.GetApex());
        if (m_creating) {
            if (m_pointIndex >= 1)
                points.push_back(apex);
        } else if (m_pointIndex == 0) {
            points.push_back(r.LocalToWorld(r.GetFirstArmEnd()));
            points.push_back(r.LocalToWorld(r.GetSecondArmEnd()));
        } else if (m_pointIndex > 0) {
            points.push_back(apex);
        }
    }
    return points;
}

bool CtfRulerTool::SnapPoint(const CqvToolEvent& event, CsgDrawContext& context, Vect& out) {
    // The settings are read after the reset, and the references are set after both, so that each
    // step builds on a clean state.
    m_snap.Reset();
    m_snap.ReadSnapSettings(GetPropertiesIndex());
    const std::vector<Vect> fixed = FixedPoints();
    if (!fixed.empty()) {
        m_snap.referencePoints = fixed;
        m_snap.SetReferencePoint(fixed.front());
        m_snap.SetFacingPlaneAt(context, fixed.front());
    } else {
        m_snap.ResetFacing(context);
    }
    const CtfkToolProperties* record = GetToolProperties(GetPropertiesIndex());
    if (record != nullptr && record->GetSnapAxis())
        m_snap.SetAxes(nullptr);
    Vect hit;
    const bool found = m_snap.ComputeSnap(context.ToViewportPoint(event.GetPosition()), context, hit, nullptr,
                                          HeldRuler(), false);
    // Filled from the snap even when nothing was hit, so callers can move a point without looking
    // at the return value.
    out = m_snap.GetSnapPoint();
    return found;
}

void CtfRulerTool::OnMouseMove(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    // Outside creation no point follows the pointer; the hover test is run for the hit it leaves
    // in m_snap, and its result is not needed.
    if (!m_creating || m_editing) {
        IsOverAnyRuler(event);
        RedrawAllViews();
        return;
    }
    // Once a click has started a ruler in one view, moves in another view leave its points alone.
    if (m_clickView != nullptr && m_clickView != view) {
        RedrawAllViews();
        return;
    }
    if (UnpositionedShot(*view) || HeldRuler() == nullptr)
        return;
    Vect p;
    SnapPoint(event, *view->GetDrawContext(), p);
    if (m_heldDistanceRuler != nullptr) {
        // Rulers store their points in local coordinates, while snapping works in world
        // coordinates.
        const Vect local = m_heldDistanceRuler->WorldToLocal(p);
        // Before the first click the start follows the pointer, and the end is kept one unit away
        // so that the ruler has a direction. A local point of (2, 3, 0) gives an end at (3, 3, 0).
        if (m_pointIndex <= 0)
            m_heldDistanceRuler->SetPoints(local, local + Vect(1.0, 0.0, 0.0));
        else
            m_heldDistanceRuler->SetPoints(m_heldDistanceRuler->GetStartPoint(), local);
    } else {
        CsgAngleRuler& r = *m_heldAngleRuler;
        const Vect local = r.WorldToLocal(p);
        // The apex carries both arms along until it is fixed; after that, each click hands the
        // pointer to the next arm.
        if (m_pointIndex <= 0) {
            r.SetApex(local);
            r.SetFirstArmEnd(local + Vect(1.0, 0.0, 0.0));
            r.SetSecondArmEnd(local + Vect(0.0, 1.0, 0.0));
        } else if (m_pointIndex == 1) {
            r.SetFirstArmEnd(local);
        } else {
            r.SetSecondArmEnd(local);
        }
    }
    // The measure is stored in the properties record before RefreshToolData is called for that
    // record.
    PublishMeasure();
    RefreshToolData(GetPropertiesIndex());
    RedrawAllViews();
}

// Turns the preview into a scene object by handing over a copy. The held pointers are cleared
// before AddObject, because the selection notice can lead to Refresh and so to ClearRulers, which
// deletes whatever is held while m_editing is false.
void CtfRulerTool::FinishRuler() {
    m_pointIndex = -1;
    m_creating = false;
    CsgRuler* copy = nullptr;
    if (m_heldDistanceRuler != nullptr)
        copy = new CsgDistanceRuler(*m_heldDistanceRuler);
    else if (m_heldAngleRuler != nullptr)
        copy = new CsgAngleRuler(*m_heldAngleRuler);
    delete m_heldDistanceRuler;
    delete m_heldAngleRuler;
    m_heldDistanceRuler = nullptr;
    m_heldAngleRuler = nullptr;
    if (copy == nullptr)
        return;
    CsgKernel* kernel = GetSceneKernel();
    // With no kernel to take the copy, it still belongs to this method and must be deleted here.
    if (kernel == nullptr) {
        delete copy;
        return;
    }
    // The selection notice that follows makes the controller hold it again.
    kernel->AddObject(copy, true, false);
}

void CtfRulerTool::OnButtonDown(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr) {
        ShowAssistantTexts();
        return;
    }
    CsgDrawContext& context = *view->GetDrawContext();
    // The ends of the held ruler come first, so that pressing on one starts a drag rather than a
    // new selection.
    if (m_editing) {
        if (PickHeldRulerEnd(event))
            return;
        if (!IsOverAnyRuler(event))
            return;
        CsgScene* scene = GetScene();
        // IsOverAnyRuler stops at its first match, so m_snap still holds the ruler that it found.
        CsgTransformed* ruler = m_snap.GetHitEntity();
        if (scene == nullptr || ruler == nullptr)
            return;
        CqvCollection<CqvEntity*> selected;
        scene->GetSelectedEntities(selected);
        // The old selection is dropped silently, as in ClearEntitySelection, before the picked
        // ruler is selected.
        scene->DeselectEntities(selected, false);
        scene->SelectEntity(ruler, true);
        RefreshToolData(GetPropertiesIndex());
        return;
    }
    if (m_creating) {
        m_clickView = view;
        if (HeldRuler() != nullptr) {
            // A click fixes the point that the last move positioned and passes to the next one. A
            // distance ruler is finished when the index reaches 2, an angle ruler when it reaches
            // 3.
            ++m_pointIndex;
            if (m_heldDistanceRuler != nullptr && m_pointIndex >= 2) {
                FinishRuler();
            } else if (m_heldDistanceRuler != nullptr && m_pointIndex == 1) {
                // The fixed start becomes the reference for snapping the end.
                const Vect p = m_snap.GetSnapPoint();
                m_snap.referencePoints.assign(1, p);
                m_snap.SetReferencePoint(p);
            } else if (m_heldAngleRuler != nullptr && m_pointIndex >= 3) {
                FinishRuler();
            }
        }
        RedrawAllViews();
        ShowAssistantTexts();
        return;
    }
    // Neither creating nor editing: a ruler under the cursor is picked.
    m_snap.targetMask = 3;
    Vect out;
    if (!m_snap.ComputeSnap(context.ToViewportPoint(event.GetPosition()), context, out, nullptr, HeldRuler(),
                            false))
        return;
    auto* ruler = dynamic_cast<CsgRuler*>(m_snap.GetHitEntity());
    // Only kinds 1 and 2 can be held, and the kind also decides which static_cast below is valid.
    if (ruler == nullptr || (ruler->GetRulerKind() != 1 && ruler->GetRulerKind() != 2))
        return;
    m_heldDistanceRuler = ruler->GetRulerKind() == 1 ? static_cast<CsgDistanceRuler*>(ruler) : nullptr;
    m_heldAngleRuler = ruler->GetRulerKind() == 2 ? static_cast<CsgAngleRuler*>(ruler) : nullptr;
    PublishMeasure();
    if (CsgKernel* kernel = GetSceneKernel(); kernel != nullptr && kernel->GetMainKernel() != nullptr)
        kernel->GetMainKernel()->SelectOnly(ruler->GetId());
    RefreshToolData(GetPropertiesIndex());
    m_creating = false;
    m_dragging = false;
    m_pointIndex = -1;
    // Marks the picked ruler as the scene's, so that ClearRulers does not delete it.
    m_editing = true;
    RedrawAllViews();
    ShowAssistantTexts();
}

// Leaves the chosen point in m_pointIndex, where OnMouseDrag finds it; -1 means that no end was
// hit and a drag does nothing.
bool CtfRulerTool::PickHeldRulerEnd(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgRuler* ruler = HeldRuler();
    if (ruler == nullptr || view == nullptr)
        return false;
    m_pointIndex = -1;
    CsgDrawContext& context = *view->GetDrawContext();
    Vect hit;
    int mode = kVertexPickMode;
    int component = -1;
    if (ruler->PickAt(context.ToViewportPoint(event.GetPosition()), context, hit, mode, component) &&
        component >= 0) {
        m_pointIndex = component;
        // A distance ruler has only points 0 and 1, so higher components count as a miss. An angle
        // ruler treats them as its second arm: component 4 becomes 2, while for a distance ruler
        // component 2 becomes -1.
        if (m_heldAngleRuler != nullptr && m_pointIndex >= 3)
            m_pointIndex = 2;
        if (m_heldDistanceRuler != nullptr && m_pointIndex > 1)
            m_pointIndex = -1;
    }
    return m_pointIndex > -1;
}

// Snaps against one ruler at a time and stops at the first that is hit, so with overlapping rulers
// the order of the database decides, not the distance. On success m_snap keeps the hit for
// OnButtonDown.
bool CtfRulerTool::IsOverAnyRuler(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgScene* scene = GetScene();
    CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (view == nullptr || database == nullptr)
        return false;
    CsgDrawContext& context = *view->GetDrawContext();
    const CqvPoint viewport = context.ToViewportPoint(event.GetPosition());
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* ruler = dynamic_cast<CsgRuler*>(it.GetCurrent());
        if (ruler == nullptr)
            continue;
        m_snap.targetMask = 3;
        Vect out;
        if (m_snap.ComputeSnap(viewport, context, out, ruler, nullptr, false) &&
            m_snap.GetHitEntity() == ruler)
            return true;
    }
    return false;
}

void CtfRulerTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    // Dragging reshapes only a ruler whose end was picked; during creation the points follow plain
    // moves instead.
    if (view == nullptr || m_creating || m_pointIndex == -1 || HeldRuler() == nullptr)
        return;
    Vect p;
    SnapPoint(event, *view->GetDrawContext(), p);
    if (m_heldDistanceRuler != nullptr) {
        CsgDistanceRuler& r = *m_heldDistanceRuler;
        const Vect local = r.WorldToLocal(p);
        // Only the grabbed end gets the new point; the other is passed back unchanged.
        if (m_pointIndex == 0)
            r.SetPoints(local, r.GetEndPoint());
        else
            r.SetPoints(r.GetStartPoint(), local);
    } else {
        CsgAngleRuler& r = *m_heldAngleRuler;
        const Vect local = r.WorldToLocal(p);
        if (m_pointIndex == 0)
            r.SetApex(local);
        else if (m_pointIndex == 1)
            r.SetFirstArmEnd(local);
        else
            r.SetSecondArmEnd(local);
    }
    PublishMeasure();
    RefreshToolData(GetPropertiesIndex());
    RedrawAllViews();
}

void CtfRulerTool::OnButtonUp(const CqvToolEvent&) {
    m_dragging = false;
    ShowAssistantTexts();
    // Holds after the second click of an angle ruler or a drag of its second arm.
    if (m_pointIndex > 1) {
        m_snap.Reset();
        m_snap.ClearCandidates();
    }
}

// Rebuilds the held ruler from the database selection. Clearing comes first, which deletes a
// leftover preview but spares a scene ruler.
void CtfRulerTool::Refresh() {
    ClearRulers();
    CsgScene* scene = GetScene();
    CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (database == nullptr || !database->HasSelection(kEntityKind)) {
        // With nothing selected, kind 0 empties the published measure, and both state flags stay
        // false as ClearRulers left them.
        SetMeasure(0.0, 0);
        ShowAssistantTexts();
        return;
    }
    CqvDequeIterator<std::int32_t> it = database->GetSelection(kEntityKind);
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* ruler = dynamic_cast<CsgRuler*>(database->GetEntity(*it.GetCurrent()));
        // Selected entities that are not rulers, or are hidden, are skipped; the first suitable
        // ruler ends the search.
        if (ruler == nullptr || !ruler->IsSelected() || !ruler->IsShown())
            continue;
        if (ruler->GetRulerKind() == 1)
            m_heldDistanceRuler = static_cast<CsgDistanceRuler*>(ruler);
        else if (ruler->GetRulerKind() == 2)
            m_heldAngleRuler = static_cast<CsgAngleRuler*>(ruler);
        else
            continue;
        PublishMeasure();
        RefreshToolData(GetPropertiesIndex());
        m_creating = false;
        m_dragging = false;
        // No end is chosen until a press picks one.
        m_pointIndex = -1;
        m_editing = true;
        break;
    }
    // Nothing held: the tool selects rather than counting clicks for no ruler.
    if (HeldRuler() == nullptr)
        m_editing = true;
    ShowAssistantTexts();
}

void CtfRulerTool::OnToolPropertiesChanged() {
    RedrawAllViews();
    ShowAssistantTexts();
}

void CtfRulerTool::OnKeyDown(const CqvToolEvent& event) {
    CtfTool::OnKeyDown(event);
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    if (event.IsLogicalKey(kBackspaceKey) && m_creating) {
        // Going back from a distance ruler's end frees its start again. An angle ruler goes back
        // one point at a time, from 2 to 1 to 0, and stays at 0.
        if (m_heldDistanceRuler != nullptr)
            m_pointIndex = 0;
        else if (m_heldAngleRuler != nullptr)
            m_pointIndex = std::max(0, m_pointIndex - 1);
        ShowAssistantTexts();
    } else if (event.IsLogicalKey(kEnterKey)) {
        // Enter gives up the present ruler and begins a new one; a scene ruler being edited
        // remains in the scene.
        ClearRulers();
        if (GetActive3DView() == nullptr)
            return;
        if (!StartPreview()) {
            // Mode 0 has no ruler to place: the tool selects.
            m_creating = false;
            m_editing = true;
        }
        // Done silently, since a notice could lead to Refresh, which would throw away the preview
        // just made.
        ClearEntitySelection();
        ShowAssistantTexts();
        RedrawAllViews();
    }
    view->Redraw();
}

void CtfRulerTool::Activate() {
    // Forgets the view of an earlier ruler, which would otherwise keep OnMouseMove from following
    // the pointer in the other views.
    m_clickView = nullptr;
    // A ruler already held is kept; a preview is started only when there is none.
    if (HeldRuler() == nullptr && !StartPreview()) {
        m_creating = false;
        m_editing = true;
        m_pointIndex = -1;
    }
    RefreshToolData(GetPropertiesIndex());
    CtfTool::Activate();
}

void CtfRulerTool::Deactivate() {
    CtfTool::Deactivate();
    // Drops the preview before the tool rests, so that it is not drawn in the views while
    // inactive.
    ClearRulers();
    if (GetActive3DView() != nullptr)
        SetMeasure(0.0, 0);
    RefreshToolData(GetPropertiesIndex());
    ClearEntitySelection();
}

void CtfRulerTool::DrawInView(CqvView* view) {
    CtfTool::DrawInView(view);
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    CsgDrawContext* context = toolView != nullptr ? toolView->GetDrawContext() : nullptr;
    if (context == nullptr)
        return;
    // Yellow is the starting value handed to GetColorPreference.
    unsigned char rgb[3] = {255, 255, 0};
    GetColorPreference("TF-ToolColor", rgb);
    if (m_heldDistanceRuler != nullptr && m_heldDistanceRuler->IsVisible())
        DrawDistanceRuler(*context, rgb);
    else if (m_heldAngleRuler != nullptr && m_heldAngleRuler->IsVisible())
        DrawAngleRuler(*context, rgb);
}

// Draws the measure like a dimension in a technical drawing: an arrow parallel to the ruler, 12
// pixels to its side, with a short line joining each measured point to it.
void CtfRulerTool::DrawDistanceRuler(CsgDrawContext& context, const unsigned char rgb[3]) {
    const CsgDistanceRuler& r = *m_heldDistanceRuler;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glLineWidth(CsgDrawContext::GetLineWidth() / 2.0f);
    const Vect a = r.LocalToWorld(r.GetStartPoint());
    const Vect b = r.LocalToWorld(r.GetEndPoint());
    const Vect d = b - a;
    // Seen end-on the ruler still gets a side for its dimension line.
    Vect n = d.Cross(ViewDirection(context));
    // Looking along z at a ruler of (0, 0, 5), the first product is zero and the one with the x
    // axis gives (0, 5, 0).
    if (IsZero(n))
        n = d.Cross(Vect(1.0, 0.0, 0.0));
    // Needed for a ruler that itself runs along x: (2, 0, 0) crossed with the y axis gives (0, 0,
    // 2). A ruler of zero length stays at zero and gets no offset.
    if (IsZero(n))
        n = d.Cross(Vect(0.0, 1.0, 0.0));
    n = Unit(n);
    const double s = context.GetWorldSizeOfPixels(a, 12);
    const Vect o = n * s;
    const Vect a1 = a + o;
    const Vect b1 = b + o;
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    context.DrawArrow(a1, b1, s, 3.0, true);
    glBegin(GL_LINES);
    // The joining lines run half an offset past the arrow, so they end 18 pixels from the measured
    // points.
    const Vect ea = a1 + n * (s / 2.0);
    const Vect eb = b1 + n * (s / 2.0);
    glVertex3d(ea.x, ea.y, ea.z);
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
    glVertex3d(eb.x, eb.y, eb.z);
    glEnd();
    glPointSize(2.0f * CsgDrawContext::GetPointSize());
    glBegin(GL_POINTS);
    const Vect ends[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        // The index matches the point numbering of m_pointIndex, so the active end gets the
        // lighter colour; at -1 neither does.
        if (i == m_pointIndex)
            glColor4d(0.8, 0.8, 0.8, 0.8);
        else
            glColor4d(0.8, 0.4, 0.4, 0.7);
        glVertex3d(ends[i].x, ends[i].y, ends[i].z);
    }
    glEnd();
    // Before the first click the length is only that of the placeholder, so no number is shown.
    if (!(m_creating && m_pointIndex <= 0))
        DrawLabel(context, LabelPoint(context, (a + b) * 0.5, d), FormatLength(Length(d)));
    glPopAttrib();
}

// Draws the two arms first and adds the filled sector and the label only once both arms mean
// something.
void CtfRulerTool::DrawAngleRuler(CsgDrawContext& context, const unsigned char rgb[3]) {
    const CsgAngleRuler& r = *m_heldAngleRuler;
    // The colour buffer bit covers the blend function set further down, which the enable bit alone
    // would not restore.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(CsgDrawContext::GetLineWidth() / 2.0f);
    const Vect o = r.LocalToWorld(r.GetApex());
    const Vect p1 = r.LocalToWorld(r.GetFirstArmEnd());
    const Vect p2 = r.LocalToWorld(r.GetSecondArmEnd());
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    glBegin(GL_LINES);
    glVertex3d(o.x, o.y, o.z);
    glVertex3d(p1.x, p1.y, p1.z);
    glVertex3d(o.x, o.y, o.z);
    glVertex3d(p2.x, p2.y, p2.z);
    glEnd();
    glPointSize(2.0f * CsgDrawContext::GetPointSize());
    glBegin(GL_POINTS);
    const Vect points[3] = {o, p1, p2};
    for (int i = 0; i < 3; ++i) {
        if (i == m_pointIndex)
            glColor4d(0.8, 0.8, 0.8, 0.8);
        else
            glColor4d(0.8, 0.4, 0.4, 0.7);
        glVertex3d(points[i].x, points[i].y, points[i].z);
    }
    glEnd();
    // Until the second click the second arm is a placeholder and there is no angle to show. The
    // attributes must be popped on this path too, or the stack would grow with each redraw.
    if (m_creating && m_pointIndex <= 1) {
        glPopAttrib();
        return;
    }
    const Vect u = (p1 - o) * 0.5;
    // Halving the arms makes the sector reach halfway along the shorter one: arms of 4 and 10 give
    // a radius of 2.
    const Vect w = (p2 - o) * 0.5;
    // Half the shorter arm.
    const double radius = Length(u) > Length(w) ? Length(w) : Length(u);
    const Vect uu = Unit(u);
    const Vect ww = Unit(w);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // An alpha of 40 out of 255 lets the model show through the sector.
    glColor4ub(rgb[0], rgb[1], rgb[2], 40);
    glBegin(GL_POLYGON);
    glVertex3d(o.x, o.y, o.z);
    // Sweeps from the first arm to the second with weights whose squares add up to 1, which
    // follows a circle for perpendicular arms. At i = 64 they are 0.6 and 0.8; i = 0 lies on the
    // first arm and i = 100 on the second.
    for (int i = 0; i <= 100; i += 2) {
        const double t = i / 100.0;
        const double a = i == 100 ? 0.0 : std::sqrt(1.0 - t);
        const double b = std::sqrt(t);
        const Vect q = o + (uu * a + ww * b) * radius;
        glVertex3d(q.x, q.y, q.z);
    }
    glVertex3d(o.x, o.y, o.z);
    glEnd();
    glDisable(GL_BLEND);
    // The weights 0.8 and 0.6 also have squares that add up to 1, so the label sits inside the
    // sector at half its radius, slightly nearer the first arm.
    const Vect label = o + (uu * 0.8 + ww * 0.6) * (radius / 2.0);
    DrawLabel(context, LabelPoint(context, label, p1 - o), FormatAngle(r.GetAngle()));
    glPopAttrib();
}
