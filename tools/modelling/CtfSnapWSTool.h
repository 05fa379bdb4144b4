// The world space tool: a gizmo of seven handles (origin, the X, Y and Z
// tips, one inner point per axis) whose handles the user drags onto
// locators. The origin fixes the world origin, a first tip the first axis
// and its letter, another tip the second axis, an inner point the locator an
// axis starts from. Each release writes the locator ids straight into the
// document's coordinate system, whose frame follows the gizmo; Apply or
// Enter validates it as one undoable step, Reset returns to the state read
// at activation.
#pragma once

#include "foundation/text/CqvString.h"
#include "tools/core/CtfTool.h"

#include <array>
#include <cstdint>

class CqvMatrix33;
class CsgDrawContext;
class CsgWorldSpace;
class Ctf3DView_Itf;

class CtfSnapWSTool : public CtfTool {
public:
    static constexpr std::int32_t kHelpMessage = 8000087;
    static constexpr std::int32_t kKeysText = 8001037;
    static constexpr int kPropertiesIndex = 15;
    static constexpr std::int32_t kLocatorCursor = 174;

    // Handles, in list order.
    enum Handle { kOrigin = 0, kTipX, kTipY, kTipZ, kInnerX, kInnerY, kInnerZ, kHandleCount };

    CtfSnapWSTool();
    ~CtfSnapWSTool() override;

    const char* GetClassName() const override { return "CtfSnapWSTool"; }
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

    // The angles (x, y, z) of R = Rz(z) Ry(y) Rx(x), the smaller of its two
    // solutions; z = 0 at gimbal lock.
    static Vect RotationToEuler(const CqvMatrix33& rotation);

    // The 3D position of the database locator behind a scene locator; the
    // origin when the id names none (-1 among them).
    static Vect LocatorPosition(int id);

    // Places the handles and the coordinate system's frame at the gizmo.
    void UpdateGizmo();

    const Vect& GetHandle(int handle) const { return m_handles[handle]; }
    int GetTipOfFirstAxis() const { return m_tipOfFirstAxis; }
    int GetTipOfSecondAxis() const { return m_tipOfSecondAxis; }
    int GetHoveredHandle() const { return m_hoveredHandle; }
    // The label drawn at a tip: "X", "X lock1", "X lock2" and so on.
    CqvString GetTipLabel(int tip) const;
    // The world length that the gizmo's axes cover (70 pixels at the origin).
    double GetAxisLength() const { return m_axisLength; }
    std::int32_t GetInstructionId() const { return m_instructionId; }

private:
    bool HitHandle(const CqvPoint& viewport, CsgDrawContext& context);
    void MoveGrabbedHandle();
    void AssignHandle();
    void UnassignHandle();
    void LayoutFromWorldSpace();
    // Writes the frame when both axes have a usable direction; false leaves
    // the transform as it was.
    bool UpdateWorldSpaceTransform(const Vect& d1, const Vect& d2);
    // The tips around a lone first axis of direction d1.
    void LayoutAroundFirstAxis(const Vect& d1, double K);
    void ClearAssignments();
    void NotifyButtons();
    void DrawGizmo(CsgDrawContext& context);
    void DrawHandles();
    static int LetterOfTip(int tip) { return tip - kTipX + 1; }
    static int TipOfLetter(int letter) { return letter >= 1 && letter <= 3 ? kTipX + letter - 1 : -1; }
    static int InnerOfTip(int tip) { return tip + 3; }

    // Drops a world space that is no longer the document's: once its
    // creation was undone it may be freed, so it is compared, never read.
    void ForgetGoneWorldSpace();
    CsgWorldSpace* m_worldSpace = nullptr;
    std::array<Vect, kHandleCount> m_handles;
    int m_tipOfFirstAxis = -1;
    int m_tipOfSecondAxis = -1;
    int m_firstInnerHandle = -1;
    int m_secondInnerHandle = -1;
    Vect m_firstBasePoint;
    Vect m_secondBasePoint;
    int m_grabbedHandle = -1;
    int m_hoveredHandle = -1;
    Vect m_snappedPoint;
    int m_snappedLocatorId = -1;
    bool m_snappedOnLocator = false;
    std::array<int, 9> m_activationIds{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    // A release with no drag since its press changes no id.
    bool m_draggedSincePress = false;
    // The last gizmo update could write a frame (no axis of zero length, no
    // parallel axes).
    bool m_frameValid = false;
    // An assigned axis found without a direction (its end on its start, or
    // along the first axis).
    bool m_firstDegenerate = false;
    bool m_secondDegenerate = false;
    double m_axisLength = 1.0;
    std::int32_t m_instructionId = -1;
};
