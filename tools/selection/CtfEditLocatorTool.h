// Moves existing markers: the marker of the locator under the pointer is
// dragged in a 3D view that looks through a shot and takes the image
// position of the release, as one undoable step; a click without dragging
// selects the locator, a rectangle several. With the magnifier preference on
// the drag goes through the magnifier window, to a fraction of a pixel.
#pragma once

#include "foundation/geometry/CqvPoint2d.h"
#include "tools/navigation/CtfMagnifier.h"
#include "tools/selection/CtfSelectLocatorTool.h"

class CqvShot;
class CsgDrawContext;

class CtfEditLocatorTool : public CtfSelectLocatorTool {
public:
    static constexpr std::int32_t kHelpMessage = 8000125;
    static constexpr std::int32_t kKeysText = 8001054;
    static constexpr std::int32_t kHoverText = 8001052;
    static constexpr std::int32_t kIdleText = 8001051;

    CtfEditLocatorTool();
    ~CtfEditLocatorTool() override;

    const char* GetClassName() const override { return "CtfEditLocatorTool"; }
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }
    void ShowAssistantTexts() override;

    bool IsDraggingMarker() const { return m_draggingMarker; }
    bool IsMagnifierOpen() const { return m_magnifierOpen; }
    CtfMagnifier& GetMagnifier() { return m_magnifier; }
    const CqvPoint2d& GetDragPosition() const { return m_dragPosition; }
    std::int32_t GetInstructionId() const { return m_instructionId; }
    // Where the square is drawn in a view, in viewport pixels (y up); false
    // when the view shows no hovered marker.
    bool GetSquareCentre(CsgDrawContext& context, CqvPoint2d& out);

private:
    bool HasHoveredMarker(CsgDrawContext& context) const;
    bool StartMarkerDrag(const CqvToolEvent& event);
    void CloseMagnifier();

    bool m_magnifierEnabled = false;
    bool m_draggingMarker = false;
    CtfMagnifier m_magnifier;
    bool m_magnifierOpen = false;
    CqvPoint2d m_dragPosition{0.0, 0.0};
    std::int32_t m_instructionId = -1;
};
