/*
 * Keeps a corner as three slots, with slot 1 for the centre and slots 0 and 2 for the branches,
 * and fills them from picked locators. Pointer events run through Track, which stores the view,
 * pointer place and hovered locator that the drawing and the assistant texts read. A button
 * release commits the hovered locator to the current slot. The first click ties the unfinished
 * corner to its view, and clicks in another view are refused. Once no slot is free, the constraint
 * goes to the locator kernel and the state is reset for the next corner.
 */
#include "tools/markers/CtfCornerCalibMarkerTool.h"

#include "database/shots/CqvMarker.h"
#include "database/shots/CqvPointConstraint.h"
#include "foundation/core/CqvCollection.h"
#include "foundation/text/CqvMessageServer.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgScene.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "shots/CqvLocatorKernel.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfToolView.h"
#include "tools/core/tfRightAngleMark.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>

namespace {

// Runs during static initialisation and registers the tool under the same string that GetClassName
// returns, so the two must stay equal.
const bool g_registered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfCornerCalibMarkerTool>("CtfCornerCalibMarkerTool");

constexpr int kLocatorPickMode = 9;
constexpr std::int32_t kBackspaceKey = 1;
constexpr std::int32_t kEscapeKey = 12;
constexpr std::int32_t kLeftKey = 18;
constexpr std::int32_t kRightKey = 20;

// Gives null both for a pane that is no 3D view and for one without a draw context, so callers
// that test the result can dereference GetDrawContext() directly.
Ctf3DView_Itf* ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

// A missing view or camera counts as unlocked, which makes OnButtonUp refuse the click.
bool IsLockedView(Ctf3DView_Itf* view) {
    CsgCamera* camera = view != nullptr ? view->GetDrawContext()->GetCamera() : nullptr;
    return camera != nullptr && CsgShotCamEditor(camera).IsLocked();
}

void RedrawView(Ctf3DView_Itf* view) {
    if (view != nullptr)
        view->Redraw();
}

} // namespace

CtfCornerCalibMarkerTool::CtfCornerCalibMarkerTool() {
    (void)g_registered;
    SetPropertiesIndex(0);
    // DrawInView is therefore called for panes the corner does not belong to, and has to reject
    // them itself.
    SetDrawsInAllPanes(true);
}

CtfCornerCalibMarkerTool::~CtfCornerCalibMarkerTool() = default;

// Ids and clicked flags are indexed by slot, while the history lists slots in click order; all
// three must be reset together. Slot 1 becomes current again because a corner starts with its
// centre.
void CtfCornerCalibMarkerTool::ResetCorner() {
    m_cornerLocatorIds.assign(3, -1);
    m_cornerClicked.assign(3, 0);
    m_clickHistory.clear();
    m_currentSlot = 1;
    m_pointerPoint = CqvPoint(0, 0);
    m_paneRect = CqvRect();
    m_moveView = nullptr;
    m_clickView = nullptr;
    m_hoveredLocator = nullptr;
    m_viewLocked = false;
}

bool CtfCornerCalibMarkerTool::AnyClicked() const {
    return std::any_of(m_cornerClicked.begin(), m_cornerClicked.end(), [](int c) { return c != 0; });
}

// Takes the first unclicked slot in the given order. When all three are clicked it returns false
// and leaves the current slot alone, which OnButtonUp reads as a finished corner.
bool CtfCornerCalibMarkerTool::MoveToFreeSlot(const int order[3]) {
    for (int i = 0; i < 3; ++i)
        if (m_cornerClicked[static_cast<std::size_t>(order[i])] == 0) {
            m_currentSlot = order[i];
            return true;
        }
    return false;
}

bool CtfCornerCalibMarkerTool::NextFreeSlot() {
    // From slot 1 the order is 2, 0, 1, so plain clicking fills the centre and then both branches.
    // The current slot comes last: if it is the one still free, the tool stays on it.
    const int order[3] = {(m_currentSlot + 1) % 3, (m_currentSlot + 2) % 3, m_currentSlot};
    return MoveToFreeSlot(order);
}

bool CtfCornerCalibMarkerTool::PreviousFreeSlot() {
    // Adding 2 modulo 3 steps back by one without a negative remainder: from slot 0 the order is
    // 2, 1, 0.
    const int order[3] = {(m_currentSlot + 2) % 3, (m_currentSlot + 1) % 3, m_currentSlot};
    return MoveToFreeSlot(order);
}

void CtfCornerCalibMarkerTool::UpdateLocked(const CqvToolEvent& event) {
    m_viewLocked = IsLockedView(ViewOf(event));
}

// The hover is cleared first, so each early return leaves no locator to click. A picked locator
// counts when it has a marker in the shot of this view's camera, as the constraint is about
// markers seen together in one image.
void CtfCornerCalibMarkerTool::UpdateHover(const CqvToolEvent& event) {
    m_hoveredLocator = nullptr;
    Ctf3DView_Itf* view = ViewOf(event);
    CsgScene* scene = GetScene();
    if (view == nullptr || scene == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    CsgTransformed* object = nullptr;
    CqvVect3<double> hit;
    if (!scene->Pick(context.ToViewportPoint(event.GetPosition()), context, object, hit, kLocatorPickMode,
                     nullptr))
        return;
    auto* locator = dynamic_cast<CsgLocator*>(object);
    if (locator == nullptr || locator->GetMarkerInCameraShot(context.GetCamera()) == nullptr)
        return;
    // One locator takes only one slot of a corner.
    for (int slot = 0; slot < 3; ++slot)
        if (m_cornerClicked[static_cast<std::size_t>(slot)] != 0 &&
            m_cornerLocatorIds[static_cast<std::size_t>(slot)] == locator->GetId())
            return;
    m_hoveredLocator = locator;
}

// Hover and lock state are refreshed before the texts, which are chosen from them. The pointer is
// stored in the pane's logical coordinates, the system in which DrawInView draws the free end of
// the mark.
void CtfCornerCalibMarkerTool::Track(const CqvToolEvent& event) {
    m_moveView = ViewOf(event);
    if (CqvPane* pane = event.GetPane()) {
        CqvPoint point = event.GetPosition();
        pane->ClientToLogical(point);
        m_pointerPoint = point;
        pane->GetClientRect(m_paneRect);
    }
    UpdateHover(event);
    UpdateLocked(event);
    ShowAssistantTexts();
    RedrawView(m_moveView);
}

// The hover and the lock are worked out anew from the release position, so the click counts where
// the button comes up and not where it went down.
void CtfCornerCalibMarkerTool::OnButtonUp(const CqvToolEvent& event) {
    UpdateHover(event);
    UpdateLocked(event);
    Ctf3DView_Itf* view = ViewOf(event);
    if (view != nullptr && m_hoveredLocator != nullptr) {
        if (!m_viewLocked)
            return;
        // Tested before the slot is marked below; afterwards AnyClicked would be true and the
        // first click could not set the view.
        if (!AnyClicked())
            m_clickView = view;
        else if (view != m_clickView) {
            ShowAssistantTexts();
            return;
        }
        const auto slot = static_cast<std::size_t>(m_currentSlot);
        m_cornerLocatorIds[slot] = m_hoveredLocator->GetId();
        m_cornerClicked[slot] = 1;
        m_clickHistory.push_back(m_currentSlot);
        if (!NextFreeSlot())
            CompleteCorner();
        RedrawView(view);
    }
    ShowAssistantTexts();
}

// Resets the corner even when there is no kernel to take the constraint, so the tool is ready for
// a new one in either case.
void CtfCornerCalibMarkerTool::CompleteCorner() {
    CqvLocatorKernel* kernel = GetLocatorKernel();
    if (kernel != nullptr) {
        auto constraint = std::make_unique<CqvPointConstraint>(CqvPointConstraint::kRightAngle);
        constraint->SetName("Right angle");
        constraint->SetAngle(kRightAngle);
        // The ids go in by slot and not by click order, which keeps the centre in the middle.
        // Clicking locators 7, 8 and 9 without the arrow keys fills slots 1, 2 and 0, so they are
        // added as 9, 7, 8.
        for (int id : m_cornerLocatorIds)
            constraint->AddLocatorId(id);
        kernel->BeginActionGroup(CqvString(""));
        // The kernel's action takes the constraint over.
        kernel->AddGeometricConstraint(constraint.release());
        // The optional calibration runs inside the open action group, so it belongs to the same
        // undo step as the constraint.
        if (GetIntPreference("TF-ProgressiveCalibration", 0) != 0)
            if (CsgKernel* sceneKernel = GetSceneKernel())
                sceneKernel->Calibrate(1);
        kernel->EndActionGroup();
    }
    // ResetCorner wipes these three as well, and DrawInView draws nothing without them; they are
    // carried over so that the next corner's preview shows before the mouse moves again.
    const CqvPoint pointer = m_pointerPoint;
    const CqvRect rect = m_paneRect;
    Ctf3DView_Itf* moveView = m_moveView;
    ResetCorner();
    // The pointer stays where it is: the preview follows it on.
    m_pointerPoint = pointer;
    m_paneRect = rect;
    m_moveView = moveView;
}

void CtfCornerCalibMarkerTool::OnKeyDown(const CqvToolEvent& event) {
    CtfTool::OnKeyDown(event);
    UpdateHover(event);
    UpdateLocked(event);
    if (event.IsLogicalKey(kBackspaceKey)) {
        if (!m_clickHistory.empty()) {
            // Backspace frees the slot clicked last and makes it current, even if the arrow keys
            // have moved on since. With the last click gone the view is released too, and the
            // corner may start in another one.
            const int slot = m_clickHistory.back();
            m_clickHistory.pop_back();
            m_cornerLocatorIds[static_cast<std::size_t>(slot)] = -1;
            m_cornerClicked[static_cast<std::size_t>(slot)] = 0;
            m_currentSlot = slot;
            if (m_clickHistory.empty())
                m_clickView = nullptr;
        }
        RedrawAllViews();
    } else if (event.IsLogicalKey(kLeftKey)) {
        PreviousFreeSlot();
        RedrawAllViews();
    } else if (event.IsLogicalKey(kRightKey)) {
        NextFreeSlot();
        RedrawAllViews();
    } else if (event.IsLogicalKey(kEscapeKey)) {
        RedrawAllViews();
    }
    ShowAssistantTexts();
}

void CtfCornerCalibMarkerTool::Activate() {
    // Starts with nothing selected, so no earlier selection is mixed up with the locators picked
    // here.
    if (CsgScene* scene = GetScene()) {
        CqvCollection<CqvEntity*> selected;
        scene->GetSelectedEntities(selected);
        if (selected.GetCount() > 0)
            scene->DeselectEntities(selected, true);
    }
    CqvTool::Activate();
    ShowAssistantTexts();
}

void CtfCornerCalibMarkerTool::Deactivate() {
    CtfTool::Deactivate();
    // The reset comes before the redraw: with no view under the pointer, DrawInView returns early
    // and the unfinished mark disappears.
    ResetCorner();
    RedrawView(GetActive3DView());
}

void CtfCornerCalibMarkerTool::ShowAssistantTexts() {
    // The tests run from the most specific case down. A wrong view outranks all else; then the
    // hovered locator is described by its slot. Equal flags on slots 0 and 2 mean that neither
    // branch is taken yet, so the locator would be the first branch, otherwise the second.
    int id = 8001015;
    if (AnyClicked() && m_moveView != m_clickView)
        id = 8001014;
    else if (m_hoveredLocator != nullptr && m_currentSlot == 1)
        id = 8001011;
    else if (m_hoveredLocator != nullptr && m_cornerClicked[0] == m_cornerClicked[2])
        id = 8001012;
    else if (m_hoveredLocator != nullptr)
        id = 8001013;
    else if (m_viewLocked)
        id = 8001010;
    m_instructionId = id;
    const CqvMessageServer& messages = CqvMessageServer::GetInstance();
    SetAssistantTexts(messages.GetMessage(id), messages.GetMessage(kKeysText));
}

void CtfCornerCalibMarkerTool::DrawInView(CqvView* view) {
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    auto* shotView = dynamic_cast<Ctf3DView_Itf*>(view);
    // The pane rectangle stays empty until the first tracked event and would give the projection
    // below no extent. Once a slot is clicked, the mark is confined to the view of that click.
    if (m_paneRect.IsEmpty() || toolView == nullptr || shotView == nullptr || shotView != m_moveView ||
        (AnyClicked() && shotView != m_clickView))
        return;
    CsgDrawContext* context = shotView->GetDrawContext();
    CqvLocatorKernel* kernel = GetLocatorKernel();
    if (context == nullptr)
        return;
    const double height = m_paneRect.Height();
    // A marker's place in the pane: image to viewport, then y downwards.
    auto markerPoint = [&](const CqvMarker& marker, double& x, double& y) {
        const CqvPoint2d p = context->ImageToViewport(CqvPoint2d(marker.x, marker.y));
        x = p.x;
        // Viewport y runs upwards and the pane's y downwards: in a pane 600 high, a marker at
        // viewport y 100 is drawn at 500.
        y = height - p.y;
    };
    double xs[3] = {0, 0, 0}, ys[3] = {0, 0, 0};
    // A slot becomes valid when it is clicked and its marker is found in this shot, or when it is
    // the current one. The current end sits on the hovered marker if there is one and follows the
    // pointer otherwise.
    bool valid[3] = {false, false, false};
    for (int slot = 0; slot < 3; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        if (m_cornerClicked[s] != 0) {
            CsgLocator* locator = kernel != nullptr ? kernel->GetLocator(m_cornerLocatorIds[s]) : nullptr;
            const CqvMarker* marker =
                locator != nullptr ? locator->GetMarkerInCameraShot(context->GetCamera()) : nullptr;
            if (marker != nullptr) {
                markerPoint(*marker, xs[slot], ys[slot]);
                valid[slot] = true;
            }
        } else if (slot == m_currentSlot) {
            const CqvMarker* marker = m_hoveredLocator != nullptr
                                          ? m_hoveredLocator->GetMarkerInCameraShot(context->GetCamera())
                                          : nullptr;
            if (marker != nullptr) {
                markerPoint(*marker, xs[slot], ys[slot]);
            } else {
                xs[slot] = m_pointerPoint.x;
                ys[slot] = m_pointerPoint.y;
            }
            valid[slot] = true;
        }
    }
    // The attribute stack does not hold the matrices, so both are pushed separately. The matrix
    // mode is covered by GL_TRANSFORM_BIT and comes back with the final glPopAttrib.
    glPushAttrib(GL_ENABLE_BIT | GL_TRANSFORM_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_LINE_BIT |
                 GL_CURRENT_BIT | GL_POINT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(m_paneRect.left, m_paneRect.right, m_paneRect.bottom, m_paneRect.top);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The usual OpenGL offset that keeps lines and points at whole coordinates from falling on
    // pixel borders.
    glTranslated(0.375, 0.375, 0.0);
    unsigned char rgb[3] = {255, 255, 0};
    GetColorPreference("TF-ToolColor", rgb);
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(CsgDrawContext::GetLineWidth());
    DrawRightAngleMark(xs, ys, valid[0], valid[1], valid[2]);
    if (m_hoveredLocator != nullptr)
        if (const CqvMarker* marker = m_hoveredLocator->GetMarkerInCameraShot(context->GetCamera())) {
            double x = 0, y = 0;
            markerPoint(*marker, x, y);
            glPointSize(CsgDrawContext::GetSelectedPointSize());
            glBegin(GL_POINTS);
            glVertex2d(x, y);
            glEnd();
        }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}
