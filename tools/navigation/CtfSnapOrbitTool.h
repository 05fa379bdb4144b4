// Steps a locked view from shot camera to shot camera (in the database's
// order, wrapping at both ends) keeping its view window: Ctrl with the left
// or right arrow, Ctrl with the wheel, the Next Shot and Previous Shot
// commands, and the release of the camera gizmo's snap-orbit handle, whose
// drag orbits a free view.
#pragma once

#include "tools/navigation/CtfCameraTool.h"

class CqvToolEvent;

class CtfSnapOrbitTool : public CtfCameraTool {
public:
    static constexpr std::int32_t kLockedCursor = 813;
    static constexpr std::int32_t kFreeCursor = 10003;

    const char* GetClassName() const override { return "CtfSnapOrbitTool"; }
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnMouseWheel(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;

    // The commands: a step forward or backward in the active 3D view, when
    // it is locked.
    void NextShot();
    void PreviousShot();
    // One step in the event's view. From the gizmo's handle (byDrag) the
    // horizontal drag decides the direction; otherwise the forward flag.
    void StepShot(const CqvToolEvent& event, bool byDrag);

    bool IsForward() const { return m_forward; }
    bool IsBusy() const { return m_busy; }

private:
    void StepInActiveView(bool forward);

    bool m_forward = true;
    bool m_busy = false;
};
