// Extrudes the selected faces of one mesh: clicks select faces (Shift adds),
// a vertical drag pushes the extruded faces along their normals, a
// horizontal one scales them about their centre; the values can be typed in
// the tool's panel. One extrusion stays open, as one undo step, until it is
// validated (Enter, double click, another face or mesh, leaving the tool).
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvVect3.h"
#include "tools/core/CtfTool.h"

class CqvFace;
class CsgMesh;

class CtfExtrudeFacesTool : public CtfTool {
public:
    static constexpr int kToolType = 6;
    static constexpr std::int32_t kCursor = 110;
    static constexpr std::int32_t kHelpMessage = 8000078;

    CtfExtrudeFacesTool();

    const char* GetClassName() const override { return "CtfExtrudeFacesTool"; }
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }
    void Refresh() override;
    void GetSnapPoint(Vect& out) override;
    void OnToolPropertiesChanged() override;
    void ShowAssistantTexts() override;

    void BeginExtrusion();
    void ApplyExtrusion(double size, double scale);
    void Validate();

    CsgMesh* GetMesh() const { return m_mesh; }
    bool IsExtruding() const { return m_extruding; }
    double GetSize() const { return m_size; }
    double GetScale() const { return m_scale; }
    const CqvPoint& GetDragOffset() const { return m_dragOffset; }

private:
    void SelectAt(const CqvToolEvent& event);
    // The open group gets the move from the base positions to the present ones.
    void CloseExtrusion();
    void WriteRecord();
    bool HasSelectedFaces() const;

    CsgMesh* m_mesh = nullptr;
    CqvFace* m_lastFace = nullptr;
    double m_size = 0.0;
    double m_scale = 1.0;
    CqvPoint m_startPosition;
    CqvPoint m_dragOffset;
    bool m_extruding = false;
    bool m_dragged = false;
    CqvCollection<Vect> m_basePositions;
    CqvCollection<int> m_baseIndices;
    CqvCollection<Vect> m_baseDirections;
};
