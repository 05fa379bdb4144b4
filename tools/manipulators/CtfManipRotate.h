// The rotate manipulator: three rings, one a world axis each, and a centre
// cube; the cursor's turn about the projected centre turns the selection
// about the pressed ring's axis; one undoable action a drag.
#pragma once

#include "tools/manipulators/CtfManipTransformGeneral.h"

class CtfManipRotate : public CtfManipTransformGeneral {
public:
    CtfManipRotate();
    const char* GetClassName() const override { return "CtfManipRotate"; }

    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    void Detach() override { m_pressedHandle = 0; }
    void DrawHandle(int handleId, CsgDrawContext& context, bool highlighted) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent&) override {}

    const Vect& GetAxis() const { return m_axis; }

private:
    void DrawShape(int handleId, bool highlighted);

    Vect m_axis{0.0, 0.0, 0.0};
    double m_stepAngle;
};
