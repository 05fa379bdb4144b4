/*
 * A tree whose rows can be dragged out when they stand for a camera or a file-textured material. A
 * press goes through StartDrag, which makes the pressed row current, tests it with IsDraggable and
 * then lets the base tree carry on. CreateDragObject reads the current row, so that row has to be
 * set before the drag begins. Double clicks are passed to the parent together with their row.
 */
#include "app/browser/CtfTreeCtrl.h"

#include "app/browser/CtfSBItem.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgCamera.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CtkDragObject.h"

namespace {
// Runs during static initialization, so the class can be created by its name without any caller
// including this header.
const bool g_registered = CpfClassRegistry<CgdWidget>::GetInstance().Register<CtfTreeCtrl>("CtfTreeCtrl");
} // namespace

CtfTreeCtrl::CtfTreeCtrl() {
    EnableDrag(true);
}

bool CtfTreeCtrl::IsDraggable(const CgdItem* item) {
    const auto* row = dynamic_cast<const CtfSBEntityItem*>(item);
    if (row == nullptr || row->GetEntity() == nullptr)
        return false;
    if (dynamic_cast<CsgCamera*>(row->GetEntity()) != nullptr)
        return true;
    // A material with no texture, or with a texture of another kind, fails the second cast and
    // cannot be dragged.
    const auto* material = dynamic_cast<CsgTexturableColorMaterial*>(row->GetEntity());
    return material != nullptr &&
           dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture()) != nullptr;
}

void CtfTreeCtrl::StartDrag(const CqvToolEvent& event) {
    if (!IsDragEnabled())
        return;
    CgdItem* row = RowAt(event.GetPressPosition());
    // Done before the test, so a press on a row that cannot be dragged still makes it current. A
    // press beside the rows may give null here, which IsDraggable answers with false.
    SetCurrent(row);
    if (!IsDraggable(row))
        return;
    CgdTreeCtrl::StartDrag(event);
}

CqvDragObject* CtfTreeCtrl::CreateDragObject() {
    auto* object = new CtkDragObject;
    // A current row that is no entity row leaves the object without an element, and CanAcceptDrop
    // refuses such an object.
    if (auto* row = dynamic_cast<CtfSBEntityItem*>(GetCurrent()))
        object->SetElement(row->GetEntity());
    return object;
}

bool CtfTreeCtrl::CanAcceptDrop(CqvDragEvent& event) {
    const CqvDragObject* object = event.GetDragObject();
    return IsDragEnabled() && object != nullptr && object->GetElement() != nullptr;
}

void CtfTreeCtrl::AcceptDrop(CqvDragEvent&) {}

void CtfTreeCtrl::OnItemDoubleClicked(CgdItem* item) {
    NotifyParent(kEventDoubleClicked, 0, 0, item);
}
