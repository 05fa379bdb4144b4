// A doubly linked list of untyped pointers, kept in the order appended. It
// neither owns nor looks at what the pointers point to.
#pragma once

#include <cstdint>

class CqvPointerList {
public:
    struct Node {
        std::int32_t flag = 1;
        Node* previous = nullptr;
        Node* next = nullptr;
        void* pointer = nullptr;
    };

    CqvPointerList() = default;
    // Nodes are not shared between lists.
    CqvPointerList(const CqvPointerList&) = delete;
    CqvPointerList& operator=(const CqvPointerList&) = delete;
    // Frees the nodes an owner forgot to free.
    ~CqvPointerList();

    // Deletes every node and leaves the list empty.
    void FreeAll();
    // A null pointer is not stored.
    void Append(void* pointer);

    std::int32_t GetCount() const { return m_count; }
    Node* GetFirst() const { return m_first; }
    Node* GetLast() const { return m_last; }

private:
    std::int32_t m_count = 0;
    Node* m_first = nullptr;
    Node* m_last = nullptr;
};
