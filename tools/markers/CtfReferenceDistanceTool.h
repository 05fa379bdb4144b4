// The scale of the scene: two locators whose true distance the user knows
// become the scale points of the document's coordinate system; their model
// distance is kept there as the measured distance, and the typed true
// distance as the reference distance. Enter (or Apply) validates the world
// space, which scales the document.
#pragma once

#include "tools/markers/CtfRulerTool.h"

class CsgWorldSpace;

class CtfReferenceDistanceTool : public CtfRulerTool {
public:
    static constexpr std::int32_t kHelpMessage = 8000127;
    static constexpr std::int32_t kKeysText = 8001027;
    static constexpr int kPropertiesIndex = 16;

    CtfReferenceDistanceTool();

    const char* GetClassName() const override { return "CtfReferenceDistanceTool"; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }
    void Reset() override;
    void ShowAssistantTexts() override;

    // The 3D position of the database locator behind a scene locator; the
    // origin when the id names none.
    static Vect GetLocatorPosition(int locatorId);
    // Reloads both ends from the world space; true when both name locators.
    bool RecomputeFromWorldSpace();
    // Writes the ends into the world space and measures them.
    void ApplyLocators();
    bool HitTestEnds(const CqvPoint& viewport, CsgDrawContext& context);

    int GetPlacedCount() const { return m_placedCount; }
    int GetLocatorId(int index) const { return m_locatorIds[index == 0 ? 0 : 1]; }
    int GetHoverIndex() const { return m_hoverIndex; }
    double GetMeasuredDistance() const { return m_measuredDistance; }

private:
    CsgWorldSpace* FindWorldSpace() const;
    bool SnapAt(const CqvToolEvent& event, Ctf3DView_Itf& view);
    void NotifyButtons(bool withValue);

    int m_placedCount = 0;
    int m_dragIndex = -1;
    int m_hoverIndex = -1;
    Vect m_currentPoint;
    CsgWorldSpace* m_worldSpace = nullptr;
    double m_measuredDistance = 1.0;
    int m_locatorIds[2] = {-1, -1};
    // The last snap found a locator; its entity id.
    bool m_onLocator = false;
    int m_snappedLocator = -1;
};

// The world space of the document: the host's, else the scene kernel's.
CsgWorldSpace* CtfDocumentWorldSpace();
