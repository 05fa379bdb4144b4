// The translate manipulator: three axis arrows and a centre cube for the
// free move; moves objects, the selected components of meshes, or in pivot
// edit mode only itself; one undoable action a drag.
#pragma once

#include "tools/manipulators/CtfManipTransformGeneral.h"

class CtfManipTranslate : public CtfManipTransformGeneral {
public:
    CtfManipTranslate();
    const char* GetClassName() const override { return "CtfManipTranslate"; }

    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    void Detach() override { m_pressedHandle = 0; }
    void DrawHandle(int handleId, CsgDrawContext& context, bool highlighted) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent&) override {}

    // The displacements of the drag so far.
    const std::vector<Vect>& GetDragSteps() const { return m_dragSteps; }

private:
    void DrawShape(int handleId, bool highlighted);
};
