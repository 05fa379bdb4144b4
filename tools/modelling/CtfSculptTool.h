// Edits the selected sculpt meshes under the cursor: a press fills (Ctrl
// carves) at the picked surface point, a move highlights what would change.
// It refuses every event through routing; the tool controller registers it.
#pragma once

#include "toolkit/core/CqvTool.h"

class CtfSculptTool : public virtual CqvTool {
public:
    const char* GetClassName() const override { return "CtfSculptTool"; }
    bool AcceptsEvent(const CqvToolEvent&) override { return false; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void Deactivate() override;
};
