// Moves the marker of a locator within the photograph seen by a 3D view
// whose camera is locked to its shot: a small cross on the marker is dragged,
// optionally through the magnifier, and the release moves the marker to the
// image point under the cursor as one undoable locator action.
#pragma once

#include "foundation/geometry/CqvPoint2d.h"
#include "toolkit/views/Cgd2DMagnifier.h"
#include "tools/manipulators/CtfManip.h"

class CqvShot;
class CsgLocator;
class Ctf3DView_Itf;

class CtfManipTranslate2D : public CtfManip {
public:
    CtfManipTranslate2D();
    ~CtfManipTranslate2D() override;
    const char* GetClassName() const override { return "CtfManipTranslate2D"; }

    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    bool PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                int& component) override;
    void AttachToSelection() override;

    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent&) override {}
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    // Cancels a press in progress; also switches the manipulator off.
    void Deactivate() override;

    Cgd2DMagnifier& GetMagnifier() { return m_magnifier; }
    bool IsIdle() const { return m_idle; }
    bool IsMagnifierEnabled() const { return m_magnifierEnabled; }
    const CqvPoint2d& GetDragPoint() const { return m_dragPoint; }

private:
    // The shot of the view's camera when the camera is locked to it.
    static CqvShot* ShotOf(const CsgDrawContext& context);
    CsgLocator* Locator() const;
    // The marker's place in viewport pixels; false without a marker.
    bool MarkerPoint(CsgDrawContext& context, CqvPoint2d& out) const;
    void CloseMagnifier();

    Cgd2DMagnifier m_magnifier;
    bool m_magnifierEnabled = true;
    bool m_idle = true;
    CqvPoint2d m_dragPoint{0.0, 0.0};

    static bool s_UseDragPoint;
};
