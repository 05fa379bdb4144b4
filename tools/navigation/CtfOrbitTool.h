// Turns the camera of a view about its image-plane centre: a drag of one
// pane width is one full turn about the up axis, one pane height one full
// turn about the camera's right axis, both measured from the press. Released
// in a locked view, the view looks through the shot camera that best
// matches the new line of sight. Alt with the right button, in any pane.
#pragma once

#include "tools/navigation/CtfCameraTool.h"

#include <memory>

class CsgFreeCamEditor;

class CtfOrbitTool : public CtfCameraTool {
public:
    static constexpr std::int32_t kCursor = 10003;

    CtfOrbitTool();
    ~CtfOrbitTool() override;

    const char* GetClassName() const override { return "CtfOrbitTool"; }
    // Unlocks a view locked to a free camera before it answers.
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent&) override { return kCursor; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;

    bool IsDragging() const { return m_editor != nullptr; }

private:
    // The camera as it was at the press; only between press and release.
    std::unique_ptr<CsgFreeCamEditor> m_editor;
};
