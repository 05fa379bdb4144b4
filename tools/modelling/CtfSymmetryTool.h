// Places a symmetry plane on a face of the selected mesh by dragging the
// plane's point onto the face, and mirrors the mesh across it with Enter.
#pragma once

#include "tools/core/CtfTool.h"

#include <memory>

class CsgMesh;
class CsgPlane;

class CtfSymmetryTool : public CtfTool {
public:
    static constexpr std::int32_t kHelpMessage = 8000082;

    CtfSymmetryTool();
    ~CtfSymmetryTool() override;

    const char* GetClassName() const override { return "CtfSymmetryTool"; }
    bool AcceptsEvent(const CqvToolEvent&) override { return false; }
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }

    CsgMesh* GetTarget() const { return m_target; }
    bool IsHovered() const { return m_hover; }
    bool IsPlaced() const { return m_placed; }
    const Vect& GetPlanePoint() const { return m_planePoint; }

private:
    // Snaps on the target's faces; true on one of them.
    bool SnapFace(const CqvToolEvent& event);
    void UpdatePlaneTransform();

    CsgMesh* m_target = nullptr;
    std::unique_ptr<CsgPlane> m_plane;
    Vect m_planePoint;
    Vect m_previousPoint;
    // The face the plane was put on, in the mesh's space, and its world normal.
    Vect m_faceCentroid;
    Vect m_faceNormal;
    Vect m_worldNormal{0.0, 0.0, 1.0};
    double m_scale = 1.0;
    bool m_hover = false;
    bool m_placed = false;
    bool m_hasNormal = false;
};
