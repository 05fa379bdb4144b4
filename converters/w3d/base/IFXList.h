// The kit list: a doubly linked list whose nodes come from one pool shared by
// every list of the process (made with the first list, freed with the last).
// An owning list deletes each element as its node goes.
#pragma once

#include <cstddef>

struct IFXListNode {
    IFXListNode* previous = nullptr;
    IFXListNode* next = nullptr;
    void* element = nullptr;
};

// The shared pool of nodes.
class IFXListNodePool {
public:
    static void Attach();
    static void Detach();
    static IFXListNode* Take();
    static void Give(IFXListNode* node);
    // Lists alive now, and whether the pool exists.
    static int GetListCount();
    static bool Exists();
};

class IFXListBase {
public:
    explicit IFXListBase(bool owning);
    IFXListBase(const IFXListBase&) = delete;
    IFXListBase& operator=(const IFXListBase&) = delete;
    virtual ~IFXListBase();

    std::size_t GetCount() const { return m_count; }
    bool IsOwning() const { return m_owning; }
    IFXListNode* Head() const { return m_head; }
    IFXListNode* Tail() const { return m_tail; }

    // Null when no node can be had.
    IFXListNode* AppendElement(void* element) { return InsertAfterNode(m_tail, element); }
    IFXListNode* PrependElement(void* element) { return InsertBeforeNode(m_head, element); }
    IFXListNode* InsertBeforeNode(IFXListNode* where, void* element);
    IFXListNode* InsertAfterNode(IFXListNode* where, void* element);
    // Deletes the element too when the list owns it.
    void RemoveNode(IFXListNode* node);
    void Clear();

protected:
    virtual void DeleteElement(void* element) = 0;

private:
    IFXListNode* Link(IFXListNode* previous, IFXListNode* next, void* element);

    IFXListNode* m_head = nullptr;
    IFXListNode* m_tail = nullptr;
    std::size_t m_count = 0;
    bool m_owning;
};

template <class T> class IFXList : public IFXListBase {
public:
    explicit IFXList(bool owning) : IFXListBase(owning) {}
    ~IFXList() override { Clear(); }

    IFXListNode* Append(T* element) { return AppendElement(element); }
    IFXListNode* Prepend(T* element) { return PrependElement(element); }
    IFXListNode* InsertBefore(IFXListNode* where, T* element) { return InsertBeforeNode(where, element); }
    IFXListNode* InsertAfter(IFXListNode* where, T* element) { return InsertAfterNode(where, element); }
    static T* Element(const IFXListNode* node) { return node ? static_cast<T*>(node->element) : nullptr; }

protected:
    void DeleteElement(void* element) override { delete static_cast<T*>(element); }
};
