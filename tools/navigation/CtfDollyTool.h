// Moves the camera of a free view along its line of sight, keeping the
// point it looks at: dragging up moves away, down closer, never nearer than
// the minimum distance. The wheel changes the focal length. Ctrl and Alt
// with the left button, or the wheel.
#pragma once

#include "toolkit/core/CqvTool.h"

#include <memory>

class CsgFreeCamEditor;

class CtfDollyTool : public CqvTool {
public:
    static constexpr std::int32_t kCursor = 10002;
    // The film height against which the wheel measures the focal length.
    static constexpr double kFilmHeight = 32.0;
    // Largest change of the focal length by one wheel event: five steps
    // would otherwise make it zero or negative.
    static constexpr double kMaxWheelFactor = 0.45;

    CtfDollyTool();
    ~CtfDollyTool() override;

    const char* GetClassName() const override { return "CtfDollyTool"; }
    // Unlocks a view locked to a free camera before it answers.
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent&) override { return kCursor; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnMouseWheel(const CqvToolEvent& event) override;

    // The image-plane distance a press restores when the camera stands at
    // the minimum distance (Look at Selected sets it).
    double GetResetDistance() const { return m_resetDistance; }
    void SetResetDistance(double distance) { m_resetDistance = distance; }
    double GetMinimumDistance() const { return m_minimumDistance; }
    bool IsDragging() const { return m_editor != nullptr; }

private:
    std::unique_ptr<CsgFreeCamEditor> m_editor;
    double m_resetDistance = 10.0;
    // The free-camera editor's own minimum.
    double m_minimumDistance = 0.5;
};
