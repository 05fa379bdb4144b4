/*
 * Appends nodes at the tail and frees them from the head, keeping both ends and the count in step.
 */
#include "shots/CqvPointerList.h"

CqvPointerList::~CqvPointerList() {
    FreeAll();
}

void CqvPointerList::FreeAll() {
    Node* node = m_first;
    while (node != nullptr) {
        // Read before the delete, since the node's link is gone afterwards.
        Node* next = node->next;
        delete node;
        node = next;
    }
    // Lets the list be filled again, and a second FreeAll find nothing.
    m_first = nullptr;
    m_last = nullptr;
    m_count = 0;
}

void CqvPointerList::Append(void* pointer) {
    if (pointer == nullptr)
        return;
    Node* node = new Node;
    node->pointer = pointer;
    node->previous = m_last;
    if (m_last != nullptr)
        m_last->next = node;
    else
        m_first = node;
    m_last = node;
    ++m_count;
}
