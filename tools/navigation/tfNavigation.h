// What the camera navigation tools share: the 3D view of an event's pane,
// the three states of a view (free, locked to a camera, showing a shot), the
// pane's size and the event's button and modifier tests.
#pragma once

#include <cstdint>

class CqvToolEvent;
class CsgCamera;
class Ctf3DView_Itf;

namespace tfNavigation {

constexpr double kTwoPi = 6.283185307179586;
// Every camera tool keeps the view window within its photograph enlarged
// by this factor.
constexpr double kWindowLimit = 2.0;

// Null when the event's pane is not a 3D view.
Ctf3DView_Itf* ViewOf(const CqvToolEvent& event);
bool IsFreeView(Ctf3DView_Itf* view);
bool IsLockedView(Ctf3DView_Itf* view);
// Locked, and its working camera follows its shot.
bool IsShotView(Ctf3DView_Itf* view);
// A view locked to a camera that does not follow a shot becomes free (the
// view may refuse).
void UnlockFreeCameraView(Ctf3DView_Itf* view);

// The client size of the event's pane in pixels; false when it is empty.
bool PaneSize(const CqvToolEvent& event, double& width, double& height);

// The named button is the only one held.
bool OnlyButton(const CqvToolEvent& event, std::uint32_t button);
bool Has(const CqvToolEvent& event, std::uint32_t bits);
bool HasNone(const CqvToolEvent& event, std::uint32_t bits);

// The working camera's view window moved or resized: within the photograph
// (enlarged by the limit) for a camera that has one, as given otherwise.
void SetViewWindow(CsgCamera& camera, double left, double right, double bottom, double top);

} // namespace tfNavigation
