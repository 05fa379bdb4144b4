// What a pane is offered at a drop: the tool event and the dragged object.
#pragma once

class CqvDragObject;
class CqvToolEvent;

class CqvDragEvent {
public:
    CqvDragEvent(const CqvToolEvent* event, CqvDragObject* object) : m_event(event), m_object(object) {}
    virtual ~CqvDragEvent();

    const CqvToolEvent* GetToolEvent() const { return m_event; }
    CqvDragObject* GetDragObject() const { return m_object; }

private:
    const CqvToolEvent* m_event;
    CqvDragObject* m_object;
};
