// Moves the selection so that a point grabbed on it lands exactly on a point
// of another object: the press grabs a vertex, edge or face point of the
// selection, the drag snaps the destination onto the rest of the scene (and
// the axis guides through the grabbed point), and the release commits one
// undoable move, only when the destination is snapped.
#pragma once

#include "tools/core/Ctf3DSnapEvent.h"
#include "tools/manipulators/CtfManipTransformGeneral.h"

class CtfSnapManip : public CtfManipTransformGeneral {
public:
    CtfSnapManip();
    const char* GetClassName() const override { return "CtfSnapManip"; }

    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    void DrawHover(CsgDrawContext& context) override;
    bool PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                int& component) override;
    void AttachToSelection() override;

    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyUp(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override { CtfManip::Deactivate(); }
    std::int32_t GetHelpMessageId() const override { return 8000085; }
    void ShowAssistantTexts() override;

    const Vect& GetDestination() const { return m_destination; }
    const Vect& GetGrabbedPoint() const { return m_grabbedPoint; }
    bool IsSnapped() const { return m_snapped; }

private:
    Vect m_destination{0.0, 0.0, 0.0};
    Vect m_lastDestination{0.0, 0.0, 0.0};
    Vect m_grabbedPoint{0.0, 0.0, 0.0};
    bool m_snapped = false;
    Ctf3DSnapEvent m_sourceSnap;
    Ctf3DSnapEvent m_destinationSnap;
};
