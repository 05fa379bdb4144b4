/*
 * Opens a magnifier on a press, moves it with the drag and closes it on release, passing the
 * magnified point to the active tool during the drag and on release. m_magnifierOpen links the
 * three steps: it is set only when the magnifier was created, and without it drag and release do
 * nothing. The point is converted from shot image pixels back to window coordinates before the
 * tool gets it.
 */
#include "tools/navigation/CtfMagnifierTool.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgScene.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "platform/win/CpfInputState.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfTool.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <algorithm>

namespace {

// The window layer names F12 but not F11; the toolkit's IsKeyDown would
// read 0x7A as the letter z.
constexpr int kF11Key = 0x7A;

// Null unless the pane is a 3D view with a draw context, so callers use the context without
// testing it again.
Ctf3DView_Itf* ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

CtfTool* ActiveTool() {
    CtfToolHost_Itf* host = CtfGetToolHost();
    CtfToolController* controller = host != nullptr ? host->GetToolController() : nullptr;
    return controller != nullptr ? dynamic_cast<CtfTool*>(controller->GetActiveTool()) : nullptr;
}

// The magnifier's point as a window point of the view.
CqvPoint WindowPointOf(Ctf3DView_Itf& view, const CqvPoint2d& image) {
    CsgDrawContext& context = *view.GetDrawContext();
    const CqvPoint2d v = context.ImageToViewport(image);
    // The y value is measured from the opposite edge: with a height of 600, v.y 150.7 is cut to
    // 150 and gives 450.
    return CqvPoint(static_cast<std::int32_t>(v.x), context.GetHeight() - static_cast<std::int32_t>(v.y));
}

} // namespace

bool CtfMagnifierTool::AcceptsEvent(const CqvToolEvent& event) {
    const std::uint32_t flags = event.GetFlags();
    // Looks at these three flags only and lets others be set. F11 is tested at the press, so an
    // accepted press may still open nothing.
    return (flags & CqvToolEvent::kLeft) != 0 && (flags & CqvToolEvent::kCtrl) != 0 &&
           (flags & CqvToolEvent::kShift) != 0;
}

std::int32_t CtfMagnifierTool::GetCursor(const CqvToolEvent& event) {
    return m_magnifierOpen ? m_magnifier.GetCursor(event) : -1;
}

void CtfMagnifierTool::OnButtonDown(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgScene* scene = GetScene();
    if (!CpfInputState::GetInstance().IsKeyDown(kF11Key) || view == nullptr || scene == nullptr || scene->GetEntityMap() == nullptr)
        return;
    CsgCamera* camera = view->GetDrawContext()->GetCamera();
    if (camera == nullptr || !CsgShotCamEditor(camera).IsLocked())
        return;
    CqvShot* shot = scene->GetEntityMap()->GetShot(CsgShotCamEditor(camera).GetShotId());
    const double zoom = std::max(1, GetIntPreference("TF-MagnifierZoom", 4));
    // The limits apply before the halving: 200 gives 100, while 2000 is held to 1024 and gives
    // 512.
    const int half = std::clamp(GetIntPreference("TF-MagnifierSize", 200), 32, 1024) / 2;
    // The magnifier is placed in screen coordinates, while the image centre below needs the
    // unconverted position.
    CqvPoint screen = event.GetPosition();
    if (CqvPane* pane = event.GetPane())
        pane->ClientToScreen(screen);
    const CqvRect rect(screen.x - half, screen.y - half, screen.x + half, screen.y + half);
    const CqvPoint2d centre = view->GetDrawContext()->WindowToImage(event.GetPosition());
    if (!m_magnifier.CreateMagnifier(nullptr, rect, zoom, centre, shot != nullptr ? shot->GetImage(-1) : nullptr,
                                     false, "Magnifier"))
        return;
    m_magnifier.SetGuidingLines(view->GetGuidingLines(), view->GetDrawContext());
    m_magnifier.OnButtonDown(event);
    m_magnifierOpen = true;
}

void CtfMagnifierTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (!m_magnifierOpen || view == nullptr)
        return;
    if ((event.GetFlags() & CqvToolEvent::kShift) != 0)
        m_magnifier.UseAlternateCross(true);
    else
        m_magnifier.UseDefaultCross(true);
    m_magnifier.OnMouseDrag(event);
    if (CtfTool* tool = ActiveTool(); tool != nullptr && tool != static_cast<CqvTool*>(this)) {
        // Set before the event is passed on, because the event's own position is still the
        // cursor's and not the magnifier's.
        tool->SetLastPoint(WindowPointOf(*view, m_magnifier.GetPoint()));
        tool->OnMouseMove(event);
    }
}

void CtfMagnifierTool::OnButtonUp(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (!m_magnifierOpen || view == nullptr)
        return;
    m_magnifier.OnButtonUp(event);
    // Taken before the widget is destroyed. The flag is also cleared before the active tool runs,
    // so the tool meets a closed magnifier.
    const CqvPoint point = WindowPointOf(*view, m_magnifier.GetPoint());
    m_magnifier.DestroyWidget();
    m_magnifierOpen = false;
    if (CtfTool* tool = ActiveTool(); tool != nullptr && tool != static_cast<CqvTool*>(this)) {
        tool->SetLastPoint(point);
        tool->OnButtonUp(event);
    }
}
