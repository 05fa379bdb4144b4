/*
 * Lets the user pick two locators as the ends of a known distance and keeps the pair in step with
 * the world space. RecomputeFromWorldSpace loads a stored pair on activation; ApplyLocators writes
 * the tool's pair back and measures it. Pointer moves and drags run SnapAt, which leaves its
 * result in m_onLocator and m_snappedLocator for OnButtonUp to place. m_placedCount tells which
 * end is placed next and, during a drag, which end follows the pointer; DrawInView reads the same
 * fields. Without a world space, a button release only shows the assistant text.
 */
#include "tools/markers/CtfReferenceDistanceTool.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvLocator.h"
#include "foundation/text/CqvMessageServer.h"
#include "gl/CoglPort.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgIntersectionElement.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfToolView.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Registration is a side effect of initialising this constant. The constructor mentions the
// constant so that it does not count as unused.
const bool g_registered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfReferenceDistanceTool>("CtfReferenceDistanceTool");

constexpr std::int32_t kBackspaceKey = 1;
constexpr std::int32_t kEnterKey = 10;
constexpr std::int32_t kReferenceDistanceId = 15000555;
constexpr std::int32_t kApplyScaleId = 15000559;
constexpr std::int32_t kResetScaleId = 15000560;

using Vect = CtfTool::Vect;

// The scene locator of an entity id; -1 is no locator, never the first entity.
CsgLocator* SceneLocator(int id) {
    // Null comes back for a missing scene or database, an entity of another class, or a scene
    // locator with no database locator behind it. Callers therefore use this function as the test
    // of whether an id still names a usable locator.
    CsgScene* scene = GetScene();
    CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (database == nullptr || id == -1)
        return nullptr;
    auto* locator = dynamic_cast<CsgLocator*>(database->GetEntity(id));
    return locator != nullptr && locator->GetLocator() != nullptr ? locator : nullptr;
}

double Distance(const Vect& a, const Vect& b) {
    const Vect d = b - a;
    return std::sqrt(d.Dot(d));
}

} // namespace

// Null when neither source has a world space, so callers must test the result.
CsgWorldSpace* CtfDocumentWorldSpace() {
    if (CsgWorldSpace* space = GetWorldSpace())
        return space;
    CsgKernel* kernel = GetSceneKernel();
    return kernel != nullptr ? kernel->GetWorldSpace() : nullptr;
}

CtfReferenceDistanceTool::CtfReferenceDistanceTool() {
    (void)g_registered;
    // The CtfRulerTool constructor has already run and set its own index, so this call replaces
    // it.
    SetPropertiesIndex(kPropertiesIndex);
    m_snap.targetMask = 8;
    SetDrawsWhenInactive(true);
    SetDrawsInAllPanes(true);
}

CsgWorldSpace* CtfReferenceDistanceTool::FindWorldSpace() const {
    return CtfDocumentWorldSpace();
}

// The coordinates are read again on each call, so drawing follows a locator that has moved. The
// origin returned for a bad id looks like a real position, which is why callers test the ids
// before they measure.
Vect CtfReferenceDistanceTool::GetLocatorPosition(int locatorId) {
    const CsgLocator* object = SceneLocator(locatorId);
    const CqvLocator* locator = object != nullptr ? object->GetLocator() : nullptr;
    return locator != nullptr ? Vect(locator->m_x, locator->m_y, locator->m_z) : Vect();
}

// Announces that the apply and reset entries have changed; withValue adds the reference distance
// and is meant for callers that have just set it.
void CtfReferenceDistanceTool::NotifyButtons(bool withValue) {
    CsgKernel* kernel = GetSceneKernel();
    if (kernel == nullptr)
        return;
    if (withValue)
        kernel->NotifyDataChanged(kReferenceDistanceId, CsgKernel::kAllAspects);
    kernel->NotifyDataChanged(kResetScaleId, CsgKernel::kAllAspects);
    kernel->NotifyDataChanged(kApplyScaleId, CsgKernel::kAllAspects);
}

// Works in the opposite direction to ApplyLocators: the world space is the source and the tool's
// ids are the copy. Both are left holding the same cleaned pair.
bool CtfReferenceDistanceTool::RecomputeFromWorldSpace() {
    m_locatorIds[0] = m_locatorIds[1] = -1;
    m_worldSpace = FindWorldSpace();
    if (m_worldSpace == nullptr)
        return false;
    // The ids as stored, whatever the orientation; only ids that name no
    // locator (any more) are cleared.
    const bool wasSet = m_worldSpace->IsScaleDefined();
    // Valid ids move to the front, so a lone end always sits in slot 0, where the next click
    // expects it. Stored ids of -1 and 7 become 7 and -1 with kept at 1.
    int kept = 0;
    for (int i = 0; i < 2; ++i) {
        const int id = m_worldSpace->m_scalePoints[i];
        m_worldSpace->m_scalePoints[i] = -1;
        if (SceneLocator(id) != nullptr)
            m_locatorIds[kept++] = id;
    }
    m_worldSpace->m_scalePoints[0] = m_locatorIds[0];
    m_worldSpace->m_scalePoints[1] = m_locatorIds[1];
    // The same locator in both slots counts as two placed ends but not as a measurable pair.
    const bool both = kept == 2 && m_locatorIds[0] != m_locatorIds[1];
    m_placedCount = kept;
    // The value 1.0 stands in while there is no pair, so the stored distance is not zero.
    m_measuredDistance =
        both ? Distance(GetLocatorPosition(m_locatorIds[0]), GetLocatorPosition(m_locatorIds[1])) : 1.0;
    m_worldSpace->SetScaleDistance(m_measuredDistance);
    // A value typed for a pair that still stands survives a tool switch.
    if (!(wasSet && both))
        m_worldSpace->SetReferenceDistance(m_measuredDistance);
    return both;
}

// Copies the tool's ids to the world space even when one of them is still -1, so a first click
// already stores a half pair.
void CtfReferenceDistanceTool::ApplyLocators() {
    m_worldSpace = FindWorldSpace();
    if (m_worldSpace == nullptr)
        return;
    // Must be read before the scale points change, because the test below looks for the step from
    // undefined to defined.
    const bool wasSet = m_worldSpace->IsScaleDefined();
    m_worldSpace->m_scalePoints[0] = m_locatorIds[0];
    m_worldSpace->m_scalePoints[1] = m_locatorIds[1];
    const bool both = SceneLocator(m_locatorIds[0]) != nullptr && SceneLocator(m_locatorIds[1]) != nullptr;
    m_measuredDistance =
        both ? Distance(GetLocatorPosition(m_locatorIds[0]), GetLocatorPosition(m_locatorIds[1])) : 1.0;
    m_worldSpace->SetScaleDistance(m_measuredDistance);
    // A new pair starts at scale 1 until the user types its true distance;
    // moving an end of a standing pair keeps what was typed.
    if (!wasSet && m_worldSpace->IsScaleDefined()) {
        m_worldSpace->SetReferenceDistance(m_measuredDistance);
        NotifyButtons(true);
    }
}

// Leaves the end under the pointer in m_hoverIndex, which OnButtonDown takes as the end to drag
// and DrawInView highlights. Both ends must be set, otherwise nothing is hit.
bool CtfReferenceDistanceTool::HitTestEnds(const CqvPoint& viewport, CsgDrawContext& context) {
    m_hoverIndex = -1;
    if (m_worldSpace == nullptr || m_locatorIds[0] == -1 || m_locatorIds[1] == -1)
        return false;
    // The loop does not stop at a hit, so the second end wins when both are in reach. The limit is
    // exclusive: offsets of 3 and 4 pixels give a distance of 5, which misses with a pick size of
    // 5.
    for (int i = 0; i < 2; ++i) {
        const Vect p = GetLocatorPosition(m_locatorIds[i]);
        const CqvPoint w = context.ProjectToWindow(CsgDrawContext::Homogeneous{p.x, p.y, p.z, 1.0});
        const double dx = w.x - viewport.x;
        const double dy = w.y - viewport.y;
        if (context.GetPickSize() > std::sqrt(dx * dx + dy * dy))
            m_hoverIndex = i;
    }
    return m_hoverIndex != -1;
}

// The result of the snap is in m_onLocator and m_snappedLocator. The return value only says that a
// snap was attempted, and is true over empty space too.
bool CtfReferenceDistanceTool::SnapAt(const CqvToolEvent& event, Ctf3DView_Itf& view) {
    CsgDrawContext& context = *view.GetDrawContext();
    m_snap.Reset();
    m_snap.ResetFacing(context);
    m_snap.targetMask = 8;
    // Cleared before the early return, so a view that cannot be snapped in does not keep the
    // locator of an earlier snap.
    m_onLocator = false;
    m_snappedLocator = -1;
    const CsgCamera* camera = context.GetCamera();
    if (camera != nullptr && camera->IsLocked() && !camera->IsPositioned())
        return false;
    Vect out;
    const bool found = m_snap.ComputeSnap(context.ToViewportPoint(event.GetPosition()), context, out, nullptr,
                                          nullptr, false);
    // Taken even without a locator hit, because DrawInView uses it for the loose end of the arrow.
    m_currentPoint = m_snap.GetSnapPoint();
    if (found && m_snap.GetHitKind() == CsgIntersectionElement::kLocator &&
        m_snap.GetHitEntity() != nullptr && SceneLocator(m_snap.GetHitEntity()->GetId()) != nullptr) {
        m_onLocator = true;
        m_snappedLocator = m_snap.GetHitEntity()->GetId();
    }
    return true;
}

// A press only chooses an end to drag, and only once both ends are placed; new ends are placed on
// release.
void CtfReferenceDistanceTool::OnButtonDown(const CqvToolEvent& event) {
    m_dragging = false;
    m_dragIndex = -1;
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    const CsgCamera* camera = context.GetCamera();
    if (camera != nullptr && camera->IsLocked() && !camera->IsPositioned())
        return;
    if (m_placedCount == 2 && HitTestEnds(context.ToViewportPoint(event.GetPosition()), context))
        m_dragIndex = m_hoverIndex;
}

void CtfReferenceDistanceTool::OnMouseMove(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    // While an end is missing the pointer looks for a locator; once both are placed it looks for
    // an end to grab.
    if (m_placedCount < 2) {
        SnapAt(event, *view);
    } else {
        CsgDrawContext& context = *view->GetDrawContext();
        HitTestEnds(context.ToViewportPoint(event.GetPosition()), context);
    }
    RedrawAllViews();
}

void CtfReferenceDistanceTool::OnMouseDrag(const CqvToolEvent& event) {
    m_dragging = true;
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr || m_dragIndex == -1)
        return;
    SnapAt(event, *view);
    // The count becomes the index of the dragged end, because DrawInView reads 0 as the first end
    // following the pointer and 1 as the second. OnButtonUp sets the count again.
    m_placedCount = m_dragIndex;
    RedrawAllViews();
}

void CtfReferenceDistanceTool::OnButtonUp(const CqvToolEvent& event) {
    if (m_worldSpace == nullptr) {
        // The click is told why it did nothing.
        ShowAssistantTexts();
        return;
    }
    if (ViewOf(event) != nullptr) {
        // Refers to the last SnapAt, run by a move or a drag; the release itself does not snap.
        if (m_onLocator) {
            if (m_dragIndex == 0 || m_dragIndex == 1) {
                m_locatorIds[m_dragIndex] = m_snappedLocator;
                m_placedCount = m_dragIndex + 1;
                m_dragIndex = -1;
                ApplyLocators();
            } else if (m_placedCount == 0 || m_placedCount == 1) {
                // The count is also the free slot: at 0 the locator goes into slot 0 and the count
                // becomes 1, so the next one goes into slot 1.
                m_locatorIds[m_placedCount] = m_snappedLocator;
                ++m_placedCount;
                ApplyLocators();
            } else {
                ApplyLocators();
            }
        } else {
            // An unfinished drag is undone.
            m_locatorIds[0] = m_worldSpace->m_scalePoints[0];
            m_locatorIds[1] = m_worldSpace->m_scalePoints[1];
            // The drag replaced the count with an end index, so it is counted again from the
            // restored ids: two valid ids give 2.
            if (m_dragIndex != -1)
                m_placedCount = (m_locatorIds[0] != -1 ? 1 : 0) + (m_locatorIds[1] != -1 ? 1 : 0);
            m_dragIndex = -1;
        }
    }
    m_dragging = false;
    NotifyButtons(false);
    if (ViewOf(event) != nullptr)
        RedrawAllViews();
    ShowAssistantTexts();
}

void CtfReferenceDistanceTool::OnKeyDown(const CqvToolEvent& event) {
    CtfTool::OnKeyDown(event);
    if (ViewOf(event) == nullptr)
        return;
    if (event.IsLogicalKey(kBackspaceKey)) {
        // Removes the end placed last: a count of 2 becomes 1 and slot 1 is emptied. The branch
        // for a negative count keeps the index below within the array.
        if (--m_placedCount < 0) {
            m_dragIndex = -1;
            m_placedCount = 0;
            m_locatorIds[0] = m_locatorIds[1] = -1;
        }
        m_locatorIds[m_placedCount] = -1;
        ShowAssistantTexts();
        RedrawAllViews();
    } else if (event.IsLogicalKey(kEnterKey)) {
        // Enter has an effect only once the world space reports a defined scale.
        if (m_worldSpace == nullptr || !m_worldSpace->IsScaleDefined())
            return;
        if (CsgScene* scene = GetScene())
            scene->ApplyCoordinateSystem();
        NotifyButtons(false);
    }
}

void CtfReferenceDistanceTool::Activate() {
    // Calls CtfTool directly and passes over CtfRulerTool::Activate, which would create a preview
    // ruler.
    CtfTool::Activate();
    m_worldSpace = FindWorldSpace();
    if (m_worldSpace == nullptr) {
        ShowAssistantTexts();
        return;
    }
    m_measuredDistance = 1.0;
    m_dragIndex = -1;
    RecomputeFromWorldSpace();
    ShowAssistantTexts();
}

void CtfReferenceDistanceTool::Deactivate() {
    // The clean-up in CtfRulerTool::Deactivate is passed over as well, so the entity selection is
    // left alone. The pair stays and is still drawn, since the tool draws when inactive.
    CtfTool::Deactivate();
}

void CtfReferenceDistanceTool::Reset() {
    RecomputeFromWorldSpace();
}

void CtfReferenceDistanceTool::ShowAssistantTexts() {
    const CqvMessageServer& messages = CqvMessageServer::GetInstance();
    if (m_worldSpace == nullptr) {
        // The scale belongs to the world space: without one the clicks do nothing.
        SetAssistantTexts(CqvString("Define the world space first: Scene > Define World Space Tool, or Scene > "
                                    "Define Reference Distance, which starts it."),
                          messages.GetMessage(kKeysText));
        return;
    }
    // The second slot is tested first, because it is normally filled after the first and so marks
    // the later step.
    std::int32_t id = 8001024;
    if (m_locatorIds[1] != -1)
        id = 8001026;
    else if (m_locatorIds[0] != -1)
        id = 8001025;
    m_instructionId = id;
    SetAssistantTexts(messages.GetMessage(id), messages.GetMessage(kKeysText));
}

void CtfReferenceDistanceTool::DrawInView(CqvView* view) {
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    CsgDrawContext* context = toolView != nullptr ? toolView->GetDrawContext() : nullptr;
    if (context == nullptr || m_worldSpace == nullptr)
        return;
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT);
    // Without the depth test the arrow and label stay visible through the model.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    unsigned char rgb[3] = {255, 255, 0};
    GetColorPreference("TF-ToolColor", rgb);
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    glLineWidth(CsgDrawContext::GetLineWidth() / 2.0f);
    const bool first = m_locatorIds[0] != -1;
    const bool second = m_locatorIds[1] != -1;
    // An end not yet placed is drawn at the last snap point, so after the first click the arrow
    // stretches from the locator to the pointer.
    Vect a = first ? GetLocatorPosition(m_locatorIds[0]) : m_currentPoint;
    Vect b = second ? GetLocatorPosition(m_locatorIds[1]) : m_currentPoint;
    // With no end placed both points coincide, so a short diagonal arrow marks the pointer
    // instead.
    if (!first && !second) {
        const double s = context->GetWorldSizeOfPixels(a, 20);
        b = a + Vect(s, s, s);
    }
    if (m_dragging) {
        if (m_placedCount == 0)
            a = m_currentPoint;
        else if (m_placedCount == 1)
            b = m_currentPoint;
    }
    if (m_hoverIndex == 0 || m_hoverIndex == 1) {
        const Vect p = GetLocatorPosition(m_locatorIds[m_hoverIndex]);
        glColor3ub(255, 255, 255);
        glPointSize(6.0f);
        glBegin(GL_POINTS);
        glVertex3d(p.x, p.y, p.z);
        glEnd();
    }
    const Vect d = b - a;
    // Two coinciding ends give no direction to draw an arrow along.
    if (std::sqrt(d.Dot(d)) > 0.0)
        context->DrawArrow(a, b, context->GetWorldSizeOfPixels(a, 12), 3.0, true);
    Vect m = (a + b) * 0.5;
    const CsgCamera* camera = context->GetCamera();
    const Vect v =
        camera != nullptr ? camera->LocalToWorldVector(Vect(0.0, 0.0, -1.0)) : Vect(0.0, 0.0, -1.0);
    // The cross product is perpendicular to both the arrow and the line of sight, so the label
    // moves sideways on the screen. For an arrow seen end-on it vanishes, and the label stays at
    // the middle.
    const Vect side = d.Cross(v);
    const double sideLength = std::sqrt(side.Dot(side));
    if (sideLength > 1e-10)
        m = m + side * (context->GetWorldSizeOfPixels(m, 10) / sideLength);
    const CqvString text = FormatLength(std::sqrt(d.Dot(d)));
    context->DrawLabelBackground(m, m, text);
    // The colour must be set before glRasterPos3d, which records the current colour for the text.
    glColor3ub(0, 0, 0);
    glRasterPos3d(m.x, m.y, m.z);
    if (CoglPort* port = context->GetPort())
        port->DrawString(text);
    glPopAttrib();
}
