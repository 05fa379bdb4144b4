/*
 * Selects locators by click or rectangle and deletes their markers in a shot. A press stores its
 * viewport point, a drag may turn the gesture into a rectangle, and the release either queries the
 * scene with that rectangle or acts on the hovered locator. The hovered locator comes from the
 * last mouse move, as the release does not pick again. Selection changes go through the scene
 * kernel, marker deletion through the locator kernel.
 */
#include "tools/selection/CtfSelectLocatorTool.h"

#include "foundation/core/CqvCollection.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "shots/CqvLocatorKernel.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "tools/selection/tfSelectionSupport.h"

#include <set>

using namespace tfselect;

namespace {

constexpr std::int32_t kBackspaceKey = 1;

// The shot the view looks through, -1 when its camera is not locked on one.
std::int32_t ViewShotId(Ctf3DView_Itf* view) {
    // A missing view, context or camera gives the same -1 as an unlocked camera, so the caller has
    // one value to test.
    if (view == nullptr || view->GetDrawContext() == nullptr || view->GetDrawContext()->GetCamera() == nullptr)
        return -1;
    const CsgShotCamEditor editor(view->GetDrawContext()->GetCamera());
    return editor.IsLocked() ? editor.GetShotId() : -1;
}

} // namespace

CtfSelectLocatorTool::CtfSelectLocatorTool() {
    SetXorDrawing(false);
    SetOption(kDrawsWithContent, true);
}

CtfSelectLocatorTool::~CtfSelectLocatorTool() = default;

bool CtfSelectLocatorTool::AcceptsEvent(const CqvToolEvent& event) {
    if (ViewOf(event) == nullptr)
        return false;
    return CtfTool::AcceptsEvent(event);
}

void CtfSelectLocatorTool::OnButtonDown(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    m_pressPoint = view->GetDrawContext()->ToViewportPoint(event.GetPosition());
    m_rectangle = false;
}

void CtfSelectLocatorTool::OnMouseDrag(const CqvToolEvent& event) {
    if (Ctf3DView_Itf* view = ViewOf(event)) {
        const CqvPoint p = view->GetDrawContext()->ToViewportPoint(event.GetPosition());
        // Both coordinates must differ, as a rectangle without width or height has no area. From a
        // press at (100, 100), a drag to (140, 100) is still a click, while (140, 101) makes a
        // rectangle. The flag then holds until the next press, even if the pointer comes back.
        if (p.x != m_pressPoint.x && p.y != m_pressPoint.y)
            m_rectangle = true;
    }
    CtfTool::OnMouseDrag(event);
}

void CtfSelectLocatorTool::OnMouseMove(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgScene* scene = GetScene();
    if (view == nullptr || scene == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    CsgTransformed* object = nullptr;
    CqvVect3<double> hit;
    CsgLocator* hovered = nullptr;
    // Anything picked that is not a locator fails the cast and counts as no hover.
    if (scene->Pick(context.ToViewportPoint(event.GetPosition()), context, object, hit, kPickMode, nullptr))
        hovered = dynamic_cast<CsgLocator*>(object);
    // The views are invalidated only when the hover changes, so moving along one locator causes no
    // redraw.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        if (CtfToolHost_Itf* host = CtfGetToolHost())
            host->InvalidateAllViews();
    }
}

void CtfSelectLocatorTool::OnButtonUp(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgScene* scene = GetScene();
    CsgKernel* kernel = GetSceneKernel();
    if (view == nullptr || scene == nullptr || kernel == nullptr) {
        // The base gets the release on this early exit too, as it does at the end of the method.
        CqvTool::OnButtonUp(event);
        return;
    }
    CsgDrawContext& context = *view->GetDrawContext();
    const bool shift = Shift(event);
    const bool ctrl = Ctrl(event);
    if (m_rectangle) {
        const CqvRect rect = RectangleOf(m_pressPoint, context.ToViewportPoint(event.GetPosition()));
        CqvCollection<CsgTransformed*> objects;
        CqvCollection<int> indices;
        if (scene->SelectInRect(rect, context, objects, kPickMode, indices)) {
            m_hovered = nullptr;
            CqvCollection<CqvEntity*> locators;
            // The scene may report a locator more than once. The set lets only the first report
            // through and the list keeps the scene's order: A, B, A becomes A, B.
            std::set<const CsgLocator*> seen;
            for (int i = 0; i < objects.GetCount(); ++i)
                if (auto* locator = dynamic_cast<CsgLocator*>(objects[i]);
                    locator != nullptr && seen.insert(locator).second)
                    locators.Add(locator);
            // Ctrl is tested first: with both keys a rectangle removes.
            if (ctrl)
                kernel->EditTransformedSelection(locators, false);
            else if (shift)
                kernel->EditTransformedSelection(locators, true);
            else
                kernel->NewTransformedSelection(locators);
            RedrawAllViews();
        } else {
            // An empty rectangle clears the selection only without modifiers, so a missed Shift or
            // Ctrl drag leaves it as it was.
            if (!shift && !ctrl)
                kernel->ResetTransformedSelection();
            m_hovered = nullptr;
        }
    } else if (m_hovered != nullptr) {
        // Shift is tested first: with both keys a click adds.
        if (shift)
            kernel->EditTransformedSelection(m_hovered, true);
        else if (ctrl)
            kernel->EditTransformedSelection(m_hovered, false);
        else
            kernel->NewTransformedSelection(m_hovered);
        RedrawAllViews();
    } else if (!shift && !ctrl) {
        kernel->ResetTransformedSelection();
        RedrawAllViews();
    }
    CqvTool::OnButtonUp(event);
}

void CtfSelectLocatorTool::OnKeyDown(const CqvToolEvent& event) {
    // Other keys end here and are not passed to the base.
    if (!event.IsLogicalKey(kBackspaceKey))
        return;
    CsgScene* scene = GetScene();
    CqvLocatorKernel* locators = GetLocatorKernel();
    const std::int32_t shotId = ViewShotId(GetActive3DView());
    if (scene == nullptr || locators == nullptr || shotId == -1)
        return;
    CqvCollection<CqvEntity*> selected;
    // The locators come from the scene's selection, not from the hover, so those selected by other
    // means count too. Selected entities of other kinds are skipped.
    scene->GetSelectedEntities(selected);
    CqvCollection<CsgLocator*> chosen;
    for (int i = 0; i < selected.GetCount(); ++i)
        if (auto* locator = dynamic_cast<CsgLocator*>(selected[i]))
            chosen.Add(locator);
    if (chosen.GetCount() == 0)
        return;
    locators->DeleteMarkers(chosen, shotId);
    RedrawAllViews();
}

void CtfSelectLocatorTool::Activate() {
    // Whatever mode the scene was in, the tool puts it in object mode, and Deactivate does not
    // restore the earlier one.
    if (CsgScene* scene = GetScene())
        scene->SetSelectionMode(CsgScene::kObjectMode);
    CtfTool::Activate();
}

void CtfSelectLocatorTool::Deactivate() {
    // The pointer is not owned, so it is dropped here rather than kept while the tool is idle and
    // the locator may be deleted.
    m_hovered = nullptr;
    CtfTool::Deactivate();
}

void CtfSelectLocatorTool::DrawInView(CqvView* view) {
    CtfTool::DrawInView(view);
}
