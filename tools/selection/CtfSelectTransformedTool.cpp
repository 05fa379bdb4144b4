/*
 * Selects placed objects by click or rectangle and deletes the markers of selected locators.
 * UpdateHover picks the object under the pointer on each move and once more at the release, so a
 * click acts on what lies under the release point. A rectangle asks the scene for its contents
 * instead and ignores the hover. The hit point saved with the hover is what GetSnapPoint hands
 * out.
 */
#include "tools/selection/CtfSelectTransformedTool.h"

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "shots/CqvLocatorKernel.h"
#include "tools/selection/tfSelectionSupport.h"

#include <set>

using namespace tfselect;

namespace {

constexpr std::int32_t kBackspaceKey = 1;

// Returns a shot id only while the view's camera is locked on a shot. In all other cases, a null
// view included, the result is -1, on which OnKeyDown stops.
std::int32_t ViewShotId(Ctf3DView_Itf* view) {
    if (view == nullptr || view->GetDrawContext() == nullptr || view->GetDrawContext()->GetCamera() == nullptr)
        return -1;
    const CsgShotCamEditor editor(view->GetDrawContext()->GetCamera());
    return editor.IsLocked() ? editor.GetShotId() : -1;
}

} // namespace

CtfSelectTransformedTool::CtfSelectTransformedTool() {
    SetOption(kDrawsWithContent, true);
}

CtfSelectTransformedTool::~CtfSelectTransformedTool() = default;

void CtfSelectTransformedTool::OnButtonDown(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    m_pressPoint = view->GetDrawContext()->ToViewportPoint(event.GetPosition());
    // The flag must be cleared on each press, since a release does not clear it.
    m_rectangle = false;
}

void CtfSelectTransformedTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    const CqvPoint p = view->GetDrawContext()->ToViewportPoint(event.GetPosition());
    // A drag along one axis stays a click: from (50, 50), reaching (50, 90) changes nothing, while
    // (51, 90) sets the flag for the rest of the gesture.
    if (p.x != m_pressPoint.x && p.y != m_pressPoint.y)
        m_rectangle = true;
}

void CtfSelectTransformedTool::OnMouseMove(const CqvToolEvent& event) {
    UpdateHover(event);
}

void CtfSelectTransformedTool::UpdateHover(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgScene* scene = GetScene();
    if (view == nullptr || scene == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    CsgTransformed* object = nullptr;
    Vect hit;
    if (scene->Pick(context.ToViewportPoint(event.GetPosition()), context, object, hit, kPickMode, nullptr) &&
        object != nullptr) {
        m_hovered = object;
        m_hitPoint = hit;
        RedrawAllViews();
    } else {
        // Only the hovered object is forgotten on a miss. The hit point keeps its last value, the
        // origin before the first hit, so GetSnapPoint still has a point to give.
        m_hovered = nullptr;
    }
}

void CtfSelectTransformedTool::OnButtonUp(const CqvToolEvent& event) {
    // The hover is refreshed before the null checks and the rectangle branch, so the click branch
    // below never uses an object from an older move.
    UpdateHover(event);
    Ctf3DView_Itf* view = ViewOf(event);
    CsgScene* scene = GetScene();
    CsgKernel* kernel = GetSceneKernel();
    if (view == nullptr || scene == nullptr || kernel == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    const bool shift = Shift(event);
    const bool ctrl = Ctrl(event);
    if (m_rectangle) {
        const CqvRect rect = RectangleOf(m_pressPoint, context.ToViewportPoint(event.GetPosition()));
        CqvCollection<CsgTransformed*> objects;
        CqvCollection<int> indices;
        scene->SelectInRect(rect, context, objects, kPickMode, indices);
        CqvCollection<CqvEntity*> found;
        // An object reported twice is added once, in the place of its first report.
        std::set<const CsgTransformed*> seen;
        for (int i = 0; i < objects.GetCount(); ++i)
            if (seen.insert(objects[i]).second)
                found.Add(objects[i]);
        // The number of distinct objects decides here, not the result of SelectInRect. With none
        // found, a plain rectangle clears the selection and one with Shift or Ctrl leaves it
        // alone.
        if (found.GetCount() > 0) {
            // Ctrl is tested before Shift, so a rectangle with both keys removes. The click branch
            // below tests them the other way round, and a click with both keys adds.
            if (ctrl)
                kernel->EditTransformedSelection(found, false);
            else if (shift)
                kernel->EditTransformedSelection(found, true);
            else
                kernel->NewTransformedSelection(found);
            RedrawAllViews();
        } else if (!shift && !ctrl) {
            kernel->ResetTransformedSelection();
        }
        // The rectangle ends without a hovered object; the next mouse move picks one again.
        m_hovered = nullptr;
        return;
    }
    if (m_hovered != nullptr) {
        if (shift)
            kernel->EditTransformedSelection(m_hovered, true);
        else if (ctrl)
            kernel->EditTransformedSelection(m_hovered, false);
        else
            kernel->NewTransformedSelection(m_hovered);
        return;
    }
    // A click on empty space clears the selection only when neither key is held, so a near miss
    // while adding or removing costs nothing.
    if (!shift && !ctrl) {
        kernel->ResetTransformedSelection();
        RedrawAllViews();
    }
}

void CtfSelectTransformedTool::OnKeyDown(const CqvToolEvent& event) {
    // The base sees each key first, before the test for the one handled here.
    CtfTool::OnKeyDown(event);
    if (!event.IsLogicalKey(kBackspaceKey))
        return;
    CsgScene* scene = GetScene();
    CqvLocatorKernel* locators = GetLocatorKernel();
    const std::int32_t shotId = ViewShotId(GetActive3DView());
    if (scene == nullptr || locators == nullptr || shotId == -1)
        return;
    CqvCollection<CqvEntity*> selected;
    scene->GetSelectedEntities(selected);
    CqvCollection<CsgLocator*> chosen;
    for (int i = 0; i < selected.GetCount(); ++i)
        if (auto* locator = dynamic_cast<CsgLocator*>(selected[i]))
            chosen.Add(locator);
    // Without a selected locator neither the kernel call nor the redraw takes place.
    if (chosen.GetCount() > 0) {
        locators->DeleteMarkers(chosen, shotId);
        RedrawAllViews();
    }
}

void CtfSelectTransformedTool::Deactivate() {
    m_hovered = nullptr;
}

void CtfSelectTransformedTool::DrawInView(CqvView* view) {
    CtfTool::DrawInView(view);
}
