#include "toolkit/core/CqvDragManager.h"

#include "toolkit/core/CqvDragObject.h"
#include "toolkit/core/CqvDragTool.h"

CqvDragManager& CqvDragManager::GetInstance() {
    static CqvDragManager manager;
    return manager;
}

CqvDragManager::CqvDragManager() : m_tool(std::make_unique<CqvDragTool>()) {}

CqvDragManager::~CqvDragManager() {
    delete m_object;
}

void CqvDragManager::BeginDrag(CqvDragObject* object) {
    if (m_object && m_object != object)
        delete m_object;
    m_object = object;
    m_dragging = true;
}

void CqvDragManager::EndDrag() {
    m_dragging = false;
    CqvDragObject* object = m_object;
    m_object = nullptr;
    delete object;
}
