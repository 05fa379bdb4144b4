// The measuring rulers: a distance ruler from two snapped points, an angle
// ruler from an apex and two arm ends, each added to the document as one
// undoable step when its last point is placed. A selected ruler is held for
// editing: its ends are dragged straight into the scene object. The measure
// is drawn beside the ruler in the user's units and shown on the ruler page.
#pragma once

#include "foundation/text/CqvString.h"
#include "tools/core/CtfTool.h"

#include <cstdint>
#include <vector>

class CsgAngleRuler;
class CsgDistanceRuler;
class CsgDrawContext;
class CsgRuler;
class Ctf3DView_Itf;

class CtfRulerTool : public CtfTool {
public:
    static constexpr std::int32_t kHelpMessage = 8000126;
    static constexpr std::int32_t kKeysText = 8001023;
    static constexpr int kPropertiesIndex = 12;

    CtfRulerTool();
    ~CtfRulerTool() override;

    const char* GetClassName() const override { return "CtfRulerTool"; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }

    void Refresh() override;
    void OnToolPropertiesChanged() override;
    void ShowAssistantTexts() override;
    // 0 select and edit, 1 distance ruler, 2 angle ruler.
    virtual void SetMode(int mode);

    // Forgets the held rulers, deleting them only while they are the tool's.
    void ClearRulers();
    void StartCreation();

    // The measure texts of the labels: the value in the preferred unit with
    // the preferred decimals (0 to 5), no unit name.
    static CqvString FormatLength(double metres);
    static CqvString FormatAngle(double radians);

    int GetMode() const { return m_mode; }
    bool IsCreating() const { return m_creating; }
    bool IsEditing() const { return m_editing; }
    int GetPointIndex() const { return m_pointIndex; }
    CsgDistanceRuler* GetHeldDistanceRuler() const { return m_heldDistanceRuler; }
    CsgAngleRuler* GetHeldAngleRuler() const { return m_heldAngleRuler; }
    std::int32_t GetInstructionId() const { return m_instructionId; }

protected:
    // The 3D view of an event whose view has a drawing state; null otherwise.
    static Ctf3DView_Itf* ViewOf(const CqvToolEvent& event);
    CsgRuler* HeldRuler() const;
    bool PickHeldRulerEnd(const CqvToolEvent& event);
    bool IsOverAnyRuler(const CqvToolEvent& event);
    // Puts the measure of the held ruler into the ruler record.
    void PublishMeasure();
    // The record's measure and the panel's texts.
    void SetMeasure(double value, int kind);

    CsgDistanceRuler* m_heldDistanceRuler = nullptr;
    CsgAngleRuler* m_heldAngleRuler = nullptr;
    bool m_dragging = true;
    int m_pointIndex = 0;
    bool m_editing = false;
    bool m_creating = false;
    int m_mode = 0;
    // The 3D view of the last press, forgotten at activation.
    Ctf3DView_Itf* m_clickView = nullptr;
    std::int32_t m_instructionId = -1;

private:
    // Makes the preview ruler of the mode; false without an active 3D view.
    bool StartPreview();
    // The snapped world point under the cursor, with the ruler's fixed points
    // as the engine's reference points.
    bool SnapPoint(const CqvToolEvent& event, CsgDrawContext& context, Vect& out);
    std::vector<Vect> FixedPoints() const;
    void FinishRuler();
    void DrawDistanceRuler(CsgDrawContext& context, const unsigned char rgb[3]);
    void DrawAngleRuler(CsgDrawContext& context, const unsigned char rgb[3]);
};
