#include "toolkit/core/CqvDragTool.h"

#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CqvDragManager.h"
#include "toolkit/core/CqvDragObject.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"

CqvDragTool::~CqvDragTool() = default;

const char* CqvDragTool::GetClassName() const {
    return "CqvDragTool";
}

std::int32_t CqvDragTool::GetCursor(const CqvToolEvent&) {
    CqvDragObject* object = CqvDragManager::GetInstance().GetDragObject();
    return object ? object->GetCursorId(m_dropAllowed ? 1 : 0) : -1;
}

void CqvDragTool::OnMouseDrag(const CqvToolEvent& event) {
    CqvView* pane = event.GetPaneUnderCursor();
    CqvDragEvent drag(&event, CqvDragManager::GetInstance().GetDragObject());
    m_dropAllowed = pane && pane->CanAcceptDrop(drag) ? 1 : 0;
}

void CqvDragTool::OnButtonUp(const CqvToolEvent& event) {
    CqvDragManager& manager = CqvDragManager::GetInstance();
    if (CqvView* pane = event.GetPaneUnderCursor()) {
        CqvDragEvent drag(&event, manager.GetDragObject());
        if (pane->CanAcceptDrop(drag))
            pane->AcceptDrop(drag);
    }
    manager.EndDrag();
}

void CqvDragTool::OnKeyDown(const CqvToolEvent&) {}

void CqvDragTool::OnKeyUp(const CqvToolEvent& event) {
    OnKeyDown(event);
}
