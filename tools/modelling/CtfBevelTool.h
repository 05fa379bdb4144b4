// Bevels the selected edges of the selected mesh: a vertical drag sets the
// bevel size, a horizontal one the number of segments, previewed on the
// mesh; each release replaces the previous bevel of the activation by one
// undoable bevel from the mesh as it was before it.
#pragma once

#include "tools/core/CtfTool.h"

#include <memory>

class CsgMesh;

class CtfBevelTool : public CtfTool {
public:
    static constexpr int kToolType = 11;
    static constexpr std::int32_t kTargetCursor = 139;
    static constexpr std::int32_t kRefusedCursor = 804;
    static constexpr std::int32_t kHelpMessage = 8000081;
    // The largest double below 1.
    static constexpr double kMaxSize = 0.9999999999999998;

    CtfBevelTool();
    ~CtfBevelTool() override;

    const char* GetClassName() const override { return "CtfBevelTool"; }
    bool AcceptsEvent(const CqvToolEvent&) override { return false; }
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent&) override {}
    void OnMouseDrag(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }
    void OnToolPropertiesChanged() override;

    CsgMesh* GetTarget() const { return m_target; }
    double GetSize() const { return m_size; }
    double GetSubdivisions() const { return m_subdivisions; }
    static int SegmentsOf(double subdivisions) { return static_cast<int>(subdivisions) + 1; }

private:
    // The drag's size and subdivisions from the stored ones; false outside a 3D view.
    bool DragValues(const CqvToolEvent& event, double& size, double& subdivisions) const;
    // Restores the backup and bevels it directly (no undo step).
    void Preview(double size, double subdivisions);
    // The mesh as the history has it: a panel preview taken back.
    void RevertPreview();
    // Our last bevel is still what an undo would take.
    bool IsBevelNewest() const;

    CsgMesh* m_target = nullptr;
    std::unique_ptr<CsgMesh> m_backup;
    double m_size = 0.0;
    double m_subdivisions = 0.0;
    bool m_applied = false;
    // The values of the bevel the history holds.
    double m_committedSize = 0.0;
    double m_committedSubdivisions = 0.0;
    bool m_previewShown = false;
    int m_undoCountAfterBevel = -1;
};
