/*
 * Gives each new drag object its four cursor ids and hands it to the shared drag manager.
 */
#include "toolkit/core/CtkDragObject.h"

#include "toolkit/core/CqvDragManager.h"

CtkDragObject::CtkDragObject() {
    SetCursorId(0, 804);
    SetCursorId(1, 10021);
    SetCursorId(2, 10020);
    SetCursorId(3, 10022);
}

CtkDragObject::~CtkDragObject() = default;

void CtkDragObject::StartDrag() {
    CqvDragManager::GetInstance().BeginDrag(this);
}
