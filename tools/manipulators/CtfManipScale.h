// The scale manipulator: a cube at the end of each axis and of the
// diagonal (uniform scaling), and a centre cube whose drag does nothing;
// one undoable action a drag.
#pragma once

#include "tools/manipulators/CtfManipTransformGeneral.h"

class CtfManipScale : public CtfManipTransformGeneral {
public:
    CtfManipScale();
    const char* GetClassName() const override { return "CtfManipScale"; }

    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    void Detach() override { m_pressedHandle = 0; }
    void DrawHandle(int handleId, CsgDrawContext& context, bool highlighted) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent&) override {}

    const Vect& GetStretch() const { return m_stretch; }

private:
    void DrawShape(int handleId, bool highlighted);

    Vect m_stretch{1.0, 1.0, 1.0};
};
