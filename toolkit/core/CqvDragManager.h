// The program-wide drag-and-drop state: whether a drag is under way, the
// dragged object (owned from the start of the drag to its end) and the drag
// tool that takes the mouse meanwhile.
#pragma once

#include <memory>

class CqvDragObject;
class CqvDragTool;

class CqvDragManager {
public:
    static CqvDragManager& GetInstance();

    CqvDragManager(const CqvDragManager&) = delete;
    CqvDragManager& operator=(const CqvDragManager&) = delete;
    ~CqvDragManager();

    bool IsDragging() const { return m_dragging; }
    CqvDragObject* GetDragObject() const { return m_object; }
    CqvDragTool* GetDragTool() const { return m_tool.get(); }
    // Takes the object over; an object of an earlier drag still held is deleted.
    void BeginDrag(CqvDragObject* object);
    // Deletes the dragged object.
    void EndDrag();

private:
    CqvDragManager();

    bool m_dragging = false;
    CqvDragObject* m_object = nullptr;
    std::unique_ptr<CqvDragTool> m_tool;
};
