// The scene browser's tree: the owner-drawn tree, from which cameras and
// file-textured materials are dragged out to the 3D views. A drop on the
// tree itself is taken and changes nothing.
#pragma once

#include "toolkit/lists/CgdTreeCtrl.h"

class CtfTreeCtrl : public CgdTreeCtrl {
public:
    // Dragging is on from the start.
    CtfTreeCtrl();
    const char* GetClassName() const override { return "CtfTreeCtrl"; }

    void EnableDrag(bool on) { SetDragEnabled(on); }

    // The row under the press becomes current; only a camera, or a material
    // whose texture is a file texture, starts a drag.
    void StartDrag(const CqvToolEvent& event) override;
    // Carries the current row's entity, when the row stands for one.
    CqvDragObject* CreateDragObject() override;
    bool CanAcceptDrop(CqvDragEvent& event) override;
    void AcceptDrop(CqvDragEvent& event) override;
    // The double-clicked row goes with the report, so the browser acts on
    // the row under the pointer rather than the one current before.
    void OnItemDoubleClicked(CgdItem* item) override;

    // Whether the row's element may be dragged out.
    static bool IsDraggable(const CgdItem* item);
};
