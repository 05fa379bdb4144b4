// Moves the selected object, or its selected vertices, edges or faces, or
// its pivots, so that a grabbed point lands on a vertex, edge, face, locator
// or camera under the cursor: one undoable move at the release.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "tools/core/CtfTool.h"

class CqvVertex;
class CsgTransformed;

class CtfSnapTool : public CtfTool {
public:
    static constexpr int kToolType = 17;
    static constexpr std::int32_t kHelpMessage = 8000085;
    // Target kinds.
    enum Target { kVertexTarget = 0, kEdgeTarget = 1, kFaceTarget = 2, kObjectTarget = 3, kNoTarget = -1 };

    CtfSnapTool();

    const char* GetClassName() const override { return "CtfSnapTool"; }
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }
    void GetSnapPoint(Vect& out) override { out = m_grabPoint; }

    bool IsHoverValid() const { return m_hoverValid; }
    int GetTargetKind() const { return m_targetKind; }
    const Vect& GetTargetPoint() const { return m_targetPoint; }

private:
    void Clear();
    // The grabbed vertices (or the object) moved by the offset, for drawing.
    void MoveGrabbed(const Vect& offset);

    bool m_dragging = false;
    bool m_hoverValid = false;
    CsgTransformed* m_object = nullptr;
    CqvCollection<CqvVertex*> m_vertices;
    Vect m_grabPoint;
    Vect m_targetPoint;
    int m_targetKind = kNoTarget;
    std::int32_t m_cursor = -1;
};
