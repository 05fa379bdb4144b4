// Declares that three markers of one shot are the images of a right angle in
// 3D: the first click takes the corner's centre, the next two its branches.
// The third click adds one right-angle constraint over the three locators as
// one undoable step. The tool only picks existing markers.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"
#include "tools/core/CtfTool.h"

#include <vector>

class CsgLocator;
class Ctf3DView_Itf;

class CtfCornerCalibMarkerTool : public CtfTool {
public:
    static constexpr std::int32_t kHelpMessage = 8000124;
    static constexpr std::int32_t kKeysText = 8001016;
    static constexpr double kRightAngle = 1.5707963267948966;

    CtfCornerCalibMarkerTool();
    ~CtfCornerCalibMarkerTool() override;

    const char* GetClassName() const override { return "CtfCornerCalibMarkerTool"; }
    std::int32_t GetCursor(const CqvToolEvent&) override { return -1; }
    void OnButtonDown(const CqvToolEvent& event) override { Track(event); }
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override { Track(event); }
    void OnMouseDrag(const CqvToolEvent& event) override { Track(event); }
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }
    void ShowAssistantTexts() override;

    void ResetCorner();
    int GetCurrentSlot() const { return m_currentSlot; }
    const std::vector<int>& GetCornerLocatorIds() const { return m_cornerLocatorIds; }
    CsgLocator* GetHoveredLocator() const { return m_hoveredLocator; }
    std::int32_t GetInstructionId() const { return m_instructionId; }

private:
    void Track(const CqvToolEvent& event);
    void UpdateHover(const CqvToolEvent& event);
    void UpdateLocked(const CqvToolEvent& event);
    bool NextFreeSlot();
    bool PreviousFreeSlot();
    bool MoveToFreeSlot(const int order[3]);
    bool AnyClicked() const;
    void CompleteCorner();

    std::vector<int> m_cornerLocatorIds{-1, -1, -1};
    std::vector<int> m_cornerClicked{0, 0, 0};
    std::vector<int> m_clickHistory;
    int m_currentSlot = 1;
    CqvPoint m_pointerPoint;
    CqvRect m_paneRect;
    Ctf3DView_Itf* m_moveView = nullptr;
    Ctf3DView_Itf* m_clickView = nullptr;
    CsgLocator* m_hoveredLocator = nullptr;
    bool m_viewLocked = false;
    std::int32_t m_instructionId = -1;
};
